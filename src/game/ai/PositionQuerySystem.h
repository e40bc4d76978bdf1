#pragma once
// Chooses where a bot or a flying robot should go. A caller generates candidate points from the arena's
// navigation nodes around a centre (GenerateGrid), runs an ordered list of weighted tests over them
// (RunTests; each test adds weight x value to the points that pass and, when it filters, removes the others)
// and gets back the best point. The scores are normalised to 0..1 in the caller's list, which then goes to
// the path search to make low-scored nodes dearer to cross. When every remaining point has the same score
// (also with one point or none) nothing is chosen and the normalised scores are NaN.
//
// One per match core, used on the core's simulation thread. EnemyCanHitMePoints is shared by every querier
// of the match and holds what the last TestLOSRange found.

#include <cstdint>
#include <span>
#include <vector>

#include "foundation/logging/IZarvoLog.h"
#include "game/ai/PosQueryTest.h"
#include "game/arena/TestDetails.h"
#include "game/arena/TestPoint.h"
#include "game/core/GameTeam.h"
#include "game/core/Vector2D.h"

namespace skyrend::game {

class Arena;
class SkyrendGameCore;

class PositionQuerySystem {
public:
    static constexpr float SurroundedThresholdEnemiesDistance = 4.0f;
    // An enemy at least this far to one side (unit direction's x) counts as being on that side.
    static constexpr float SurroundedSideThreshold = 0.5f;
    static constexpr float SentrySweepRadius = 0.1f;
    static constexpr float MaxFiringHeightAboveTarget = 10.0f;
    // The health term of the optimal firing distance stays within these bounds, so the optimum keeps
    // between 1% and 101% of the weapon range however large the querier's health lead.
    static constexpr float MinFiringHealthTerm = -99.0f;
    static constexpr float MaxFiringHealthTerm = 1.0f;
    static constexpr std::size_t InitialHitPointsCapacity = 10;

    // The core and the logger must outlive the system.
    PositionQuerySystem(SkyrendGameCore& gameInstance, zarvo::IZarvoLog& logger);

    // Clears `testPoints`, then appends every navigation node strictly within `radius` of the centre, in
    // graph order (only ground nodes when asked), with score 0.
    void GenerateGrid(const Vector2D& spawnCenter, std::vector<TestPoint>& testPoints, float radius,
                      bool onlyReturnGrounded) const;
    // The best point after the tests, or a point with a null node.
    TestPoint RunTests(std::vector<TestPoint>& points, std::span<const PosQueryTest> testList,
                       const TestDetails& details);

    // The tests. R is details.OwnerPosition with `useOwnerLocation`, else details.TargetPosition.
    void TestLOS(std::vector<TestPoint>& points, const TestDetails& details, float testWeight,
                 bool testFilters, bool useOwnerLocation);
    // Also rebuilds EnemyCanHitMePoints: the visible points within the target's weapon range.
    void TestLOSRange(std::vector<TestPoint>& points, const TestDetails& details, float testWeight,
                      bool testFilters, bool useOwnerLocation);
    void TestOptimalFiringDistance(std::vector<TestPoint>& points, const TestDetails& details,
                                   float testWeight, bool testFilters, bool useOwnerLocation);
    void TestSafeFromHazards(std::vector<TestPoint>& points, const TestDetails& details, float testWeight,
                             bool testFilters, bool useOwnerLocation);
    void TestEuclideanDistanceToPoint(std::vector<TestPoint>& points, const TestDetails& details,
                                      float testWeight, bool testFilters, bool useOwnerLocation);
    // R is not used: a point fails when it lies beyond the target as seen from the owner.
    void TestPathPassesTarget(std::vector<TestPoint>& points, const TestDetails& details, float testWeight,
                              bool testFilters, bool useOwnerLocation);
    void TestPointHighGround(std::vector<TestPoint>& points, const TestDetails& details, float testWeight,
                             bool testFilters, bool useOwnerLocation);
    // Logs an error and changes nothing for a line whose two points coincide.
    void TestPointMinDistanceToLine(std::vector<TestPoint>& points, const TestDetails& details,
                                    float testWeight, bool testFilters, bool useOwnerLocation);

    // Same side: the team values share a bit, or the player ids are equal.
    static bool IsFriendly(std::uint32_t srcPlayerID, GameTeam srcTeam, std::uint32_t targetPlayerID,
                           GameTeam targetTeam) noexcept;
    // No enemy flame on the point, no enemies close on both sides, and out of reach of a targeted enemy
    // sentry.
    bool IsSafeFromHazards(const Vector2D& point, const TestDetails& details) const;

    const std::vector<TestPoint>& EnemyCanHitMePoints() const noexcept { return _enemyCanHitMePoints; }
    SkyrendGameCore& GameInstance() const noexcept { return _gameInstance; }

private:
    Arena* CurrentArena() const;
    bool IsLineClear(const Vector2D& from, const Vector2D& to, std::int32_t mask) const;
    bool InEnemyFire(const Vector2D& point, const TestDetails& details) const;
    bool IsSurrounded(const Vector2D& point, const TestDetails& details) const;
    bool InTargetedSentryReach(const Vector2D& point, const TestDetails& details) const;

    SkyrendGameCore& _gameInstance;
    zarvo::IZarvoLog& _logger;
    std::vector<TestPoint> _enemyCanHitMePoints;
};

}  // namespace skyrend::game
