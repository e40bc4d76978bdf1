#pragma once
// One ZarvoScreenRect, measured when the container is built (it needs ISceneCameras bound).

#include "foundation/di/Installers.h"

namespace zarvo {

class ZarvoScreenRectInstaller : public MonoInstaller {
public:
    void InstallBindings(IContainer& container) override;
};

}  // namespace zarvo
