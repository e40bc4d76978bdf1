#pragma once
// Binds the projectile view-object pools for the client game service: the game's entity kinds (so the
// netcode service knows a projectile and its weapon), the depot (one for the run), the
// pool under its own type and under the netcode service's contract, both the same object, and the pool's
// collaborators made from what the container holds (visual data, resources, audio, visual effects, the
// client's signals). The pool is made on first request; the netcode service and the local player are
// linked in before the first facade is made, because the netcode service is made with the pool.

#include "foundation/di/Installers.h"

namespace skyrend::presentation {

class ProjectilePoolInstaller : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::presentation
