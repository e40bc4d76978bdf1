#pragma once
// Every shot that flies: straight or falling, bouncing, sticking (also as a proximity mine), homing, curving,
// spinning, returning like a boomerang, drilling through one wall, passing one portal, splitting into
// fragments or laying fire. Its behaviour comes entirely from the weapon row it carries.
//
// The server is the authority: it moves the projectile tick by tick, sweeps for hits with lag compensation
// and deals direct and area damage. A client flies the same code for display from the replicated start
// state (start position, start velocity, fire time, spin, weapon), fast-forwarding late arrivals, and flies
// the local player's own shots at once as predictions keyed by shot sequence, which the server's copy takes
// over when it arrives. A client never deals damage; it shows explosions once and predicts only its own
// pilot's knockback.
//
// Pooled: Reset clears everything a flight set. Ticked on its core's thread; not thread-safe.

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "foundation/signals/Signal.h"
#include "game/core/HitQueries.h"
#include "game/core/RayHit2D.h"
#include "game/core/StaticRows.h"
#include "game/core/Vector2D.h"
#include "game/core/XORShiftRNG.h"
#include "game/entities/IDamageable.h"
#include "game/entities/IMoveableEntity.h"
#include "game/entities/IOwnableEntity.h"
#include "game/entities/IProjectile.h"
#include "game/entities/IWeaponContext.h"
#include "game/entities/PlayerEntity.h"
#include "game/entities/ProjectileExplodeCause.h"
#include "game/entities/PropEntity.h"
#include "game/netstate/ProjectileEntityNetState.h"
#include "netcode/entities/GameEntityReference.h"

namespace skyrend::game {

class Arena;
class FlameEntity;
class ICollider;
class PortalAnchor;

class ProjectileEntity final : public PropEntity<ProjectileEntity, ProjectileEntityNetState>,
                               public ILaunchableProjectile,
                               public IProjectile,
                               public IOwnableEntity,
                               public IMoveableEntity {
public:
    vireo::GameEntity* MovingEntity() override { return this; }
    static constexpr float MaxLagCompensation = 0.4f;
    static constexpr float FastForwardSpeedThreshold = 50.0f;
    static constexpr float FastForwardTimeThreshold = 0.0f;
    static constexpr float MinBounceThresholdSqr = 25.0f;
    static constexpr float DrillingMaxDotProduct = -0.5f;
    static constexpr float DrillingPlatformMaxThickness = 4.0f;
    static constexpr std::int32_t CollisionMask = -65537;  // every arena layer except the bridges
    static constexpr std::int32_t BombExplosionID = 1013;  // explosions of this weapon credit nobody
    static constexpr float PredictedLingerTime = 1.0f;
    static inline const Vector2D FaceRight{1.0f, 0.0f};

    // Client view events; the presentation subscribes, the simulation never depends on a listener.
    struct ClientEvents {
        zarvo::Signal<ProjectileExplodeCause, Vector2D> OnClientProjectileExploded;
        // (hit offset = projectile - victim, victim, shooter)
        zarvo::Signal<Vector2D, IDamageable*, PlayerEntity*> OnClientPredictedProjectileDamaged;
        zarvo::Signal<Vector2D> OnClientProjectileBounced;
        zarvo::Signal<Vector2D> OnClientProjectileEnteredWall;
        zarvo::Signal<Vector2D> OnClientProjectileExitedWall;

        // No listener is registered and none can be: a new set would behave the same.
        bool Idle() const noexcept;
        // Drops every registration and keeps the lists' storage; false when a signal was disposed, so
        // that the set cannot serve another life.
        bool RemoveListeners() noexcept;
    };

    // Outcome of one move against the arena.
    struct MoveResult {
        bool Stopped = false;
        bool Bounced = false;
        bool Teleported = false;
        Vector2D Normal;
    };

    // ---- template tunables (copied by CloneEntity) ----
    // GUID of the flame template incendiary shots lay.
    std::string FlameEntityTemplate;
    float FragmentRandomVelocity = 5.0f;

    ProjectileEntity();

    // ---- firing ----
    void SetLaunchPosition(const Vector2D& position) override { SetPosition(position); }
    // A null weapon is logged and changes nothing.
    void SetWeaponInfo(WeaponRef weapon) override;
    void SetDoubleDamage(bool doubleDamage) override { _isDoubleDamage = doubleDamage; }
    void SetShotSequence(std::uint8_t sequence) override { _shotSequence = sequence; }
    void SetSimDelayTime(float seconds) override { SimDelayTime = seconds; }
    // Whether the shot is a prediction follows from the context (client = prediction), not from
    // `predicted`. Without a weapon: InvalidOperationError, nothing spawned.
    void Fire(PlayerEntity* instigator, float angle, float force, bool predicted,
              bool firedByCharacter) override;
    void Fire(PlayerEntity* instigator, float angle, float force, float spin, bool predicted,
              bool firedByCharacter);
    // The id stays set even when no player has it.
    void Fire(std::int32_t instigatorID, float angle, float force, bool predicted, bool firedByCharacter);
    void Fire(PlayerEntity* instigator, const Vector2D& velocity, bool predicted, bool firedByCharacter);
    void Fire(PlayerEntity* instigator, const Vector2D& velocity, float spin, bool predicted,
              bool firedByCharacter) override;

    // ---- flight (both roles) ----
    void UpdateVelocity(float dt);
    MoveResult Move(const Vector2D& displacement);
    static Vector2D Bounce(const Vector2D& velocity, const Vector2D& normal, float restitution);
    bool MoveThroughPortals(const Vector2D& point);
    // The damageables hit are left in CheckedDamageables().
    bool CheckDamage(const Vector2D& start, const Vector2D& end);
    bool ProjectileHitscanFilter(ICollider& collider, GameTeam team);
    void Stick(vireo::GameEntity& entity);
    void BoomerangReverseDirection();
    // The reverse of the heading: the normal of explosions without a surface.
    Vector2D CalculateNormalDirection() const;

    // Portal rules shared with the bomb: the first portal (in query order) among those near `point` (a box of
    // `halfExtent` each way) whose bounds hold it; the direction a body moving with `velocity` leaves the
    // exit portal; and message 53 to every client (from-player flag false), sent by the server only.
    static const PortalAnchor* FindPortalAt(Arena& arena, const Vector2D& point, float halfExtent,
                                            std::vector<PortalAnchor*>& scratch);
    static Vector2D PortalExitDirection(const Vector2D& velocity, const PortalAnchor& entry,
                                        const PortalAnchor& exit);
    static void SendPortalHit(SkyrendGameCore& core, const PortalAnchor& entry, const PortalAnchor& exit);

    // ---- hits (server) ----
    void Explode(PlayerEntity* instigator, float radius, std::int32_t damage, IDamageable* ignore,
                 const WeaponRef& killWeapon);
    void Detonate(PlayerEntity* instigator, WeaponRef sourceWeapon);
    void Fragment(const Vector2D& velocity, std::optional<Vector2D> normal);
    void Carpet(const Vector2D& position, const Vector2D& normal);
    void SpawnFlame(const Vector2D& position);
    // ---- client ----
    void ClientExplodeProjectile(ProjectileExplodeCause cause, const Vector2D& hitNormal, bool predictForce);

    // ---- properties ----
    Vector2D Position() const override { return PropEntity::Position(); }
    Vector2D Velocity() const override { return _velocity; }
    void SetVelocity(const Vector2D& velocity) { _velocity = velocity; }
    bool IsEnabled() const override { return Enabled() && !IsDestroyed(); }
    void AddForce(const Vector2D&) override {}
    PlayerEntity* Owner() override { return OwnerPlayer(); }
    void SetOwner(PlayerEntity* owner) override;
    bool IsOwnedBy(const vireo::IServerClient* client) override;
    std::int32_t InstigatorID() const noexcept { return _instigatorID; }
    void SetInstigatorID(std::int32_t id);
    WeaponRef WeaponInfo() const { return _weaponInfo; }
    WeaponRef KillWeaponInfo() const { return _parentWeapon ? _parentWeapon : _weaponInfo; }
    void SetParentWeaponInfo(WeaponRef weapon) { _parentWeapon = std::move(weapon); }
    bool IsBoomerang() const noexcept { return _currentAcceleration < 0.0f; }
    bool IsProximitySensor() const;
    float GetHeat() const;
    bool IsFragment() const noexcept { return _isFragment; }
    void SetIsFragment(bool fragment) noexcept { _isFragment = fragment; }
    bool IsDoubleDamage() const noexcept { return _isDoubleDamage; }
    Vector2D StartPos() const noexcept { return _startPos; }
    float Lifetime() const noexcept { return _timeLived; }
    float LagCompRewindTime() const noexcept { return _lagCompRewindTime; }
    bool FiredByCharacter() const noexcept { return _wasFiredByCharacter; }
    bool Exploded() const noexcept { return _exploded; }
    bool HasExploded() const noexcept { return _hasExploded; }
    bool IsPredicted() const noexcept { return _isPredicted; }
    bool IsInitialized() const noexcept { return _initialized; }
    bool IsWallStuck() const noexcept { return _wallStuck; }
    bool IsInWall() const noexcept { return _inWall; }
    bool HasTraversedWall() const noexcept { return _traversedWall; }
    float SpinTwist() const noexcept { return _spinTwist; }
    double FireTime() const noexcept { return _fireTime; }
    float StickExplodeTimer() const noexcept { return _stickExplodeTimer; }
    Vector2D LastHitNormal() const noexcept { return _lastHitNormal; }
    IMoveableEntity* HomingTarget() const;
    void SetHomingTarget(vireo::GameEntity* target);
    const std::vector<IDamageable*>& CheckedDamageables() const noexcept { return _tempCheckDamageList; }
    // Made on first use; a pooled projectile keeps its idle set (and the lists' storage) for its next life.
    ClientEvents& Events();

    bool HasTeleported = false;
    const PortalAnchor* TouchedPortal = nullptr;
    float SimDelayTime = 0.0f;
    float SimDelayTweenPerFrame = 0.0f;
    float SimDelayTweenTimeElapsed = 0.0f;

    // ---- IProjectile ----
    std::uint8_t ShotSequence() const override { return _shotSequence; }
    void CopyPredictedProjectile(IProjectile& predicted) override;
    std::int32_t KillCount() const override { return _killCount; }
    void AddKill() override { ++_killCount; }
    Vector2D StartPosition() const override { return _startPos; }
    Vector2D CurrentPosition() const override { return Position(); }
    vireo::GameEntity* StuckEntity() const override { return _stuckEntity.Get(); }
    PlayerEntity* OwnerPlayer() const override;
    WeaponRef ProjectileWeapon() const override { return _weaponInfo; }

    // ---- engine ----
    bool SilenceDestruction() const override { return true; }
    void OnSilentDespawn() override;
    std::int32_t GetUpdatePriority(const vireo::IServerClient* client) const override;
    bool AutoSerializePositionAngle() const override { return false; }
    void Reset() override;
    // The pool's renewal (see GameEntity::RenewPooled) that keeps the idle event set and the scratch lists'
    // storage, emptied, so that a warm pool allocates nothing per shot.
    static void RenewPooled(ProjectileEntity& entity) noexcept;
    // A shot the pool makes ahead of need gets the event set and the listener storage its view's first
    // attachment would grow.
    static void PreparePooled(ProjectileEntity& entity);

protected:
    vireo::Pooled<ProjectileEntity> CloneEntity() const override;
    vireo::Pooled<ProjectileEntityNetState> GetEntityState(const vireo::IServerClient* client,
                                                           bool isInitialState) override;
    void SetEntityState(const ProjectileEntityNetState& state, double timestamp) override;
    void OnStart() override;
    void OnDestroy() override;
    void OnServerUpdate(float dt) override;
    void OnClientUpdate(float dt) override;

private:
    void FireCommon(float angle, float force, float spin, bool firedByCharacter);
    vireo::GameEntity* GetHomingTarget();
    Arena* CurrentArena() const;
    float WeaponForceScale() const;
    bool IsLocalPlayer(const PlayerEntity* player) const;
    // Server end of life: despawn from the room and destroy.
    void ServerExplodeProjectile();
    void DirectHit(IDamageable& victim, const Vector2D& flightDirection);
    void StickToVictim(IDamageable& victim);
    void DetonateStuck(vireo::GameEntity& entity);
    void EndOfFlightAtWall(const Vector2D& velocity, const Vector2D& normal);
    void EndOfFlightByExpiry(const Vector2D& velocity);
    void WalkCarpet(Vector2D p, Vector2D t, Vector2D n, float sign);
    void Deliver(IDamageable& victim, const struct DamageMessage& message);
    std::int32_t ScaledDamage(float damage) const;
    float KnockbackStrength() const;
    void ClientTickStuck(float dt);
    void ClientFlight(float dt);
    void DestroyClientCopy();
    template <class... Args>
    void LogError(const char* format, const Args&... args) const {
        if (zarvo::IZarvoLog* logger = this->Logger()) logger->LogError(format, args...);
    }

    WeaponRef _weaponInfo;
    Vector2D _velocity;
    float _currentSpeed = 0.0f;
    float _currentAcceleration = 0.0f;
    std::int32_t _serializecount = 0;
    float _spinTwist = 0.0f;
    mutable PlayerEntity::PlayerRef _instigator;
    std::int32_t _instigatorID = -1;
    WeaponRef _parentWeapon;
    double _fireTime = 0.0;
    bool _wallStuck = false;
    float _stickExplodeTimer = 0.0f;
    bool _isDoubleDamage = false;
    bool _isStuckToEntity = false;
    vireo::GameEntityReference<vireo::GameEntity> _stuckEntity;
    bool _shouldDestroyOnDespawn = false;
    bool _shouldDestroyOnPredict = false;
    std::vector<IDamageable*> _tempExplodeList;
    std::vector<ProjectileEntity*> _tempChainExplodeList;
    std::vector<FlameEntity*> _tempFlameList;
    std::unordered_set<const IDamageable*> _tempHitList;
    std::vector<RayHit2D> _rayHitList;
    std::vector<IDamageable*> _tempCheckDamageList;
    std::vector<PortalAnchor*> _tempPortalAnchors;
    bool _hasExploded = false;
    Vector2D _startPos;
    Vector2D _startVelocity;
    float _timeLived = 0.0f;
    bool _initialized = false;
    std::int32_t _triedUpdateCount = 0;
    const FlameEntity* _flameEntityTemplate = nullptr;
    std::uint8_t _shotSequence = 0;
    bool _isPredicted = false;
    bool _exploded = false;
    bool _wasFiredByCharacter = false;
    XORShiftRNG _rng{1};
    bool _isFragment = false;
    float _lagCompRewindTime = 0.0f;
    Vector2D _lastHitNormal;
    bool _inWall = false;
    bool _traversedWall = false;
    std::int32_t _hitCount = 0;
    std::int32_t _killCount = 0;
    vireo::GameEntityReference<vireo::GameEntity> _homingTarget;
    std::unique_ptr<ClientEvents> _events;
};

}  // namespace skyrend::game
