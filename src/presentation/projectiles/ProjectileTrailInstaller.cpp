/*
 * Builds the scene's trajectory object and binds its trail for injection. AddTrajectory sets the
 * installer's trail before listing it with the context, because InstallBindings binds nothing
 * while that pointer is null.
 */
#include "presentation/projectiles/ProjectileTrailInstaller.h"

#include "engine/GameObject.h"
#include "foundation/di/SceneContext.h"
#include "presentation/projectiles/ProjectileTrails.h"
#include "presentation/projectiles/WeaponEffectTemplates.h"

namespace skyrend::presentation {

void ProjectileTrailInstaller::InstallBindings(zarvo::IContainer& container) {
    if (_projectileTrail != nullptr) container.Bind<IProjectileTrail>().AsSingle(*_projectileTrail);
}

engine::GameObject& AddTrajectory(engine::Scene& scene, zarvo::SceneContext& context) {
    engine::GameObject& object = engine::GameObject::Create(TrajectoryName, scene);
    // Has to precede the GetComponent call below, which looks the trail up on this object.
    MakeFragmentTrail(object);
    auto& installer = object.AddComponent<ProjectileTrailInstaller>();
    installer._projectileTrail = object.GetComponent<FragmentTrail>();
    context.ListInstaller(&installer);
    return object;
}

}  // namespace skyrend::presentation
