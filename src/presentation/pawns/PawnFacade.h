#pragma once
// The client presentation of a pilot: a scene component made from the pawn template by the netcode
// service for every pawn entity. It draws the pawn one fixed simulation step behind the simulation (two
// frames captured after each client core step), recognises the local player's pawn, turns the changes
// between two snapshots of the pawn's state into flag signals, other signals, events and view calls
// (PawnFacadeSnapshot.cpp), plays the local pawn's movement flags from its own input every frame, and
// shows spawns, deaths, dodges, shots and weapon switches. A jetpack death hangs the view's body on the
// view of the projectile the owner fired (weapon 1001, from the projectile pool) until it explodes. It
// works without a view (the view loads later, or not at all): the signals and events still fire, the view
// calls are skipped.
//
// Main thread only; allocates nothing per frame.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "data/caches/PlayerCache.h"
#include "data/staticdata/IDataService.h"
#include "engine/Event.h"
#include "engine/ObjectRef.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/signals/FireIfBound.h"
#include "foundation/tickers/ITickable.h"
#include "foundation/util/CustomColors.h"
#include "game/core/StaticRows.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PlayerInputState.h"
#include "game/netstate/PawnEntityNetState.h"
#include "input/AimState.h"
#include "netcode/entities/GameEntityReference.h"
#include "netcode/service/IEntityFacade.h"
#include "netcode/service/IVireoService.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/IClientPawn.h"
#include "online/client/ISkyrendClientService.h"
#include "presentation/Interpolator.h"
#include "presentation/pawns/IPawnView.h"
#include "presentation/pawns/NameTagView.h"
#include "presentation/pawns/PawnJetTrail.h"
#include "presentation/pawns/PawnJetpackDeath.h"
#include "presentation/pawns/PawnSignals.h"
#include "presentation/pawns/PawnViewLoader.h"

namespace skyrend::effects {
class JetpackDeath;
}

namespace skyrend::presentation {

class ProjectileFacade;
class ProjectilePool;

// One interpolation frame: simulation position and angle (degrees).
struct PawnFrameData {
    game::Vector2D Pos;
    float Angle = 0.0f;

    // Linear blend of the positions, shortest-arc blend of the angles.
    static PawnFrameData Lerp(const PawnFrameData& lhs, const PawnFrameData& rhs, float t);
};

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

class PawnFacade : public zarvo::ZarvoBehaviour,
                   public vireo::IEntityFacade,
                   public zarvo::IPullInject,
                   public zarvo::IInitialize,
                   public zarvo::ITickable,
                   public zarvo::ILateTickable,
                   public zarvo::IDisposable,
                   public online::IClientPawn,
                   public ITeamColoredFacade {
public:
    static constexpr double LocalDodgeInterval = 1.0;
    static constexpr std::int32_t DefaultPerkChargeTier = 3;
    static constexpr float RadiusTolerance = 0.001f;

    // ---- collaborators (pulled from the facade's context; any may be absent) ----
    std::shared_ptr<IPawnVisuals> Visuals;
    std::shared_ptr<vireo::IVireoService> VireoService;
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<online::ISkyrendClientService> ClientService;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<zarvo::CustomColors> CustomColor;
    std::shared_ptr<IPresentationClock> Clock;
    // Where a jet trail kept over a skin reload goes back when no view took it before the facade went;
    // none: the trail is only destroyed.
    std::shared_ptr<IPawnJetTrails> JetTrails;
    // The projectile views: a jetpack death hangs the body on its projectile's.
    std::shared_ptr<presentation::ProjectilePool> ProjectilePool;
    // The local input's state and aim (the input's own, pulled from the facade's context); without them
    // the local pawn is drawn at its interpolated angle and never aims.
    std::shared_ptr<const game::PlayerInputState> LocalInput;
    std::shared_ptr<const input::AimState> Aim;
    PawnFacadeSignals Signals;

    // ---- the pawn's changes, added and removed by the components following it ----
    engine::Event<const online::PawnEvent&> PawnEvents;

    bool HasSpawned = false;

    void PullInject(zarvo::IContainer& container) override;
    void Initialize() override;
    void Tick() override;
    void LateTick() override;
    void Dispose() override;

    // ---- IEntityFacade ----
    bool SupportsEntityType(std::type_index entityType) const override;
    void SetEntity(vireo::INetworkedEntity& entity) override;
    void OnEntitySpawned() override;
    void OnSnapshotReceived() override;
    void OnPreSnapshotReceived(const vireo::ISerializable* previous,
                               const vireo::ISerializable& next) override;
    void OnEntityDespawned() override;

    // ---- queries (neutral values without entity, owner or view) ----
    game::PawnEntity* Entity() const { return _entity; }
    IPawnView* View() const { return ViewLoader.View(); }
    // Escaped and capped for display; empty without owner.
    std::string OwnerName() const;
    std::uint16_t PlayerID() const override;
    game::GameTeam Team() const override;
    bool IsOwner() const override;
    bool SameTeam(const online::IClientPawn& other) const override;
    bool IsAlive() const override;
    bool IsGhosted() const override;
    bool IsZombie() const override;
    bool IsCarryingBomb() const override;
    bool IsFiring() const override;
    bool IsFireCancelling() const;
    bool IsInvisible() const override { return _isInvisible; }
    // The local pawn's aim as the input holds it; false and 0 for every other pawn.
    bool IsAiming() const override;
    float InputJoystickAngle() const override;
    bool CanDodge() const override;
    WeaponRecord CurrentWeapon() const;
    WeaponRecord PrimaryWeapon() const;
    WeaponRecord SecondaryWeapon() const;
    // The weapon the pawn throws while it carries the bomb.
    WeaponRecord BombWeapon() const;
    // The owner's equipped perk and its charge; none and 0 without entity or owner.
    game::PerkRef Perk() const override;
    std::int32_t PerkCharge() const;
    // Seconds between two dodges; 0 without entity.
    float DodgeRechargeTime() const override;
    game::IWeaponContext* CurrentWeaponContext() const;
    game::IWeaponContext* PrimaryWeaponContext() const;
    game::IWeaponContext* SecondaryWeaponContext() const;
    // The equipped weapon's context fires one shot per trigger pull.
    bool HasOneShotWeapon() const;
    // The slots' timing and regeneration multipliers; 1 without the slot's context.
    float PrimaryWeaponMultiplier() const;
    float SecondaryWeaponMultiplier() const;
    float PrimaryWeaponRegenMultiplier() const;
    float SecondaryWeaponRegenMultiplier() const;
    float WeaponOffset() const override;
    float Fuel() const;
    float Angle() const { return _lookAngle; }
    float LookAngle() const override { return _lookAngle; }
    engine::Vector3 Position() const override { return _position; }
    engine::Vector3 ServerPosition() const override { return {_serverPosition.X, _serverPosition.Y, 0.0f}; }
    engine::Vector3 ServerVelocity() const override { return {_serverVelocity.X, _serverVelocity.Y, 0.0f}; }
    float DistanceFromGround() const override;
    std::optional<game::AABB2D> BodyBounds() const override;
    std::optional<game::AABB2D> BombBounds() const override;
    const data::Weapon* WeaponIn(online::PawnWeapon slot) const override;
    bool CurrentWeaponIsPrimary() const override;
    std::optional<bool> CurrentWeaponHasAmmo() const override;
    bool IsOneShot(bool primarySlot) const override;
    float WeaponMultiplier(bool primarySlot) const override;
    float WeaponRegenMultiplier(bool primarySlot) const override;
    engine::Event<const online::PawnEvent&>& Events() override { return PawnEvents; }
    // Parts of the loaded view; none without a view or the part.
    engine::Renderer* PlayerRenderer() const;
    engine::Transform* BombTransform() const;
    engine::Renderer* BombRenderer() const;

    // True when the owners' teams share a bit; false (logged) when a side is missing.
    bool CompareTeam(const PawnFacade* other) const;
    void SetTeamColor(game::GameTeam team, game::GameTeam localTeam) override;
    void HidePlayerUI();
    void ShowPlayerUI();
    // Reloads the pilot's view from another avatar; the jet trail the old view carried goes over to the new
    // one, kept under the facade meanwhile, inactive (neither drawn nor heard).
    void LoadSkin(std::int32_t avatarID);
    // Shows the look of a random skin of the equipped weapon's type on the primary weapon.
    void ChangeWeaponSkin();

    // ---- the view ----
    // Loads, holds and gives back the pilot's view (and the trail kept over a skin reload).
    PawnViewLoader ViewLoader{*this, Visuals, JetTrails, [this](IPawnView* view, bool fullyLoaded) {
                                  OnAssetLoaded(view, fullyLoaded);
                              }};
    // An arrived view: attached, set up as the owner's and brought to the pawn's state.
    void OnAssetLoaded(IPawnView* view, bool fullyLoaded);

    // The jetpack-death projectile exploded: the hanging body lets go and bursts at the projectile.
    void OnJetpackDeathExplode(ProjectileFacade* const& projectile);
    bool JetpackDeathPlaying() const { return _jetpackDeath.Playing(); }

protected:
    void OnDestroy() override;

private:
    template <class S, class... A>
    static void Fire(const std::shared_ptr<S>& signal, const A&... args) {
        zarvo::FireIfBound(signal, args...);
    }
    void FireFlag(PawnFlag flag, bool on) const;
    void Raise(const online::PawnEvent& event) { PawnEvents.Invoke(event); }
    game::PlayerEntity* Owner() const;
    game::SkyrendGameCore* Core() const;
    game::GameTeam LocalTeam() const;
    bool IsReplay() const;
    bool EntityIsOwned() const;
    std::int32_t PerkChargeTier() const;
    std::int32_t PerkID() const;
    double UnscaledNow() const;
    double ScaledNow() const;
    PawnFrameData Interpolate() const;
    void AppendFrame(const PawnFrameData& frame);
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
    void ReleaseView();
    void StartJetpackDeath();

    void OnPostGameTick(const float& step);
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
    void OnWeaponViewLoaded();
    void RegisterListeners(bool add);

    game::PawnEntity* _entity = nullptr;
    // The same entity, checked before the facade unregisters it: a facade torn down with its scene may
    // outlive an entity that was never despawned through it.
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
    // The view's body hanging on the jetpack-death projectile while its death plays.
    PawnJetpackDeath _jetpackDeath{*this, ViewLoader.ViewField()};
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
    bool _listening = false;

public:
    // ---- the owner, as the HUD shows it ----
    game::GameTeam OwnerTeam() const override { return Team(); }

    // ---- the scene: the facade's own object ----
    engine::GameObject* SceneObject() const override { return &GetGameObject(); }
};

}  // namespace skyrend::presentation
