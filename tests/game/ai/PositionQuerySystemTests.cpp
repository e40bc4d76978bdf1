// Position queries: candidate generation from the navigation graph, the weighted tests and their values,
// the hazard rules, and the choice of the best point.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "AITestSupport.h"
#include "game/ai/PositionQuerySystem.h"
#include "game/entities/FlameEntity.h"

namespace skyrend::game {
namespace {

using test::AIWorld;
using test::TestBot;
using TestFn = PosQueryTest::TestFunction;

// Gives each test a fresh match and hand-made points, so a query test can be called on exact
// positions without a navigation graph. The points refer to nodes owned by the fixture and must
// not outlive it.
class PositionQueryTest : public ::testing::Test {
protected:
    AIWorld w;
    // A reference into the core owned by w, so w has to be declared first.
    PositionQuerySystem& pqs = w.World.Core->PositionQuerySys();
    // A TestPoint keeps a pointer to its node. Adding at the end of a deque leaves existing
    // elements where they are, while a growing vector would move them and leave earlier points
    // dangling.
    std::deque<GraphNode> nodes;  // stable addresses for the points

    std::vector<TestPoint> Points(std::initializer_list<Vector2D> positions) {
        std::vector<TestPoint> points;
        for (const Vector2D& at : positions) {
            GraphNode& node = nodes.emplace_back();
            // The size is read after the node was added, so IDs start at 1 and go on rising over
            // several calls within a test, without repeats.
            node.NodeID = static_cast<std::int32_t>(nodes.size());
            node.Position = at;
            points.emplace_back(&node, 0.0f);
        }
        return points;
    }
    // The score one test gives a single point at `at`; NaN when the point was removed.
    float Score(TestFn test, const TestDetails& details, Vector2D at, bool filters = false,
                bool ownerLocation = false) {
        // The point starts at 0 and the weight is 1, so the score left afterwards is exactly what
        // the one test contributed.
        std::vector<TestPoint> points = Points({at});
        (pqs.*test)(points, details, 1.0f, filters, ownerLocation);
        // NaN compares unequal to everything, itself included, so callers must look for a removed
        // point with std::isnan.
        return points.empty() ? std::nanf("") : points[0].Score;
    }
};

TEST_F(PositionQueryTest, EachTestScoresAPointByItsRule) {
    // The target stays at the default position. The expected values fit a peak of 1 at the range
    // of 4 that drops half as fast on the near side: 2 units gives 1 - 0.5 * 2/4 = 0.75, while 6
    // units gives 1 - 2/4 = 0.5.
    TestDetails firing;
    firing.OwnerWeaponRange = 4.0f;
    // Distance counts squared against a tolerance of 10 units: 3 off gives 1 - 9/100 = 0.91, and
    // 11 off is filtered. The point at (15, 0) still scores 1, so the line is taken as endless and
    // not as a segment.
    TestDetails line;
    line.startPoint = {0, 0};
    line.endPoint = {10, 0};
    // The target lies 10 units along x from the owner, so a point at 5 is reached before it, and
    // one at 15 only by going past it.
    TestDetails route;
    route.OwnerPosition = {0, 0};
    route.TargetPosition = {10, 0};
    // Used by two tests. For distance, 10 units from the target gives 1 - 10/50 = 0.8, and 55
    // units is past the limit of 50. For high ground, 12.5 units above the target gives 12.5/25 =
    // 0.5, and 5 below gives -0.2; the score is not cut off at zero.
    TestDetails plain;
    plain.TargetPosition = {0, 5};

    struct Case {
        const char* Name;
        TestFn Function;
        const TestDetails* Details;
        Vector2D At;
        bool Filters;
        float Expected;  // NaN: removed
    };
    const float removed = std::nanf("");
    // Several cases repeat a position with the filter on and off, because the filter decides
    // whether a failing point is removed or merely scores low.
    const Case cases[] = {
        {"optimal distance, at the range",
         &PositionQuerySystem::TestOptimalFiringDistance,
         &firing,
         {4, 0},
         false,
         1.0f},
        {"optimal distance, nearer",
         &PositionQuerySystem::TestOptimalFiringDistance,
         &firing,
         {2, 0},
         false,
         0.75f},
        {"optimal distance, farther",
         &PositionQuerySystem::TestOptimalFiringDistance,
         &firing,
         {6, 0},
         false,
         0.5f},
        {"optimal distance, beyond range filtered",
         &PositionQuerySystem::TestOptimalFiringDistance,
         &firing,
         {6, 0},
         true,
         removed},
        {"optimal distance, too high filtered",
         &PositionQuerySystem::TestOptimalFiringDistance,
         &firing,
         {0, 3},
         true,
         0.875f},
        {"line, off by 3", &PositionQuerySystem::TestPointMinDistanceToLine, &line, {5, 3}, false, 0.91f},
        {"line, on its extension",
         &PositionQuerySystem::TestPointMinDistanceToLine,
         &line,
         {15, 0},
         false,
         1.0f},
        {"line, beyond the tolerance filtered",
         &PositionQuerySystem::TestPointMinDistanceToLine,
         &line,
         {5, 11},
         true,
         removed},
        {"distance, 10 of 50",
         &PositionQuerySystem::TestEuclideanDistanceToPoint,
         &plain,
         {0, 15},
         false,
         0.8f},
        {"distance, past the leash",
         &PositionQuerySystem::TestEuclideanDistanceToPoint,
         &plain,
         {0, 60},
         true,
         removed},
        {"distance, past the leash unfiltered",
         &PositionQuerySystem::TestEuclideanDistanceToPoint,
         &plain,
         {0, 60},
         false,
         0.0f},
        {"path, short of the target", &PositionQuerySystem::TestPathPassesTarget, &route, {5, 0}, true, 1.0f},
        {"path, past the target", &PositionQuerySystem::TestPathPassesTarget, &route, {15, 0}, true, removed},
        {"high ground, half the height",
         &PositionQuerySystem::TestPointHighGround,
         &plain,
         {0, 17.5f},
         false,
         0.5f},
        {"high ground, below", &PositionQuerySystem::TestPointHighGround, &plain, {0, 0}, false, -0.2f},
        {"high ground, not high enough filtered",
         &PositionQuerySystem::TestPointHighGround,
         &plain,
         {0, 17.5f},
         true,
         removed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const float score = Score(c.Function, *c.Details, c.At, c.Filters);
        // NaN needs its own branch: EXPECT_NEAR fails whenever either value is NaN, even if a
        // removal was expected.
        if (std::isnan(c.Expected)) {
            EXPECT_TRUE(std::isnan(score)) << score;
        } else {
            EXPECT_NEAR(score, c.Expected, 1e-5f);
        }
    }
}

TEST_F(PositionQueryTest, AHealthLeadBringsTheOptimumNearerButNeverToZero) {
    TestDetails details;
    details.OwnerWeaponRange = 10.0f;
    // Compares a point 1 unit from the target with one at 8. With the slopes of the table above,
    // equal health keeps the optimum at 10 and gives 0.55 against 0.9, so far wins. A lead of 50
    // moves it to 5 and gives 0.6 against 0.4, so near wins.
    const auto nearerScoresHigher = [&](float ownerHealth, float targetHealth) {
        details.OwnerHealth = ownerHealth;
        details.TargetHealth = targetHealth;
        const float near = Score(&PositionQuerySystem::TestOptimalFiringDistance, details, {1, 0});
        const float far = Score(&PositionQuerySystem::TestOptimalFiringDistance, details, {8, 0});
        // Checked apart from the comparison, because an optimum of 0 would mean dividing by zero,
        // and an infinite or NaN score could still yield a plausible true or false.
        EXPECT_TRUE(std::isfinite(near) && std::isfinite(far)) << near << " " << far;
        return near > far;
    };
    EXPECT_FALSE(nearerScoresHigher(100, 100));
    EXPECT_TRUE(nearerScoresHigher(150, 100)) << "a lead of 50 halves the optimum";
    EXPECT_TRUE(nearerScoresHigher(200, 100)) << "a lead of 100 would put the optimum at 0";
    EXPECT_TRUE(nearerScoresHigher(500, 100)) << "a larger lead would turn the preference round";
    // The owner is now 50 behind. If a deficit moved the optimum as strongly as a lead does, it
    // would go to 15 and this point would score well below 1. A full score at 10.1 shows the cap.
    details.OwnerHealth = 50;
    details.TargetHealth = 100;
    EXPECT_NEAR(Score(&PositionQuerySystem::TestOptimalFiringDistance, details, {10.1f, 0}), 1.0f, 1e-5f)
        << "behind in health: at most 1% beyond the range";
}

TEST_F(PositionQueryTest, LineOfSightRangeListsThePointsTheTargetCanHit) {
    TestDetails details;
    details.TargetPosition = {0, 5};
    details.TargetWeaponRange = 10.0f;
    // The pawn tests' arena has a ramp over x 60..80: the last point lies behind it.
    std::vector<TestPoint> points = Points({{4, 5}, {12, 5}, {85, 5}});
    pqs.TestLOSRange(points, details, 1.0f, false, false);
    // Within the target's range the value grows with distance: 4 units of a range of 10 gives
    // 4/(10 + 1), then halved, about 0.18.
    EXPECT_NEAR(points[0].Score, 4.0f / 11.0f * 0.5f, 1e-6f);
    // At 12 units the target sees the point but cannot reach it, so it gets the full half and is
    // not listed among the points that can be hit.
    EXPECT_FLOAT_EQ(points[1].Score, 0.5f);
    EXPECT_FLOAT_EQ(points[2].Score, 0.0f) << "unfiltered: stays without a gain";
    ASSERT_EQ(pqs.EnemyCanHitMePoints().size(), 1u);
    EXPECT_EQ(pqs.EnemyCanHitMePoints()[0].Node, points[0].Node);
    EXPECT_FLOAT_EQ(pqs.EnemyCanHitMePoints()[0].Score, points[0].Score);

    details.OwnerPosition = {0, 5};
    std::vector<TestPoint> again = Points({{20, 5}, {85, 5}});
    // The last argument measures from the owner's place instead of the target's, and the one
    // before it turns the filter on.
    pqs.TestLOSRange(again, details, 1.0f, true, true);
    EXPECT_EQ(again.size(), 1u) << "filtered: the hidden point goes";
    EXPECT_FLOAT_EQ(again[0].Score, 0.5f) << "from the owner's place the value is flat";
    EXPECT_TRUE(pqs.EnemyCanHitMePoints().empty()) << "rebuilt by every call";

    std::vector<TestPoint> sight = Points({{4, 5}, {85, 5}});
    pqs.TestLOS(sight, details, 2.0f, true, false);
    ASSERT_EQ(sight.size(), 1u);
    // A visible point earns 1 times the weight of 2; there is no scaling by distance.
    EXPECT_FLOAT_EQ(sight[0].Score, 2.0f);
}

TEST_F(PositionQueryTest, APointIsUnsafeBetweenEnemiesOrInEnemyFire) {
    TestBot& me = w.World.AddBot("Me", GameTeam::Team1);
    TestBot& foe = w.World.AddBot("Foe", GameTeam::Team2);
    TestBot& mate = w.World.AddBot("Mate", GameTeam::Team1);
    // The team and the player ID tell the query who is asking, which decides whose pawns and
    // flames count as hostile.
    TestDetails details;
    details.OwnerTeam = GameTeam::Team1;
    details.OwnerPlayerID = me.PlayerID;
    struct Case {
        const char* Name;
        std::vector<std::pair<PlayerEntity*, Vector2D>> Pawns;
        bool Safe;
    };
    // The point checked is (0, 20). It is unsafe only with an enemy on each side in x, both within
    // 4 units. A pawn at the same x belongs to neither side, so (0, 23) with (3, 20) is not an
    // encirclement.
    const Case cases[] = {
        {"enemies left and right", {{&foe, {-3, 20}}, {&foe, {3, 20}}}, false},
        {"both enemies on the right", {{&foe, {3, 20}}, {&foe, {2, 21}}}, true},
        {"one straight above counts on neither side", {{&foe, {0, 23}}, {&foe, {3, 20}}}, true},
        {"a teammate on one side", {{&mate, {-3, 20}}, {&foe, {3, 20}}}, true},
        {"the far one beyond 4", {{&foe, {-4.5f, 20}}, {&foe, {3, 20}}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<PawnEntity*> placed;
        for (const auto& [owner, at] : c.Pawns) placed.push_back(&w.PlacePawn(*owner, at));
        EXPECT_EQ(pqs.IsSafeFromHazards({0, 20}, details), c.Safe);
        // The pawns stay in the match after their case, so they are moved far off; otherwise they
        // would still stand around the point in the next one.
        for (PawnEntity* pawn : placed) pawn->PlaceAt({90, 40}, 0.0f);
    }

    w.World.AddTemplate<FlameEntity>("Flame");
    FlameEntity& flame = w.World.Core->Instantiate<FlameEntity>("Flame");
    flame.SetPosition({-50, 1});
    // From (-50, 1), the point (-49, 2) is about 1.4 units away and inside the radius, while (-46,
    // 2) is about 4.1 away and outside.
    flame.Radius = 2.0f;
    for (const auto& [owner, safe] :
         {std::pair<PlayerEntity*, bool>{&foe, false}, {&me, true}, {&mate, true}}) {
        flame.SetOwner(owner);
        EXPECT_EQ(pqs.IsSafeFromHazards({-49, 2}, details), safe) << owner->PlayerName;
    }
    flame.SetOwner(nullptr);
    EXPECT_FALSE(pqs.IsSafeFromHazards({-49, 2}, details)) << "a flame without owner burns everyone";
    EXPECT_TRUE(pqs.IsSafeFromHazards({-46, 2}, details)) << "outside its radius";

    // The flame still has no owner here, so it is the hazard that removes the first point. The
    // second is about 10 units from it.
    std::vector<TestPoint> points = Points({{-49, 2}, {-40, 2}});
    pqs.TestSafeFromHazards(points, details, 1.0f, true, false);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].Node->Position, Vector2D(-40, 2));
}

TEST_F(PositionQueryTest, TheBestPointIsChosenAfterNormalisingAndTiesChooseNothing) {
    TestDetails details;
    details.TargetPosition = {0, 5};
    const PosQueryTest nearIsGood(&PositionQuerySystem::TestEuclideanDistanceToPoint, 1.0f, false, false);
    const PosQueryTest nearIsBad(&PositionQuerySystem::TestEuclideanDistanceToPoint, -1.0f, false, false);
    const PosQueryTest sight(&PositionQuerySystem::TestLOS, 1.0f, true, false);

    // The points are 20, 5 and 40 units from the target, which gives raw scores of 0.6, 0.9 and
    // 0.2. RunTests then stretches them to 0..1 in the caller's vector, so the middle one becomes
    // 0.4/0.7, about 0.57.
    std::vector<TestPoint> points = Points({{20, 5}, {5, 5}, {40, 5}});
    const TestPoint best = pqs.RunTests(points, std::vector{nearIsGood}, details);
    EXPECT_EQ(best.Node, points[1].Node);
    EXPECT_FLOAT_EQ(points[1].Score, 1.0f);
    EXPECT_FLOAT_EQ(points[2].Score, 0.0f);
    EXPECT_NEAR(points[0].Score, (0.6f - 0.2f) / (0.9f - 0.2f), 1e-5f);

    // The raw scores are now -0.6, -0.9 and -0.2. Normalising shifts them as well as scaling, so
    // the farthest point gets 1 and the nearest 0.
    std::vector<TestPoint> averse = Points({{20, 5}, {5, 5}, {40, 5}});
    EXPECT_EQ(pqs.RunTests(averse, std::vector{nearIsBad}, details).Node, averse[2].Node)
        << "a negative weight maps near points to the bottom";
    EXPECT_FLOAT_EQ(averse[1].Score, 0.0f);

    // A single point, two points at the same distance and an empty list all lack a spread between
    // lowest and highest score, so nothing can be preferred and the node is null. Each list is
    // copied because RunTests changes it and the elements of an initializer list are const.
    for (std::vector<TestPoint> tie : {Points({{5, 5}}), Points({{5, 5}, {-5, 5}}), Points({})}) {
        EXPECT_EQ(pqs.RunTests(tie, std::vector{nearIsGood}, details).Node, nullptr)
            << tie.size() << " points";
    }
    // Both points lie behind the ramp as seen from the target. Line of sight runs first and
    // removes them, so the distance test has to cope with an empty list.
    std::vector<TestPoint> hidden = Points({{85, 5}, {86, 5}});
    EXPECT_EQ(pqs.RunTests(hidden, std::vector{sight, nearIsGood}, details).Node, nullptr);
    EXPECT_TRUE(hidden.empty()) << "the filter left nothing to choose";
}

TEST_F(PositionQueryTest, DegenerateLineIsReportedAndIgnored) {
    TestDetails details;
    // Equal ends give the line no direction to measure from. The point must survive with its score
    // untouched although the filter is on, and the error is logged once.
    details.startPoint = details.endPoint = {3, 3};
    std::vector<TestPoint> points = Points({{5, 5}});
    pqs.TestPointMinDistanceToLine(points, details, 1.0f, true, false);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].Score, 0.0f);
    EXPECT_EQ(w.World.Log.Count(
                  zarvo::LogLevel::Error,
                  "Degenerate line segment in distance to line pqs test. Ignoring this test. Just use "
                  "euclidean distance, dummy!"),
              1);
}

TEST(PositionQueryGridTest, CandidatesAreTheNavigationNodesStrictlyWithinTheRadius) {
    AIWorld w;
    SceneInfo info;
    info.Bounds = AABB2D::FromMinMax({-50, -10}, {50, 40});
    info.StaticCollision.push_back(test::EdgeSet({test::Box(-40, -5, 40, 0)}));
    test::AddWaypoint(info, NavWaypointType::Ground, {0, 1});
    test::AddWaypoint(info, NavWaypointType::Flying, {3, 5});
    test::AddWaypoint(info, NavWaypointType::Ground, {6, 1});
    test::AddWaypoint(info, NavWaypointType::Ground, {20, 1});
    // The links refer to waypoints by the order they were added: 0 and 1, then 1 and 2. The one at
    // (20, 1) has no link.
    test::LinkBothWays(info, 0, 1);
    test::LinkBothWays(info, 1, 2);
    w.World.Core->LoadSceneFromRaw(info.ToBytes());
    PositionQuerySystem& pqs = w.World.Core->PositionQuerySys();
    EXPECT_EQ(&pqs, &w.World.Core->PositionQuerySys()) << "one per match";

    struct Case {
        float Radius;
        bool Grounded;
        std::vector<Vector2D> Expected;
    };
    // Seen from (0, 1), the nodes are 0, 5, 6 and 20 units away. Asking for grounded points drops
    // the flying one at (3, 5). The results are compared by index, so their order matters too.
    const Case cases[] = {
        {6.0f, false, {{0, 1}, {3, 5}}},  // (6, 1) lies exactly on the radius
        {6.01f, false, {{0, 1}, {3, 5}, {6, 1}}},
        {6.01f, true, {{0, 1}, {6, 1}}},
        {0.5f, false, {{0, 1}}},
    };
    // Starts with a stale point without a node: GenerateGrid must replace the contents, not append
    // to them. Reusing the vector checks the same from one case to the next.
    std::vector<TestPoint> points = {TestPoint(nullptr, 3.0f)};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.Radius << " grounded " << c.Grounded);
        pqs.GenerateGrid({0, 1}, points, c.Radius, c.Grounded);
        ASSERT_EQ(points.size(), c.Expected.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].Node->Position, c.Expected[i]);
            EXPECT_EQ(points[i].Score, 0.0f);
        }
    }
}

}  // namespace
}  // namespace skyrend::game
