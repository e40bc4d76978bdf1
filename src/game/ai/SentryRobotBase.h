#pragma once
// The common body of every robot a player owns (sentries, drones, suicide robots): health, a circle body
// against the arena, target choice through its own AI engine, aim by an angle PID controller, firing through
// a weapon context, a rewind history for lag-compensated hits, a timed expiry and an explosion.
//
// Spawning: instantiate the template through the core, set the position, SetOwner, SetExplodeTime, VisualID,
// then spawn it in the room. At its explode time the robot turns expired (replicated as destroyed) for
// PostExpireDespawnTime seconds and then explodes. The server runs the behaviour; clients only interpolate
// the received states. Tunables are public fields that a template may set; clones copy them.
//
// Pooled; simulation thread of its core only.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>

#include "game/ai/AIEngine.h"
#include "game/ai/ISentryRobot.h"
#include "game/ai/ITargetter.h"
#include "game/arena/CharacterController2D.h"
#include "game/core/AnglePIDController.h"
#include "game/core/XORShiftRNG.h"
#include "game/entities/ActorEntity.h"
#include "game/entities/FixedHistory.h"
#include "game/entities/IMoveableEntity.h"
#include "game/entities/WeaponContext.h"
#include "game/netstate/SentryRobotNetState.h"
#include "netcode/entities/IRewindableEntity.h"

namespace skyrend::game {

class Arena;

class SentryRobotBase : public ActorEntity<SentryRobotBase, SentryRobotNetState>,
                        public IMoveableEntity,
                        public vireo::IRewindableEntity,
                        public IAimingEntity,
                        public ITargetter,
                        public ISentryRobot {
public:
    vireo::GameEntity* MovingEntity() override { return this; }
    static constexpr double POST_EXPIRE_DESPAWN_TIME = 2.0;
    static constexpr float InvisibleTargetAngleVariance = 10.0f;
    static constexpr float SpawnPassiveTime = 1.0f;
    static constexpr double EnterPortalDuration = 1.0;
    static constexpr float EnterPortalDistanceMin = 1.5f;
    static constexpr float HealthIncreasePerLevel = 0.15f;
    static constexpr std::size_t StateBufferSize = 32;
    static constexpr std::size_t RewindBufferSize = 256;
    static constexpr double NoExplodeTime = -1.0;
    // Seconds of life that never run out (survival robots).
    static constexpr float NeverExplode = std::numeric_limits<float>::max();
    static constexpr float AimKp = 5.0f;
    static constexpr float AimKi = 0.0f;
    static constexpr float AimKd = 1.0f;
    static constexpr float MaxLookAcceleration = 360.0f;
    static constexpr float ProjectileArcThreshold = 5.0f;
    static constexpr float AimRayLength = 2.0f;

    struct SentryState {
        Vector2D Pos;
        float Angle = 0.0f;
        double Timestamp = 0.0;
    };

    // ---- tunables ----
    std::int32_t MaxHealth = 0;
    // 0: no weapon (no targeting, aiming or firing).
    std::int32_t WeaponID = 0;
    // Only one aim limit applies, the minimum first: above -90 (resp. below 90) it forbids the aims beyond
    // it.
    float MinAimAngle = -90.0f;
    float MaxAimAngle = 90.0f;
    float ShootVerticalOffset = 0.3f;
    float MaxMovementSpeed = 0.0f;
    float MovementAcceleration = 0.0f;
    float Gravity = 0.0f;
    bool EnableSleeping = false;
    bool AllowAddForce = false;
    float CollisionRadius = 0.0f;
    float SlopeLimit = 60.0f;
    float InterpolationBackTime = 0.0f;

    // ---- ownership and lifetime ----
    // Also gives the robot a new AI engine; in a PvE match upgrades the weapon and the health to the owner's
    // pilot upgrade level.
    void SetOwner(PlayerEntity* owner) override;
    // Expires `time` seconds from now.
    void SetExplodeTime(float time);
    void ClearExplodeTime() noexcept { _explodeTime = NoExplodeTime; }
    double ExplodeTime() const noexcept { return _explodeTime; }
    // Despawns the robot from the room and destroys it.
    virtual void Explode();

    // ---- state ----
    std::int32_t Health() const noexcept { return _health; }
    void SetHealth(std::int32_t health) noexcept { _health = health; }
    virtual bool IsAlive() const { return _health > 0; }
    bool IsGhosted() const noexcept { return _ghosted; }
    bool Grounded() const noexcept { return _grounded; }
    bool Expired() const noexcept { return _expired; }
    bool Sleeping() const noexcept { return _sleeping; }
    void SetSleeping(bool sleeping) noexcept { _sleeping = sleeping; }
    bool IsEnteringPortal() const noexcept { return _isEnteringPortal; }
    // Turning it on at the server schedules the entry EnterPortalDuration from now.
    void SetIsEnteringPortal(bool entering);
    std::uint8_t ShotCount() const noexcept { return _shotCount; }
    float TargetAngle() const noexcept { return _targetAngle; }
    const AnglePIDController& AimController() const noexcept { return _aimController; }
    // None without a weapon.
    WeaponContext* Weapon() noexcept { return _weapon.get(); }
    // None until the robot has an owner.
    AIEngine* AI() noexcept { return _aiEngine.get(); }
    std::size_t RewindHistoryCount() const noexcept { return _rewindBuffer.Count(); }

    // ---- IMoveableEntity ----
    Vector2D Position() const override;
    void SetPosition(const Vector2D& position) override;
    bool IsEnabled() const override { return _health >= 1 || _ghosted; }
    Vector2D Velocity() const override { return _velocity; }
    // Also wakes the body.
    virtual void SetVelocity(const Vector2D& velocity);
    virtual float Radius() const { return CollisionRadius; }
    // Ignored unless AllowAddForce.
    void AddForce(const Vector2D& force) override;

    // ---- IRewindableEntity ----
    bool WasDisabled() const override { return _wasDisabled; }
    void SetWasDisabled(bool wasDisabled) override { _wasDisabled = wasDisabled; }
    bool Rewind(double toTime) override;
    void Restore() override;

    // ---- IAimingEntity ----
    Vector2D HolderVelocity() const override { return _velocity; }
    Vector2D GetShootPos(const data::Weapon* weapon, float& angle) override;
    std::uint8_t GetNextShotID() override { return 0; }
    bool IsOwnedPlayable() const override { return false; }
    float RoundTripTime() override { return 0.0f; }
    std::int32_t HolderInputQueueCount() const override { return 0; }
    float RewindInterpolationBackTime() const override { return 0.0f; }

    // ---- ITargetter ----
    // Nothing during the first SpawnPassiveTime; then the first candidate with the highest fresh base aggro
    // above the threshold.
    TargetAggro ChooseTarget(std::span<const TargetAggro> aggro, float minAggroNeeded) override;
    // Needs a clear line of sight (else -1); falls off with the squared distance over 50 (8 for an invisible
    // pawn).
    float GetBaseAggro(IMoveableEntity& entity) override;

    // ---- ISentryRobot ----
    WeaponRef SentryWeapon() const override;

    void Reset() override;
    // The body (grey while asleep) and a red ray along the aim.
    void DrawDebugOverlay() override;

protected:
    bool AutoSerializePositionAngle() const override { return false; }
    vireo::Pooled<SentryRobotBase> CloneEntity() const override;
    // A fresh pooled object of the robot's own class.
    virtual vireo::Pooled<SentryRobotBase> NewInstance() const;
    vireo::Pooled<SentryRobotNetState> GetEntityState(const vireo::IServerClient* client,
                                                      bool isInitialState) override;
    void SetEntityState(const SentryRobotNetState& state, double timestamp) override;
    void OnStart() override;
    void OnServerUpdate(float dt) override;
    void OnClientUpdate(float dt) override;

    // The walking body: gravity, grounding on standable slopes, optional sleep.
    virtual void SimulatePhysics(float dt);
    // The arena of the core; none while the core has no real arena.
    Arena* CurrentArena() const;
    CharacterController2D* Body() noexcept { return _physics ? &*_physics : nullptr; }
    // Pushes past the AllowAddForce test.
    void ApplyForce(const Vector2D& force);
    void SetGhosted(bool ghosted) noexcept { _ghosted = ghosted; }
    void SetGrounded(bool grounded) noexcept { _grounded = grounded; }
    void SetVelocityRaw(const Vector2D& velocity) noexcept { _velocity = velocity; }
    double ScheduledEnterPortalTime() const noexcept { return _scheduledEnterPortalTime; }
    // Fires one projectile of `weapon` from the "Projectile" template; false without a template.
    bool LaunchProjectile(const WeaponRef& weapon, const WeaponRef& parentWeapon, const Vector2D& position,
                          float angle, float force);

private:
    void CopyTunablesTo(SentryRobotBase& clone) const;
    void ApplyAimLimits();
    void UpdateAimAndFire(float dt);
    void FireQueuedShots();

    std::int32_t _health = 0;
    bool _wasDisabled = false;
    AnglePIDController _aimController{AimKp, AimKi, AimKd};
    std::unique_ptr<XORShiftRNG> _weaponRandom;
    std::unique_ptr<WeaponContext> _weapon;
    std::unique_ptr<AIEngine> _aiEngine;
    Vector2D _velocity;
    bool _grounded = false;
    bool _sleeping = false;
    bool _expired = false;
    bool _ghosted = false;
    std::optional<CharacterController2D> _physics;
    FixedHistory<SentryState, StateBufferSize> _stateBuffer;
    FixedHistory<SentryState, RewindBufferSize> _rewindBuffer;
    std::optional<SentryState> _restoreState;
    float _currentLookVelocity = 0.0f;
    float _targetAngle = 0.0f;
    float _slopeLimitSin = 0.0f;
    double _explodeTime = NoExplodeTime;
    std::uint8_t _shotCount = 0;
    float _timeSinceSpawned = 0.0f;
    bool _isEnteringPortal = false;
    double _scheduledEnterPortalTime = 0.0;
};

}  // namespace skyrend::game
