#pragma once
// What drones and suicide robots share: a body without gravity that bounces off walls, halved pushes, a path
// through the navigation graph searched at most once per IntervalFindPath (and only when the destination
// moved by more than RepathDistance), and steering of the velocity toward the path's waypoints with wall
// braking and drag. Flyers are never ghosted. Without navigation nodes they do not move but still fight.

#include <cstdint>
#include <span>
#include <vector>

#include "game/ai/PosQueryTest.h"
#include "game/ai/SentryRobot.h"
#include "game/arena/PathWaypoint.h"
#include "game/arena/TestDetails.h"
#include "game/arena/TestPoint.h"
#include "game/core/RayHit2D.h"

namespace vireo {
class IDebugDrawer;
}

namespace skyrend::game {

class FlyingRobot : public SentryRobot {
public:
    static constexpr double IntervalFindPath = 1.0;
    static constexpr double IntervalPosQueryTest = 0.5;
    static constexpr double NoLOSNodeTimeout = 3.0;
    static constexpr float MaxDistanceFromOwner = 20.0f;
    static constexpr float IdleMaxRadius = 4.0f;
    static constexpr float RepathDistance = 0.5f;
    static constexpr float FirstWaypointSweepRadius = 0.5f;
    static constexpr float BlockedStartDrop = 20.0f;
    static constexpr float GroundWaypointRaise = 1.0f;
    static constexpr float WaypointReachedDistance = 2.0f;
    static constexpr float SlowDownSquareDistance = 10.0f;
    static constexpr float MaxBrakeProbe = 10.0f;
    static constexpr float MinBrakeSpeed = 3.0f;
    static constexpr float BrakeStrength = 5.0f;
    static constexpr float Drag = 0.8f;
    static constexpr float PushFactor = 0.5f;
    // Owners whose entity is gone or dead: enemies are rated on this scale.
    static constexpr float OwnerlessAggroRange = 1000.0f;
    static constexpr double FreshPathHighlight = 0.2;

    AwardActionType ActionType() const override { return AwardActionType::DroneDestroyed; }
    // Halved, and still only with AllowAddForce.
    void AddForce(const Vector2D& force) override;
    // Half the usual value for an entity out of sight; falls off linearly over AggroRange().
    float GetBaseAggro(IMoveableEntity& entity) override;

    std::span<const PathWaypoint> Path() const noexcept { return _path; }

    void Reset() override;

    // How a kind steers along its path.
    struct Steering {
        // Slow down near the waypoint (drones) or always fly at full speed.
        bool SlowNearWaypoint = true;
        // Brake for walls only above MinBrakeSpeed and probe as far as the speed (drones), or whenever
        // moving and always MaxBrakeProbe ahead.
        bool SpeedScaledBraking = true;
        // After NoLOSNodeTimeout without sight of the waypoint also forget the destination.
        bool ForgetDestinationWhenLost = false;
    };

protected:
    void OnStart() override;
    // The two query lists of a kind, with its line-of-sight test.
    void BuildTestLists(PosQueryTest::TestFunction losTest);
    // Swept flight; the velocity is reflected off whatever the sweep hit.
    void SimulatePhysics(float dt) override;
    // The distance over which base aggro falls off while the owner's entity lives.
    virtual float AggroRange() = 0;
    // Whether the navigation graph has any node.
    bool HasNavNodes() const;
    // A search is due: the last one is older than IntervalFindPath and the destination moved by more than
    // RepathDistance since.
    bool PathSearchDue(const Vector2D& destination) const;
    // Clears the path and searches a new one to `destination`; `weights` are the candidate scores the search
    // favours. When the first waypoint cannot be reached in a straight sweep the search starts lower.
    void SearchPath(const Vector2D& destination, std::span<const TestPoint> weights);
    void FollowPath(float dt, const Steering& steering);
    // The best candidate within `gridRadius` of `gridCentre` for standing near `centre` (the idle list); a
    // null node when none.
    TestPoint QueryAround(const Vector2D& gridCentre, float gridRadius, const Vector2D& centre);
    // The current waypoint (yellow) and the goal (green); then, with `fullPath`, the candidates (blue), the
    // labelled path and the line to the current waypoint (green just after a search).
    void DrawPathOverlay(vireo::IDebugDrawer& drawer, bool fullPath);
    // On the server: "Target: " and the target's owner, or `none`.
    void DrawTargetLabel(vireo::IDebugDrawer& drawer, const char* none);
    // The owner's controlled entity, alive or not; none without owner.
    IMoveableEntity* OwnerEntity();
    bool OwnerEntityAlive();

    std::vector<PathWaypoint> _path;
    std::int32_t _currentNodeIndex = 0;
    double _lastNodeVisibleTime = 0.0;
    std::vector<PosQueryTest> _testListIdleAroundOwner;
    std::vector<PosQueryTest> _testListLeashedChaseTarget;
    std::vector<TestPoint> _tempQueryTestPoints;
    TestDetails _testDetails;
    Vector2D _queriedPosition;
    double _nextPosQueryTimer = 0.0;
    double _lastPathfindTime = 0.0;
    bool _airBreaking = false;

private:
    bool SweepHits(const Vector2D& from, const Vector2D& to, float radius, RayHit2D& hit) const;
};

}  // namespace skyrend::game
