/*
 * Turns a destination into flight: QueryAround scores candidate points, SearchPath makes
 * waypoints, FollowPath turns the current waypoint into a velocity, and SimulatePhysics moves the
 * body by it. The stages hand over through members, mainly _path with _currentNodeIndex,
 * _queriedPosition and the time stamps. A derived class drives them from its update: it calls
 * BuildTestLists before the first query and asks PathSearchDue before SearchPath, which does not
 * limit itself. FollowPath can bring the next query forward by zeroing _nextPosQueryTimer.
 */
#include "game/ai/FlyingRobot.h"

#include <algorithm>
#include <limits>
#include <string>

#include "game/ai/PositionQuerySystem.h"
#include "game/arena/Arena.h"
#include "game/core/MathUtils.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/IDamageable.h"
#include "game/entities/PlayerEntity.h"
#include "netcode/commands/IDebugDrawer.h"

namespace skyrend::game {

namespace {
constexpr std::int32_t AllLayers = -1;
}  // namespace

// Clears what the queries left behind, while Reset clears the path state. The zero timer makes the
// first query due at once. The test lists are not filled here; that is left to the derived class.
void FlyingRobot::OnStart() {
    SentryRobot::OnStart();
    _tempQueryTestPoints.clear();
    _testDetails = TestDetails{};
    _queriedPosition = Vector2D::Zero;
    _nextPosQueryTimer = 0.0;
    SetGhosted(false);
}

// Assigning whole lists replaces the old ones, so a robot that is started again does not pile up
// tests. Only the line-of-sight test differs between kinds.
void FlyingRobot::BuildTestLists(PosQueryTest::TestFunction losTest) {
    _testListIdleAroundOwner = {
        PosQueryTest(losTest, 0.5f, false, false),
        PosQueryTest(&PositionQuerySystem::TestOptimalFiringDistance, 0.75f, true, false),
    };
    _testListLeashedChaseTarget = {
        PosQueryTest(losTest, 1.0f, true, false),
        PosQueryTest(&PositionQuerySystem::TestEuclideanDistanceToPoint, 0.1f, true, true),
        PosQueryTest(&PositionQuerySystem::TestOptimalFiringDistance, 1.0f, false, false),
    };
}

void FlyingRobot::Reset() {
    _path.clear();
    _currentNodeIndex = 0;
    _lastNodeVisibleTime = 0.0;
    _lastPathfindTime = 0.0;
    _airBreaking = false;
    SentryRobot::Reset();
}

void FlyingRobot::AddForce(const Vector2D& force) {
    SentryRobot::AddForce(force * PushFactor);
}

void FlyingRobot::SimulatePhysics(float dt) {
    CharacterController2D* body = Body();
    if (body == nullptr) return;
    body->SimpleSweep(Velocity() * dt);
    // The sweep has already stopped at the obstacle, so the reflected velocity takes effect from
    // the next step on.
    if (body->Collided()) SetVelocityRaw(Vector2D::Reflect(Velocity(), body->SurfaceNormal()));
    PropEntity::SetPosition(body->Position());
}

// With a range of 20, an entity 5 away rates 0.75 in sight and 0.375 out of sight; at 20 or beyond
// it rates 0. The -1 for a missing engine or a range that is not positive stays below every such
// rating.
float FlyingRobot::GetBaseAggro(IMoveableEntity& entity) {
    AIEngine* engine = AI();
    if (engine == nullptr) return -1.0f;
    const bool visible = engine->HasLOS(entity.Position());
    const float range = OwnerEntityAlive() ? AggroRange() : OwnerlessAggroRange;
    if (!(range > 0.0f)) return -1.0f;
    const float value = 1.0f - MathUtils::Clamp01((entity.Position() - Position()).Magnitude() / range);
    return visible ? value : value * 0.5f;
}

IMoveableEntity* FlyingRobot::OwnerEntity() {
    PlayerEntity* owner = Owner();
    return owner != nullptr ? dynamic_cast<IMoveableEntity*>(owner->ControlledEntity()) : nullptr;
}

bool FlyingRobot::OwnerEntityAlive() {
    IMoveableEntity* entity = OwnerEntity();
    if (entity == nullptr) return false;
    const auto* damageable = dynamic_cast<const IDamageable*>(entity);
    // An entity that cannot take damage counts as alive.
    return damageable == nullptr || damageable->IsAlive();
}

bool FlyingRobot::HasNavNodes() const {
    const Arena* arena = CurrentArena();
    if (arena == nullptr) return false;
    const auto& graph = arena->GetNavGraph().Graph;
    return graph && !graph->empty();
}

TestPoint FlyingRobot::QueryAround(const Vector2D& gridCentre, float gridRadius, const Vector2D& centre) {
    SkyrendGameCore* core = GameInstance();
    if (core == nullptr) return {};
    const PlayerEntity* owner = Owner();
    _testDetails = TestDetails{};
    // Here the robot's own position stands as the owner position, unlike in the drone's chase
    // query, where it is that of the owner's entity.
    _testDetails.OwnerPosition = Position();
    _testDetails.TargetPosition = centre;
    _testDetails.OwnerWeaponRange = IdleMaxRadius;
    _testDetails.OwnerTeam = Team();
    _testDetails.OwnerPlayerID = owner != nullptr ? owner->PlayerID : 0;
    PositionQuerySystem& queries = core->PositionQuerySys();
    queries.GenerateGrid(gridCentre, _tempQueryTestPoints, gridRadius, false);
    return queries.RunTests(_tempQueryTestPoints, _testListIdleAroundOwner, _testDetails);
}

// ---- path search and steering ----

bool FlyingRobot::PathSearchDue(const Vector2D& destination) const {
    // Both conditions must hold: a destination that jumps about still waits out the interval, and
    // one that stays put causes no new search however old the path is.
    return Now() > _lastPathfindTime + IntervalFindPath &&
           (destination - _queriedPosition).Magnitude() > RepathDistance;
}

bool FlyingRobot::SweepHits(const Vector2D& from, const Vector2D& to, float radius, RayHit2D& hit) const {
    Arena* arena = CurrentArena();
    // Without an arena nothing is hit, so callers treat the way as free.
    return arena != nullptr && arena->SweepCircle(from, to, radius, AllLayers, hit);
}

void FlyingRobot::SearchPath(const Vector2D& destination, std::span<const TestPoint> weights) {
    Arena* arena = CurrentArena();
    if (arena == nullptr) return;
    constexpr float UnlimitedFuel = std::numeric_limits<float>::max();
    const Vector2D start = Position();
    _path.clear();
    const bool found = arena->FindPath(start, destination, _path, weights, UnlimitedFuel, Velocity());
    RayHit2D hit;
    if (found && !_path.empty() && SweepHits(start, _path.front().Position, FirstWaypointSweepRadius, hit)) {
        // The graph's nearest node may lie behind a floor: start from below instead, or just above the
        // ground when that is nearer.
        const Vector2D below = start - Vector2D(0.0f, BlockedStartDrop);
        Vector2D retryFrom = below;
        if (SweepHits(start, below, FirstWaypointSweepRadius, hit)) {
            // Ground hit 6 below the start gives a retry from 5 below, one unit above that ground;
            // with no hit the retry starts the full 20 below.
            retryFrom = start - Vector2D(0.0f, hit.Distance - GroundWaypointRaise);
        }
        _path.clear();
        arena->FindPath(retryFrom, destination, _path, weights, UnlimitedFuel, Velocity());
    }
    _currentNodeIndex = 0;
    // Stamped even when no path was found, so a failed search also counts against the interval.
    // Renewing the visible time gives the new path its full timeout before the first waypoint
    // counts as lost.
    _lastPathfindTime = _lastNodeVisibleTime = Now();
    _queriedPosition = destination;
}

void FlyingRobot::FollowPath(float dt, const Steering& steering) {
    AIEngine* engine = AI();
    if (_path.empty() || engine == nullptr) return;
    const auto last = static_cast<std::int32_t>(_path.size()) - 1;
    // The index may be stale against the path's present length; the clamp keeps the access below
    // in bounds.
    _currentNodeIndex = std::clamp(_currentNodeIndex, 0, last);
    const PathWaypoint& waypoint = _path[static_cast<std::size_t>(_currentNodeIndex)];
    Vector2D aim = waypoint.Position;
    if (waypoint.Type == NavWaypointType::Ground) aim.Y += GroundWaypointRaise;

    const Vector2D position = Position();
    Vector2D blocked;
    if (engine->HasLOS(position, aim, blocked)) {
        _lastNodeVisibleTime = Now();
        // Cuts corners by moving on to the last waypoint of the unbroken visible run: with 2 and 3
        // in sight and 4 hidden, it aims at 3 even if 5 could be seen.
        while (_currentNodeIndex < last &&
               engine->HasLOS(position, _path[static_cast<std::size_t>(_currentNodeIndex) + 1].Position,
                              blocked)) {
            ++_currentNodeIndex;
            aim = _path[static_cast<std::size_t>(_currentNodeIndex)].Position;
        }
    } else if (Now() - _lastNodeVisibleTime >= NoLOSNodeTimeout) {
        // Until the timeout the robot keeps steering at the hidden waypoint. After it the velocity
        // is left untouched and the next update may query at once. Forgetting the destination
        // makes one away from the origin count as moved in PathSearchDue.
        _nextPosQueryTimer = 0.0;
        if (steering.ForgetDestinationWhenLost) _queriedPosition = Vector2D::Zero;
        return;
    }

    const Vector2D toAim = aim - position;
    const Vector2D dir = toAim.Normalized();
    const float squareDistance = toAim.SquareMagnitude();
    // The square distance is compared, so slowing starts about 3.2 units out. At a square distance
    // of 5 the factor is 0.5 + 0.25, or 75% of full speed, and it never drops below half.
    const float desiredSpeed =
        steering.SlowNearWaypoint && squareDistance < SlowDownSquareDistance
            ? MaxMovementSpeed * (0.5f + 0.5f * squareDistance / SlowDownSquareDistance)
            : MaxMovementSpeed;
    Vector2D velocity = Velocity();
    // Speeding up is capped by the acceleration, but slowing down is not: when the speed along dir
    // exceeds the desired one, the thrust is negative and removes the whole excess in one step.
    const float thrust = std::min(desiredSpeed - Vector2D::Dot(velocity, dir), MovementAcceleration * dt);

    _airBreaking = false;
    const float speed = velocity.Magnitude();
    float probe = 0.0f;
    if (steering.SpeedScaledBraking) {
        // A speed of 4 probes 4 units ahead and a speed of 25 probes 10; at 3 or less there is no
        // probe and so no braking.
        probe = std::min(speed, MaxBrakeProbe);
        if (!(probe > MinBrakeSpeed)) probe = 0.0f;
    } else if (MathUtils::NonZero(speed)) {
        probe = MaxBrakeProbe;
    }
    RayHit2D wall;
    if (probe > 0.0f &&
        SweepHits(position, position + velocity.Normalized() * probe, CollisionRadius, wall)) {
        // The push grows with the square of the closeness: a wall 5 away gives k = 0.5 and a push
        // of 1.25 * dt along its normal. The probe never exceeds MaxBrakeProbe, which keeps k from
        // going negative.
        const float k = 1.0f - wall.Distance / MaxBrakeProbe;
        velocity = velocity + wall.Normal * (k * k * BrakeStrength * dt);
        _airBreaking = steering.SpeedScaledBraking;
    }
    velocity = velocity + velocity * (-Drag * dt);
    // Added after the drag, so this step's thrust is not damped, though it was computed from the
    // velocity before braking and drag.
    velocity = velocity + dir * thrust;
    SetVelocity(velocity);
    SetGrounded(false);
    // Being near is enough to move on, even when the next waypoint is not in sight yet. The last
    // waypoint is kept, so the robot hovers about the goal.
    if (toAim.Magnitude() < WaypointReachedDistance && _currentNodeIndex < last) ++_currentNodeIndex;
}

// ---- debug overlay ----

void FlyingRobot::DrawPathOverlay(vireo::IDebugDrawer& drawer, bool fullPath) {
    const Vector2D position = Position();
    if (!_path.empty()) {
        const auto index = static_cast<std::size_t>(
            std::clamp(_currentNodeIndex, 0, static_cast<std::int32_t>(_path.size()) - 1));
        Vector2D waypoint = _path[index].Position;
        if (_path[index].Type == NavWaypointType::Ground) waypoint.Y += GroundWaypointRaise;
        drawer.SetColor(1.0f, 1.0f, 0.0f, 1.0f);
        drawer.DrawCircle(waypoint.X, waypoint.Y, 0.5f);
        if (fullPath) {
            const bool fresh = Now() - _lastPathfindTime < FreshPathHighlight;
            if (fresh) {
                drawer.SetColor(0.0f, 1.0f, 0.0f, 1.0f);
            } else {
                drawer.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
            }
            drawer.DrawLine(position.X, position.Y, waypoint.X, waypoint.Y);
            drawer.DrawCircle(position.X, position.Y, 3.0f);
        }
    }
    drawer.SetColor(0.0f, 1.0f, 0.0f, 1.0f);
    // Drawn even without a path; it sits at the origin before the first search and after the
    // destination was forgotten.
    drawer.DrawCircle(_queriedPosition.X, _queriedPosition.Y, 1.0f);
    if (!fullPath) return;
    drawer.SetColor(0.0f, 0.0f, 1.0f, 1.0f);
    for (const TestPoint& point : _tempQueryTestPoints) {
        if (point.Node != nullptr) drawer.DrawCircle(point.Node->Position.X, point.Node->Position.Y, 0.3f);
    }
    drawer.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    for (std::size_t i = 0; i < _path.size(); ++i) {
        const Vector2D at = _path[i].Position;
        if (i + 1 < _path.size())
            drawer.DrawLine(at.X, at.Y, _path[i + 1].Position.X, _path[i + 1].Position.Y);
        // Three waypoints are labelled WAY0, WAY1 and GOAL.
        drawer.DrawLabel(at.X, at.Y, i + 1 < _path.size() ? "WAY" + std::to_string(i) : std::string("GOAL"));
    }
}

void FlyingRobot::DrawTargetLabel(vireo::IDebugDrawer& drawer, const char* none) {
    if (!IsServer()) return;
    const Vector2D position = Position();
    IMoveableEntity* target = AI() != nullptr ? AI()->Target() : nullptr;
    // The cast gives null for a null target as well as for one without an owner interface, so both
    // end in the `none` label.
    auto* owned = dynamic_cast<IOwnableEntity*>(target);
    const PlayerEntity* targetOwner = owned != nullptr ? owned->Owner() : nullptr;
    if (targetOwner != nullptr) {
        drawer.DrawLabel(position.X, position.Y, "Target: " + targetOwner->PlayerName);
    } else if (none != nullptr) {
        drawer.DrawLabel(position.X, position.Y, none);
    }
}

}  // namespace skyrend::game
