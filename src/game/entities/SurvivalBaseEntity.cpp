/*
 * Implements a round target with health that can be damaged, healed and hit by sweeps and rays.
 * The server sets the health at start and alone applies damage, while clients receive the values
 * through the entity state. A hit runs from the damage message through the health to a broadcast,
 * and a fatal one then despawns and destroys the base. The collision queries all use one circle,
 * CollisionRadius around Position().
 */
#include "game/entities/SurvivalBaseEntity.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/arena/FixedCircleSweep.h"
#include "game/core/IMatchRoom.h"
#include "game/core/PlayerDamageMessage.h"
#include "game/core/SkyrendGameCore.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/IProjectile.h"
#include "game/entities/PlayerEntity.h"

namespace skyrend::game {

namespace {
std::string PositionText(const Vector2D& v) {
    return "(" + std::to_string(v.X) + ", " + std::to_string(v.Y) + ")";
}
}  // namespace

// MaxHealth is 0 after Reset and until OnStart or a received state fills it, so the division needs
// this guard.
float SurvivalBaseEntity::HealthPercent() const {
    return MaxHealth == 0 ? 0.0f : static_cast<float>(Health) / static_cast<float>(MaxHealth);
}

void SurvivalBaseEntity::Reset() {
    PropEntity::Reset();
    Health = 0;
    MaxHealth = 0;
    TotalAggro = 0.0f;
    EnteringPawn = {};
    _velocity = Vector2D::Zero;
    _registered = false;
}

void SurvivalBaseEntity::OnStart() {
    PropEntity::OnStart();
    SkyrendGameCore* core = GameInstance();
    if (core == nullptr) return;
    if (core->IsServer()) {
        MaxHealth = static_cast<std::uint16_t>(DefaultMaxHealth);
        Health = MaxHealth;
    }
    // Registered on server and client alike; the flag lets OnDestroy undo only a registration that
    // took place.
    core->RegisterCollider(*this);
    _registered = true;
}

void SurvivalBaseEntity::OnDestroy() {
    // Fetched before the base class tears down, so the collider can still be unregistered
    // afterwards.
    SkyrendGameCore* core = GameInstance();
    PropEntity::OnDestroy();
    if (core != nullptr && _registered) core->UnregisterCollider(*this);
    _registered = false;
}

vireo::Pooled<SurvivalBaseEntityNetState> SurvivalBaseEntity::GetEntityState(
    const vireo::IServerClient* client, bool isInitialState) {
    vireo::Pooled<SurvivalBaseEntityNetState> state = PropEntity::GetEntityState(client, isInitialState);
    state->Health = Health;
    state->MaxHealth = MaxHealth;
    // Clients learn only whether a pawn is entering, not which one.
    state->EnemyEntering = EnteringPawn.Get() != nullptr;
    return state;
}

void SurvivalBaseEntity::SetEntityState(const SurvivalBaseEntityNetState& state, double timestamp) {
    PropEntity::SetEntityState(state, timestamp);
    Health = state.Health;
    MaxHealth = state.MaxHealth;
}

// SweepCircle and Raycast both end here, a ray being a circle of radius 0. The unnamed integer
// they take does not affect the result.
bool SurvivalBaseEntity::Sweep(const Vector2D& start, const Vector2D& end, float radius, bool pointOnRay,
                               RayHit2D& hit) {
    return SweepAgainstFixedCircle(start, end, radius, Position(), CollisionRadius, pointOnRay, *this, hit);
}

bool SurvivalBaseEntity::SweepCircle(const Vector2D& sweepStart, const Vector2D& sweepEnd, float radius,
                                     std::int32_t, RayHit2D& hit) {
    return Sweep(sweepStart, sweepEnd, radius, false, hit);
}

bool SurvivalBaseEntity::Raycast(const Vector2D& rayStart, const Vector2D& rayEnd, std::int32_t,
                                 RayHit2D& hit) {
    return Sweep(rayStart, rayEnd, 0.0f, true, hit);
}

bool SurvivalBaseEntity::ContainsPoint(const Vector2D& point) {
    return (point - Position()).SquareMagnitude() <= CollisionRadius * CollisionRadius;
}

// Touching counts: with CollisionRadius 3 and radius 2, a centre 5 units away still intersects, as
// 25 <= 25.
bool SurvivalBaseEntity::IntersectCircle(const Vector2D& point, float radius) const {
    const float reach = CollisionRadius + radius;
    return (point - Position()).SquareMagnitude() <= reach * reach;
}

void SurvivalBaseEntity::ReceiveMessage(const DamageMessage& message) {
    SkyrendGameCore* core = GameInstance();
    if (core == nullptr || !core->IsServer()) return;
    // Taken before a fatal hit returns the base to its pool.
    const std::uint32_t networkID = NetworkID().Value;
    // A defender's hit costs no health but is still broadcast below; damage without an instigator
    // does count.
    const bool defenderHit = message.Instigator != nullptr && message.Instigator->Team == DefendingTeam;
    bool destroyed = false;
    if (!defenderHit && Health > 0) {
        // Worked out in 32 bits and clamped, because 30 health minus 50 damage is -20, which would
        // wrap to 65516 in 16 bits.
        Health = static_cast<std::uint16_t>(
            std::clamp(static_cast<std::int32_t>(Health) - message.Damage, 0, 65535));
        destroyed = Health == 0;
    }
    // Must come before the base is destroyed, since the report still needs its position and room.
    BroadcastDamage(message, networkID);
    if (destroyed) {
        core->Despawn(*this);
        Destroy();
    }
}

// Healing stops at MaxHealth, so 90 plus 25 of 100 gives 100, and it cannot bring back a base that
// is at 0.
void SurvivalBaseEntity::ReceiveMessage(const FillHealthMessage& message) {
    if (GameInstance() == nullptr || Health == 0) return;
    Health = static_cast<std::uint16_t>(std::clamp(static_cast<std::int32_t>(Health) + message.Amount, 0,
                                                   static_cast<std::int32_t>(MaxHealth)));
}

void SurvivalBaseEntity::BroadcastDamage(const DamageMessage& message, std::uint32_t networkID) {
    SkyrendGameCore* core = GameInstance();
    IMatchRoom* room = core != nullptr ? core->Room() : nullptr;
    if (room == nullptr) return;
    PlayerDamageMessage report = PlayerDamageMessage::Of(PlayerDamageForm::SurvivalBase, message);
    report.EntityID = networkID;
    // The projectile part is added only when the source is a game entity; its offset is relative
    // to the base.
    if (auto* projectileEntity = dynamic_cast<vireo::GameEntity*>(message.Projectile)) {
        Vector2D projectilePosition;
        if (const auto* moving = dynamic_cast<const IMoveableEntity*>(message.Projectile))
            projectilePosition = moving->Position();
        Vector2D offset = projectilePosition - Position();
        if (std::isnan(offset.X) || std::isnan(offset.Y)) {
            core->Logger().LogError(
                "Survival Base calculated NaN offset values! base pos: {0} projectile pos: {1}",
                PositionText(Position()), PositionText(projectilePosition));
            // A zero offset is sent so that NaN never reaches the clients.
            offset = Vector2D::Zero;
        }
        report.Projectile = PlayerDamageMessage::ProjectileHit{projectileEntity->NetworkID().Value, offset};
    }
    vireo::Pooled<vireo::DataWriter> writer =
        room->BeginMessage(MessageId(SkyrendNetworkMessages::MsgPlayerDamage));
    report.Write(*writer);
    // A lost report is tolerable because the health itself also travels in the entity state.
    room->EndMessage(std::move(writer), vireo::QoSChannel::Unreliable);
}

}  // namespace skyrend::game
