#pragma once
// The projectile view objects of the run, pooled per weapon id (the projectile entity's VisualID). A
// weapon's projectile asset is loaded on demand (the players' loadouts when "Gameplay" comes up and on
// every loadout change there, the special weapons, or the first projectile entity of a weapon nobody had
// equipped); once it arrives the weapon gets a pool of 10 (4 for a special weapon). Spawn hands out an
// idle facade, injected with the shared services. Clear releases every loaded asset and empties the pools.
//
// One request per weapon is in flight at a time; a load that fails is reported and may be asked for again.
// Main thread only: loads complete through routines on the frame loop.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/di/IDisposable.h"
#include "netcode/service/IProjectilePool.h"
#include "presentation/projectiles/ProjectileDepot.h"

namespace zarvo {
class IZarvoLog;
}
namespace vireo {
class ISceneLoader;
}
namespace skyrend::data {
class Weapon;
}
namespace skyrend::game {
class PlayerEntity;
}
namespace skyrend::online {
class LoadoutChangedSignal;
}
namespace skyrend::app {
class IVisualDataService;
}

namespace skyrend::presentation {

class ProjectilePool final : public vireo::IProjectilePool, public zarvo::IDisposable {
public:
    static constexpr int DefaultProjectilePoolSize = 10;
    // A kind fired by seats' loadouts gets the views each seat's weapon can have out at once (at least this
    // many, at most MaxShotViewsPerSeat) when that is more than the default pool, so a match's shots in
    // flight find their views made when it starts.
    static constexpr int ShotViewsPerSeat = 4;
    static constexpr int MaxShotViewsPerSeat = 48;
    static constexpr int SpecialWeaponprojectilePoolSize = 4;
    // The shot entities one pilot has in flight at most, as a match's pools are filled at its start: its own
    // and, in an offline match, the in-process room's copies, which share the pools.
    static constexpr std::size_t ShotsInFlightPerPilot = 12;

    ProjectilePool(std::shared_ptr<zarvo::IZarvoLog> logger, std::shared_ptr<ProjectileDepot> depot,
                   std::shared_ptr<app::IVisualDataService> visualData,
                   std::shared_ptr<online::LoadoutChangedSignal> loadoutChangedSignal,
                   std::shared_ptr<vireo::ISceneLoader> sceneLoader,
                   std::shared_ptr<const ProjectileFacadeServices> facadeServices);
    ~ProjectilePool() override;
    ProjectilePool(const ProjectilePool&) = delete;
    ProjectilePool& operator=(const ProjectilePool&) = delete;

    const ProjectileDepot* Depot() const { return _projectileDepot.get(); }
    // Runs once, before the first facade meets the services: completes services that cannot be had when
    // the pool is made (the netcode service is made with the pool).
    void SetServicesLink(std::function<void()> link) { _linkServices = std::move(link); }
    bool IsLoading(int weaponId) const;

    void AddProjectileEntity(const vireo::INetworkedEntity& projectile) override;
    vireo::IProjectileFacade* Spawn(const vireo::INetworkedEntity& projectile) override;
    void Clear() override;
    void LoadPlayerProjectiles(const vireo::INetworkedEntity& player) override;
    void LoadSpecialWeapons() override;
    // The projectile states of the client's snapshot history and the projectile entities of
    // ShotsInFlightPerPilot shots per pilot.
    void ReserveForMatch(std::size_t pilots) override;
    void LoadProjectile(int weaponId);
    void Dispose() override;

    // The views one seat firing `weapon` can have out at once: the projectiles of a pull of the trigger
    // (its shot amount, for every shot of a burst) for each pull within a projectile's life, and one pull
    // more for the views still fading out after their shots have gone.
    static int SeatShotViews(const data::Weapon& weapon);

private:
    void Request(int weaponId, int poolSize);
    // The pool of a seat's weapon: loaded, or grown to the views the match now wants.
    void LoadSeatWeapon(const data::Weapon& weapon, std::uint16_t seat);
    void GrowPool(int weaponId, int views);
    // The sum of the views of every seat whose loadouts fire the weapon.
    int SeatViews(int weaponId) const;
    void OnLoaded(int weaponId, const engine::Prefab* asset, int poolSize);
    void OnFailed(int weaponId);
    void Prepare(ProjectileFacade& facade);
    void OnLoadoutsChanged(game::PlayerEntity* const& player);
    void OnSceneChanged(const std::string& oldScene, const std::string& newScene);

    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::shared_ptr<ProjectileDepot> _projectileDepot;
    // The weapons' records and projectile templates.
    std::shared_ptr<app::IVisualDataService> _visualData;
    std::shared_ptr<online::LoadoutChangedSignal> _loadoutChangedSignal;
    std::shared_ptr<vireo::ISceneLoader> _sceneLoader;
    std::shared_ptr<const ProjectileFacadeServices> _facadeServices;
    std::function<void()> _linkServices;
    std::vector<int> _loadingProjectiles;
    // (weapon id, player id) of every seat whose loadouts fire the weapon, with that seat's views.
    std::map<std::pair<int, std::uint16_t>, int> _seats;
    std::string _currentScene;
    // Answers that arrive after the pool is gone find this expired.
    std::shared_ptr<ProjectilePool*> _self;
};

}  // namespace skyrend::presentation
