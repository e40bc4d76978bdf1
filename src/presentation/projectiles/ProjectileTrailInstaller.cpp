#include "presentation/projectiles/ProjectileTrailInstaller.h"

#include "presentation/projectiles/ProjectileTrails.h"

namespace skyrend::presentation {

void ProjectileTrailInstaller::InstallBindings(zarvo::IContainer& container) {
    if (_projectileTrail != nullptr) container.Bind<IProjectileTrail>().AsSingle(*_projectileTrail);
}

}  // namespace skyrend::presentation
