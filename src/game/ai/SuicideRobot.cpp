/*
 * Flies a robot to the base of a wave mode and blows it up there. Each server update runs the
 * flying robot's own update, checks the contact with the base, searches a new path at intervals
 * and follows the current one. Contact that lasts long enough sends damage first to the base and
 * then to the robot itself. Outside a wave mode only the inherited behaviour runs.
 */
#include "game/ai/SuicideRobot.h"

#include <vector>

#include "game/ai/PositionQuerySystem.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/PlayerEntity.h"
#include "game/entities/SurvivalBaseEntity.h"
#include "game/modes/IGameMode.h"
#include "game/modes/IWaveMode.h"
#include "netcode/commands/IDebugDrawer.h"

namespace skyrend::game {

namespace {
constexpr FlyingRobot::Steering SuicideSteering{false, false, true};
}  // namespace

// Draws from this class's own pool, so the inherited cloning produces a SuicideRobot.
vireo::Pooled<SentryRobotBase> SuicideRobot::NewInstance() const {
    return vireo::ObjectPool<SuicideRobot>::Get();
}

void SuicideRobot::OnStart() {
    FlyingRobot::OnStart();
    BuildTestLists(&PositionQuerySystem::TestLOSRange);
    // Set after the inherited start, which fills the health from the earlier maximum; both values
    // are needed to begin at full health.
    MaxHealth = DefaultMaxHealth;
    SetHealth(DefaultMaxHealth);
}

// Decided by the type of the game mode; without a core or a mode the answer is false.
bool SuicideRobot::InSurvival() const {
    const SkyrendGameCore* core = GameInstance();
    return core != nullptr && dynamic_cast<const IWaveMode*>(core->GameMode()) != nullptr;
}

SurvivalBaseEntity* SuicideRobot::Base() const {
    if (!InSurvival()) return nullptr;
    // The survival mode keeps one base standing at a time.
    std::vector<SurvivalBaseEntity*> bases;
    // The core needs no test here, because InSurvival has already returned false without one.
    GameInstance()->GetEntitiesOfType(bases);
    for (SurvivalBaseEntity* base : bases) {
        if (!base->IsDestroyed()) return base;
    }
    return nullptr;
}

float SuicideRobot::AggroRange() {
    const WeaponRef weapon = SentryWeapon();
    return weapon ? AIEngine::GetWeaponRange(*weapon) : OwnerlessAggroRange;
}

void SuicideRobot::OnServerUpdate(float dt) {
    FlyingRobot::OnServerUpdate(dt);
    SkyrendGameCore* core = GameInstance();
    // The inherited update may have exploded the robot, so this is tested before anything else is
    // done.
    if (IsDestroyed() || core == nullptr || !HasNavNodes() || !InSurvival()) return;
    if (IsAlive()) {
        UpdateEnteringPortal(dt);
        // The damage the robot deals itself on entry can destroy it.
        if (IsDestroyed()) return;
    }
    if (Now() >= _nextPosQueryTimer) {
        // Set before the checks below, so a failed attempt also waits a full interval.
        _nextPosQueryTimer = Now() + IntervalPosQueryTest;
        const SurvivalBaseEntity* base = Base();
        if (Owner() == nullptr || OwnerEntity() == nullptr) return;
        // Every node would carry score 0, which the path search would divide each step's cost by: the search
        // runs unweighted instead.
        if (base != nullptr && PathSearchDue(base->Position())) SearchPath(base->Position(), {});
    }
    if (!_path.empty()) FollowPath(dt, SuicideSteering);
}

bool SuicideRobot::IsTouchingBase(const SurvivalBaseEntity& base) const {
    // Compares squares to spare a root: the limit is 1.5 * 1.5 = 2.25, so a distance of 1.4 (1.96)
    // touches and exactly 1.5 does not.
    return (base.Position() - Position()).SquareMagnitude() < EnterPortalDistanceMin * EnterPortalDistanceMin;
}

void SuicideRobot::UpdateEnteringPortal(float) {
    SurvivalBaseEntity* base = Base();
    PlayerEntity* owner = Owner();
    if (base == nullptr || (owner != nullptr && owner->IsHuman())) return;
    // Called on each update, but the entry time is set only when contact begins. Losing contact
    // cancels the wait, and the next touch starts it over.
    SetIsEnteringPortal(IsTouchingBase(*base));
    if (!IsEnteringPortal() || !(Now() > ScheduledEnterPortalTime())) return;
    base->ReceiveMessage(DamageMessage(BaseDamage, 0.0f, false, owner, nullptr, nullptr, Vector2D::Zero));
    // Carries no owner, unlike the hit on the base, because the robot takes no damage from its
    // owner.
    ReceiveMessage(DamageMessage(SelfDestructDamage, 0.0f, false, nullptr, nullptr, nullptr, Vector2D::Zero));
}

TestPoint SuicideRobot::GetBasePoint() {
    const SurvivalBaseEntity* base = Base();
    IMoveableEntity* ownerEntity = OwnerEntity();
    if (base == nullptr || ownerEntity == nullptr) return {};
    // The search is centred on the owner, not on the robot, and without a base or an owner entity
    // an empty point is returned.
    return QueryAround(ownerEntity->Position(), MaxDistanceFromOwner, base->Position());
}

void SuicideRobot::DrawDebugOverlay() {
    FlyingRobot::DrawDebugOverlay();
    vireo::IDebugDrawer* drawer = DebugDrawer();
    if (drawer == nullptr) return;
    DrawPathOverlay(*drawer, false);
    const Vector2D position = Position();
    // Normalized, so the yellow ray shows the direction of flight but not the speed.
    const Vector2D direction = Velocity().Normalized();
    drawer->SetColor(1.0f, 1.0f, 0.0f, 1.0f);
    drawer->DrawRay(position.X, position.Y, direction.X, direction.Y);
    DrawTargetLabel(*drawer, "No Target");
}

}  // namespace skyrend::game
