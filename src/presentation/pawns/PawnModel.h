#pragma once
// The pawn facade's model of its pawn: the entity it shows and its owner, the pawn's drawn place (one fixed
// simulation step behind, blended between the frames taken after each client core step) and its server
// place, the answers of the client's pawn model (neutral without entity, owner or view), and the pawn's
// changes: the edges between two snapshots of its state (PawnModelSnapshot.cpp), between two ticks of the
// local pawn's input, and the match's events that concern it. Each change goes out as the facade's signals
// and events; what the view shows of it goes to the view driving (PawnViewDriver), with the values to show.
// A pawn that reaches the client before its owner's player loads its view once the owner is there.
//
// Main thread only; allocates nothing per frame.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/caches/PlayerCache.h"
#include "data/staticdata/IDataService.h"
#include "engine/Event.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/signals/FireIfBound.h"
#include "foundation/util/CustomColors.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PlayerInputState.h"
#include "game/netstate/PawnEntityNetState.h"
#include "input/AimState.h"
#include "netcode/entities/GameEntityReference.h"
#include "netcode/service/IEntityFacade.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/IClientPawn.h"
#include "online/client/ISkyrendClientService.h"
#include "presentation/Interpolator.h"
#include "presentation/pawns/IPawnView.h"
#include "presentation/pawns/PawnSignals.h"

namespace zarvo {
class ZarvoBehaviour;
}

namespace skyrend::presentation {

class PawnViewDriver;
class ProjectileFacade;
class ProjectilePool;

// The signals the pawn facade fires or hears; any may be absent and is then skipped.
struct PawnFacadeSignals final : zarvo::IPullInject {
    std::shared_ptr<PawnFlagChangedSignal> PawnFlagChanged;
    std::shared_ptr<PawnShieldChangedSignal> PawnShieldChanged;
    std::shared_ptr<PawnSuperShieldChangedSignal> PawnSuperShieldChanged;
    std::shared_ptr<PawnReflectorChangedSignal> PawnReflectorChanged;
    std::shared_ptr<ActorAngleChangedSignal> ActorAngleChanged;
    std::shared_ptr<ActorInclineChangedSignal> ActorInclineChanged;
    std::shared_ptr<ActorSpawnedSignal> ActorSpawned;
    std::shared_ptr<ActorCurrentVelocitySignal> ActorCurrentVelocity;
    std::shared_ptr<JumperHitSignal> JumperHit;
    std::shared_ptr<PawnWeaponChangedSignal> PawnWeaponChanged;
    std::shared_ptr<WeaponChargeChangedSignal> WeaponChargeChanged;
    std::shared_ptr<ActorDiedSignal> ActorDied;
    std::shared_ptr<PawnAmmoChangedSignal> PawnAmmoChanged;
    std::shared_ptr<PawnPerkChargeChangedSignal> PawnPerkChargeChanged;
    std::shared_ptr<PlayerShotFiredSignal> PawnShotFired;
    std::shared_ptr<PlayerHealthChangedSignal> PlayerHealthChanged;
    std::shared_ptr<vireo::PawnStuckChangedSignal> PawnStuckChanged;
    std::shared_ptr<PawnKillStreakChangedSignal> PawnKillStreakChanged;
    std::shared_ptr<PawnFuelCellsChangedSignal> PawnFuelCellsChanged;
    std::shared_ptr<ChatMessageReceivedSignal> ChatMessageReceived;
    std::shared_ptr<ChatWindowToggledSignal> ChatWindowToggled;
    std::shared_ptr<PawnKilledSignal> PawnKilled;
    std::shared_ptr<PredictedProjectileSpawnedSignal> PredictedProjectileSpawned;
    std::shared_ptr<PostGameTickSignal> PostGameTick;
    std::shared_ptr<LoadoutConfirmedSignal> LoadoutConfirmed;
    std::shared_ptr<LocalZombieChangedSignal> LocalZombieChanged;
    std::shared_ptr<LocalPlayerKilledSignal> LocalPlayerKilled;
    std::shared_ptr<LocalPawnCreatedSignal> LocalPawnCreated;
    std::shared_ptr<PawnAssetsLoadedSignal> PawnAssetsLoaded;
    std::shared_ptr<PortalEnterSignal> PortalEnter;
    std::shared_ptr<PortalExitSignal> PortalExit;

    void PullInject(zarvo::IContainer& container) override;
};

// One interpolation frame: simulation position and angle (degrees).
struct PawnFrameData {
    game::Vector2D Pos;
    float Angle = 0.0f;

    // Linear blend of the positions, shortest-arc blend of the angles.
    static PawnFrameData Lerp(const PawnFrameData& lhs, const PawnFrameData& rhs, float t);
};

class PawnModel {
public:
    static constexpr double LocalDodgeInterval = 1.0;
    static constexpr std::int32_t DefaultPerkChargeTier = 3;
    static constexpr float RadiusTolerance = 0.001f;

    // The facade's fields the model reads when it acts (any may be absent) and the ones it keeps.
    struct Fields {
        const std::shared_ptr<IPawnVisuals>& Visuals;
        const std::shared_ptr<data::IDataService>& DataService;
        const std::shared_ptr<online::ISkyrendClientService>& ClientService;
        const std::shared_ptr<data::PlayerCache>& PlayerCache;
        const std::shared_ptr<zarvo::CustomColors>& CustomColor;
        const std::shared_ptr<IPresentationClock>& Clock;
        const std::shared_ptr<presentation::ProjectilePool>& ProjectilePool;
        const std::shared_ptr<const game::PlayerInputState>& LocalInput;
        const std::shared_ptr<const input::AimState>& Aim;
        const PawnFacadeSignals& Signals;
        engine::Event<const online::PawnEvent&>& Events;
        bool& HasSpawned;
    };

    // `host` is the facade's behaviour (its object is placed and scaled, it logs), `pawn` and `facade` are
    // the facade as the pawn signals carry it; `view` drives its view.
    PawnModel(zarvo::ZarvoBehaviour& host, online::IClientPawn& pawn, vireo::IEntityFacade& facade,
              Fields fields, PawnViewDriver& view)
        : _host(host), _pawn(pawn), _facade(facade), _fields(fields), _view(view) {}
    PawnModel(const PawnModel&) = delete;
    PawnModel& operator=(const PawnModel&) = delete;

    // ---- the entity ----
    void SetEntity(vireo::INetworkedEntity& entity);
    // Lets go of the entity (and forgets how it spawned, for a facade that is disposed).
    void ClearEntity();
    void ForgetSpawn();
    game::PawnEntity* Entity() const { return _entity; }
    // The entity, when it still lives: a facade torn down with its scene may outlive an entity that was
    // never despawned through it.
    vireo::GameEntity* LiveEntity() const { return _entityReference.Get(); }

    // ---- the netcode service's steps and the frames ----
    // The frames blend over the client core's step.
    void Initialize();
    void OnEntitySpawned();
    void OnPreSnapshotReceived(const vireo::ISerializable* previous, const vireo::ISerializable& next);
    void OnSnapshotReceived();
    // The entity left: the pawn dies away and its view goes back.
    void OnEntityDespawned();
    void OnPostGameTick(const float& step);
    // The local pawn's input edges; the aim angle, velocity and incline of every pawn.
    void Tick();
    // The drawn place one step behind (the local pawn at its input's aim of this frame), the jetpack-death
    // body and the laser sight.
    void LateTick();

    // ---- the match's events that concern the pawn ----
    void OnPredictedProjectileSpawned(game::ProjectileEntity* const& projectile);
    void OnChatMessageReceived(game::PlayerEntity* const& player, const std::string& name,
                               const std::string& message, const std::int32_t& userID);
    void OnChatWindowToggled(game::PlayerEntity* const& player, const bool& enabled);
    void OnPawnKilled(game::PlayerEntity* const& victim, game::PlayerEntity* const& instigator,
                      const online::KillInfo& killInfo);
    // A shot stuck to (or came off) the pawn of player `playerID`: the view's alert when that is the owner.
    void OnPawnStuckChanged(vireo::IEntityFacade* const& projectile, const std::int32_t& playerID,
                            const bool& stuck);
    void OnWeaponChargeChanged(const bool& primary, const float& charge);

    // ---- the view ----
    // An arrived view: shown, set up as the owner's and brought to the pawn's state.
    void OnViewArrived(IPawnView* view);

    // ---- queries (neutral values without entity, owner or view) ----
    game::PlayerEntity* Owner() const;
    game::SkyrendGameCore* Core() const;
    game::GameTeam LocalTeam() const;
    bool EntityIsOwned() const;
    // Escaped and capped for display; empty without owner.
    std::string OwnerName() const;
    std::uint16_t PlayerID() const;
    game::GameTeam Team() const;
    bool IsAlive() const;
    bool IsGhosted() const;
    bool IsZombie() const;
    bool IsCarryingBomb() const;
    bool IsFiring() const;
    bool IsFireCancelling() const;
    bool IsInvisible() const { return _isInvisible; }
    bool IsAiming() const;
    float InputJoystickAngle() const;
    bool CanDodge() const;
    WeaponRecord CurrentWeapon() const;
    WeaponRecord PrimaryWeapon() const;
    WeaponRecord SecondaryWeapon() const;
    WeaponRecord BombWeapon() const;
    game::PerkRef Perk() const;
    std::int32_t PerkCharge() const;
    float DodgeRechargeTime() const;
    game::IWeaponContext* CurrentWeaponContext() const;
    game::IWeaponContext* PrimaryWeaponContext() const;
    game::IWeaponContext* SecondaryWeaponContext() const;
    bool HasOneShotWeapon() const;
    float PrimaryWeaponMultiplier() const;
    float SecondaryWeaponMultiplier() const;
    float PrimaryWeaponRegenMultiplier() const;
    float SecondaryWeaponRegenMultiplier() const;
    float WeaponOffset() const;
    float Fuel() const;
    float LookAngle() const { return _lookAngle; }
    engine::Vector3 Position() const { return _position; }
    engine::Vector3 ServerPosition() const { return {_serverPosition.X, _serverPosition.Y, 0.0f}; }
    engine::Vector3 ServerVelocity() const { return {_serverVelocity.X, _serverVelocity.Y, 0.0f}; }
    float DistanceFromGround() const;
    std::optional<game::AABB2D> BodyBounds() const;
    std::optional<game::AABB2D> BombBounds() const;
    const data::Weapon* WeaponIn(online::PawnWeapon slot) const;
    bool CurrentWeaponIsPrimary() const;
    std::optional<bool> CurrentWeaponHasAmmo() const;
    bool IsOneShot(bool primarySlot) const;
    float WeaponMultiplier(bool primarySlot) const;
    float WeaponRegenMultiplier(bool primarySlot) const;
    // True when the owners' teams share a bit; false (logged) when a side is missing.
    bool CompareTeam(const PawnModel* other) const;

private:
    template <class S, class... A>
    static void Fire(const std::shared_ptr<S>& signal, const A&... args) {
        zarvo::FireIfBound(signal, args...);
    }
    void FireFlag(PawnFlag flag, bool on) const;
    void Raise(const online::PawnEvent& event) { _fields.Events.Invoke(event); }
    bool IsReplay() const;
    std::int32_t PerkChargeTier() const;
    std::int32_t PerkID() const;
    double UnscaledNow() const;
    double ScaledNow() const;
    PawnFrameData Interpolate() const;
    void PlaceAt(game::Vector2D position);

    void Spawn(bool isGhosted, bool isInitialSpawn);
    void Despawn(game::Vector2D velocity, bool isGibbed, bool isJetpackDeath, bool isTeleported,
                 bool isInitialLoad);
    void FireShot(bool isPrimary);
    void RefreshSize(float size);
    void UpdateWeaponChanged(bool primary, std::int32_t weaponID);
    void ReportAmmo(bool primary, float fraction);
    void LocalTick(game::PawnEntity& entity);
    // The local pawn is drawn at the input's aim of this frame (not its interpolated angle).
    bool DrawsLocalAim() const;
    void UpdateLaserSight(const PawnFrameData& frame);
    void StartJetpackDeath();
    void OnWeaponViewLoaded();
    // The pawn names an owner the client has not got yet.
    bool AwaitsOwner() const;
    // The view held back for the owner is loaded once the owner is there.
    void LoadViewOnceOwned();

    zarvo::ZarvoBehaviour& _host;
    online::IClientPawn& _pawn;
    vireo::IEntityFacade& _facade;
    Fields _fields;
    PawnViewDriver& _view;

    game::PawnEntity* _entity = nullptr;
    vireo::GameEntityReference<vireo::GameEntity> _entityReference;
    Interpolator<PawnFrameData> _interpolator{0.0f};
    engine::Vector3 _position;
    game::Vector2D _serverVelocity;
    std::int32_t _previousEquippedWeaponID = 0;
    game::Vector2D _serverPosition;
    float _lookAngle = 0.0f;
    game::PlayerInputState _previousInput;
    bool _wasGrounded = false;
    std::int32_t _previousPerkChargeAmount = 0;
    game::Vector2D _vectorCache;
    std::int32_t _previousKillStreak = 0;
    std::int32_t _previousFuelCells = 0;
    bool _isDead = false;
    bool _isJetpackDeath = false;
    bool _isGibbed = false;
    game::Vector2D _cachedVelocity;
    bool _hasShotThisFrame = false;
    bool _cachedSpawnStateGhosted = false;
    bool _cachedSpawnStateInitial = false;
    bool _isInvisible = false;
    float _weaponCharge = 0.0f;
    double _nextAllowedDodgeTime = 0.0;
    bool _wasTeleporting = false;
    bool _wasStunned = false;
    bool _viewAwaitsOwner = false;
};

}  // namespace skyrend::presentation
