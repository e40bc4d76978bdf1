// Sweep and ray routines, the three static collider kinds and the nearest-hit set queries.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "ArenaTestSupport.h"
#include "game/arena/ArenaErrors.h"
#include "game/arena/CircleCollider.h"
#include "game/arena/CollisionUtils.h"
#include "game/arena/PolygonCollider.h"
#include "game/arena/StaticPolygonCollision.h"
#include "support/RecordingLog.h"

namespace skyrend::game {
namespace {

// Checks collision queries from the bottom up: bare sweep functions, queries over lists of
// colliders, single colliders, and a set of polygon edges. The bare sweeps report a time t as a
// fraction of the step, while colliders fill a RayHit2D whose Distance is a length. Layer masks
// decide which shapes a query can see, with bridges as the special case. Ties, misses and the
// meaning of the hit point differ between collider kinds, so the expectations of one kind do not
// carry over to another.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

TEST(CollisionUtils, CircleAgainstCircle) {
    struct Case {
        const char* Name;
        Vector2D CentreA;
        float RadiusA;
        Vector2D VelocityA;
        Vector2D CentreB;
        bool Hit;
        float T;
    };
    // B has radius 1 and stands still. With centres 10 apart the circles touch at distance 2, so a
    // step of 10 meets after 8 units, t = 0.8. A step of 5 gives 8 / 5 = 1.6, which is a miss but
    // is still written to t.
    const std::vector<Case> cases = {
        {"touching, moving apart", {0, 0}, 1, {-1, 0}, {2, 0}, false, 0},
        {"touching, moving together", {0, 0}, 1, {1, 0}, {2, 0}, true, 0},
        {"overlapping", {0, 0}, 1.5f, {0, 0}, {2, 0}, true, 0},
        {"contact inside the step", {0, 0}, 1, {10, 0}, {10, 0}, true, 0.8f},
        {"contact beyond the step", {0, 0}, 1, {5, 0}, {10, 0}, false, 1.6f},
        {"passing by", {0, 0}, 1, {10, 0}, {10, 5}, false, 0},
        {"no relative motion", {0, 0}, 1, {0, 0}, {10, 0}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Starts at a value no case expects, so an expected 0 proves that the function wrote t, on
        // misses too.
        float t = -1;
        EXPECT_EQ(
            CollisionUtils::SweepCircleCircle(c.CentreA, c.RadiusA, c.VelocityA, c.CentreB, 1, {0, 0}, t),
            c.Hit);
        EXPECT_FLOAT_EQ(t, c.T);
    }
}

TEST(CollisionUtils, PointAndCircleAgainstSegments) {
    const Vector2D a(-1, 0);
    const Vector2D b(1, 0);
    float t = 0;
    // The segment sweeps take a start and an end point, unlike SweepCircleCircle, which takes a
    // velocity. The line is crossed halfway, at t = 0.5.
    EXPECT_TRUE(CollisionUtils::SweepPointLineSegment({0, 1}, {0, -1}, a, b, t));
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_FALSE(CollisionUtils::SweepPointLineSegment({2, 1}, {2, -1}, a, b, t)) << "past the segment's end";
    EXPECT_FALSE(CollisionUtils::SweepPointLineSegment({0, 0}, {0, -1}, a, b, t)) << "starting on the line";
    EXPECT_FALSE(CollisionUtils::SweepPointLineSegment({0, 1}, {0, 0.5f}, a, b, t)) << "stopping short";

    Vector2D contact;
    // The circle touches when its centre is at y = 0.5, after 1.5 of 2 units: t = 0.75.
    EXPECT_TRUE(CollisionUtils::SweepCircleLineSegment({0, 2}, {0, 0}, 0.5f, a, b, t, contact));
    EXPECT_FLOAT_EQ(t, 0.75f);
    EXPECT_EQ(contact, Vector2D(0, 0));
    EXPECT_TRUE(CollisionUtils::SweepCircleLineSegment({0, 0.2f}, {0, 0.1f}, 0.5f, a, b, t, contact))
        << "already touching";
    EXPECT_FLOAT_EQ(t, 0.0f);
    EXPECT_FALSE(CollisionUtils::SweepCircleLineSegment({2, 2}, {2, 0}, 0.5f, a, b, t, contact))
        << "line hit beyond the end point, which the circle misses";
    // At x = 1.3 the centre passes 0.3 from the end point b, within the radius of 0.5; at x = 2
    // above it passes 1.0 away.
    EXPECT_TRUE(CollisionUtils::SweepCircleLineSegment({1.3f, 2}, {1.3f, 0}, 0.5f, a, b, t, contact))
        << "the end point itself is hit";
    EXPECT_EQ(contact, b);
}

TEST(CollisionUtils, ClosestPointClampsOnlyWhenAsked) {
    // The projection onto the endless line is (5, 0); clamping pulls it back to the segment's end
    // (2, 0).
    EXPECT_EQ(CollisionUtils::ClosestPointOnLine({5, 3}, {0, 0}, {2, 0}, true), Vector2D(2, 0));
    EXPECT_EQ(CollisionUtils::ClosestPointOnLine({5, 3}, {0, 0}, {2, 0}, false), Vector2D(5, 0));
    EXPECT_FLOAT_EQ(CollisionUtils::DistanceToLine({5, 4}, {0, 0}, {2, 0}, true), 5.0f);
}

class ColliderSets : public ::testing::Test {
protected:
    CircleCollider first{{0, 0}, 1};
    CircleCollider twin{{0, 0}, 1};
    CircleCollider nearer{{-3, 0}, 1};
    // MaskBridgeLayer is a bit number, not a mask, so it has to be shifted before use.
    CircleCollider bridge{{0, 0}, 1, 1 << CollisionUtils::MaskBridgeLayer};
};

TEST_F(ColliderSets, NearestHitKeepsTheEarlierColliderOnTies) {
    std::vector<ICollider*> colliders{&first, &twin};
    RayHit2D hit;
    // Both colliders are hit at the same distance, and the first in the list wins. The centres
    // touch 2 apart, so the sweep stops at x = -2 after 3 units. Point is the moving circle's
    // centre there, not the touching point (-1, 0).
    EXPECT_TRUE(CollisionUtils::SweepCircleCollisionSet({-5, 0}, {5, 0}, 1, -1, colliders, hit));
    EXPECT_EQ(hit.HitCollider, &first);
    EXPECT_FLOAT_EQ(hit.Distance, 3);
    EXPECT_EQ(hit.Point, Vector2D(-2, 0));
    EXPECT_EQ(hit.Normal, Vector2D(-1, 0));

    colliders.push_back(&nearer);
    // The nearer circle is last in the list but wins by distance: its edge at x = -4 is 1 from the
    // start. The reused record is overwritten.
    EXPECT_TRUE(CollisionUtils::RaycastCollisionSet({-5, 0}, {5, 0}, -1, colliders, hit));
    EXPECT_EQ(hit.HitCollider, &nearer);
    EXPECT_FLOAT_EQ(hit.Distance, 1);
}

TEST_F(ColliderSets, EmptySetsAndMissesReportInfiniteDistance) {
    RayHit2D hit;
    EXPECT_FALSE(CollisionUtils::SweepCircleCollisionSet({0, 0}, {1, 0}, 1, -1, {}, hit));
    EXPECT_EQ(hit.Distance, MathUtils::Infinity);
    std::vector<ICollider*> colliders{&first};
    // The record still holds the infinite distance on a miss and names no collider; an edge set
    // fills it differently.
    EXPECT_FALSE(CollisionUtils::RaycastCollisionSet({0, 5}, {1, 5}, -1, colliders, hit));
    EXPECT_EQ(hit.Distance, MathUtils::Infinity);
    EXPECT_EQ(hit.HitCollider, nullptr);
}

TEST_F(ColliderSets, BridgeLayerIsIgnoredByPenetratingQueries) {
    std::vector<ICollider*> colliders{&bridge};
    EXPECT_FALSE(
        CollisionUtils::RaycastCollisionSet({-5, 0}, {5, 0}, CollisionUtils::MaskPenetrateBridge, colliders));
    EXPECT_TRUE(CollisionUtils::RaycastCollisionSet({-5, 0}, {5, 0}, CollisionUtils::MaskAll, colliders));
}

TEST_F(ColliderSets, SetAllAppendsEveryHitInListOrder) {
    std::vector<ICollider*> colliders{&nearer, &bridge, &first};
    // The list starts with one entry to show that hits are appended and nothing is cleared: 1 + 2
    // hits = 3, with the bridge skipped.
    std::vector<RayHit2D> hits(1);
    EXPECT_TRUE(CollisionUtils::SweepCircleCollisionSetAll(
        {-8, 0}, {8, 0}, 0.5f, CollisionUtils::MaskPenetrateBridge, colliders, hits));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[1].HitCollider, &nearer);
    EXPECT_EQ(hits[2].HitCollider, &first);
}

TEST(CircleCollider, ContainsItsEdge) {
    CircleCollider circle({1, 1}, 2);
    EXPECT_TRUE(circle.ContainsPoint({3, 1}));
    EXPECT_FALSE(circle.ContainsPoint({3.01f, 1}));
}

TEST(PolygonCollider, HitsOnlyEdgesFacingTheMotion) {
    // The corners run counterclockwise, and the normals expected below point outward.
    PolygonCollider square({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, {0, 0}, 0);
    RayHit2D hit;
    EXPECT_TRUE(square.SweepCircle({0, 5}, {0, 0}, 0.5f, -1, hit));
    EXPECT_FLOAT_EQ(hit.Distance, 3.5f);
    // For a polygon, Point is the touching point on the edge; the circle's centre is then at y =
    // 1.5.
    EXPECT_EQ(hit.Point, Vector2D(0, 1));
    EXPECT_EQ(hit.Normal, Vector2D(0, 1));
    EXPECT_EQ(hit.HitCollider, &square);
    // From inside, every edge faces away from the motion.
    EXPECT_FALSE(square.SweepCircle({0, 0}, {0, 5}, 0.1f, -1, hit));
    EXPECT_FALSE(square.SweepCircle({0, 5}, {0, 0}, 0.5f, 0, hit)) << "no common layer";
}

TEST(PolygonCollider, RaysAtACornerTakeTheLaterEdge) {
    PolygonCollider square({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, {0, 0}, 0);
    RayHit2D hit;
    // The ray meets the corner (-1, -1) after 4 of 5 units on each axis, hence 0.8 of its length.
    // Bottom and left edge tie, and here the later one wins, the reverse of the collider lists.
    EXPECT_TRUE(square.Raycast({-5, -5}, {0, 0}, -1, hit));
    EXPECT_EQ(hit.Normal, Vector2D(-1, 0));  // the left edge comes after the bottom edge
    EXPECT_FLOAT_EQ(hit.Distance, 0.8f * Vector2D(5, 5).Magnitude());
    EXPECT_THROW(square.ContainsPoint({0, 0}), NotImplementedError);
}

TEST(PolygonCollider, IsTurnedAndMovedAsAWhole) {
    // A 4 x 1 bar stood upright by 90 degrees and moved right by 10.
    PolygonCollider bar({{-2, -0.5f}, {2, -0.5f}, {2, 0.5f}, {-2, 0.5f}}, {10, 0}, 90);
    RayHit2D hit;
    // Upright, the bar covers x from 9.5 to 10.5 and y from -2 to 2. Without the turn it would
    // reach only y = 0.5, and this ray would pass above it.
    EXPECT_TRUE(bar.Raycast({0, 1.5f}, {20, 1.5f}, -1, hit));
    EXPECT_NEAR(hit.Point.X, 9.5f, 1e-5f);
    EXPECT_FALSE(bar.Raycast({0, 2.5f}, {20, 2.5f}, -1, hit));
}

class EdgeSet : public ::testing::Test {
protected:
    skyrend::test::RecordingLog log;
    StaticPolygonCollision MakeSet(const std::vector<PolygonShapeInfo>& polygons) {
        // Taken from the first polygon, so the list must not be empty. The box has to cover all
        // polygons before the set is made, as it is passed to the constructor.
        AABB2D box = polygons[0].Bounds();
        for (const PolygonShapeInfo& p : polygons) box = box.Encompass(p.Bounds());
        StaticPolygonCollision set(log, box, 32, 32);
        for (const PolygonShapeInfo& p : polygons)
            set.AddContour(p.Contour, p.Position, p.Angle, p.CollisionMask);
        return set;
    }
};

TEST_F(EdgeSet, SweepNormalsFaceTheSideTheCircleStartsOn) {
    StaticPolygonCollision set = MakeSet({test::Box(-1, -1, 1, 1)});
    RayHit2D hit;
    ASSERT_TRUE(set.SweepCircle({0, -5}, {0, 0}, 0.5f, -1, hit));
    EXPECT_EQ(hit.Normal, Vector2D(0, -1));
    EXPECT_FLOAT_EQ(hit.Distance, 3.5f);
    // From inside the box the top edge is hit from below, its normal turned inward.
    ASSERT_TRUE(set.SweepCircle({0, 0}, {0, 5}, 0.1f, -1, hit));
    EXPECT_EQ(hit.Normal, Vector2D(0, -1));
    EXPECT_EQ(hit.TotalHits, 1);
}

TEST_F(EdgeSet, OverlappingCirclesMovingAlongAnEdgeAreNotStopped) {
    StaticPolygonCollision set = MakeSet({test::Box(-5, -1, 5, 0)});
    RayHit2D hit;
    // The circle already reaches into the top edge's line but moves parallel to it.
    EXPECT_FALSE(set.SweepCircle({0, 0.3f}, {2, 0.3f}, 0.5f, -1, hit));
    // Sinking by only 0.1 over the step is enough to be stopped, at distance 0 because the circle
    // already overlaps the edge.
    EXPECT_TRUE(set.SweepCircle({0, 0.3f}, {2, 0.2f}, 0.5f, -1, hit));
    EXPECT_FLOAT_EQ(hit.Distance, 0.0f);
}

TEST_F(EdgeSet, RaysCountEveryCrossedEdgeAndFillTheRecordOnAMiss) {
    StaticPolygonCollision set = MakeSet({test::Box(-1, -1, 1, 1), test::Box(-1, 3, 1, 4)});
    RayHit2D hit;
    ASSERT_TRUE(set.Raycast({0, -5}, {0, 5}, -1, hit));
    // The ray crosses the edges at y = -1, 1, 3 and 4; the record describes the nearest.
    EXPECT_EQ(hit.TotalHits, 4);
    EXPECT_FLOAT_EQ(hit.Distance, 4.0f);
    EXPECT_EQ(hit.Point, Vector2D(0, -1));

    // On a miss the record holds the ray's full length and end point, and HitCollider still names
    // the set. Only the return value tells a hit from a miss.
    EXPECT_FALSE(set.Raycast({5, -5}, {5, 5}, -1, hit));
    EXPECT_FLOAT_EQ(hit.Distance, 10.0f);
    EXPECT_EQ(hit.Point, Vector2D(5, 5));
    EXPECT_EQ(hit.Normal, Vector2D::Zero);
    EXPECT_EQ(hit.HitCollider, &set);

    EXPECT_FALSE(set.Raycast({0, 1}, {0, 2}, -1, hit)) << "a ray starting on an edge's line";
}

TEST_F(EdgeSet, PenetratingQueriesIgnoreBridgeEdges) {
    StaticPolygonCollision set = MakeSet({test::Box(-1, 2, 1, 3, 1 << 16), test::Box(-1, -1, 1, 0)});
    RayHit2D hit;
    // The bridge box on top is passed through and the ray ends on the lower box at y = 0; with
    // MaskAll the same ray stops at y = 3.
    ASSERT_TRUE(set.Raycast({0, 5}, {0, -5}, CollisionUtils::MaskPenetrateBridge, hit));
    EXPECT_FLOAT_EQ(hit.Point.Y, 0.0f);
    ASSERT_TRUE(set.Raycast({0, 5}, {0, -5}, CollisionUtils::MaskAll, hit));
    EXPECT_FLOAT_EQ(hit.Point.Y, 3.0f);
}

TEST_F(EdgeSet, InvalidQueriesAreLoggedAndMiss) {
    StaticPolygonCollision set = MakeSet({test::Box(-1, -1, 1, 1)});
    RayHit2D hit;
    EXPECT_FALSE(set.SweepCircle({0, -5}, {0, 0}, NaN, -1, hit));
    EXPECT_FALSE(set.SweepCircle({NaN, -5}, {0, 0}, 0.5f, -1, hit));
    EXPECT_FALSE(set.Raycast({0, -5}, {0, NaN}, -1, hit));
    EXPECT_FALSE(set.Raycast({NaN, -5}, {0, 0}, -1, hit));
    const std::vector<skyrend::test::RecordingLog::Entry> entries = log.Entries();
    // One entry per rejected query, in call order. The first was caused by a NaN radius, which its
    // text does not show: the two positions it prints are valid.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].Text,
              "SweepCircle constructed invalid AABB (circle start: X: 0 Y: -5, circle end: X: 0 Y: 0 "
              "StackTrace: at "
              "StaticPolygonCollision.SweepCircle)");
    EXPECT_EQ(entries[2].Text, "Raycast created invalid AABB (ray start: X: 0 Y: -5, ray end: X: 0 Y: nan)");
    EXPECT_THROW(set.ContainsPoint({0, 0}), NotImplementedError);
}

TEST_F(EdgeSet, EdgesHitAtTheSameTimeAreDecidedByTheirClosestPoints) {
    // The circle meets the box's top-right corner: the right and the top edge report the same time through
    // the shared vertex. The right edge is found first (lower hash row) and sets the time; the top edge then
    // wins because its closest point lies against its normal.
    StaticPolygonCollision set = MakeSet({test::Box(-1, -1, 1, 1)});
    RayHit2D hit;
    // The centre heads exactly for the corner (1, 1). It comes within 0.5 of the lines of the
    // right and top edge earlier, at t = 0.5 and t = 1/3, but beyond the ends of both edges. Only
    // the corner is touched, at about t = 0.518.
    ASSERT_TRUE(set.SweepCircle({3, 2}, {0, 0.5f}, 0.5f, -1, hit));
    EXPECT_EQ(hit.TotalHits, 2);
    EXPECT_EQ(hit.Normal, Vector2D(0, 1));
}

}  // namespace
}  // namespace skyrend::game
