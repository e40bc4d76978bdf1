/*
 * Loads projectile prefabs by weapon id, turns each into a pool in the depot and hands out facades
 * for projectile entities. Loadouts, special weapons and projectiles that turn up without a pool
 * all lead to Request, whose answer arrives in OnLoaded or OnFailed. Each player's expected number
 * of shots is kept per weapon in _seats, and a pool is built or grown to the sum over its seats. A
 * facade passes through Prepare before Spawn returns it, whether it was pre-built or added on
 * demand.
 */
#include "presentation/projectiles/ProjectilePool.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>
#include <vector>

#include "app/content/IVisualDataService.h"
#include "app/content/VisualDataRecords.h"
#include "data/staticdata/Weapon.h"
#include "foundation/di/Exceptions.h"
#include "foundation/logging/IZarvoLog.h"
#include "game/entities/PlayerEntity.h"
#include "game/entities/ProjectileEntity.h"
#include "netcode/client/GameClient.h"
#include "netcode/io/ObjectPool.h"
#include "netcode/service/ISceneLoader.h"
#include "online/client/GameSignals.h"

namespace skyrend::presentation {

namespace {

// Loadout changes load weapons just while this scene is the current one; see OnLoadoutsChanged.
constexpr const char* GameplayScene = "Gameplay";

}  // namespace

// Missing dependencies are logged but don't stop construction, so the methods below check for them
// before use. _self is the token that load callbacks watch: it dies with the pool, and a late
// answer then finds nothing to call.
ProjectilePool::ProjectilePool(std::shared_ptr<zarvo::IZarvoLog> logger,
                               std::shared_ptr<ProjectileDepot> depot,
                               std::shared_ptr<app::IVisualDataService> visualData,
                               std::shared_ptr<online::LoadoutChangedSignal> loadoutChangedSignal,
                               std::shared_ptr<vireo::ISceneLoader> sceneLoader,
                               std::shared_ptr<const ProjectileFacadeServices> facadeServices)
    : _logger(std::move(logger)),
      _projectileDepot(std::move(depot)),
      _visualData(std::move(visualData)),
      _loadoutChangedSignal(std::move(loadoutChangedSignal)),
      _sceneLoader(std::move(sceneLoader)),
      _facadeServices(std::move(facadeServices)),
      _self(std::make_shared<ProjectilePool*>(this)) {
    if (_logger) {
        if (!_projectileDepot) _logger->LogError("Projectile depot reference not found!");
        if (!_visualData) _logger->LogError("Visual data service reference not found!");
        if (!_loadoutChangedSignal) _logger->LogError("Loadout change signal not found!");
    }
    if (_loadoutChangedSignal) _loadoutChangedSignal->AddListener({this, &ProjectilePool::OnLoadoutsChanged});
    if (_sceneLoader) _sceneLoader->SceneChanged().Add(this, &ProjectilePool::OnSceneChanged);
}

ProjectilePool::~ProjectilePool() {
    Dispose();
}

bool ProjectilePool::IsLoading(int weaponId) const {
    return std::find(_loadingProjectiles.begin(), _loadingProjectiles.end(), weaponId) !=
           _loadingProjectiles.end();
}

// Walks through all the player's loadouts, not just one, so that switching between them later
// finds the weapons requested already. Entities that aren't players are ignored.
void ProjectilePool::LoadPlayerProjectiles(const vireo::INetworkedEntity& player) {
    const auto* entity = dynamic_cast<const game::PlayerEntity*>(&player);
    if (entity == nullptr) return;
    for (const game::LoadoutInfo& loadout : entity->Loadouts) {
        if (loadout.PrimaryWeapon) LoadSeatWeapon(*loadout.PrimaryWeapon, entity->PlayerID);
        if (loadout.SecondaryWeapon) LoadSeatWeapon(*loadout.SecondaryWeapon, entity->PlayerID);
    }
}

// Estimates how many shots of one player can be alive together: shots per trigger pull times the
// pulls that fit into a shot's lifetime, plus one pull. With 1 shot, a burst of 3, a lifetime of 2
// and an interval of 0.5, that is 3 * (4 + 1) = 15, then clamped to the two limits.
int ProjectilePool::SeatShotViews(const data::Weapon& weapon) {
    const double perPull = double(std::max(weapon.ShootAmount, 1)) * double(std::max(weapon.BurstAmount, 1));
    const double life = std::max(double(weapon.ExplodeTime), 0.0);
    // The floor keeps a zero or negative interval from dividing by zero or giving a negative
    // number of pulls.
    const double interval = std::max(double(weapon.ShootInterval), 0.01);
    const double pulls = std::ceil(std::min(life / interval, double(MaxShotViewsPerSeat))) + 1.0;
    return int(std::clamp(perPull * pulls, double(ShotViewsPerSeat), double(MaxShotViewsPerSeat)));
}

// The keys are ordered by weapon first and seat second, so one weapon's seats lie side by side and
// the walk stops at the next weapon. Seats {7, 1} with 4 views and {7, 2} with 6 give 10 for
// weapon 7.
int ProjectilePool::SeatViews(int weaponId) const {
    int views = 0;
    for (auto it = _seats.lower_bound({weaponId, 0}); it != _seats.end() && it->first.first == weaponId; ++it)
        views += it->second;
    return views;
}

void ProjectilePool::LoadSeatWeapon(const data::Weapon& weapon, std::uint16_t seat) {
    const int weaponId = weapon.ID;
    int& views = _seats[{weaponId, seat}];
    // A seat's demand can rise but not fall, and naming the weapon again, in another loadout or
    // slot, doesn't add to it. The new map entry starts at 0.
    views = std::max(views, SeatShotViews(weapon));
    if (_projectileDepot && _projectileDepot->Contains(weaponId))
        GrowPool(weaponId, SeatViews(weaponId));
    else
        Request(weaponId, DefaultProjectilePoolSize);
}

// Grows ahead of firing, so the cost of making and initializing the copies isn't paid when a shot
// appears. A pool that is already large enough is left alone; it isn't shrunk.
void ProjectilePool::GrowPool(int weaponId, int views) {
    ProjectileFactory* factory = _projectileDepot ? _projectileDepot->Factory(weaponId) : nullptr;
    if (factory == nullptr || factory->Available() >= views) return;
    for (ProjectileFacade* facade : factory->GrowTo(views)) Prepare(*facade);
}

void ProjectilePool::LoadProjectile(int weaponId) {
    Request(weaponId, DefaultProjectilePoolSize);
}

void ProjectilePool::LoadSpecialWeapons() {
    if (!_visualData) return;
    // The special weapons (no weapon type) whose record has a projectile.
    for (const app::WeaponVisualData* weapon : _visualData->GetSpecialWeapons()) {
        if (weapon != nullptr && weapon->Projectile()) Request(weapon->ID(), SpecialWeaponprojectilePoolSize);
    }
}

// Reserves room for the shots expected in flight. Net states need that number once per kept
// snapshot: 10 shots over a history of 4 would need 40 states.
void ProjectilePool::ReserveForMatch(std::size_t pilots) {
    const std::size_t inFlight = pilots * ShotsInFlightPerPilot;
    // Each snapshot the client keeps holds a state of every shot in flight.
    vireo::ObjectPool<game::ProjectileEntityNetState>::Reserve(
        inFlight * std::size_t(vireo::GameClient::SnapshotHistory));
    // Shots made before now (the match's first seconds) wait among the idle ones without the room the
    // reserved ones are made with: they get it now, as they come round, instead of in a frame of the match.
    using ShotPool = vireo::ObjectPool<game::ProjectileEntity>;
    // The handles are held together until every shot is prepared. Giving each one back within the
    // loop could bring the same object round again and leave others unprepared.
    std::vector<vireo::Pooled<game::ProjectileEntity>> idle(std::min(ShotPool::IdleCount(), inFlight));
    for (vireo::Pooled<game::ProjectileEntity>& shot : idle) {
        shot = ShotPool::Get();
        game::ProjectileEntity::PreparePooled(*shot);
    }
    idle.clear();
    ShotPool::Reserve(inFlight);
}

// Catches projectiles whose weapon no loadout announced. The load is asynchronous in form, so this
// shot may get no view from Spawn, while later ones find the pool. VisualID is the weapon id that
// keys the depot.
void ProjectilePool::AddProjectileEntity(const vireo::INetworkedEntity& projectile) {
    const auto* entity = dynamic_cast<const game::ProjectileEntity*>(&projectile);
    if (entity == nullptr || entity->VisualID < 1 || !_projectileDepot || !_visualData) return;
    if (_projectileDepot->Contains(entity->VisualID)) return;
    if (_visualData->GetWeapon(entity->VisualID) == nullptr) {
        if (_logger) _logger->LogError("No visual data found for weapon ID: {0}", entity->VisualID);
        return;
    }
    Request(entity->VisualID, DefaultProjectilePoolSize);
}

// Every route shares the loading list, so a weapon has at most one request in flight.
void ProjectilePool::Request(int weaponId, int poolSize) {
    // A repeated request is dropped together with its pool size, so the size given by the first
    // one stands. Seat demand isn't lost by this, because OnLoaded reads it afresh.
    if (!_projectileDepot || !_visualData || _projectileDepot->Contains(weaponId) || IsLoading(weaponId))
        return;
    // Listed before the load starts: if the callback ran inside the call, adding the id afterwards
    // would leave it marked as loading and block later requests.
    _loadingProjectiles.push_back(weaponId);
    std::weak_ptr<ProjectilePool*> self = _self;
    _visualData->LoadProjectile(
        weaponId,
        [self, poolSize](int id, const engine::Prefab* asset) {
            if (auto pool = self.lock()) (*pool)->OnLoaded(id, asset, poolSize);
        },
        [self](int id) {
            if (auto pool = self.lock()) (*pool)->OnFailed(id);
        });
}

void ProjectilePool::OnLoaded(int weaponId, const engine::Prefab* asset, int poolSize) {
    // Cleared ahead of every early return, so that a null or unusable asset doesn't keep the
    // weapon from being requested again.
    std::erase(_loadingProjectiles, weaponId);
    if (asset == nullptr) {
        if (_logger) _logger->LogError("Projectile prefab is null for id: {0}", weaponId);
        return;
    }
    if (!_projectileDepot || _projectileDepot->Contains(weaponId)) return;
    try {
        // Seats that named the weapon while it loaded count too.
        _projectileDepot->AddFactory(weaponId, asset, std::max(poolSize, SeatViews(weaponId)));
    } catch (const zarvo::NullReferenceException&) {
        // A template without a facade makes no pool; its content goes back at once.
        if (_logger)
            _logger->LogError("Unable to find {0} on instance: {1}", "ProjectileFacade", asset->GetName());
        if (_visualData) _visualData->ReleaseProjectile(weaponId);
        return;
    }
    // The new pool's copies get their services now, while they are idle, so Spawn finds them
    // ready.
    if (const ProjectileFactory* factory = _projectileDepot->Factory(weaponId)) {
        for (ProjectileFacade* facade : factory->Objects()) {
            if (facade != nullptr) Prepare(*facade);
        }
    }
}

// Being injected is the mark of a prepared facade, so repeated calls from Spawn cost just this
// check. Injection must come before Initialize, which expects the services to be set.
void ProjectilePool::Prepare(ProjectileFacade& facade) {
    if (facade.Injected()) return;
    // The link step runs once, before the first facade receives the services. Exchanging it for
    // null before the call means that a nested Prepare can't run it again.
    if (_linkServices) std::exchange(_linkServices, nullptr)();
    facade.Inject(_facadeServices);
    facade.Initialize();
}

void ProjectilePool::OnFailed(int weaponId) {
    // With the id off the list, a later request for this weapon may try the load again.
    std::erase(_loadingProjectiles, weaponId);
    if (_logger) _logger->LogError("Projectile failed to load for id: {0}", weaponId);
}

// Returns null when the entity isn't a projectile, its weapon has no pool yet, or making or
// preparing a copy throws. Standard exceptions end here as a log entry, so one bad projectile
// costs its view and doesn't interrupt the caller.
vireo::IProjectileFacade* ProjectilePool::Spawn(const vireo::INetworkedEntity& projectile) {
    const auto* entity = dynamic_cast<const game::ProjectileEntity*>(&projectile);
    if (entity == nullptr || !_projectileDepot || !_projectileDepot->Contains(entity->VisualID))
        return nullptr;
    try {
        ProjectileFacade* facade = _projectileDepot->Spawn(entity->VisualID);
        // A copy the pool grew by has not met the services yet.
        if (facade != nullptr) Prepare(*facade);
        return facade;
    } catch (const std::exception& e) {
        if (!_logger) return nullptr;
        const app::ProjectileVisualData* record =
            _visualData ? _visualData->GetProjectile(entity->VisualID) : nullptr;
        if (record == nullptr) {
            _logger->LogError(
                "Tried to spawn projectile with ID {0} but encountered an exception (and projectile visual "
                "data "
                "was null): {1}",
                entity->VisualID, e.what());
        } else {
            _logger->LogError(
                "Tried to spawn a projectile with ID {0} (asset reference valid: {1}) but encountered an "
                "exception: {2}. Did the projectile fail to load or get unloaded?",
                entity->VisualID, record->InGamePrefab().IsValid(true) ? "True" : "False", e.what());
        }
        return nullptr;
    }
}

void ProjectilePool::Clear() {
    if (_projectileDepot) {
        if (_visualData) {
            // The ids to release are read from the depot, so this loop has to run before the depot
            // is emptied.
            for (const auto& entry : _projectileDepot->Depot()) _visualData->ReleaseProjectile(entry.first);
        }
        _projectileDepot->Clear();
    }
    _loadingProjectiles.clear();
    // Forgetting the seats lets later pools be sized from the loadouts seen after this point, not
    // from players of an earlier match.
    _seats.clear();
}

void ProjectilePool::OnLoadoutsChanged(game::PlayerEntity* const& player) {
    if (player != nullptr && _currentScene == GameplayScene) LoadPlayerProjectiles(*player);
}

void ProjectilePool::OnSceneChanged(const std::string& /*oldScene*/, const std::string& newScene) {
    _currentScene = newScene;
}

// Dropping the signal and the scene loader after unsubscribing makes a second call harmless, which
// matters because the destructor calls this again after an explicit Dispose.
void ProjectilePool::Dispose() {
    if (_projectileDepot) _projectileDepot->Clear();
    if (_loadoutChangedSignal) {
        _loadoutChangedSignal->RemoveListener({this, &ProjectilePool::OnLoadoutsChanged});
        _loadoutChangedSignal.reset();
    }
    if (_sceneLoader) {
        _sceneLoader->SceneChanged().Remove(this, &ProjectilePool::OnSceneChanged);
        _sceneLoader.reset();
    }
    _loadingProjectiles.clear();
}

}  // namespace skyrend::presentation
