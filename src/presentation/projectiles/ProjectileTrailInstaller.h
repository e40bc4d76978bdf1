#pragma once
// Binds the scene's one designer-set trail as IProjectileTrail, shared by every request (not owned: the
// trail is a scene component). Without a trail nothing is bound.

#include "foundation/di/Installers.h"

namespace skyrend::presentation {

class BaseProjectileTrail;

class ProjectileTrailInstaller final : public zarvo::MonoInstaller {
public:
    BaseProjectileTrail* _projectileTrail = nullptr;

    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::presentation
