// The bot's task list, its position-query test lists, the common tasks and the debug overlay.

#include <algorithm>
#include <random>

#include "game/ai/BotPlayerEntity.h"
#include "game/ai/PositionQuerySystem.h"
#include "game/arena/Arena.h"
#include "game/core/GameState.h"
#include "game/core/MathUtils.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/AirstrikeController.h"
#include "game/entities/EntityKinds.h"
#include "game/entities/HealthPickup.h"
#include "game/entities/IDamageable.h"
#include "game/entities/IPlayableEntity.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/ShieldPickup.h"
#include "game/entities/WeaponContext.h"
#include "game/modes/GameModeFuelFrenzy.h"
#include "game/modes/IGameMode.h"
#include "netcode/commands/IDebugDrawer.h"

namespace skyrend::game {
namespace {

// Returns a reference, so the case without a prepared arena needs a list that outlives the call;
// the static empty one serves for that. Wander accepts an empty list and then only follows the
// path it already has.
const std::vector<GraphNode*>& GroundNodes(const Arena* arena, bool high) {
    static const std::vector<GraphNode*> none;
    if (arena == nullptr || !arena->IsPrepared()) return none;
    return high ? arena->HighGroundNodes() : arena->LowGroundNodes();
}

}  // namespace
// ---- building ----

void BotPlayerEntity::BuildTestLists() {
    using Query = PositionQuerySystem;
    _testListChase = {
        {&Query::TestLOSRange, 0.5f, false, false},
        {&Query::TestOptimalFiringDistance, 1.5f, false, false},
        {&Query::TestSafeFromHazards, 2.0f, false, false},
        {&Query::TestPathPassesTarget, 1.0f, false, false},
        {&Query::TestPointHighGround, 0.5f, false, false},
    };
    _testListProtectTeammate = {
        {&Query::TestOptimalFiringDistance, 1.0f, true, false},
        {&Query::TestLOSRange, 1.0f, true, false},
        {&Query::TestSafeFromHazards, 1.0f, false, false},
        {&Query::TestEuclideanDistanceToPoint, 1.0f, false, true},
    };
    _testListCampSpawner = {
        {&Query::TestOptimalFiringDistance, 1.0f, false, false},
        {&Query::TestSafeFromHazards, 1.0f, false, false},
        {&Query::TestPointHighGround, 1.0f, false, false},
        {&Query::TestEuclideanDistanceToPoint, -0.5f, false, true},
        {&Query::TestLOSRange, 0.75f, false, false},
    };
    // These three lists belong to battle ball. They are emptied before the mode test so that a
    // rebuild in another mode leaves no entries behind from an earlier one.
    _testListDefendGoal.clear();
    _testListEscortBombCarrier.clear();
    _testListTailBombCarrier.clear();
    if (!InBattleBall()) return;
    _testListDefendGoal = {
        {&Query::TestLOS, 1.0f, true, true},
        {&Query::TestPointMinDistanceToLine, 3.0f, false, false},
        {&Query::TestEuclideanDistanceToPoint, 1.0f, false, true},
        {&Query::TestSafeFromHazards, 0.5f, false, false},
        {&Query::TestPathPassesTarget, 0.5f, false, false},
    };
    _testListEscortBombCarrier = {
        {&Query::TestLOS, 0.0f, true, true},
        {&Query::TestEuclideanDistanceToPoint, 1.0f, false, false},
        {&Query::TestEuclideanDistanceToPoint, 0.5f, false, true},
        {&Query::TestSafeFromHazards, 0.5f, false, false},
        {&Query::TestPointHighGround, 0.25f, false, false},
    };
    // Differs from the escort list only in its second entry, which has -0.25 where the escort list
    // has 1.0. A change to the other four entries probably belongs in both lists.
    _testListTailBombCarrier = {
        {&Query::TestLOS, 0.0f, true, true},
        {&Query::TestEuclideanDistanceToPoint, -0.25f, false, false},
        {&Query::TestEuclideanDistanceToPoint, 0.5f, false, true},
        {&Query::TestSafeFromHazards, 0.5f, false, false},
        {&Query::TestPointHighGround, 0.25f, false, false},
    };
}

void BotPlayerEntity::BuildTasks() {
    // These three adapters bind a member function to this bot in the form the scheduler stores.
    // They capture the raw `this`, so the tasks must not outlive the bot; the scheduler that holds
    // them is its own member.
    const auto priority = [this](float (BotPlayerEntity::*f)()) {
        return [this, f] { return (this->*f)(); };
    };
    const auto update = [this](void (BotPlayerEntity::*f)(float)) {
        return [this, f](float dt) { (this->*f)(dt); };
    };
    const auto action = [this](void (BotPlayerEntity::*f)()) { return [this, f] { (this->*f)(); }; };

    std::vector<AITask> tasks;
    // Chase has to stay first: SetTasks activates the front task, so this is what a bot does until
    // the first rescoring finds something better. List order also settles near ties, because a
    // later task must win by more than the switch margin.
    tasks.push_back({0.0f,
                     "Chase",
                     priority(&BotPlayerEntity::GetTaskChasePriority),
                     update(&BotPlayerEntity::UpdateTaskChase),
                     {},
                     {}});
    tasks.push_back({0.0f,
                     "AirstrikeCover",
                     priority(&BotPlayerEntity::GetTaskAirstrikeCoverPriority),
                     update(&BotPlayerEntity::UpdateTaskAirstrikeCover),
                     {},
                     {}});
    // Dodge needs no enter action, as its update writes the complete movement each time, but it
    // does need an exit action to let go of the dodge button.
    tasks.push_back({0.0f,
                     "Dodge",
                     priority(&BotPlayerEntity::GetTaskDodgePriority),
                     update(&BotPlayerEntity::UpdateTaskDodge),
                     {},
                     action(&BotPlayerEntity::ExitTaskDodge)});
    // The three pickup tasks have both actions: entering claims a slot on the pickup and leaving
    // gives one back, which lets GrabPriority spread a team over several pickups.
    tasks.push_back({0.0f, "GrabHealth", priority(&BotPlayerEntity::GetTaskGrabHealthPriority),
                     update(&BotPlayerEntity::UpdateTaskGrabHealth),
                     action(&BotPlayerEntity::EnterTaskGrabHealth),
                     action(&BotPlayerEntity::ExitTaskGrabHealth)});
    tasks.push_back({0.0f, "GrabShield", priority(&BotPlayerEntity::GetTaskGrabShieldPriority),
                     update(&BotPlayerEntity::UpdateTaskGrabShield),
                     action(&BotPlayerEntity::EnterTaskGrabShield),
                     action(&BotPlayerEntity::ExitTaskGrabShield)});
    tasks.push_back({0.0f, "GrabPowerup", priority(&BotPlayerEntity::GetTaskGrabPowerupPriority),
                     update(&BotPlayerEntity::UpdateTaskGrabPowerup),
                     action(&BotPlayerEntity::EnterTaskGrabPowerup),
                     action(&BotPlayerEntity::ExitTaskGrabPowerup)});
    // Mode tasks are added before the hand-over because SetTasks replaces the whole list and
    // cannot extend one.
    AppendModeTasks(tasks);
    _scheduler.SetTasks(std::move(tasks));
}

void BotPlayerEntity::TourWaypoints() {
    std::vector<AITask> tasks;
    // DrawDebugOverlay compares against this exact name to choose its tour label, so the two
    // strings have to change together.
    tasks.push_back({0.0f,
                     "GoToEveryWaypoint",
                     [this] { return GetGoToEveryWaypointPriority(); },
                     [this](float dt) { GoToEveryWaypoint(dt); },
                     {},
                     {}});
    _scheduler.SetTasks(std::move(tasks));
}

void BotPlayerEntity::UpdateTasks(float dt) {
    _scheduler.Update(Now(), dt);
}

// ---- shared helpers ----

Arena* BotPlayerEntity::CurrentArena() const {
    SkyrendGameCore* core = GameInstance();
    return core != nullptr ? core->LoadedArena() : nullptr;
}

GameModeFuelFrenzy* BotPlayerEntity::FuelFrenzy() const {
    SkyrendGameCore* core = GameInstance();
    return core != nullptr ? core->GameModeAs<GameModeFuelFrenzy>() : nullptr;
}

bool BotPlayerEntity::IsOvertime() const {
    SkyrendGameCore* core = GameInstance();
    return core != nullptr && core->GameMode() != nullptr && core->GameMode()->State() == GameState::Overtime;
}

// A null FuelFrenzy ends the test first, so outside that mode the chase and other callers see
// false without looking at overtime or teams.
bool BotPlayerEntity::LosingFuelOvertime() const {
    const GameModeFuelFrenzy* mode = FuelFrenzy();
    return mode != nullptr && IsOvertime() && !CompareTeam(mode->HoldingTeam());
}

// Gives 0 when there is no pawn or no equipped weapon, so a caller can scale the result without a
// check of its own.
float BotPlayerEntity::EquippedWeaponRange() const {
    const PawnEntity* pawn = Pawn();
    const WeaponRef weapon = pawn != nullptr ? pawn->EquippedWeapon() : nullptr;
    return weapon != nullptr ? AIEngine::GetWeaponRange(*weapon) : 0.0f;
}

// Can be called at every task update: FindPath limits how often it searches again, while
// FollowPath steers along the current path each time.
void BotPlayerEntity::GoTo(const Vector2D& point, float dt) {
    FindPath(point.X, point.Y);
    FollowPath(dt);
}

bool BotPlayerEntity::PosQueryDue() {
    const double now = Now();
    if (now < _nextPosQueryTest) return false;
    _nextPosQueryTest = now + IntervalPosQueryTest;
    return true;
}

void BotPlayerEntity::RunPositionQuery(const Vector2D& centre, float radius, bool groundOnly,
                                       const std::vector<PosQueryTest>& tests) {
    // The caller must have filled _testDetails by now, since the tests read it. The grid goes into
    // a member vector that is used again by the next query.
    SkyrendGameCore* core = GameInstance();
    if (core == nullptr) return;
    PositionQuerySystem& queries = core->PositionQuerySys();
    queries.GenerateGrid(centre, _tempQueryTestPoints, radius, groundOnly);
    _bestPoint = queries.RunTests(_tempQueryTestPoints, tests, _testDetails);
    // Without a winning node the bot heads straight for its target, and without a target it drops
    // the path, so it does not keep walking to a point chosen by an older query.
    if (_bestPoint.Node != nullptr) {
        FindPath(_bestPoint.Node->Position.X, _bestPoint.Node->Position.Y);
    } else if (IMoveableEntity* target = _aiEngine ? _aiEngine->Target() : nullptr) {
        const Vector2D at = target->Position();
        FindPath(at.X, at.Y);
    } else {
        ResetPath();
    }
}

void BotPlayerEntity::Wander(const std::vector<GraphNode*>& nodes, float dt) {
    const PawnEntity* pawn = Pawn();
    MatchRandom* random = Random();
    if (pawn != nullptr && random != nullptr && !nodes.empty()) {
        // The chosen node is kept until the pawn is within 1 unit of it; the comparison uses
        // squares, which needs no root. Picking anew on every update would make the bot turn back
        // and forth.
        if (_groundTarget && (pawn->Position() - *_groundTarget).SquareMagnitude() >= 1.0f) {
            GoTo(*_groundTarget, dt);
            return;
        }
        // The draw comes from the match generator, where an extra or missing draw shifts the ones
        // after it in a replay. It therefore happens only once the old target is reached or
        // absent.
        const GraphNode* node =
            nodes[static_cast<std::size_t>(random->Next(static_cast<std::int32_t>(nodes.size())))];
        _groundTarget = node->Position;
        FindPath(node->Position.X, node->Position.Y);
    }
    FollowPath(dt);
}

// ---- chase ----

float BotPlayerEntity::GetTaskChasePriority() {
    // 50 lies far above what the pickup tasks can score, which is 2 at most, so a bot that is
    // losing in overtime goes for the enemy whatever its health.
    if (LosingFuelOvertime()) return 50.0f;
    const PawnEntity* pawn = Pawn();
    // 0.5 is a low floor that a useful pickup can beat. From four fuel cells on it falls to 0, so
    // almost any other goal with a positive score can take over.
    return pawn != nullptr && pawn->FuelCells() < 4 ? 0.5f : 0.0f;
}

void BotPlayerEntity::UpdateTaskChase(float dt) {
    PawnEntity* pawn = Pawn();
    SkyrendGameCore* core = GameInstance();
    if (pawn == nullptr || core == nullptr || !_aiEngine) return;
    const double now = Now();
    const Vector2D position = pawn->Position();

    std::int32_t crowd = 0;
    // Counts controlled bodies of either team within 5 units, leaving out the bot itself.
    // Distances are compared as squares.
    for (PlayerEntity* player : core->Players()) {
        if (player == nullptr || player == this) continue;
        const auto* body = KindOf<const IMoveableEntity>(player->ControlledEntity());
        if (body == nullptr) continue;
        const float limit = CrowdDispersalDistance * CrowdDispersalDistance;
        if ((body->Position() - position).SquareMagnitude() < limit) ++crowd;
    }
    // Each crowded update restarts the timer, so the bot goes on wandering until 3 seconds after
    // the last time it had three or more others around it.
    if (crowd >= CrowdDispersalCount) _disperseTimer = now;

    bool stuck = false;
    // The distance gathered since the last check is judged at most once in 5 seconds and then
    // cleared, so each verdict covers a new span. `stuck` holds only for the update that makes the
    // check.
    if (_nextDistanceCheckTime < now) {
        _nextDistanceCheckTime = now + StationaryMaxTime;
        stuck = _distanceTraveled.Magnitude() < StationaryMaxDistance;
        _distanceTraveled = Vector2D{};
    }

    IMoveableEntity* target = _aiEngine->Target();
    // This branch leaves before PosQueryDue is asked, so wandering does not use up a query slot
    // and the chase can query as soon as it resumes.
    if (target == nullptr || now <= _disperseTimer + CrowdDispersalTime || stuck) {
        Wander(GroundNodes(CurrentArena(), true), dt);
        return;
    }

    if (PosQueryDue()) {
        float range = EquippedWeaponRange();
        const auto* primary = dynamic_cast<const WeaponContext*>(pawn->PrimaryWeaponContext());
        // The doubled range goes into the query while the primary recharges, so positions are
        // judged as if the weapon reached twice as far.
        if (primary != nullptr && primary->IsRecharging()) range *= 2.0f;
        const auto onTarget = static_cast<float>(now - _aiEngine->LastTargetChangeTime());
        if (onTarget > ChaseApproachMinTime) {
            // The range shrinks in a straight line the longer the same target is kept, from full
            // at 10 seconds to zero at 40. After 25 seconds the factor is 1 - 15 / 30 = 0.5, so a
            // range of 20 counts as 10. The max stops it from turning negative later.
            range *= std::max(0.0f, 1.0f - (onTarget - ChaseApproachMinTime) /
                                               (ChaseApproachMaxTime - ChaseApproachMinTime));
        }
        // Forgets the wander goal, so a later wander picks a new node instead of walking back to
        // an old one.
        _groundTarget.reset();
        auto* targetPawn = KindOf<PawnEntity>(target);
        const bool survival = InSurvival();
        _testDetails.OwnerPosition = position;
        _testDetails.TargetPosition = target->Position();
        _testDetails.OwnerWeaponRange = range;
        // In survival both health values are 0, so the tests see no difference between the two
        // sides. Outside it, health and shield are added up, and a target that is not a pawn
        // counts as 0.
        _testDetails.OwnerHealth = survival ? 0.0f : static_cast<float>(pawn->Health() + pawn->Shield());
        _testDetails.TargetHealth = survival || targetPawn == nullptr
                                        ? 0.0f
                                        : static_cast<float>(targetPawn->Health() + targetPawn->Shield());
        const WeaponRef targetWeapon = targetPawn != nullptr ? targetPawn->EquippedWeapon() : nullptr;
        _testDetails.TargetWeaponRange =
            targetWeapon != nullptr ? AIEngine::GetWeaponRange(*targetWeapon) : 0.0f;
        _testDetails.Target = target;
        RunPositionQuery(target->Position(), 40.0f, true, _testListChase);
    }
    // Runs on every update, not just when a query was due; otherwise the bot would steer only
    // about once a second.
    FollowPath(dt);
}

// ---- airstrike cover ----

float BotPlayerEntity::GetTaskAirstrikeCoverPriority() {
    SkyrendGameCore* core = GameInstance();
    if (core == nullptr) return 0.0f;
    const double now = Now();
    for (const std::unique_ptr<IAirstrike>& strike : core->RunningAirstrikes()) {
        const auto* controller = dynamic_cast<const AirstrikeController*>(strike.get());
        const PlayerEntity* instigator = strike != nullptr ? strike->Instigator() : nullptr;
        if (controller == nullptr || instigator == nullptr) continue;
        // A strike counts once it is more than 2 seconds old and comes from neither the bot's team
        // nor the bot itself. The separate UserID test excludes the bot's own strike whatever
        // CompareTeam answers.
        if (now - controller->StartTime() > 2.0 && !CompareTeam(instigator) && instigator->UserID != UserID) {
            // Equal to the overtime chase score. With both at 50 neither beats the other by the
            // margin, so whichever is active stays active.
            return 50.0f;
        }
    }
    return 0.0f;
}

void BotPlayerEntity::UpdateTaskAirstrikeCover(float dt) {
    // Passing false selects the low ground nodes, where the chase wanders over the high ones.
    Wander(GroundNodes(CurrentArena(), false), dt);
}

// ---- dodge ----

float BotPlayerEntity::GetTaskDodgePriority() {
    // Far above the 50 of the chase and cover tasks, so a requested dodge interrupts them at the
    // next rescoring.
    return _dodgeTimer > 0.0f ? 9999.0f : 0.0f;
}

void BotPlayerEntity::UpdateTaskDodge(float dt) {
    // All four directions are written, so nothing remains from the task before. Parts within 0.1
    // of zero are ignored: (0.05, 1) presses up only, not up and right.
    _input.MoveLeft = _dodgeVector.X < -0.1f;
    _input.MoveRight = _dodgeVector.X > 0.1f;
    _input.MoveUp = _dodgeVector.Y > 0.1f;
    _input.MoveDown = _dodgeVector.Y < -0.1f;
    _input.Dodge = true;
    _dodgeTimer -= dt;
}

void BotPlayerEntity::ExitTaskDodge() {
    // UpdateTaskDodge only ever presses the button, so the release has to happen here, when the
    // task is left.
    _input.Dodge = false;
}

// ---- pickups ----

float BotPlayerEntity::GrabPriority(IPickup* pickup, float missingFraction, float scale,
                                    float maxDistance) const {
    const PawnEntity* pawn = Pawn();
    if (pickup == nullptr || pawn == nullptr) return 0.0f;
    const float d2 = (pickup->Position() - pawn->Position()).SquareMagnitude();
    // Counts the claims held by the bot's own team. A pickup without slots counts as unclaimed.
    std::int32_t attackers = 0;
    if (auto* targetable = KindOf<ITargetable>(pickup)) {
        if (const TargetSlotManager* slots = targetable->SlotManager())
            attackers = slots->GetTotalTargetting(Team);
    }
    // The score falls with the square of the distance and reaches 0 at maxDistance; the clamp
    // keeps it there beyond. For health at 50%, scale 2, 10 units away with a limit of 20 and one
    // claim: 0.5 * 2 * (1 - 100 / 400) / 2 = 0.375. The + 1 also avoids dividing by zero when
    // nobody has a claim.
    return missingFraction * scale * (1.0f - MathUtils::Clamp01(d2 / (maxDistance * maxDistance))) /
           static_cast<float>(attackers + 1);
}

void BotPlayerEntity::SlotPickup(IPickup* pickup, bool add) {
    // A claim carries only the team, not the bot that made it. Pickups without a slot manager are
    // skipped, so callers may pass null or any kind of pickup.
    auto* targetable = KindOf<ITargetable>(pickup);
    TargetSlotManager* slots = targetable != nullptr ? targetable->SlotManager() : nullptr;
    if (slots == nullptr) return;
    if (add) {
        slots->Add(Team);
    } else {
        slots->Remove(Team);
    }
}

float BotPlayerEntity::GetTaskGrabHealthPriority() {
    IPickup* pickup = _aiEngine ? _aiEngine->ClosestHealthPickup() : nullptr;
    vireo::GameEntity* entity = ControlledEntity();
    const auto* playable = KindOf<const IPlayableEntity>(entity);
    const auto* damageable = KindOf<const IDamageable>(entity);
    if (pickup == nullptr || playable == nullptr || !playable->CanCollectPickups()) return 0.0f;
    // An entity that cannot take damage has no use for health, so the pickup is left to others.
    if (damageable == nullptr || !damageable->CanTakeDamage()) return 0.0f;
    const float health = damageable->HealthPercent();
    if (health >= 1.0f) return 0.0f;
    // Scale 2 against 1.5 for shields puts health first when the same fraction is missing and both
    // are close, while shields attract from farther away, 30 units against 20.
    return GrabPriority(pickup, 1.0f - health, 2.0f, MaxHealthDistance);
}

void BotPlayerEntity::UpdateTaskGrabHealth(float dt) {
    // The closest pickup is looked up again at each update, so the bot changes course when another
    // becomes the nearest. With none left it does nothing until a rescoring moves it on.
    if (IPickup* pickup = _aiEngine ? _aiEngine->ClosestHealthPickup() : nullptr)
        GoTo(pickup->Position(), dt);
}
void BotPlayerEntity::EnterTaskGrabHealth() {
    SlotPickup(_aiEngine ? _aiEngine->ClosestHealthPickup() : nullptr, true);
}
void BotPlayerEntity::ExitTaskGrabHealth() {
    SlotPickup(_aiEngine ? _aiEngine->ClosestHealthPickup() : nullptr, false);
}

float BotPlayerEntity::GetTaskGrabShieldPriority() {
    IPickup* pickup = _aiEngine ? _aiEngine->ClosestShieldPickup() : nullptr;
    vireo::GameEntity* entity = ControlledEntity();
    const auto* playable = KindOf<const IPlayableEntity>(entity);
    auto* pawn = KindOf<PawnEntity>(entity);
    if (pickup == nullptr || playable == nullptr || !playable->CanCollectPickups()) return 0.0f;
    // Shields are read from a pawn, so any other controlled entity scores 0 here even if it may
    // collect pickups.
    if (pawn == nullptr || pawn->IsFullShields()) return 0.0f;
    return GrabPriority(pickup, 1.0f - pawn->ShieldPercent(), 1.5f, MaxShieldDistance);
}

void BotPlayerEntity::UpdateTaskGrabShield(float dt) {
    if (IPickup* pickup = _aiEngine ? _aiEngine->ClosestShieldPickup() : nullptr)
        GoTo(pickup->Position(), dt);
}
void BotPlayerEntity::EnterTaskGrabShield() {
    SlotPickup(_aiEngine ? _aiEngine->ClosestShieldPickup() : nullptr, true);
}
void BotPlayerEntity::ExitTaskGrabShield() {
    SlotPickup(_aiEngine ? _aiEngine->ClosestShieldPickup() : nullptr, false);
}

float BotPlayerEntity::GetTaskGrabPowerupPriority() {
    IPickup* pickup = _aiEngine ? _aiEngine->ClosestPowerupPickup() : nullptr;
    vireo::GameEntity* entity = ControlledEntity();
    if (pickup == nullptr || KindOf<const IPlayableEntity>(entity) == nullptr) return 0.0f;
    const auto* damageable = KindOf<const IDamageable>(entity);
    // Healthy bots want powerups more: full health gives 2, half gives 1.5 and nearly none gives
    // about 1. This takes the place of the missing fraction, so at full health and 20 of 40 units
    // away the score is 2 * 0.75 = 1.5, if unclaimed.
    const float appeal = damageable != nullptr ? (damageable->HealthPercent() * 0.5f + 0.5f) * 2.0f : 0.0f;
    return GrabPriority(pickup, appeal, 1.0f, MaxPowerupDistance);
}

void BotPlayerEntity::UpdateTaskGrabPowerup(float dt) {
    if (IPickup* pickup = _aiEngine ? _aiEngine->ClosestPowerupPickup() : nullptr)
        GoTo(pickup->Position(), dt);
}
void BotPlayerEntity::EnterTaskGrabPowerup() {
    SlotPickup(_aiEngine ? _aiEngine->ClosestPowerupPickup() : nullptr, true);
}
void BotPlayerEntity::ExitTaskGrabPowerup() {
    SlotPickup(_aiEngine ? _aiEngine->ClosestPowerupPickup() : nullptr, false);
}

// ---- diagnostic waypoint tour ----

float BotPlayerEntity::GetGoToEveryWaypointPriority() {
    // The tour is the only task in its list, so a constant is enough. The value is a power of two,
    // which a float holds exactly.
    return 2147483648.0f;
}

void BotPlayerEntity::GoToEveryWaypoint(float dt) {
    const Arena* arena = CurrentArena();
    const PawnEntity* pawn = Pawn();
    if (arena == nullptr || pawn == nullptr || !arena->IsPrepared() || !arena->GetNavGraph().Graph) return;
    const std::vector<GraphNode*>& nodes = *arena->GetNavGraph().Graph;
    if (nodes.empty()) return;
    // The index is kept between updates and may come from a graph with more nodes, so it is
    // checked before use.
    if (_waypointIndex < 0 || static_cast<std::size_t>(_waypointIndex) >= nodes.size()) _waypointIndex = 0;
    const GraphNode* node = nodes[static_cast<std::size_t>(_waypointIndex)];
    if (node == nullptr) return;
    // The node counts as reached when it is within the pawn's radius plus 0.2, since the centre of
    // the body need not meet the point exactly.
    if ((node->Position - pawn->Position()).Magnitude() < pawn->Radius() + MinDistanceNodeReached) {
        // Kept for the overlay, which shows the leg as last node to next node.
        _lastWaypointIndex = _waypointIndex;
        if (_waypointIndex == 0) {
            _waypointIndex = 1;
        } else {
            // A tool, not match play: its walk needs no replay.
            const auto span = static_cast<std::int32_t>(nodes.size()) - 1;
            _waypointIndex =
                span > 0 ? static_cast<std::int32_t>(std::random_device{}() % static_cast<unsigned>(span))
                         : 0;
        }
        // In a graph with a single node the step from 0 to 1 runs past the end; this brings it
        // back to 0.
        if (static_cast<std::size_t>(_waypointIndex) >= nodes.size()) _waypointIndex = 0;
        _startTime = Now();
    }
    // `node` is still the one chosen at the top, so a new index takes effect at the next update.
    GoTo(node->Position, dt);
}

// ---- debug overlay ----

void BotPlayerEntity::DrawDebugOverlay() {
    PlayerEntity::DrawDebugOverlay();
    vireo::IDebugDrawer* drawer = DebugDrawer();
    vireo::GameEntity* entity = ControlledEntity();
    // The tasks and the target exist only where the AI runs, so there is nothing to draw on a
    // client.
    if (drawer == nullptr || entity == nullptr || !IsServer()) return;
    PawnEntity* pawn = Pawn();
    if (pawn != nullptr && !pawn->IsAlive()) return;
    const auto* body = KindOf<const IMoveableEntity>(entity);
    const Vector2D at = body != nullptr ? body->Position() : Vector2D{};

    // The name is fetched as a copy under the scheduler's lock, because drawing may happen on
    // another thread while the match changes tasks.
    const std::optional<std::string> taskName = _scheduler.ActiveTaskName();
    if (!taskName) return;
    drawer->SetColor(1.0f, 1.0f, 0.0f, 1.0f);
    const bool tour = *taskName == "GoToEveryWaypoint";
    drawer->DrawLabel(
        at.X, at.Y + 2.5f,
        tour ? "Waypoint " + std::to_string(_lastWaypointIndex) + " to " + std::to_string(_waypointIndex)
             : *taskName);
    if (tour) return;
    std::string label = "NO TARGET";
    if (IMoveableEntity* target = _aiEngine ? _aiEngine->Target() : nullptr) {
        auto* targetPawn = KindOf<PawnEntity>(target);
        const PlayerEntity* owner = targetPawn != nullptr ? targetPawn->Owner() : nullptr;
        // A pawn is shown by its player's name. A pawn without an owner, or a target of another
        // kind, falls back to the entity name.
        if (owner != nullptr) {
            label = "Target: " + owner->PlayerName;
        } else if (const auto* targetEntity = KindOf<const vireo::GameEntity>(target)) {
            label = "Target: " + targetEntity->Name();
        }
    }
    // Drawn 0.5 above the task name, so the two labels do not share one position.
    drawer->DrawLabel(at.X, at.Y + 3.0f, label);
}

}  // namespace skyrend::game
