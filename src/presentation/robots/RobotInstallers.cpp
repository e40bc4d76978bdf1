#include "presentation/robots/RobotInstallers.h"

#include "effects/VisualEffectService.h"
#include "presentation/projectiles/ProjectileAssets.h"
#include "presentation/robots/RobotWeapon.h"

namespace skyrend::presentation {

// The adapters are bound only over services the scene has, so a missing one stays unbound (and the view
// and weapon skip what it serves).
void RobotViewInstaller::InstallBindings(zarvo::IContainer& container) {
    ActorVisualInstaller<RobotAnimator>::InstallBindings(container);
    container.Bind<IRobotWeapon>().AsSingle<RobotWeapon>();
    if (_actorbones != nullptr) container.Bind<IPawnBones>().AsSingle(*_actorbones);
    if (_animator != nullptr) container.Bind<engine::Animator>().AsSingle(*_animator);
    if (auto effects = container.Get<effects::VisualEffectService>()) {
        container.Bind<IProjectileEffects>().AsSingle(
            std::make_shared<VisualEffectProjectileEffects>(std::move(effects)));
    }
}

}  // namespace skyrend::presentation
