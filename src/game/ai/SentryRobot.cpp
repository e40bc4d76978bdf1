/*
 * Gives the robot a circular body that can be hit, server-side damage, and a ghosted period after
 * its start in which hits do no damage. A hit enters through ReceiveMessage, which adjusts the
 * amount, lowers the health, fires OnTookDamage and broadcasts a report; at zero health it scores
 * the kill and explodes the robot. OnOwnDamage listens to that event and turns damage into aggro
 * for the AI. OnStart adds the listener and the collider, and both OnDestroy and Reset take them
 * away again.
 */
#include "game/ai/SentryRobot.h"

#include <algorithm>
#include <cmath>

#include "game/arena/FixedCircleSweep.h"
#include "game/core/IMatchRoom.h"
#include "game/core/MathUtils.h"
#include "game/core/PlayerDamageMessage.h"
#include "game/core/SkyrendGameCore.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/IProjectile.h"
#include "game/entities/PlayerEntity.h"

namespace skyrend::game {

// A fraction, not a number out of 100: 45 of 60 health gives 0.75. A maximum of 0 gives 0 instead
// of a division by zero.
float SentryRobot::HealthPercent() const {
    return MaxHealth == 0 ? 0.0f : static_cast<float>(Health()) / static_cast<float>(MaxHealth);
}

GameTeam SentryRobot::Team() {
    const PlayerEntity* owner = Owner();
    return owner != nullptr ? owner->Team : GameTeam::None;
}

// ---- hit tests ----

bool SentryRobot::SweepCircle(const Vector2D& sweepStart, const Vector2D& sweepEnd, float radius,
                              std::int32_t, RayHit2D& hit) {
    // The mask parameter is ignored, so the robot can be hit whatever layers the caller asks for.
    return SweepAgainstFixedCircle(sweepStart, sweepEnd, radius, Position(), CollisionRadius, false, *this,
                                   hit);
}

bool SentryRobot::Raycast(const Vector2D& rayStart, const Vector2D& rayEnd, std::int32_t mask,
                          RayHit2D& hit) {
    return SweepCircle(rayStart, rayEnd, 0.0f, mask, hit);
}

bool SentryRobot::ContainsPoint(const Vector2D& point) {
    return (point - Position()).SquareMagnitude() <= CollisionRadius * CollisionRadius;
}

// ---- damage ----

void SentryRobot::ReceiveMessage(const DamageMessage& message) {
    SkyrendGameCore* core = GameInstance();
    // The check for zero health keeps a further hit on a dead robot from scoring the kill and
    // exploding it again.
    if (core == nullptr || !core->IsServer() || IsDestroyed() || Health() == 0) return;
    DamageMessage m = message;
    PlayerEntity* owner = Owner();
    if (m.Instigator != nullptr && owner != nullptr &&
        (m.Instigator == owner || m.Instigator->CompareTeam(owner))) {
        // Fire from the owner or a teammate is voided but not dropped: the event still fires and
        // the report still goes out, with damage 0.
        m.Damage = 0;
    }
    if (IsGhosted()) {
        m.Damage = 0;
    } else if (m.Damage > 0 && m.StunFactor > 0.0f) {
        // The cast drops the fraction, so a product of 12.5 becomes 12.
        m.Damage = static_cast<std::int32_t>(static_cast<float>(m.Damage) * StunDamageMultiplier);
    }
    // Taken before a fatal hit returns the robot to its pool.
    const std::uint32_t networkID = NetworkID().Value;
    SetHealth(Health() - m.Damage);
    OnTookDamage.Fire(m);
    BroadcastDamage(m, networkID);
    if (Health() > 0) return;
    // Scoring comes before Explode, while the robot still has its owner and action type. A kill
    // without a human instigator scores nothing, but the robot explodes all the same.
    if (PlayerEntity* killer = m.Instigator; killer != nullptr && killer->IsHuman()) {
        KillScoring::GiveAward(*core, *killer, owner, ActionType(), KillScore,
                               m.WeaponInfo ? m.WeaponInfo->ID : 0);
        core->Rules().ProcessRobotDestroyed(*core, *killer, ActionType() == AwardActionType::DroneDestroyed,
                                            m.WeaponInfo);
    }
    SetHealth(0);
    Explode();
}

void SentryRobot::OnOwnDamage(const DamageMessage& message) {
    AIEngine* engine = AI();
    const float aggro = DamageAggroFactor * static_cast<float>(message.Damage);
    // Voided hits carry damage 0 and so add no aggro, which keeps friendly fire from turning the
    // robot against its own side.
    if (engine == nullptr || message.Instigator == nullptr || !MathUtils::NonZero(aggro)) return;
    if (auto* attacker = dynamic_cast<IMoveableEntity*>(message.Instigator->ControlledEntity())) {
        engine->UpdateAggro(*attacker, aggro);
    }
}

void SentryRobot::BroadcastDamage(const DamageMessage& message, std::uint32_t networkID) {
    SkyrendGameCore* core = GameInstance();
    IMatchRoom* room = core != nullptr ? core->Room() : nullptr;
    if (room == nullptr) return;
    const PlayerEntity* owner = Owner();
    PlayerDamageMessage report = PlayerDamageMessage::Of(PlayerDamageForm::Robot, message);
    report.PlayerID = owner != nullptr ? owner->PlayerID : 0;
    report.EntityID = networkID;
    // A hit without a projectile, or with one that is no game entity, is reported without the
    // projectile part.
    if (auto* projectileEntity = dynamic_cast<vireo::GameEntity*>(message.Projectile)) {
        const Vector2D projectilePosition = message.Projectile->CurrentPosition();
        Vector2D offset = projectilePosition - Position();
        if (std::isnan(offset.X) || std::isnan(offset.Y)) {
            core->Logger().LogError(
                "Sentry calculated NaN offset values! sentry pos: {0} projectile pos: {1}",
                Position().ToString(), projectilePosition.ToString());
            // The zero offset puts the reported hit at the robot's own position, so no NaN is sent
            // to clients.
            offset = Vector2D::Zero;
        }
        report.Projectile = PlayerDamageMessage::ProjectileHit{projectileEntity->NetworkID().Value, offset};
    }
    vireo::Pooled<vireo::DataWriter> writer =
        room->BeginMessage(MessageId(SkyrendNetworkMessages::MsgPlayerDamage));
    report.Write(*writer);
    room->EndMessage(std::move(writer), vireo::QoSChannel::Unreliable);
}

void SentryRobot::Explode() {
    if (IsDestroyed()) return;
    // Launched before the base class explodes the robot, while its position, angle and weapon can
    // still be read.
    if (_sentryExplosionWeapon)
        LaunchProjectile(_sentryExplosionWeapon, SentryWeapon(), Position(), Angle(), 1.0f);
    SetIsEnteringPortal(false);
    SentryRobotBase::Explode();
}

// ---- lifecycle ----

void SentryRobot::OnStart() {
    SentryRobotBase::OnStart();
    SkyrendGameCore* core = GameInstance();
    OnTookDamage.AddListener({this, &SentryRobot::OnOwnDamage});
    if (core != nullptr) {
        _sentryExplosionWeapon = core->GameData().GetWeapon(SentryExplosionProjectileID);
        core->RegisterCollider(*this);
        _registered = true;
    }
    SetGhosted(true);
    _ghostExpireTimer = 0.0f;
}

void SentryRobot::OnDestroy() {
    SkyrendGameCore* core = GameInstance();
    OnTookDamage.RemoveListener({this, &SentryRobot::OnOwnDamage});
    if (core != nullptr && _registered) core->UnregisterCollider(*this);
    _registered = false;
    SentryRobotBase::OnDestroy();
}

void SentryRobot::OnServerUpdate(float dt) {
    SentryRobotBase::OnServerUpdate(dt);
    if (IsDestroyed() || !IsGhosted() || !Grounded()) return;
    // Only time on the ground counts, so a robot in the air stays ghosted however long it falls.
    // The timer is not cleared when the robot leaves the ground; separate spells add up.
    _ghostExpireTimer += dt;
    if (_ghostExpireTimer >= GhostDuration) SetGhosted(false);
}

void SentryRobot::Reset() {
    OnTookDamage.RemoveListener({this, &SentryRobot::OnOwnDamage});
    // A robot of a torn-down match returns here without its destroy hook.
    if (SkyrendGameCore* core = GameInstance(); core != nullptr && _registered)
        core->UnregisterCollider(*this);
    _sentryExplosionWeapon = nullptr;
    _ghostExpireTimer = 0.0f;
    _registered = false;
    SentryRobotBase::Reset();
}

vireo::Pooled<SentryRobotBase> SentryRobot::NewInstance() const {
    return vireo::ObjectPool<SentryRobot>::Get();
}

vireo::Pooled<SentryRobotBase> SentryRobot::CloneEntity() const {
    vireo::Pooled<SentryRobotBase> clone = SentryRobotBase::CloneEntity();
    // Copies the id and not the weapon, which the clone looks up itself in OnStart.
    if (auto* robot = dynamic_cast<SentryRobot*>(clone.get()))
        robot->SentryExplosionProjectileID = SentryExplosionProjectileID;
    return clone;
}

}  // namespace skyrend::game
