#pragma once
// Every IBitMask injection gets a new BitMask.

#include "foundation/di/Installers.h"

namespace zarvo {

class BitMaskInstaller : public MonoInstaller {
public:
    void InstallBindings(IContainer& container) override;
};

}  // namespace zarvo
