#pragma once
// A robot that can be shot: damage rules, the robot form of the damage message to every client, the kill
// award, the hit-test circle the core's queries see, the spawn ghosting and the explosion projectile.
//
// Damage: none from the owner or the owner's teammates, none while ghosted, four times for a stun hit; every
// hit (also one that did nothing) is reported to all clients. A sentry dropped in the air stays ghosted (it
// neither aims, fires nor takes damage, but still blocks shots) until it has stood on the ground for
// GhostDuration in total. Drones and suicide robots build on it.

#include <cstdint>

#include "foundation/signals/Signal.h"
#include "game/ai/SentryRobotBase.h"
#include "game/arena/ICollider.h"
#include "game/core/DamageMessage.h"
#include "game/core/GameTeam.h"
#include "game/core/KillScoring.h"
#include "game/entities/IDamageable.h"
#include "game/entities/ILogicalEntity.h"

namespace skyrend::game {

class SentryRobot : public SentryRobotBase,
                    public IDamageable,
                    public IMessageHandler<DamageMessage>,
                    public ICollider {
public:
    vireo::GameEntity* ColliderEntity() override { return this; }
    static constexpr float GhostDuration = 0.5f;
    static constexpr std::int32_t KillScore = 100;
    static constexpr std::int32_t DefaultExplosionProjectileID = 1009;
    static constexpr float StunDamageMultiplier = 4.0f;
    static constexpr float DamageAggroFactor = 0.2f;

    // Tunable: the weapon fired as the robot's explosion.
    std::int32_t SentryExplosionProjectileID = DefaultExplosionProjectileID;

    // ---- IDamageable ----
    bool CanTakeDamage() const override { return true; }
    bool IsAlive() const override { return SentryRobotBase::IsAlive(); }
    float HealthPercent() const override;
    vireo::GameEntity* DamageableEntity() override { return this; }
    // The owner's team; None without an owner.
    GameTeam Team();
    double TimeDied() const noexcept { return 0.0; }
    bool IsFullHealth() const noexcept { return Health() == MaxHealth; }
    // Raised with every damage message after the health changed (the robot's own aggro handler is first).
    zarvo::Signal<DamageMessage> OnTookDamage;

    // ---- hit tests: a circle of CollisionRadius at Position; the mask is ignored ----
    bool SweepCircle(const Vector2D& sweepStart, const Vector2D& sweepEnd, float radius, std::int32_t mask,
                     RayHit2D& hit) override;
    bool Raycast(const Vector2D& rayStart, const Vector2D& rayEnd, std::int32_t mask, RayHit2D& hit) override;
    bool ContainsPoint(const Vector2D& point) override;

    // The award of a kill: SentryDestroyed, DroneDestroyed for the flying kinds.
    virtual AwardActionType ActionType() const { return AwardActionType::SentryDestroyed; }

    // Server only.
    void ReceiveMessage(const DamageMessage& message) override;
    // Fires the explosion projectile, then despawns and destroys the robot.
    void Explode() override;

    void Reset() override;

protected:
    vireo::Pooled<SentryRobotBase> CloneEntity() const override;
    vireo::Pooled<SentryRobotBase> NewInstance() const override;
    void OnStart() override;
    void OnDestroy() override;
    void OnServerUpdate(float dt) override;

private:
    void OnOwnDamage(const DamageMessage& message);
    void BroadcastDamage(const DamageMessage& message, std::uint32_t networkID);

    WeaponRef _sentryExplosionWeapon;
    float _ghostExpireTimer = 0.0f;
    bool _registered = false;
};

}  // namespace skyrend::game
