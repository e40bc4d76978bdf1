// Bot navigation: path requests, path following with jetpack and fuel rules, and idle strafing.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "game/ai/BotPlayerEntity.h"
#include "game/ai/PositionQuerySystem.h"
#include "game/arena/Arena.h"
#include "game/arena/CollisionUtils.h"
#include "game/core/MathUtils.h"
#include "game/core/RayHit2D.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/PawnEntity.h"

namespace skyrend::game {
namespace {

// Values strictly inside the threshold become exactly zero. FollowPath passes both the braking
// distance and the target offset through here, so two tiny unequal values compare as equal and
// press neither left nor right.
float ZeroBelowThreshold(float value) {
    return std::fabs(value) < BotPlayerEntity::MinDistanceThreshold ? 0.0f : value;
}

// Must hold before the graph is used: PathSearchStart dereferences the Graph pointer without a
// check of its own.
bool HasNavigation(const Arena* arena) {
    return arena != nullptr && arena->IsPrepared() && arena->GetNavGraph().Graph;
}

// Where a path search should start from so that its first node is the nearest one the pawn can reach in a
// straight line. The nearest node alone can lie behind the ledge the pawn stands on: each re-plan would pick
// it again and the bot would push against the ledge for good. With no node in reach, the nearest one.
template <typename Reachable>
Vector2D PathSearchStart(const NavGraph& graph, const Vector2D& from, Reachable reachable) {
    const GraphNode* nearest = graph.GetClosestNode(from);
    // Returning the start unchanged leaves the choice of the nearest node to the search itself.
    // The same fallback serves a graph that yields no nearest node.
    if (nearest == nullptr || reachable(nearest->Position)) return from;
    std::vector<std::pair<float, const GraphNode*>> byDistance;
    byDistance.reserve(graph.Graph->size());
    for (const GraphNode* node : *graph.Graph) {
        // The nearest node has already failed the reach test, so sweeping to it again would be
        // wasted work.
        if (node != nullptr && node != nearest)
            byDistance.emplace_back((node->Position - from).SquareMagnitude(), node);
    }
    // Stable, so that equal distances keep the graph's order as the nearest-node rule does.
    std::stable_sort(byDistance.begin(), byDistance.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Candidates run from near to far, so the first one in reach is also the closest one in reach,
    // and no further reach tests are made.
    for (const auto& [distance, node] : byDistance) {
        if (reachable(node->Position)) return node->Position;
    }
    return from;
}

}  // namespace

void BotPlayerEntity::ResetPath() {
    _path.clear();
    _currentNodeIndex = 0;
}

// Replaces the stored path and picks the waypoint to resume from; FollowPath does the steering.
// The interval applies only while a path exists, so a bot without one searches on each call.
void BotPlayerEntity::FindPath(float x, float y) {
    PawnEntity* pawn = Pawn();
    Arena* arena = CurrentArena();
    SkyrendGameCore* core = GameInstance();
    if (pawn == nullptr || core == nullptr || !HasNavigation(arena)) return;
    const double now = Now();
    const bool grounded = pawn->IsGrounded();
    if (!_path.empty() && now < _lastPathfindTime + (grounded ? IntervalFindPath : IntervalAerialFindPath))
        return;
    // Stamped before the search, so a failed attempt also uses up the interval if a path is still
    // held.
    _lastPathfindTime = now;
    // Has to be read before the search below, which writes into _path.
    const bool hadPath = !_path.empty();

    const std::vector<TestPoint>& weighed = core->PositionQuerySys().EnemyCanHitMePoints();
    const Vector2D velocity = grounded ? Vector2D{} : pawn->Velocity();
    // Reach is judged as the flying recovery judges it, so a start node chosen here is not dropped at once.
    const Vector2D from =
        PathSearchStart(arena->GetNavGraph(), pawn->Position(),
                        [this](const Vector2D& node) { return CheckDirectReach(node, 0.5f); });
    // On failure the index is left as it was; FollowPath clamps it to whatever path is present
    // before using it.
    if (!arena->FindPath(from, {x, y}, _path, weighed, pawn->FuelPercent(), velocity) || _path.empty()) {
        return;
    }
    _currentNodeIndex = 0;
    if (!hadPath) return;
    // A re-plan can put nodes in front of the one being flown to. If the new path is A, B, C and
    // the bot was heading for B, it resumes at index 1 instead of turning back to A. With no
    // earlier path this is skipped, because ResetPath leaves _targetNode holding a node of a
    // finished path.
    const auto same = std::find_if(_path.begin(), _path.end(), [this](const PathWaypoint& w) {
        return w.Position == _targetNode.Position;
    });
    if (same != _path.end()) _currentNodeIndex = static_cast<std::int32_t>(same - _path.begin());
}

// Sweeps a circle from the pawn to the point, and any hit counts as blocked. A scale of 1 asks
// whether the full body fits, 0.5 is the more lenient test. Without a pawn or a prepared arena the
// answer is false.
bool BotPlayerEntity::CheckDirectReach(const Vector2D& point, float radiusScale) const {
    const PawnEntity* pawn = Pawn();
    Arena* arena = CurrentArena();
    if (pawn == nullptr || arena == nullptr || !arena->IsPrepared()) return false;
    RayHit2D hit;
    return !arena->SweepCircle(pawn->Position(), point, pawn->Radius() * radiusScale, CollisionUtils::MaskAll,
                               hit);
}

// Sets the time until which FollowPath holds back to regain fuel: the rest of the regeneration
// delay plus the missing fraction of the tank divided by the regeneration rate. With 0.25 fuel,
// 1.0 needed, a capacity of 100 and a rate of 50, refilling takes 0.75 * 100 / 50 = 1.5 seconds
// after the delay.
void BotPlayerEntity::ForceFuelRecharge(float fuelPercentNeeded) {
    PawnEntity* pawn = Pawn();
    SkyrendGameCore* core = GameInstance();
    const SessionEntity* session = core != nullptr ? core->Session : nullptr;
    const auto pilot = AvatarType();
    const float fuel = pawn != nullptr ? pawn->FuelPercent() : 0.0f;
    // Enough fuel, missing data or a zero rate cancels the wait. The rate test also guards the
    // division below.
    if (pawn == nullptr || session == nullptr || pilot == nullptr || !(fuelPercentNeeded > fuel) ||
        !MathUtils::NonZero(session->FuelRegenAmount)) {
        _forceWaitRecharge = 0.0;
        return;
    }
    const double untilRegen =
        std::max(0.0, session->FuelRegenDelay - pawn->MainContext().TimeSinceLastFuelConsume);
    _forceWaitRecharge =
        Now() + untilRegen +
        (fuelPercentNeeded - fuel) * static_cast<float>(pilot->Fuel) / session->FuelRegenAmount;
}

// Advances along the path, then turns the offset to the chosen waypoint into held movement inputs.
// Fuel waits and an empty path end it early, with strafing as the fallback on the ground.
void BotPlayerEntity::FollowPath(float dt) {
    PawnEntity* pawn = Pawn();
    const double now = Now();
    const bool grounded = IsGrounded();
    const Vector2D position = pawn != nullptr ? pawn->Position() : Vector2D{};
    // Overrides the fuel wait when the waypoint chosen by an earlier call is not a Flying one and
    // the bot is on the ground or below it.
    const bool mustMove = (grounded || _targetNode.Position.Y - position.Y > 0.0f) &&
                          _targetNode.Type != NavWaypointType::Flying;

    if (_path.empty() || !(now >= _forceWaitRecharge || mustMove)) {
        if (grounded) {
            _debugFollowState = "Strafing";
            Strafe(dt);
        } else if (_path.empty()) {
            _debugFollowState = "Path Empty";
        } else if (now < _forceWaitRecharge) {
            _debugFollowState = "Fuel recharging";
        } else {
            _debugFollowState = "UNKNOWN";
        }
        return;
    }

    _debugFollowState = "Following Path";
    // Between intervals the inputs set earlier stay held.
    if (ControlledEntity() == nullptr || now < _lastFollowTime + IntervalFollowPath) return;
    _lastFollowTime = now;
    if (pawn == nullptr) return;

    Vector2D braking = pawn->GetDecelerationDistance();
    braking = {ZeroBelowThreshold(braking.X), ZeroBelowThreshold(braking.Y)};
    const auto last = static_cast<std::int32_t>(_path.size()) - 1;
    _currentNodeIndex = std::clamp(_currentNodeIndex, 0, last);
    const auto at = [this](std::int32_t i) -> const PathWaypoint& {
        return _path[static_cast<std::size_t>(i)];
    };

    float climb = 0.0f;
    // Each step overwrites the value, so climb ends as the height of the last Flying node visited,
    // not a sum: nodes 2, 5 and 9 above the pawn give 9. It stays 0 when the current node is not
    // Flying.
    for (std::int32_t i = _currentNodeIndex; i <= 3 && i < last && at(i).Type == NavWaypointType::Flying;
         ++i) {
        climb = at(i).Position.Y - position.Y;
    }

    const float radius = pawn->Radius();
    // Skips waypoints already passed, possibly several in one call. The last one is excluded,
    // since arrival there is decided further down.
    while (_currentNodeIndex < last) {
        const PathWaypoint& current = at(_currentNodeIndex);
        const PathWaypoint& next = at(_currentNodeIndex + 1);
        const Vector2D v = current.Position - position;
        const float m = v.Magnitude();
        bool passed = false;
        switch (current.Type) {
            case NavWaypointType::JumpPad:
                // The vertical tolerance grows with speed so a fast pawn still registers the pad:
                // radius 1 and vertical speed 20 allow 1 + 2 = 3.
                passed =
                    std::fabs(v.X) < 0.75f && std::fabs(v.Y) < radius + std::fabs(pawn->Velocity().Y) * 0.1f;
                break;
            case NavWaypointType::Flying:
                passed = m < 10.0f ? (CheckDirectReach(next.Position, 1.0f) || m < radius) : m < radius;
                break;
            case NavWaypointType::Ground:
                // The whole "or" is the condition of the conditional expression: on the ground or
                // within 6 horizontally, a clear full-body sweep to the next node is enough;
                // otherwise the pawn must be within its radius of the node.
                passed = grounded || std::fabs(v.X) < 6.0f
                             ? (CheckDirectReach(next.Position, 1.0f) || m < radius)
                             : m < radius;
                break;
            case NavWaypointType::Portal:
                // Being near a portal does not count as passing it, so the bot keeps steering
                // towards it.
                passed = false;
                break;
        }
        if (!passed) break;
        ++_currentNodeIndex;
    }

    if (at(_currentNodeIndex).Type == NavWaypointType::Flying &&
        !CheckDirectReach(at(_currentNodeIndex).Position, 0.5f)) {
        // Walks back from a blocked Flying node. If node 3 is blocked the index drops to 2, and if
        // node 2 is reachable the path is dropped, which lets the next FindPath search without
        // waiting. If none down to node 1 is reachable, the bot heads for node 0.
        for (std::int32_t idx = _currentNodeIndex; idx >= 1; --idx) {
            if (CheckDirectReach(at(idx).Position, 0.5f)) {
                ResetPath();
                return;
            }
            _currentNodeIndex = idx - 1;
        }
    }

    _targetNode = at(_currentNodeIndex);
    Vector2D t = _targetNode.Position - position;
    if (t.Magnitude() < radius + MinDistanceNodeReached && _currentNodeIndex == last) {
        ResetPath();
        return;
    }
    t = {ZeroBelowThreshold(t.X), ZeroBelowThreshold(t.Y)};

    SkyrendGameCore* core = GameInstance();
    const float playerRadius =
        core != nullptr && core->Session != nullptr ? core->Session->PlayerRadius : 0.0f;
    bool left = false;
    bool right = false;
    if (grounded || std::fabs(t.X) >= playerRadius) {
        // Steering compares the stopping distance with the remaining offset. With 3 left to the
        // right and a stopping distance of 4, left is pressed to brake; equal values press
        // neither.
        left = braking.X > t.X;
        right = braking.X < t.X;
    }

    bool up = false;
    // The allowed sideways offset widens the further the target lies below: 2 at equal height, 4
    // when it is 4 lower. Inside it the bot does not thrust.
    const bool overTarget = t.Y < radius + MinDistanceNodeReached && std::fabs(t.X) < 2.0f - 0.5f * t.Y;
    if (!overTarget && t.Y > braking.Y &&
        (!grounded || _targetNode.Type == NavWaypointType::Flying || t.Y > 5.0f)) {
        // A climb beyond 1.1 times the flying range waits for a full tank instead of starting; a
        // shorter one cancels any wait.
        if (climb > 1.1f * pawn->GetFlyingRange()) {
            ForceFuelRecharge(1.0f);
        } else {
            _forceWaitRecharge = 0.0;
            up = true;
        }
    }

    MatchRandom* random = Random();
    // Without a generator the draw is 1, which passes only if the configured chance is at least 1.
    const double draw = random != nullptr ? random->NextDouble() : 1.0;
    if (draw <= _botConfig.DodgeUseChance && t.Magnitude() > MinDodgeDistance) {
        const Vector2D d = t.Normalized();
        const float a = std::fabs(d.X);
        const Vector2D move = Vector2D{left ? -1.0f : (right ? 1.0f : 0.0f), up ? 1.0f : 0.0f}.Normalized();
        // Dodges only when the target lies close to an axis or a diagonal and the held keys point
        // the same way. For a direction of about (0.7, 0.7), right and up together give a dot
        // product near 1, while right alone gives 0.7 and fails.
        if ((a > 0.9f || a < 0.1f || (0.63f < a && a < 0.77f)) && Vector2D::Dot(d, move) > 0.8f)
            _input.Dodge = true;
    } else {
        _input.Dodge = false;
    }

    if (pawn->IsZombie) up = false;
    // Each key has its own minimum time between changes, which prevents flicker. A change refused
    // here leaves the old value held until a later call.
    if (up != _input.MoveUp && now > _lastMoveUpChange + IntervalMoveVerticalChange) {
        _input.MoveUp = up;
        _lastMoveUpChange = now;
    }
    if (left != _input.MoveLeft && now > _lastMoveLeftChange + IntervalMoveHorizontalChange) {
        _input.MoveLeft = left;
        _lastMoveLeftChange = now;
    }
    if (right != _input.MoveRight && now > _lastMoveRightChange + IntervalMoveHorizontalChange) {
        _input.MoveRight = right;
        _lastMoveRightChange = now;
    }
}

void BotPlayerEntity::Strafe(float dt) {
    _buttonMashTimer += dt;
    if (_buttonMashTimer < _buttonMashNext) return;
    const PawnEntity* pawn = Pawn();
    const Arena* arena = CurrentArena();
    MatchRandom* random = Random();
    // The timer is not reset on this exit, so the next call tries again at once.
    if (pawn == nullptr || random == nullptr) return;

    bool canLeft = false;
    bool canRight = false;
    const GraphNode* node =
        HasNavigation(arena) ? arena->GetNavGraph().GetClosestNode(pawn->Position()) : nullptr;
    if (node != nullptr && node->NodeType == NavWaypointType::Ground) {
        // Sideways moves are allowed only towards a linked Ground node, which keeps an idle bot
        // from wandering where the graph has no floor.
        for (const GraphNode* neighbour : node->Neighbors) {
            if (neighbour == nullptr || neighbour->NodeType != NavWaypointType::Ground) continue;
            const float dx = neighbour->Position.X - node->Position.X;
            canLeft = canLeft || dx < 0.0f;
            canRight = canRight || dx > 0.0f;
        }
    }
    // 0 tries left and 1 tries right; other draws, or a side without a Ground neighbour, make the
    // bot stand still.
    const std::int32_t k = random->Next(4);
    _input.MoveLeft = k == 0 && canLeft;
    _input.MoveRight = k == 1 && canRight;
    _input.MoveUp = _input.MoveDown = false;
    _buttonMashTimer = 0.0f;
    // A draw of 0 holds the choice for 0.25 seconds, a draw of 2 for 0.75.
    _buttonMashNext = static_cast<float>(1 + random->Next(3)) * 0.25f;
}

}  // namespace skyrend::game
