#pragma once
// The target-selection core of one bot or robot, with its aiming and visibility queries. The owner calls
// ScanTargets from its server update and then reads Target and GetAggro(Target); damage handlers feed
// UpdateAggro. The engine keeps an aggro list (how much the owner wants each candidate, at most MaxAggro),
// rescans the match every TargetScanInterval while a target is held (every call without one), lets every
// record decay per scan, asks the owner (ITargetter) to judge candidates and to pick one, and keeps the
// attacker counts of the targets' slot managers in step with its target. Bot engines also track the nearest
// pickups a bot cares about, keeping a tracked one while it exists even when another comes nearer.
//
// Targets, pickups and the owner's body are followed by life (EntityHandle): an entity that left the match
// reads as none. The owner player, the targetter, the core and the aim controller must outlive the engine.
// Server simulation thread only; no locks.

#include <functional>
#include <limits>
#include <span>
#include <typeindex>
#include <vector>

#include "game/ai/EntityHandle.h"
#include "game/ai/ITargetter.h"
#include "game/ai/TargetAggro.h"
#include "game/core/AnglePIDController.h"
#include "game/core/StaticRows.h"
#include "game/core/Vector2D.h"
#include "game/entities/IMoveableEntity.h"
#include "game/entities/IPickup.h"

namespace vireo {
class GameEngine;
class GameEntity;
}  // namespace vireo

namespace skyrend::game {

class FuelCellPickup;
class HealthPickup;
class ShieldPickup;
class PawnEntity;
class PlayerEntity;
class SkyrendGameCore;

// How an owner kind uses its engine.
struct AIEngineSettings {
    float SwitchTargetsMinAggroDiff = 0.0f;
    float ProjectileArcSimDT = 1.0f;
    float ProjectileArcMaxDist = std::numeric_limits<float>::max();
    // Skip candidates whose launch angle lies in the aim controller's forbidden arc.
    bool LimitAimRange = false;
    // No pickup tracking.
    bool UseSimpleAggro = false;
    // Line-of-sight tests sweep a circle (LOSSweepRadius) instead of casting a ray.
    bool UseProjectileSweep = false;

    static AIEngineSettings Robot() noexcept { return {0.25f, 1.0f, 15.0f, true, true, true}; }
    static AIEngineSettings Bot() noexcept {
        return {0.1f, 0.25f, std::numeric_limits<float>::max(), false, false, false};
    }
};

// What an owner hands its engine; any missing piece leaves the engine inert (its scans return at once).
struct AIEngineBinding {
    // Whose team and belongings are never targeted: the robot's owner, or the bot itself.
    PlayerEntity* OwnerPlayer = nullptr;
    // The body whose position is used: the robot, or the bot's controlled pawn.
    IMoveableEntity* OwnerMoveable = nullptr;
    ITargetter* Targetter = nullptr;
    SkyrendGameCore* GameInstance = nullptr;
    const AnglePIDController* AimController = nullptr;
    // The weapon record the owner fires now (none while it holds none). Read on every scan, so a weapon
    // switch is seen at once.
    std::function<WeaponRef()> Weapon;
};

class AIEngine {
public:
    static constexpr float MaxAggro = 5.0f;
    static constexpr float MaxAggroDistance = 50.0f;
    static constexpr float MaxAggroDistanceInvisible = 8.0f;
    static constexpr float MaxDistanceFireVertical = 10.0f;
    static constexpr float MaxDistanceFire = 20.0f;
    static constexpr float BaseAggroDegradationRate = 1.0f;
    static constexpr float InvisibleTargetAggroDegradationRate = 2.0f;
    static constexpr float LOSSweepRadius = 0.25f;
    // Blocking points are pulled this far out of the surface, so a follow-up test does not start inside it.
    static constexpr float HitPointPullOut = 0.5f;
    static constexpr double InitialLastScanTime = -100.0;

    // Defaults only: an engine that never scans.
    explicit AIEngine(vireo::GameEntity& owner);
    AIEngine(vireo::GameEntity& owner, AIEngineBinding binding, const AIEngineSettings& settings);
    AIEngine(const AIEngine&) = delete;
    AIEngine& operator=(const AIEngine&) = delete;
    AIEngine(AIEngine&&) = default;
    AIEngine& operator=(AIEngine&&) = default;

    // A robot's engine: `owner` is the robot's owning player (may be none, which leaves it inert).
    static AIEngine ForRobot(vireo::GameEntity& robot, PlayerEntity* owner, IMoveableEntity& body,
                             ITargetter& targetter, SkyrendGameCore& core,
                             const AnglePIDController& aimController, std::function<WeaponRef()> weapon);
    // A bot's engine over its controlled entity and that entity's equipped weapon; inert while the bot
    // controls nothing.
    static AIEngine ForBot(PlayerEntity& bot, ITargetter& targetter, const AnglePIDController& aimController);

    // ---- targeting ----
    // `dt` is not used: the interval runs on network time.
    void ScanTargets(float dt);
    // Moves the owner's team count from the old target's slot manager to the new one's.
    void SetTarget(IMoveableEntity* target);
    bool IsInvalidForTargeting(IMoveableEntity* target) const;
    // Raises the record of `entity` to `aggro` (a level, capped at MaxAggro); never lowers it.
    void IncreaseOrAddAggro(IMoveableEntity& entity, float aggro);
    // Adds `aggro` to the record of `entity` (damage), capped at MaxAggro.
    void UpdateAggro(IMoveableEntity& entity, float aggro);
    // Adds `aggro` to the given record, without a cap.
    void UpdateAggro(TargetAggro& targetAggro, float aggro);
    // The recorded aggro; without a record the owner's base aggro for it; 0 for none.
    float GetAggro(IMoveableEntity* entity) const;
    // Clears the targets and the aggro list; slot counts already added stay until the targets clear them.
    void ResetAIEngine();

    IMoveableEntity* Target() const noexcept { return _target.Get(); }
    IMoveableEntity* PreviousTarget() const noexcept { return _previousTarget.Get(); }
    double LastTargetChangeTime() const noexcept { return _lastTargetChangeTime; }
    std::span<const TargetAggro> AggroList() const noexcept { return _aggro; }
    WeaponRef Weapon() const { return _weapon ? _weapon() : nullptr; }
    const AIEngineSettings& Settings() const noexcept { return _settings; }

    // Battle-ball bookkeeping of the bot player; the engine never sets them.
    PawnEntity* OpponentWithBomb() const noexcept { return _opponentWithBomb.Get(); }
    void SetOpponentWithBomb(PawnEntity* pawn);
    PawnEntity* TeammateWithBomb() const noexcept { return _teammateWithBomb.Get(); }
    void SetTeammateWithBomb(PawnEntity* pawn);

    // ---- pickups (bot engines) ----
    // Every pickup of the match that is not destroyed, as of the last bot scan; valid until the end of that
    // tick.
    std::span<IPickup* const> Pickups() const noexcept { return _pickups; }
    // The nearest of Pickups whose run-time class is exactly `pickupType`; earlier wins a tie.
    IPickup* GetClosestPickup(std::type_index pickupType) const;
    template <class T>
    T* GetClosestPickupOfType(std::span<T* const> pickups) const;
    HealthPickup* ClosestHealthPickup() const;
    void SetClosestHealthPickup(HealthPickup* pickup);
    ShieldPickup* ClosestShieldPickup() const;
    void SetClosestShieldPickup(ShieldPickup* pickup);
    // The nearest double-damage pickup, or without one the nearest invisibility pickup.
    IPickup* ClosestPowerupPickup() const noexcept { return _closestPowerupPickup.Get(); }
    void SetClosestPowerupPickup(IPickup* pickup) { _closestPowerupPickup = EntityHandle<IPickup>(pickup); }
    // Tracked only while the mode is fuel frenzy; keeps its last value otherwise.
    FuelCellPickup* ClosestFuelCellPickup() const;
    void SetClosestFuelCellPickup(FuelCellPickup* pickup);

    // ---- ballistics and line of sight ----
    // Whether a shot from the owner's body at `launchAngle` passes within `threshold` of the target before
    // it expires or is blocked, simulated in steps of the settings' arc step.
    bool CheckProjectileArc(float launchAngle, float force, float gravity, float lifetime,
                            const Vector2D& targetPosition, float threshold) const;
    // Clear line from the owner's body; false without a body.
    bool HasLOS(const Vector2D& targetPos) const;
    // Clear line between two points through every layer but bridges; `hitPos` is the blocking point pulled
    // out of the surface (the target itself when clear). False without an arena.
    bool HasLOS(const Vector2D& startPos, const Vector2D& targetPos, Vector2D& hitPos) const;
    // min(weapon range, MaxDistanceFire).
    static float GetWeaponRange(const data::Weapon& weapon);
    // Draws a predicted arc with the owner's debug drawer (5 s in 0.1 s steps).
    void DebugProjectileArc(float projectileSpeed, float projectileGravity, float launchAngle) const;

    float TargetScanInterval = 0.5f;

private:
    template <class T, class Accept>
    T* Closest(std::span<T* const> pickups, Accept accept) const;
    void DecayAggro();
    void AddCandidates(const WeaponRef& weapon);
    void ChooseTarget();
    void UpdatePickups();
    TargetAggro* FindRecord(const IMoveableEntity& entity);
    const TargetAggro* FindRecord(const IMoveableEntity& entity) const;
    static void AddTotalAggro(IMoveableEntity* target, float amount);
    double NetworkTime() const;
    PlayerEntity* OwnerPlayer() const;
    IMoveableEntity* OwnerMoveable() const { return _ownerMoveable.Get(); }

    vireo::GameEntity* _ownerEntity = nullptr;
    EntityHandle<PlayerEntity> _ownerPlayerEntity;
    EntityHandle<IMoveableEntity> _ownerMoveable;
    ITargetter* _targettingEntity = nullptr;
    vireo::GameEngine* _gameEngine = nullptr;
    SkyrendGameCore* _gameInstance = nullptr;
    const AnglePIDController* _aimController = nullptr;
    std::function<WeaponRef()> _weapon;
    AIEngineSettings _settings;
    double _lastScanTime = InitialLastScanTime;
    EntityHandle<IMoveableEntity> _target;
    EntityHandle<IMoveableEntity> _previousTarget;
    double _lastTargetChangeTime = 0.0;
    EntityHandle<PawnEntity> _opponentWithBomb;
    EntityHandle<PawnEntity> _teammateWithBomb;
    std::vector<TargetAggro> _aggro;
    std::vector<IPickup*> _pickups;
    EntityHandle<IPickup> _closestHealthPickup;
    EntityHandle<IPickup> _closestShieldPickup;
    EntityHandle<IPickup> _closestFuelCellPickup;
    EntityHandle<IPickup> _closestPowerupPickup;
};

template <class T>
T* AIEngine::GetClosestPickupOfType(std::span<T* const> pickups) const {
    return Closest(pickups, [](const T&) { return true; });
}

template <class T, class Accept>
T* AIEngine::Closest(std::span<T* const> pickups, Accept accept) const {
    const IMoveableEntity* body = OwnerMoveable();
    if (body == nullptr) return nullptr;
    const Vector2D from = body->Position();
    T* closest = nullptr;
    float closestDistance = 0.0f;
    for (T* pickup : pickups) {
        if (pickup == nullptr || !accept(*pickup)) continue;
        const float distance = (pickup->Position() - from).SquareMagnitude();
        if (closest == nullptr || distance < closestDistance) {
            closest = pickup;
            closestDistance = distance;
        }
    }
    return closest;
}

}  // namespace skyrend::game
