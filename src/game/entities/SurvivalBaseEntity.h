#pragma once
// The structure the players defend in survival. A prop with a health pool that the core treats as a circle
// collider (shots and sweeps hit it). On the server it takes damage from everyone except the defending team
// (Team1), tells every client about each hit with the non-pawn form of message 21 (ignored hits too), and
// despawns at 0 health, which ends the survival match. A fill-health message heals a base that still stands.
// It never moves. Clients mirror health from the state.

#include <cstdint>

#include "game/arena/ICollider.h"
#include "game/core/DamageMessage.h"
#include "game/core/GameTeam.h"
#include "game/entities/EntityMessages.h"
#include "game/entities/IDamageable.h"
#include "game/entities/IMoveableEntity.h"
#include "game/entities/PropEntity.h"
#include "game/netstate/SurvivalBaseEntityNetState.h"
#include "netcode/entities/GameEntityReference.h"

namespace skyrend::game {

class SurvivalBaseEntity final : public PropEntity<SurvivalBaseEntity, SurvivalBaseEntityNetState>,
                                 public ICollider,
                                 public IMoveableEntity,
                                 public IDamageable,
                                 public IMessageHandler<DamageMessage>,
                                 public IMessageHandler<FillHealthMessage> {
public:
    vireo::GameEntity* MovingEntity() override { return this; }
    vireo::GameEntity* ColliderEntity() override { return this; }
    static constexpr float CollisionRadius = 1.5f;
    static constexpr std::int32_t DefaultMaxHealth = 10;
    static constexpr GameTeam DefendingTeam = GameTeam::Team1;

    std::uint16_t Health = 0;
    std::uint16_t MaxHealth = 0;
    float TotalAggro = 0.0f;
    // The enemy pawn inside the base, set by that pawn.
    vireo::GameEntityReference<vireo::GameEntity> EnteringPawn;

    // ---- IMoveableEntity ----
    Vector2D Position() const override { return PropEntity::Position(); }
    bool IsEnabled() const override { return Health != 0; }
    Vector2D Velocity() const override { return _velocity; }
    void SetVelocity(const Vector2D& velocity) noexcept { _velocity = velocity; }
    void AddForce(const Vector2D&) override {}

    // ---- IDamageable ----
    bool CanTakeDamage() const override { return true; }
    bool IsAlive() const override { return Health != 0; }
    float HealthPercent() const override;
    vireo::GameEntity* DamageableEntity() override { return this; }
    bool IsFullHealth() const noexcept { return Health >= MaxHealth; }
    GameTeam Team() const noexcept { return DefendingTeam; }
    double TimeDied() const noexcept { return 0.0; }
    float Radius() const noexcept { return CollisionRadius; }

    // ---- ICollider (the query mask is ignored) ----
    bool SweepCircle(const Vector2D& sweepStart, const Vector2D& sweepEnd, float radius, std::int32_t mask,
                     RayHit2D& hit) override;
    // As a sweep of radius 0, but the hit point lies on the ray.
    bool Raycast(const Vector2D& rayStart, const Vector2D& rayEnd, std::int32_t mask, RayHit2D& hit) override;
    bool ContainsPoint(const Vector2D& point) override;
    bool IntersectCircle(const Vector2D& point, float radius) const;

    // Server only.
    void ReceiveMessage(const DamageMessage& message) override;
    void ReceiveMessage(const FillHealthMessage& message) override;

    void Reset() override;

protected:
    vireo::Pooled<SurvivalBaseEntityNetState> GetEntityState(const vireo::IServerClient* client,
                                                             bool isInitialState) override;
    void SetEntityState(const SurvivalBaseEntityNetState& state, double timestamp) override;
    void OnStart() override;
    void OnDestroy() override;

private:
    bool Sweep(const Vector2D& start, const Vector2D& end, float radius, bool pointOnRay, RayHit2D& hit);
    void BroadcastDamage(const DamageMessage& message, std::uint32_t networkID);

    Vector2D _velocity;
    bool _registered = false;
};

}  // namespace skyrend::game
