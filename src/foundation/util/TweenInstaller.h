#pragma once
// Every ITween<float|int|Vector2|Vector3|engine::Color> injection gets a new tweener, owned by the receiver.

#include "foundation/di/Installers.h"

namespace zarvo {

class TweenInstaller : public MonoInstaller {
public:
    void InstallBindings(IContainer& container) override;
};

}  // namespace zarvo
