#pragma once
// The projectile pools' collaborators in the application: projectile templates and records from the visual
// data service and the resource service, the moving sound on the audio service, the one-shot effects on the
// visual effect service.
//
// A projectile template is the prefab recipe registered under its bundle asset's name; the bundle asset is
// loaded (and its bundle counted) through the resource service, and ReleaseProjectile gives that count
// back. Every load answers exactly once: loaded with the template, or failed (logged). Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "presentation/projectiles/ProjectileFacade.h"
#include "presentation/projectiles/ProjectilePool.h"

namespace zarvo {
class CoroutineStarter;
class IZarvoLog;
}  // namespace zarvo
namespace skyrend::app {
class ResourceService;
class VisualDataService;
}  // namespace skyrend::app
namespace skyrend::effects {
class VisualEffectService;
}

namespace skyrend::presentation {

class VisualDataProjectileAssets final : public IProjectileAssets {
public:
    VisualDataProjectileAssets(std::shared_ptr<app::VisualDataService> visualData,
                               std::shared_ptr<app::ResourceService> resources,
                               std::shared_ptr<zarvo::CoroutineStarter> routines,
                               std::shared_ptr<zarvo::IZarvoLog> logger);

    void LoadProjectile(int weaponId, Loaded onLoaded, Failed onFailed) override;
    void ReleaseProjectile(int weaponId) override;
    bool HasWeapon(int weaponId) const override;
    std::vector<int> SpecialWeaponProjectiles() const override;
    const app::ProjectileVisualData* GetProjectile(int weaponId) const override;

private:
    std::string WeaponName(int weaponId) const;

    std::shared_ptr<app::VisualDataService> _visualData;
    std::shared_ptr<app::ResourceService> _resources;
    std::shared_ptr<zarvo::CoroutineStarter> _routines;
    std::shared_ptr<zarvo::IZarvoLog> _logger;
    // Loads still waiting when the adapter goes end without an answer.
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

class VisualEffectProjectileEffects final : public IProjectileEffects {
public:
    explicit VisualEffectProjectileEffects(std::shared_ptr<effects::VisualEffectService> effects)
        : _effects(std::move(effects)) {}
    void Play(const std::shared_ptr<app::VisualEffectData>& record, engine::Vector3 position,
              engine::Quaternion rotation, bool isLocalPlayer, bool isEnemy) override;

private:
    std::shared_ptr<effects::VisualEffectService> _effects;
};

}  // namespace skyrend::presentation
