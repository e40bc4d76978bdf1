/*
 * Picks a point for the drone to fly to at intervals, searches a path there when one is due, and
 * steers along the current path between queries. The point comes from a leashed chase while there
 * is a target, from around the owner's entity otherwise, and from around the target once that
 * entity is dead. All these queries share _testDetails and _tempQueryTestPoints, so the candidates
 * of the last one run become the weights of the path search.
 */
#include "game/ai/DroneRobot.h"

#include "game/ai/PositionQuerySystem.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/PlayerEntity.h"
#include "netcode/commands/IDebugDrawer.h"

namespace skyrend::game {

namespace {
// Slow near waypoints, brake by speed, and keep the destination when the waypoint stays out of
// sight.
constexpr FlyingRobot::Steering DroneSteering{true, true, false};
}  // namespace

vireo::Pooled<SentryRobotBase> DroneRobot::NewInstance() const {
    return vireo::ObjectPool<DroneRobot>::Get();
}

void DroneRobot::OnStart() {
    FlyingRobot::OnStart();
    BuildTestLists(&PositionQuerySystem::TestLOS);
}

void DroneRobot::OnServerUpdate(float dt) {
    FlyingRobot::OnServerUpdate(dt);
    if (IsDestroyed() || !HasNavNodes()) return;
    if (Now() >= _nextPosQueryTimer) {
        _nextPosQueryTimer = Now() + IntervalPosQueryTest;
        const TestPoint destination = QueryDestination();
        // A null node leaves the current path in place, and the drone goes on following it.
        if (destination.Node != nullptr && PathSearchDue(destination.Node->Position)) {
            SearchPath(destination.Node->Position, _tempQueryTestPoints);
        }
    }
    if (!_path.empty()) FollowPath(dt, DroneSteering);
}

TestPoint DroneRobot::QueryDestination() {
    SkyrendGameCore* core = GameInstance();
    PlayerEntity* owner = Owner();
    IMoveableEntity* ownerEntity = OwnerEntity();
    // A dead entity passes this check and is handled below; a missing one gives no destination,
    // even with a target.
    if (core == nullptr || owner == nullptr || ownerEntity == nullptr) return {};
    IMoveableEntity* target = AI() != nullptr ? AI()->Target() : nullptr;
    if (target == nullptr) return GetIdlePoint();
    if (!OwnerEntityAlive()) return GetOwnerlessTargetPoint();

    const WeaponRef weapon = SentryWeapon();
    // Used both as the radius of the candidate grid around the target and as the firing distance
    // in the test details.
    const float range = weapon ? AIEngine::GetWeaponRange(*weapon) : 0.0f;
    _testDetails = TestDetails{};
    _testDetails.OwnerPosition = ownerEntity->Position();
    _testDetails.TargetPosition = target->Position();
    _testDetails.Target = target;
    _testDetails.OwnerWeaponRange = range;
    _testDetails.MaxDistanceTravel = MaxDistanceFromOwner;
    _testDetails.OwnerTeam = Team();
    _testDetails.OwnerPlayerID = owner->PlayerID;
    PositionQuerySystem& queries = core->PositionQuerySys();
    queries.GenerateGrid(target->Position(), _tempQueryTestPoints, range, false);
    const TestPoint chase = queries.RunTests(_tempQueryTestPoints, _testListLeashedChaseTarget, _testDetails);
    // The fallback is a second query, which overwrites the candidates and details of the chase.
    return chase.Node != nullptr ? chase : GetIdlePoint();
}

TestPoint DroneRobot::GetIdlePoint() {
    IMoveableEntity* ownerEntity = OwnerEntity();
    if (ownerEntity == nullptr) return {};
    return QueryAround(ownerEntity->Position(), MaxDistanceFromOwner, ownerEntity->Position());
}

TestPoint DroneRobot::GetOwnerlessTargetPoint() {
    IMoveableEntity* target = AI() != nullptr ? AI()->Target() : nullptr;
    if (target == nullptr) return {};
    return QueryAround(target->Position(), MaxDistanceFromOwner, target->Position());
}

void DroneRobot::DrawDebugOverlay() {
    FlyingRobot::DrawDebugOverlay();
    vireo::IDebugDrawer* drawer = DebugDrawer();
    if (drawer == nullptr) return;
    DrawPathOverlay(*drawer, true);
    const Vector2D position = Position();
    const Vector2D velocity = Velocity();
    if (_airBreaking) {
        drawer->SetColor(1.0f, 0.0f, 0.0f, 1.0f);
    } else {
        drawer->SetColor(1.0f, 1.0f, 0.0f, 1.0f);
    }
    drawer->DrawRay(position.X, position.Y, velocity.X, velocity.Y);
    DrawTargetLabel(*drawer, nullptr);
}

}  // namespace skyrend::game
