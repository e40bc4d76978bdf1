#include "presentation/robots/RobotInstallers.h"

#include "effects/VisualEffectService.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/logging/IZarvoLog.h"
#include "presentation/pawns/PilotView.h"
#include "presentation/projectiles/ProjectileAssets.h"
#include "presentation/robots/RobotWeapon.h"

namespace skyrend::presentation {

// The adapters are bound only over services the scene has, so a missing one stays unbound (and the view
// and weapon skip what it serves).
void RobotViewInstaller::InstallBindings(zarvo::IContainer& container) {
    ActorVisualInstaller<RobotAnimator>::InstallBindings(container);
    // The weapon loads its muzzle lightning as the pilots' weapons do.
    zarvo::BindMade<IRobotWeapon, RobotWeapon>(container, [](zarvo::IContainer& c) {
        auto weapon = std::make_shared<RobotWeapon>(c.Get<zarvo::IZarvoLog>(), c.Get<IPawnBones>(),
                                                    c.Get<app::ISoundPlayer>(), c.Get<IProjectileEffects>(),
                                                    c.Get<online::ISkyrendClientService>(),
                                                    c.Get<zarvo::CustomColors>());
        PilotWeapon::Services services = PilotWeapon::ServicesFrom(c);
        weapon->LoadEffect = std::move(services.LoadEffect);
        weapon->ReleaseEffect = std::move(services.ReleaseEffect);
        return weapon;
    });
    if (_actorbones != nullptr) container.Bind<IPawnBones>().AsSingle(*_actorbones);
    if (_animator != nullptr) container.Bind<engine::Animator>().AsSingle(*_animator);
    if (auto effects = container.Get<effects::VisualEffectService>()) {
        container.Bind<IProjectileEffects>().AsSingle(
            std::make_shared<VisualEffectProjectileEffects>(std::move(effects)));
    }
}

}  // namespace skyrend::presentation
