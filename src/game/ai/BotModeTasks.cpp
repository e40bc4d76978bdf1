// The bot's tasks of the battle-ball, survival and fuel-frenzy modes, and the battle-ball bookkeeping of
// its server update.

#include <algorithm>
#include <limits>

#include "game/ai/BotPlayerEntity.h"
#include "game/arena/Arena.h"
#include "game/arena/CollisionUtils.h"
#include "game/arena/PlayerSpawnAnchor.h"
#include "game/arena/SceneAnchor.h"
#include "game/core/HitQueries.h"
#include "game/core/MathUtils.h"
#include "game/core/RayHit2D.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/BombEntity.h"
#include "game/entities/FuelCellPickup.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/SurvivalBaseEntity.h"
#include "game/modes/BombCapturePointEntity.h"
#include "game/modes/GameModeBattleBall.h"
#include "game/modes/GameModeFuelFrenzy.h"
#include "game/modes/GameModeSurvival.h"

namespace skyrend::game {
namespace {

// Used both to register the task and to recognise it in UpdateBattleBallState. If the two names
// differed, the throw target would be dropped on every update.
constexpr const char* ScoreBombTaskName = "ScoreBomb";

// Null stands both for a missing core and for another game mode, so callers use the result as
// their mode test.
GameModeBattleBall* BattleBallOf(const SkyrendGameCore* core) {
    return core != nullptr ? core->GameModeAs<GameModeBattleBall>() : nullptr;
}

GameModeSurvival* SurvivalOf(const SkyrendGameCore* core) {
    return core != nullptr ? core->GameModeAs<GameModeSurvival>() : nullptr;
}

SurvivalBaseEntity* SurvivalBaseOf(const SkyrendGameCore* core) {
    const GameModeSurvival* mode = SurvivalOf(core);
    return mode != nullptr ? mode->Base() : nullptr;
}

// Null when the player controls nothing or something other than a pawn, since dynamic_cast passes
// a null pointer through.
PawnEntity* PawnOf(const PlayerEntity& player) {
    return dynamic_cast<PawnEntity*>(player.ControlledEntity());
}

const IMoveableEntity* BodyOf(const PlayerEntity& player) {
    return dynamic_cast<const IMoveableEntity*>(player.ControlledEntity());
}

}  // namespace

bool BotPlayerEntity::InBattleBall() const {
    return BattleBallOf(GameInstance()) != nullptr;
}
bool BotPlayerEntity::InSurvival() const {
    return SurvivalOf(GameInstance()) != nullptr;
}

void BotPlayerEntity::AppendModeTasks(std::vector<AITask>& tasks) {
    // Wraps two member functions in closures that call back into this bot. They capture this, so
    // the tasks must not outlive the bot or be moved to another one.
    const auto add = [this, &tasks](const char* name, float (BotPlayerEntity::*priority)(),
                                    void (BotPlayerEntity::*update)(float)) {
        tasks.push_back({0.0f,
                         name,
                         [this, priority] { return (this->*priority)(); },
                         [this, update](float dt) { (this->*update)(dt); },
                         {},
                         {}});
    };
    // The mode is looked at once, when the list is built. A bot whose game mode changes later
    // needs its tasks built again.
    if (InSurvival()) {
        add("GoToPortal", &BotPlayerEntity::GetTaskGoToPortalPriority,
            &BotPlayerEntity::UpdateTaskGoToPortal);
        add("EnterPortal", &BotPlayerEntity::GetTaskEnterPortalPriority,
            &BotPlayerEntity::UpdateTaskEnterPortal);
    }
    if (InBattleBall()) {
        add("GrabBomb", &BotPlayerEntity::GetTaskGrabBombPriority, &BotPlayerEntity::UpdateTaskGrabBomb);
        add("CampBombSpawn", &BotPlayerEntity::GetTaskCampBombSpawnPriority,
            &BotPlayerEntity::UpdateTaskCampBombSpawn);
        add(ScoreBombTaskName, &BotPlayerEntity::GetTaskScoreBombPriority,
            &BotPlayerEntity::UpdateTaskScoreBomb);
        add("EscortBomb", &BotPlayerEntity::GetTaskEscortBombPriority,
            &BotPlayerEntity::UpdateTaskEscortBomb);
        add("DefendGoal", &BotPlayerEntity::GetTaskDefendGoalPriority,
            &BotPlayerEntity::UpdateTaskDefendGoal);
    }
    if (FuelFrenzy() != nullptr) {
        add("GrabFuelCell", &BotPlayerEntity::GetTaskGrabFuelCellPriority,
            &BotPlayerEntity::UpdateTaskGrabFuelCell);
        add("RetreatWithCells", &BotPlayerEntity::GetTaskRetreatWithCellsPriority,
            &BotPlayerEntity::UpdateTaskRetreatWithCells);
        add("CampFuelSpawner", &BotPlayerEntity::GetTaskCampSpawnerPriority,
            &BotPlayerEntity::UpdateTaskCampSpawner);
        add("ProtectFuelCarrier", &BotPlayerEntity::GetTaskProtectFuelCarrierPriority,
            &BotPlayerEntity::UpdateTaskProtectFuelCarrier);
    }
}

// ---- battle-ball bookkeeping ----

void BotPlayerEntity::UpdateBattleBallState(PawnEntity& pawn) {
    SkyrendGameCore* core = GameInstance();
    const GameModeBattleBall* mode = BattleBallOf(core);
    if (mode == nullptr || !_aiEngine) return;
    // Emptied before refilling, so that points found by an earlier update do not linger in the
    // list.
    _bombCapturePts.clear();
    core->GetEntitiesOfType(_bombCapturePts);
    _isCarryingBomb = pawn.IsCarryingBomb();
    // Chosen afresh below. With no enemy point in the arena it stays empty, which gives the
    // score-bomb task a priority of 0.
    _nearestBombCap = {};
    // The throw target lasts from one score-bomb update to the next, so the charged throw that aiming and
    // firing make of it is held through the ticks in which the task does not update.
    const AITask* active = _scheduler.ActiveTask();
    if (!_isCarryingBomb || active == nullptr || active->Name != ScoreBombTaskName) _throwBombTarget = {};
    _closestBomb = EntityHandle<BombEntity>(mode->Bomb());

    const Vector2D position = pawn.Position();
    // This is still the carrier found by the previous update: both carrier references are reset
    // and looked up again only after the goals are chosen.
    const PawnEntity* opponentCarrier = _aiEngine->OpponentWithBomb();
    float ownBest = std::numeric_limits<float>::infinity();
    float enemyBest = std::numeric_limits<float>::infinity();
    for (BombCapturePointEntity* point : _bombCapturePts) {
        float d2 = (point->Position() - position).SquareMagnitude();
        if (point->CompareTeam(Team)) {
            if (d2 < ownBest) {
                if (opponentCarrier != nullptr)
                    d2 = (opponentCarrier->Position() - point->Position()).SquareMagnitude();
                if (d2 < ownBest) {
                    _friendlyGoalToDefend = EntityHandle<BombCapturePointEntity>(point);
                    ownBest = d2;
                }
            }
        } else if (d2 < enemyBest) {
            // Of the points that are not this team's, the one nearest to the bot becomes the goal
            // it scores in.
            _nearestBombCap = EntityHandle<BombCapturePointEntity>(point);
            enemyBest = d2;
        }
    }

    // Both are reset first, so a carrier who dropped the bomb or died does not stay on record. The
    // loop then stops at the first carrier it finds, so at most one of the two is set.
    _aiEngine->SetTeammateWithBomb(nullptr);
    _aiEngine->SetOpponentWithBomb(nullptr);
    for (PlayerEntity* player : core->Players()) {
        PawnEntity* carrier = player != nullptr ? PawnOf(*player) : nullptr;
        if (carrier == nullptr || !carrier->IsCarryingBomb()) continue;
        if (player->CompareTeam(Team)) {
            _aiEngine->SetTeammateWithBomb(carrier);
        } else {
            _aiEngine->SetOpponentWithBomb(carrier);
        }
        break;
    }
}

// ---- helpers ----

std::int32_t BotPlayerEntity::GetTeamPlaceToPoint(const Vector2D& point,
                                                  const std::vector<PlayerEntity*>* exclusions) {
    const IMoveableEntity* body = BodyOf(*this);
    SkyrendGameCore* core = GameInstance();
    // Returning 0 here reads to callers as being the closest, so a bot without a body passes their
    // place checks. Their own pawn checks have to catch that case.
    if (body == nullptr || core == nullptr) {
        if (zarvo::IZarvoLog* logger = Logger()) {
            logger->LogError("{0}reference null in GetTeamPlaceToPoint. Aborting early with 0 placement",
                             body == nullptr ? "ControlledEntity " : "GameInstance/.Players ");
        }
        return 0;
    }
    // The place is the number of teammates strictly closer than this bot, so 0 means first. For a
    // bot 10 away with teammates at 5, 10 and 15, it is 1: the tie does not count. Squared
    // distances give the same order without a root.
    const float d0 = (body->Position() - point).SquareMagnitude();
    std::int32_t place = 0;
    for (PlayerEntity* player : core->Players()) {
        if (player == nullptr || player == this || player->Team != Team) continue;
        if (exclusions != nullptr &&
            std::find(exclusions->begin(), exclusions->end(), player) != exclusions->end()) {
            continue;
        }
        const IMoveableEntity* other = BodyOf(*player);
        if (other != nullptr && (other->Position() - point).SquareMagnitude() < d0) ++place;
    }
    return place;
}

bool BotPlayerEntity::BombThrowFilter(ICollider* collider, GameTeam team) {
    // Lets through only pawns of another team, so teammates and colliders that are not pawns do
    // not count as being in the way of a throw.
    auto* pawn = dynamic_cast<PawnEntity*>(collider);
    return pawn != nullptr && pawn->Team() != team;
}

bool BotPlayerEntity::IsOtherPawnEnteringPortal() const {
    const SurvivalBaseEntity* base = SurvivalBaseOf(GameInstance());
    // Only one pawn is recorded as entering at a time. The bot's own pawn does not count, so its
    // own entry does not lower its portal priority.
    const vireo::GameEntity* entering = base != nullptr ? base->EnteringPawn.Get() : nullptr;
    return entering != nullptr && entering != ControlledEntity();
}

// ---- battle ball ----

float BotPlayerEntity::GetTaskGrabBombPriority() {
    const BombEntity* bomb = _closestBomb.Get();
    const PawnEntity* pawn = Pawn();
    if (bomb == nullptr || pawn == nullptr) return 0.0f;
    // The two teammates nearest to the bomb go for it. The others join only when they are within
    // ForceGrabBombDistance, which keeps the whole team from running to one spot.
    if (GetTeamPlaceToPoint(bomb->Position(), nullptr) < 2) return 200.0f;
    const float force = ForceGrabBombDistance * ForceGrabBombDistance;
    return (pawn->Position() - bomb->Position()).SquareMagnitude() < force ? 200.0f : 0.0f;
}

void BotPlayerEntity::UpdateTaskGrabBomb(float dt) {
    const BombEntity* bomb = _closestBomb.Get();
    const PawnEntity* pawn = Pawn();
    MatchRandom* random = Random();
    if (bomb == nullptr || pawn == nullptr || random == nullptr) return;
    // The dodge serves as a leap toward the bomb, and its chance is rolled again on each update of
    // this task.
    if (pawn->CanDodge() && random->NextDouble() <= _botConfig.DodgeUseChance) {
        const Vector2D v = bomb->Position() - pawn->Position();
        // Aims ahead of a moving bomb, taking a third of the distance as the time to reach it. A
        // bomb 6 units away that recedes at speed 1 is expected at 8, which is inside the limit of
        // 10, so the bot leaps.
        const Vector2D ahead = v + bomb->Velocity() * (v.Magnitude() / 3.0f);
        if (ahead.SquareMagnitude() < 100.0f) RequestDodge(ahead.Normalized(), 0.5f);
    }
    // Walking goes on whether or not a dodge was requested.
    GoTo(bomb->Position(), dt);
}

float BotPlayerEntity::GetTaskCampBombSpawnPriority() {
    // Waiting at the spawn makes sense only while no bomb is in play, neither carried by either
    // side nor known to lie in the arena.
    if (!_aiEngine || _aiEngine->TeammateWithBomb() != nullptr || _aiEngine->OpponentWithBomb() != nullptr ||
        _closestBomb.Get() != nullptr) {
        return 0.0f;
    }
    return 10.0f;
}

void BotPlayerEntity::UpdateTaskCampBombSpawn(float dt) {
    const GameModeBattleBall* mode = BattleBallOf(GameInstance());
    const PawnEntity* pawn = Pawn();
    // The search for a position runs only when it is due. In between, FollowPath below keeps the
    // bot moving along the path it already has.
    if (mode != nullptr && pawn != nullptr && PosQueryDue()) {
        const Vector2D position = pawn->Position();
        // Stays the bot's own position when the mode has no usable spawner, so the query then
        // searches around the bot.
        Vector2D centre = position;
        float best = std::numeric_limits<float>::infinity();
        for (const SceneAnchor* spawn : mode->BombSpawners()) {
            if (spawn == nullptr) continue;
            const float d2 = (spawn->Position - position).SquareMagnitude();
            if (d2 < best) {
                best = d2;
                centre = spawn->Position;
            }
        }
        const float range = 0.75f * EquippedWeaponRange();
        // _testDetails is shared by the position queries of several tasks and keeps old values, so
        // each task has to fill in what its tests read before it starts the query.
        _testDetails.TargetPosition = centre;
        _testDetails.OwnerWeaponRange = range;
        _testDetails.OwnerPosition = position;
        _testDetails.Target = _aiEngine ? _aiEngine->Target() : nullptr;
        RunPositionQuery(centre, 2.0f * range, true, _testListCampSpawner);
    }
    FollowPath(dt);
}

float BotPlayerEntity::GetTaskScoreBombPriority() {
    const PawnEntity* pawn = Pawn();
    // Needs both the bomb in hand and a known enemy goal; either one alone gives 0.
    return _nearestBombCap.Get() != nullptr && pawn != nullptr && pawn->IsCarryingBomb() ? 100.0f : 0.0f;
}

void BotPlayerEntity::UpdateTaskScoreBomb(float dt) {
    // The decision is made anew on each update, so the early returns below also leave no throw
    // target behind.
    _throwBombTarget = {};
    BombCapturePointEntity* goal = _nearestBombCap.Get();
    if (goal == nullptr) return;
    SkyrendGameCore* core = GameInstance();
    Arena* arena = CurrentArena();
    zarvo::IZarvoLog* logger = Logger();
    if (core == nullptr || arena == nullptr || !arena->IsPrepared()) {
        if (logger != nullptr)
            logger->LogError("Trying to score bomb before game arena has been initialized!");
        return;
    }
    PawnEntity* pawn = Pawn();
    if (pawn == nullptr) {
        if (logger != nullptr)
            logger->LogError("Trying to score bomb while our controlled entity reference is null.");
        return;
    }
    const Vector2D p = pawn->Position();
    const Vector2D c = goal->Position();
    const float d2 = (p - c).SquareMagnitude();
    HitQueries hits(*core);
    const auto enemies = [](ICollider& collider, GameTeam team) { return BombThrowFilter(&collider, team); };
    // A throw is clear when a swept circle meets no arena geometry and the wider check meets no
    // enemy pawn. The hit list is a reused member, so it is emptied before each check.
    const auto clearThrow = [&](const Vector2D& to, float arenaRadius, std::int32_t arenaMask) {
        RayHit2D arenaHit;
        if (arena->SweepCircle(p, to, arenaRadius, arenaMask, arenaHit)) return false;
        _throwPathHits.clear();
        return !hits.CheckHitscanAll(p, to, 4.0f, true, _throwPathHits, enemies, Team) &&
               _throwPathHits.empty();
    };

    const float throwDistance = _botConfig.MaxBombThrowToScoreDistance;
    // Throws at the goal only from more than 1 unit away and within the configured distance: with
    // a limit of 20, a bot 12 away compares 144 with 400 and passes. Nearer than 1 unit it simply
    // keeps walking.
    if (1.0f < d2 && d2 < throwDistance * throwDistance && clearThrow(c, 2.0f, CollisionUtils::MaskAll)) {
        _throwBombTarget = EntityHandle<vireo::GameEntity>(goal);
    } else if (pawn->HealthPercent() + static_cast<float>(pawn->Shield() + pawn->SuperShield) <
               MaxHealthToPass) {
        // Without a bomb weapon the range is 0, which no teammate can undercut, so nobody is
        // chosen.
        const float bombRange =
            pawn->BombWeapon != nullptr ? AIEngine::GetWeaponRange(*pawn->BombWeapon) : 0.0f;
        PlayerEntity* best = nullptr;
        float bestDistance = std::numeric_limits<float>::infinity();
        for (PlayerEntity* player : core->Players()) {
            if (player == nullptr || player->Team != Team || player->NetworkID() == NetworkID()) continue;
            const IMoveableEntity* body = BodyOf(*player);
            if (body == nullptr) continue;
            const Vector2D at = body->Position();
            const float fromBot = (at - p).SquareMagnitude();
            // A receiver must stand closer to the goal than the bot, so that a pass gains ground,
            // and must be within throwing range but not right beside it.
            if (!((at - c).SquareMagnitude() < d2) || !(fromBot < bombRange * bombRange) || !(fromBot > 1.0f))
                continue;
            // Comes after the distance tests because it sweeps the arena and checks for enemies
            // for each teammate that is left.
            if (!clearThrow(at, 4.0f, CollisionUtils::MaskPenetrateBridge)) continue;
            if (fromBot < bestDistance) {
                bestDistance = fromBot;
                best = player;
            }
        }
        // The search above accepts any moveable body, while the throw is aimed at a pawn, so a
        // receiver controlling something else yields no throw target.
        if (PawnEntity* receiver = best != nullptr ? PawnOf(*best) : nullptr) {
            _throwBombTarget = EntityHandle<vireo::GameEntity>(receiver);
        }
    }
    // The bot keeps heading for the goal even while it charges a throw or a pass.
    GoTo(c, dt);
}

float BotPlayerEntity::GetTaskEscortBombPriority() {
    // Applies to the whole team while a teammate carries the bomb; the update then splits the
    // roles.
    return _aiEngine && _aiEngine->TeammateWithBomb() != nullptr ? 10.0f : 0.0f;
}

void BotPlayerEntity::UpdateTaskEscortBomb(float dt) {
    PawnEntity* carrier = _aiEngine ? _aiEngine->TeammateWithBomb() : nullptr;
    if (carrier == nullptr) return;
    if (PosQueryDue()) {
        const float range = EquippedWeaponRange();
        const Vector2D carrierAt = carrier->Position();
        // Falls back step by step: the nearest enemy goal, else the first known capture point,
        // else the carrier's own position.
        Vector2D goal = carrierAt;
        if (const BombCapturePointEntity* nearest = _nearestBombCap.Get()) {
            goal = nearest->Position();
        } else if (!_bombCapturePts.empty()) {
            goal = _bombCapturePts.front()->Position();
        }
        _testDetails.OwnerWeaponRange = range;
        // The carrier stands in for the owner here, so positions are judged from the carrier and
        // not from the bot.
        _testDetails.OwnerPosition = carrierAt;
        _testDetails.TargetPosition = goal;
        _testDetails.Target = _aiEngine->Target();
        std::vector<PlayerEntity*> exclusions;
        // The carrier is left out of the ranking. It is usually ahead on the way to the goal and
        // would push an escort down by one place.
        if (PlayerEntity* owner = carrier->Owner()) exclusions.push_back(owner);
        // The two bots nearest to the goal use the escort tests and the others the tail tests,
        // which splits the group around the carrier.
        const bool tail = GetTeamPlaceToPoint(goal, &exclusions) >= 2;
        RunPositionQuery(carrierAt, 2.0f * range, true,
                         tail ? _testListTailBombCarrier : _testListEscortBombCarrier);
    }
    FollowPath(dt);
}

float BotPlayerEntity::GetTaskDefendGoalPriority() {
    const BombCapturePointEntity* goal = _friendlyGoalToDefend.Get();
    // There is nothing to defend against while no opponent carries the bomb and none is known to
    // lie in the arena.
    if (goal == nullptr || !_aiEngine ||
        (_aiEngine->OpponentWithBomb() == nullptr && _closestBomb.Get() == nullptr)) {
        return 0.0f;
    }
    // One bot is meant to stay: the teammate nearest to the goal gets a strong pull, the second a
    // weak one as reserve, and the others none.
    switch (GetTeamPlaceToPoint(goal->Position(), nullptr)) {
        case 0:
            return 50.0f;
        case 1:
            return 2.0f;
        default:
            return 0.0f;
    }
}

void BotPlayerEntity::UpdateTaskDefendGoal(float dt) {
    const BombCapturePointEntity* goal = _friendlyGoalToDefend.Get();
    const BombCapturePointEntity* enemyGoal = _nearestBombCap.Get();
    if (goal == nullptr || enemyGoal == nullptr || !_aiEngine) return;
    if (PosQueryDue()) {
        const Vector2D g = goal->Position();
        const float range = EquippedWeaponRange();
        // The goal takes the owner's place, so positions are judged from what is defended and not
        // from where the bot stands.
        _testDetails.OwnerPosition = g;
        // A squared limit: 64 stands for 8 units off the line.
        _testDetails.MaxSquareDistanceFromLine = 64.0f;
        _testDetails.startPoint = g;
        bool groundOnly = true;
        float radius = 2.0f * range;
        if (const PawnEntity* carrier = _aiEngine->OpponentWithBomb()) {
            _testDetails.TargetPosition = carrier->Position();
            const float throwDistance = _botConfig.MaxBombThrowToScoreDistance;
            // A carrier close enough to throw lifts the ground-only rule, so positions in the air
            // can be taken too, and the search radius drops from twice the weapon range to once.
            // The distance is this bot's own throw setting: with 20, a carrier 15 away triggers
            // it.
            groundOnly = !((carrier->Position() - g).SquareMagnitude() < throwDistance * throwDistance);
            radius = range;
        } else {
            const BombEntity* bomb = _closestBomb.Get();
            // Without a carrier the threat is the loose bomb, or the enemy goal if the bomb is
            // gone since the priority was computed.
            _testDetails.TargetPosition = bomb != nullptr ? bomb->Position() : enemyGoal->Position();
        }
        // The line test measures how far a point stands off the line from the goal to the threat.
        _testDetails.endPoint = _testDetails.TargetPosition;
        RunPositionQuery(g, radius, groundOnly, _testListDefendGoal);
    }
    FollowPath(dt);
}

// ---- survival ----

float BotPlayerEntity::GetTaskGoToPortalPriority() {
    SurvivalBaseEntity* base = SurvivalBaseOf(GameInstance());
    const PawnEntity* pawn = Pawn();
    // The base's own side (bots standing in for humans) defends it: it never enters it.
    if (base == nullptr || pawn == nullptr || Team == base->Team() || IsOtherPawnEnteringPortal())
        return 0.0f;
    const float baseAggro = GetBaseAggro(*base);
    IMoveableEntity* target = _aiEngine ? _aiEngine->Target() : nullptr;
    // Having no target counts as a target with aggro 5, so the portal then wins only if its own
    // aggro is above 2.5.
    const float targetAggro = target != nullptr ? GetBaseAggro(*target) : 5.0f;
    // The portal is preferred until the target draws at least twice as much. With a base aggro of
    // 3, a target at 5.9 still sends the bot to the portal and one at 6 does not.
    if (targetAggro < 2.0f * baseAggro) return 800.0f;
    // Close to the portal the bot goes for it however strong the target is.
    return (pawn->Position() - base->Position()).SquareMagnitude() < EnterPortalIgnoreDistance ? 800.0f
                                                                                               : 0.0f;
}

void BotPlayerEntity::UpdateTaskGoToPortal(float dt) {
    if (const SurvivalBaseEntity* base = SurvivalBaseOf(GameInstance())) GoTo(base->Position(), dt);
}

float BotPlayerEntity::GetTaskEnterPortalPriority() {
    const PawnEntity* pawn = Pawn();
    // Holds a high priority for as long as the pawn is entering, so that fighting or walking tasks
    // with a lower one do not take over.
    return pawn != nullptr && pawn->IsEnteringSurvivalBase() ? 800.0f : 0.0f;
}

// Gives no movement orders, so the task does not steer the pawn while it is entering.
void BotPlayerEntity::UpdateTaskEnterPortal(float) {}

// ---- fuel frenzy ----

float BotPlayerEntity::GetTaskGrabFuelCellPriority() {
    const FuelCellPickup* cell = _aiEngine ? _aiEngine->ClosestFuelCellPickup() : nullptr;
    const PawnEntity* pawn = Pawn();
    if (cell == nullptr || pawn == nullptr) return 0.0f;
    const Vector2D offset = cell->Position() - pawn->Position();
    // In this state the pull depends on distance alone and fades out at 10 units: a cell 5 away
    // gives 50, one 10 or more away gives 0.
    if (LosingFuelOvertime()) return (1.0f - MathUtils::Clamp01(offset.Magnitude() / 10.0f)) * 100.0f;
    // The nearest player of the team takes the cell, so teammates do not all run for the same one.
    // Others go only when it lies very close to them. With no nearest player on record, the bot
    // goes itself.
    const PlayerEntity* closest = cell->ClosestPlayer(Team);
    if (closest == nullptr || closest == this) return 800.0f;
    return offset.SquareMagnitude() < PickupIgnoreSlottingDistance ? 800.0f : 0.0f;
}

void BotPlayerEntity::UpdateTaskGrabFuelCell(float dt) {
    // The cell is fetched again because it may have been picked up since the priority was
    // computed.
    if (const FuelCellPickup* cell = _aiEngine ? _aiEngine->ClosestFuelCellPickup() : nullptr)
        GoTo(cell->Position(), dt);
}

float BotPlayerEntity::GetTaskRetreatWithCellsPriority() {
    const PawnEntity* pawn = Pawn();
    const GameModeFuelFrenzy* mode = FuelFrenzy();
    if (pawn == nullptr || mode == nullptr) return 0.0f;
    // In overtime, with the bot's team holding, even a single cell is worth bringing home, and 900
    // beats the 800 for picking up another. Outside that case 6 cells give only a weak pull.
    if (pawn->FuelCells() >= 1 && IsOvertime() && CompareTeam(mode->HoldingTeam())) return 900.0f;
    return pawn->FuelCells() >= 6 ? 2.0f : 0.0f;
}

void BotPlayerEntity::UpdateTaskRetreatWithCells(float dt) {
    SkyrendGameCore* core = GameInstance();
    // The bot retreats to the spawn point the core returns for it; without one it gets no movement
    // order from this task.
    if (const PlayerSpawnAnchor* spawn = core != nullptr ? core->GetSpawnPoint(*this) : nullptr) {
        GoTo(spawn->Position, dt);
    }
}

float BotPlayerEntity::GetTaskCampSpawnerPriority() {
    const GameModeFuelFrenzy* mode = FuelFrenzy();
    const PawnEntity* pawn = Pawn();
    if (mode == nullptr || pawn == nullptr || mode->DoneSpawningCells()) return 0.0f;
    const IMoveableEntity* target = _aiEngine ? _aiEngine->Target() : nullptr;
    // Without a target the priority is 1. With one it grows with the squared distance, reaching 1
    // at 30 units and 4 at 60 but only 0.25 at 15, so a nearby enemy draws the bot away from the
    // spawner.
    if (target == nullptr) return 1.0f;
    return (target->Position() - pawn->Position()).SquareMagnitude() / 900.0f;
}

void BotPlayerEntity::UpdateTaskCampSpawner(float dt) {
    const GameModeFuelFrenzy* mode = FuelFrenzy();
    const FuelCellSpawnerEntity* spawner = mode != nullptr ? mode->FuelSpawnerEntity() : nullptr;
    const PawnEntity* pawn = Pawn();
    if (spawner != nullptr && pawn != nullptr && PosQueryDue()) {
        const float range = EquippedWeaponRange();
        _testDetails.TargetPosition = spawner->Position();
        _testDetails.OwnerWeaponRange = range;
        _testDetails.OwnerPosition = pawn->Position();
        _testDetails.Target = _aiEngine ? _aiEngine->Target() : nullptr;
        RunPositionQuery(spawner->Position(), 2.0f * range, true, _testListCampSpawner);
    }
    FollowPath(dt);
}

float BotPlayerEntity::GetTaskProtectFuelCarrierPriority() {
    SkyrendGameCore* core = GameInstance();
    const PawnEntity* pawn = Pawn();
    // Only a bot with at most 2 cells acts as a guard, and only in overtime.
    if (core == nullptr || pawn == nullptr || pawn->FuelCells() > 2 || !IsOvertime()) return 0.0f;
    PlayerEntity* chosen = nullptr;
    float best = 0.0f;
    for (PlayerEntity* player : core->Players()) {
        if (player == nullptr || !CompareTeam(player)) continue;
        const PawnEntity* ally = PawnOf(*player);
        // This also rules out the bot itself, which has at most 2 cells at this point and may
        // appear in the player list.
        if (ally == nullptr || ally->FuelCells() <= 2) continue;
        const float d2 = (ally->Position() - pawn->Position()).SquareMagnitude();
        // More cells raise the score and distance lowers it. An ally 15 units away with 6 cells
        // scores 0.75 * 6 = 4.5, which gives a priority of 9. Beyond 30 units the score turns
        // negative.
        const float c = (1.0f - d2 / 900.0f) * static_cast<float>(ally->FuelCells());
        // The first candidate is taken whatever its score, so if all allies are far off the result
        // is negative and not 0.
        if (chosen == nullptr || c > best) {
            chosen = player;
            best = c;
        }
    }
    if (chosen == nullptr) return 0.0f;
    // The choice is stored for UpdateTaskProtectFuelCarrier, which makes no search of its own, so
    // the priority has to be computed before the update. When no ally qualifies, the earlier
    // choice stays in place.
    _mostFuelCarryingAlly = PlayerRef(chosen);
    return 2.0f * best;
}

void BotPlayerEntity::UpdateTaskProtectFuelCarrier(float dt) {
    const PlayerEntity* ally = _mostFuelCarryingAlly.Get();
    const IMoveableEntity* body = ally != nullptr ? BodyOf(*ally) : nullptr;
    const PawnEntity* pawn = Pawn();
    // If the ally or its body is gone, no new query is made and the bot only follows the path it
    // has.
    if (body != nullptr && pawn != nullptr && PosQueryDue()) {
        const float range = EquippedWeaponRange();
        _testDetails.TargetPosition = body->Position();
        _testDetails.OwnerWeaponRange = range;
        _testDetails.OwnerPosition = pawn->Position();
        _testDetails.Target = _aiEngine ? _aiEngine->Target() : nullptr;
        RunPositionQuery(body->Position(), 2.0f * range, true, _testListProtectTeammate);
    }
    FollowPath(dt);
}

}  // namespace skyrend::game
