#pragma once
// Installers of the rendering services of the gameplay scene.

#include "foundation/di/Installers.h"
#include "rendering/Lights.h"
#include "rendering/PropRenderer.h"

namespace skyrend::presentation {

// The scene's light controller (designer-set) as ILightController; the scene-camera installer then
// delay-injects the scene cameras into it.
class LightInstaller final : public zarvo::MonoInstaller {
public:
    LightController* _lightController = nullptr;
    void InstallBindings(zarvo::IContainer& container) override;
};

// The prop renderer, single and made when the container is built.
class PropRendererInstaller final : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

// A character's instance data (designer-set) for its object context.
class BatchInstanceInfoInstaller final : public zarvo::MonoInstaller {
public:
    BatchInstanceInfo* _batchInstanceInfo = nullptr;
    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::presentation
