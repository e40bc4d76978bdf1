/*
 * Scores candidate nodes by running each test over one shared point list, where a common loop adds
 * the weighted value or erases the point. A test supplies a judge, a lambda that returns a value
 * or none, and the judge reads positions, ranges and masks from the query's TestDetails. Tests run
 * in list order on the same vector, so a filtering test placed early spares later ones the
 * raycasts for the points it removed. The hazard checks look at flames, pawns and the targeted
 * sentry afresh for each point they judge. Line checks use the arena loaded at that moment.
 */
#include "game/ai/PositionQuerySystem.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "game/ai/AIEngine.h"
#include "game/ai/ISentryRobot.h"
#include "game/arena/Arena.h"
#include "game/arena/CollisionUtils.h"
#include "game/core/MathUtils.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/EntityKinds.h"
#include "game/entities/FlameEntity.h"
#include "game/entities/IMoveableEntity.h"
#include "game/entities/IOwnableEntity.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PlayerEntity.h"

namespace skyrend::game {
namespace {

Vector2D Reference(const TestDetails& details, bool useOwnerLocation) {
    return useOwnerLocation ? details.OwnerPosition : details.TargetPosition;
}

// The common walk of the tests: from the last point to the first, so removals do not disturb it. `judge`
// gives the value of a passing point, or none for a failing one; failing points are removed only when
// the test filters.
template <class Judge>
void ScorePoints(std::vector<TestPoint>& points, float testWeight, bool testFilters, Judge judge) {
    // The index is compared before it is decremented, so an empty list never enters the body and
    // the unsigned counter cannot wrap inside it. Three points are visited as 2, 1, 0.
    for (std::size_t i = points.size(); i-- > 0;) {
        const std::optional<float> value = judge(points[i]);
        if (value) {
            // A failing point that is not removed keeps its score, as if its value were 0. With a
            // negative weight it therefore ends up ahead of the points that pass with a positive
            // value.
            points[i].Score += testWeight * *value;
        } else if (testFilters) {
            // Erasing keeps the order of the remaining points, which matters later: RunTests gives
            // a tie to the earliest one.
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// Enemy by the hazard rule: an owner that is missing, or on neither the querier's team nor the querier.
bool IsEnemyOwner(const PlayerEntity* owner, const TestDetails& details) {
    // A hazard without an owner counts as hostile, while IsSurrounded skips a pawn without one.
    // The querier's own hazards are friendly through the player id, whatever the team values are.
    return owner == nullptr || !PositionQuerySystem::IsFriendly(details.OwnerPlayerID, details.OwnerTeam,
                                                                owner->PlayerID, owner->Team);
}

}  // namespace

// Calls the stored member function on the given system with the settings fixed at construction.
// The parentheses around the member access are needed because a call binds tighter than the
// pointer-to-member operator.
void PosQueryTest::RunTest(PositionQuerySystem& system, std::vector<TestPoint>& points,
                           const TestDetails& details) const {
    (system.*_testFunction)(points, details, _testWeight, _testFilters, _useOwnerLocation);
}

PositionQuerySystem::PositionQuerySystem(SkyrendGameCore& gameInstance, zarvo::IZarvoLog& logger)
    : _gameInstance(gameInstance), _logger(logger) {
    _enemyCanHitMePoints.reserve(InitialHitPointsCapacity);
}

void PositionQuerySystem::GenerateGrid(const Vector2D& spawnCenter, std::vector<TestPoint>& testPoints,
                                       float radius, bool onlyReturnGrounded) const {
    // Cleared before the arena check, so that without an arena or graph the caller gets an empty
    // list instead of the nodes of an earlier query.
    testPoints.clear();
    const Arena* arena = CurrentArena();
    if (arena == nullptr || !arena->GetNavGraph().Graph) return;
    const float radiusSquared = radius * radius;
    for (GraphNode* node : *arena->GetNavGraph().Graph) {
        if (node == nullptr || (onlyReturnGrounded && node->NodeType != NavWaypointType::Ground)) continue;
        // Compares squares to spare a root per node. The comparison is strict, so a radius of 0
        // yields nothing, not even a node exactly at the centre.
        if ((node->Position - spawnCenter).SquareMagnitude() < radiusSquared)
            testPoints.emplace_back(node, 0.0f);
    }
}

TestPoint PositionQuerySystem::RunTests(std::vector<TestPoint>& points,
                                        std::span<const PosQueryTest> testList, const TestDetails& details) {
    for (const PosQueryTest& test : testList) test.RunTest(*this, points, details);

    // The limits start reversed so that the first point replaces both. For an empty list they stay
    // that way, but neither loop runs then and the default point is returned.
    float lowest = std::numeric_limits<float>::max();
    float highest = std::numeric_limits<float>::lowest();
    for (const TestPoint& point : points) {
        lowest = std::min(lowest, point.Score);
        highest = std::max(highest, point.Score);
    }
    const float span = highest - lowest;
    TestPoint best;
    float bestScore = std::numeric_limits<float>::lowest();
    for (TestPoint& point : points) {
        // Maps the lowest score to 0 and the highest to 1: scores 1, 2 and 4 become 0, 0.33 and 1.
        // The list is changed in place because the caller goes on using the normalised scores.
        point.Score = (point.Score - lowest) / span;
        // NaN (equal scores) is never above the best so far.
        if (point.Score > bestScore) {
            bestScore = point.Score;
            best = point;
        }
    }
    // When the scores differ, the returned point has the score 1 by construction. It ranks points
    // within one query and cannot be compared between queries.
    return best;
}

// ---- tests ----

void PositionQuerySystem::TestLOS(std::vector<TestPoint>& points, const TestDetails& details,
                                  float testWeight, bool testFilters, bool useOwnerLocation) {
    const Vector2D r = Reference(details, useOwnerLocation);
    ScorePoints(points, testWeight, testFilters, [&](const TestPoint& point) -> std::optional<float> {
        if (!IsLineClear(point.Node->Position, r, details.RaycastCollisionMask)) return std::nullopt;
        return 1.0f;
    });
}

void PositionQuerySystem::TestLOSRange(std::vector<TestPoint>& points, const TestDetails& details,
                                       float testWeight, bool testFilters, bool useOwnerLocation) {
    // Emptied on each run, so the list describes this run alone. A run that measures from the
    // owner leaves it empty, because the judge returns before anything is recorded.
    _enemyCanHitMePoints.clear();
    const Vector2D r = Reference(details, useOwnerLocation);
    ScorePoints(points, testWeight, testFilters, [&](const TestPoint& point) -> std::optional<float> {
        if (!IsLineClear(point.Node->Position, r, details.RaycastCollisionMask)) return std::nullopt;
        if (useOwnerLocation) return 0.5f;
        const float d = (point.Node->Position - r).Magnitude();
        if (d >= details.TargetWeaponRange) return 0.5f;
        // Inside the target's range the value grows with distance but stays below the 0.5 of a
        // visible point out of range. With a range of 9 and a distance of 5 it is 5 / 10 * 0.5 =
        // 0.25.
        const float value = d / (details.TargetWeaponRange + 1.0f) * 0.5f;
        // Records the raw value before weighting, as a separate entry. Points removed by later
        // tests stay in this list, and its order is the reverse of the candidates' order because
        // the walk runs backwards.
        _enemyCanHitMePoints.emplace_back(point.Node, value);
        return value;
    });
}

void PositionQuerySystem::TestOptimalFiringDistance(std::vector<TestPoint>& points,
                                                    const TestDetails& details, float testWeight,
                                                    bool testFilters, bool useOwnerLocation) {
    const Vector2D r = Reference(details, useOwnerLocation);
    // A health lead moves the optimum nearer by 1% of the range per point; bounded so that the optimum
    // stays positive (a lead of 100 would divide by zero, a larger one would invert the preference).
    const float h = MathUtils::Clamp(details.TargetHealth - details.OwnerHealth, MinFiringHealthTerm,
                                     MaxFiringHealthTerm);
    // With a weapon range of 20, an owner at 100 health against a target at 50 gets h = -50 and an
    // optimum of 10. An owner who is 30 points behind is clamped to h = 1 and gets 20.2, just
    // beyond the range.
    const float optimum = details.OwnerWeaponRange * (1.0f + h / 100.0f);
    ScorePoints(points, testWeight, testFilters, [&](const TestPoint& point) -> std::optional<float> {
        const float d = (point.Node->Position - r).Magnitude();
        // Range and height limit the points only when the test filters. Otherwise a point out of
        // range is still scored by its distance from the optimum.
        if (testFilters &&
            (d > details.OwnerWeaponRange || point.Node->Position.Y - r.Y > MaxFiringHeightAboveTarget))
            return std::nullopt;
        // Being too near costs half as much as being too far. With an optimum of 10, a distance of
        // 5 scores 1 - 0.25 = 0.75 and a distance of 15 scores 0.5; beyond twice the optimum the
        // value turns negative.
        float e = (optimum - d) / optimum;
        if (e > 0.0f) e *= 0.5f;
        return 1.0f - MathUtils::Abs(e);
    });
}

void PositionQuerySystem::TestSafeFromHazards(std::vector<TestPoint>& points, const TestDetails& details,
                                              float testWeight, bool testFilters, bool) {
    ScorePoints(points, testWeight, testFilters, [&](const TestPoint& point) -> std::optional<float> {
        if (!IsSafeFromHazards(point.Node->Position, details)) return std::nullopt;
        return 1.0f;
    });
}

void PositionQuerySystem::TestEuclideanDistanceToPoint(std::vector<TestPoint>& points,
                                                       const TestDetails& details, float testWeight,
                                                       bool testFilters, bool useOwnerLocation) {
    const Vector2D r = Reference(details, useOwnerLocation);
    const float leash = details.MaxDistanceTravel;
    ScorePoints(points, testWeight, testFilters, [&](const TestPoint& point) -> std::optional<float> {
        const float squared = (point.Node->Position - r).SquareMagnitude();
        if (squared > leash * leash) return std::nullopt;
        // Falls linearly from 1 at the reference to 0 at the leash: 4 units away on a leash of 10
        // gives 0.6. The root is taken only for points that passed the squared comparison.
        return 1.0f - MathUtils::Sqrt(squared) / leash;
    });
}

void PositionQuerySystem::TestPathPassesTarget(std::vector<TestPoint>& points, const TestDetails& details,
                                               float testWeight, bool testFilters, bool) {
    ScorePoints(points, testWeight, testFilters, [&](const TestPoint& point) -> std::optional<float> {
        const Vector2D a = point.Node->Position - details.OwnerPosition;
        const Vector2D b = point.Node->Position - details.TargetPosition;
        // With the owner at (0,0) and the target at (5,0), the point (8,0) gives a = (8,0) and b =
        // (3,0): the product is 24 and a is longer, so it fails. The point (2,0) lies between
        // them, gives a product of -6 and passes.
        if (Vector2D::Dot(a, b) > 0.8f && a.SquareMagnitude() > b.SquareMagnitude()) return std::nullopt;
        return 1.0f;
    });
}

void PositionQuerySystem::TestPointHighGround(std::vector<TestPoint>& points, const TestDetails& details,
                                              float testWeight, bool testFilters, bool useOwnerLocation) {
    const Vector2D r = Reference(details, useOwnerLocation);
    ScorePoints(points, testWeight, testFilters, [&](const TestPoint& point) -> std::optional<float> {
        const float height = point.Node->Position.Y - r.Y;
        if (testFilters && height < details.HighGroundHeightDiff) return std::nullopt;
        // The value is not capped: with a height difference of 2, a point 6 above the reference
        // scores 3. Without filtering, a point below the reference scores negative.
        return height / details.HighGroundHeightDiff;
    });
}

void PositionQuerySystem::TestPointMinDistanceToLine(std::vector<TestPoint>& points,
                                                     const TestDetails& details, float testWeight,
                                                     bool testFilters, bool) {
    // Written as a negated comparison so that NaN coordinates are rejected together with
    // coinciding points. Returning here leaves all scores alone and removes nothing, even when the
    // test filters.
    if (!((details.endPoint - details.startPoint).SquareMagnitude() > MathUtils::EPSILON)) {
        _logger.LogError(
            "Degenerate line segment in distance to line pqs test. Ignoring this test. Just use euclidean "
            "distance, "
            "dummy!");
        return;
    }
    const float tolerance = details.MaxSquareDistanceFromLine;
    ScorePoints(points, testWeight, testFilters, [&](const TestPoint& point) -> std::optional<float> {
        const Vector2D foot = CollisionUtils::ClosestPointOnLine(point.Node->Position, details.startPoint,
                                                                 details.endPoint, false);
        const float squared = (point.Node->Position - foot).SquareMagnitude();
        if (testFilters && squared > tolerance) return std::nullopt;
        // The tolerance is already a squared distance. With a tolerance of 4, a point 1 unit from
        // the line scores 0.75 and one 2 units away scores 0; farther points stay at 0 when the
        // test does not filter.
        return 1.0f - std::min(1.0f, squared / tolerance);
    });
}

// ---- hazards ----

bool PositionQuerySystem::IsFriendly(std::uint32_t srcPlayerID, GameTeam srcTeam,
                                     std::uint32_t targetPlayerID, GameTeam targetTeam) noexcept {
    return GameTeamExtensions::Compare(srcTeam, targetTeam) || srcPlayerID == targetPlayerID;
}

bool PositionQuerySystem::IsSafeFromHazards(const Vector2D& point, const TestDetails& details) const {
    // Evaluation stops at the first hazard found. The sentry check comes last because it may need
    // a sweep through the arena.
    return !InEnemyFire(point, details) && !IsSurrounded(point, details) &&
           !InTargetedSentryReach(point, details);
}

bool PositionQuerySystem::InEnemyFire(const Vector2D& point, const TestDetails& details) const {
    for (const FlameEntity* flame : _gameInstance.FireHazards()) {
        // The hazard list can still hold flames that are already destroyed; these no longer burn
        // anyone.
        if (flame->IsDestroyed()) continue;
        if ((point - flame->Position()).SquareMagnitude() <= flame->Radius * flame->Radius &&
            IsEnemyOwner(flame->Owner(), details))
            return true;
    }
    return false;
}

bool PositionQuerySystem::IsSurrounded(const Vector2D& point, const TestDetails& details) const {
    constexpr float reach = SurroundedThresholdEnemiesDistance * SurroundedThresholdEnemiesDistance;
    bool enemyOnRight = false;
    bool enemyOnLeft = false;
    for (const auto& entity : _gameInstance.Engine().Entities()) {
        auto* pawn = KindOf<PawnEntity>(entity.get());
        // A pawn without a player steers nothing and is nobody's enemy.
        const PlayerEntity* owner = pawn != nullptr ? pawn->Owner() : nullptr;
        if (owner == nullptr ||
            IsFriendly(details.OwnerPlayerID, details.OwnerTeam, owner->PlayerID, owner->Team))
            continue;
        const Vector2D offset = pawn->Position() - point;
        if (offset.SquareMagnitude() > reach) continue;
        // The x of the unit direction, so an enemy straight above or below counts for neither
        // side. An offset of (2,2) gives 0.71 and counts as right, while (1,3) gives 0.32 and does
        // not count.
        const float side = Vector2D::Dot(offset.Normalized(), Vector2D::Right);
        enemyOnRight = enemyOnRight || side >= SurroundedSideThreshold;
        enemyOnLeft = enemyOnLeft || side <= -SurroundedSideThreshold;
        // The two flags gather over the whole walk, so one enemy on each side is enough, while
        // several on the same side never surround the point.
        if (enemyOnLeft && enemyOnRight) return true;
    }
    return false;
}

bool PositionQuerySystem::InTargetedSentryReach(const Vector2D& point, const TestDetails& details) const {
    const auto* sentry = KindOf<const ISentryRobot>(details.Target);
    auto* entity = KindOf<vireo::GameEntity>(details.Target);
    // Only the querier's current target is considered, not other sentries nearby. A target that is
    // destroyed or belongs to another engine threatens nothing here.
    if (sentry == nullptr || entity == nullptr || entity->IsDestroyed() ||
        entity->Engine() != &_gameInstance.Engine())
        return false;
    // Every robot has an owner; one without is judged an enemy rather than trusted.
    auto* ownable = KindOf<IOwnableEntity>(entity);
    if (!IsEnemyOwner(ownable != nullptr ? ownable->Owner() : nullptr, details)) return false;
    const WeaponRef weapon = sentry->SentryWeapon();
    if (!weapon) return false;
    const float range = AIEngine::GetWeaponRange(*weapon);
    const Vector2D from = details.Target->Position();
    if ((point - from).SquareMagnitude() > range * range) return false;
    Arena* arena = CurrentArena();
    RayHit2D hit;
    // Reach means that the sweep from the sentry to the point hits nothing; the hit details are
    // not used. Without an arena the answer is false, so the sentry does not rule the point out.
    return arena != nullptr &&
           !arena->SweepCircle(from, point, SentrySweepRadius, details.RaycastCollisionMask, hit);
}

// Asked for at each use and not stored, so no pointer to an unloaded arena is kept here between
// queries.
Arena* PositionQuerySystem::CurrentArena() const {
    return _gameInstance.LoadedArena();
}

bool PositionQuerySystem::IsLineClear(const Vector2D& from, const Vector2D& to, std::int32_t mask) const {
    Arena* arena = CurrentArena();
    // Without an arena a line counts as blocked, so the visibility tests fail their points.
    return arena != nullptr && !arena->Raycast(from, to, mask);
}

}  // namespace skyrend::game
