#pragma once
// Binds the visual effect service for the whole run (project context): the boot loads the effect records
// through it and it follows the scene loader's scene changes. It takes the audio service, the resource
// service and the scene loader from the container when it is made, after every installer has run.

#include "effects/VisualEffectService.h"
#include "foundation/di/Installers.h"

namespace skyrend::effects {

class VisualEffectInstaller : public zarvo::MonoInstaller {
public:
    // Designer value: the initial size of the effect wrapper and sub-emitter pools.
    int _visualEffectDefaultSize = VisualEffectService::DefaultVisualEffectPoolSize;

    void InstallBindings(zarvo::IContainer& container) override {
        InstallVisualEffects(container, _visualEffectDefaultSize);
    }
};

}  // namespace skyrend::effects
