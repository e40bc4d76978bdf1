// Path search: the open list with its pending slot, the fuel-aware costs, test-point scores and the limits
// of a search.

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "game/arena/NavGraph.h"
#include "game/arena/Pathfinder.h"
#include "game/core/CoreErrors.h"

namespace skyrend::game {
namespace {

using Type = NavWaypointType;

// A hand-built graph; node ids are list positions, as in an arena.
struct Graph {
    // A deque, because Nav and the neighbour lists hold pointers to the nodes: adding at the end
    // leaves the earlier nodes in place, while a growing vector could move them.
    std::deque<GraphNode> Nodes;
    NavGraph Nav;

    // A NavGraph starts without a node list, and a search on it throws, so the list is created
    // here.
    Graph() { Nav.Graph.emplace(); }
    GraphNode& Add(Type type, Vector2D position) {
        GraphNode& node = Nodes.emplace_back();
        node.NodeID = static_cast<std::int32_t>(Nodes.size() - 1);
        node.NodeType = type;
        node.Position = position;
        Nav.Graph->push_back(&node);
        return node;
    }
    // Links both ways. Tests that need a one-way link, a repeated link or a certain neighbour
    // order fill Neighbors directly.
    static void Link(GraphNode& a, GraphNode& b) {
        a.Neighbors.push_back(&b);
        b.Neighbors.push_back(&a);
    }
};

std::vector<Vector2D> Positions(const std::vector<PathWaypoint>& path) {
    std::vector<Vector2D> positions;
    for (const PathWaypoint& step : path) positions.push_back(step.Position);
    return positions;
}

Pathfinder::PathNode Record(GraphNode& node, float cost) {
    GraphNode goal;
    goal.Position = node.Position;  // heuristic 0: F = cost
    Pathfinder::PathNode record(&node, goal, 0);
    record.CostSoFar = cost;
    return record;
}

TEST(PathfinderOpenList, PopsInCostOrderAndGrowsWhenFull) {
    Graph g;
    // Room for one record only, so the ten pushes below force the list to grow while it must keep
    // its order.
    Pathfinder::OpenList list(1);
    const std::vector<float> costs = {5, 3, 8, 1, 4, 9, 2, 7, 6, 0};
    for (const float cost : costs) list.Push(Record(g.Add(Type::Ground, {cost, 0}), cost));
    EXPECT_EQ(list.Count(), costs.size());
    for (float expected = 0; expected < 10; ++expected) EXPECT_FLOAT_EQ(list.Pop().CostSoFar, expected);
    // Caught by hand because the message is checked as well as the type.
    try {
        list.Pop();
        FAIL() << "popped an empty list";
    } catch (const InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "Cannot pop path node off of empty open list");
    }
}

TEST(PathfinderOpenList, ThePendingSlotIsInvisibleToContains) {
    Graph g;
    GraphNode& a = g.Add(Type::Ground, {0, 0});
    GraphNode& b = g.Add(Type::Ground, {1, 0});
    Pathfinder::OpenList list(4);
    float cost = 0;
    list.Push(Record(a, 5));  // empty heap: the record waits in the slot
    EXPECT_FALSE(list.Contains(Record(a, 0), cost));
    EXPECT_THROW(list.BubbleUp(Record(a, 1)), InvalidOperationError);
    // Cost 2 beats the waiting 5, so b takes the slot and a moves into the heap, where Contains
    // can find it. Now b is the one that cannot be seen.
    list.Push(Record(b, 2));  // cheaper: takes the slot and moves a into the heap
    EXPECT_TRUE(list.Contains(Record(a, 0), cost));
    EXPECT_FLOAT_EQ(cost, 5);
    EXPECT_FALSE(list.Contains(Record(b, 0), cost));
    list.BubbleUp(Record(a, 1));
    // The slot is popped first without a new comparison: b with cost 2 comes out before a, whose
    // cost has just dropped to 1.
    EXPECT_EQ(list.Pop().SrcNode, &b);
    EXPECT_FLOAT_EQ(list.Pop().CostSoFar, 1);
    EXPECT_EQ(list.Count(), 0u);
}

TEST(Pathfinder, StartAndEndNearOneNodeGiveThatNodeAndTheEnd) {
    Graph g;
    g.Add(Type::Ground, {0, 0});
    g.Add(Type::Ground, {50, 0});
    Pathfinder finder(g.Nav);
    std::vector<PathWaypoint> path;
    // Both points are nearest to the node at (0, 0). The path is that node, carrying the given
    // fuel of 0.5, followed by the end point itself with fuel and head room 0.
    ASSERT_TRUE(finder.FindPath({1, 1}, {-2, 3}, path, {}, 0.5f, {}));
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(path[0].Position, Vector2D(0, 0));
    EXPECT_FLOAT_EQ(path[0].FuelRemaining, 0.5f);
    EXPECT_EQ(path[1].Position, Vector2D(-2, 3));
    EXPECT_FLOAT_EQ(path[1].FuelRemaining, 0);
    EXPECT_FLOAT_EQ(path[1].HeadRoom, 0);
}

TEST(Pathfinder, WalkingRefillsFuelUpToFull) {
    Graph g;
    for (int i = 0; i < 6; ++i) g.Add(Type::Ground, {10.0f * static_cast<float>(i), 0}).HeadRoom = 5;
    for (std::size_t i = 0; i + 1 < g.Nodes.size(); ++i) Graph::Link(g.Nodes[i], g.Nodes[i + 1]);
    Pathfinder finder(g.Nav);
    std::vector<PathWaypoint> path;
    ASSERT_TRUE(finder.FindPath({0, 0}, {52, 0}, path, {}, 0.65f, {}));
    ASSERT_EQ(path.size(), 7u);
    // Each step of 10 units on the ground adds 0.1. From 0.95 that would give 1.05, which is cut
    // to 1.
    const std::vector<float> fuel = {0.65f, 0.75f, 0.85f, 0.95f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < fuel.size(); ++i) {
        EXPECT_NEAR(path[i].FuelRemaining, fuel[i], 1e-5f) << i;
        EXPECT_EQ(path[i].Type, Type::Ground);
        EXPECT_FLOAT_EQ(path[i].HeadRoom, 5);
    }
    // The last node is at 50; the requested end point is added behind it as a seventh waypoint.
    EXPECT_EQ(path.back().Position, Vector2D(52, 0));
}

// Fuel spent on single moves, by the kinds of the two nodes and the pilot's velocity at the start.
TEST(Pathfinder, MovesSpendFuelByHowTheyAreMade) {
    struct Case {
        const char* Name;
        Type From;
        Vector2D FromPosition;
        Type To;
        Vector2D ToPosition;
        Vector2D Velocity;
        float FuelLeft;
    };
    // Every unit counted costs 0.01 of fuel: the falling case needs 5 + 13 = 18 units and keeps
    // 0.82, while the one across and down needs 4 - 3 = 1 and keeps 0.99. The same move begun on
    // the ground costs nothing, nor do the jump pad and the portal.
    const std::vector<Case> cases = {
        // A jump gives the first 2 units of height: 10 - 2 = 8 units up, 0.08 fuel.
        {"ground to flying, up", Type::Ground, {0, 0}, Type::Flying, {0, 10}, {}, 0.92f},
        // Climbing from a flying start: the velocity is taken off the move (10 - 5 = 5 up).
        {"flying start, rising fast", Type::Flying, {0, 0}, Type::Flying, {0, 10}, {0, 5}, 0.95f},
        // Falling at 3: 2 - (-3) = 5 units to stop the fall, then 13 up.
        {"flying start, falling", Type::Flying, {0, 0}, Type::Flying, {0, 10}, {0, -3}, 0.82f},
        // Level or down while flying: max(|x| + y, 0) + y / 2 = 4 - 3.
        {"flying, across and down", Type::Flying, {0, 10}, Type::Flying, {10, 4}, {}, 0.99f},
        {"ground, down to flying", Type::Ground, {0, 10}, Type::Flying, {10, 4}, {}, 1.0f},
        {"through a jump pad", Type::JumpPad, {0, 0}, Type::Flying, {0, 30}, {}, 1.0f},
        {"portal to portal", Type::Portal, {0, 0}, Type::Portal, {90, 50}, {}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Graph g;
        GraphNode& from = g.Add(c.From, c.FromPosition);
        GraphNode& to = g.Add(c.To, c.ToPosition);
        from.Neighbors.push_back(&to);
        Pathfinder finder(g.Nav);
        std::vector<PathWaypoint> path;
        ASSERT_TRUE(finder.FindPath(c.FromPosition, c.ToPosition, path, {}, 1.0f, c.Velocity));
        // Start and end lie exactly on the two nodes, so the path is both nodes plus the end
        // waypoint, and index 1 holds the fuel after the single move.
        ASSERT_EQ(path.size(), 3u);
        EXPECT_NEAR(path[1].FuelRemaining, c.FuelLeft, 1e-5f);
        EXPECT_EQ(path[2].Type, c.To) << "the end waypoint takes the last node's kind";
    }
}

TEST(Pathfinder, FuelNeverGoesBelowEmpty) {
    Graph g;
    GraphNode& ground = g.Add(Type::Ground, {0, 0});
    GraphNode& high = g.Add(Type::Flying, {0, 40});
    ground.Neighbors.push_back(&high);
    Pathfinder finder(g.Nav);
    std::vector<PathWaypoint> path;
    // The climb needs 40 - 2 = 38 units, or 0.38 of fuel, and only 0.1 is there. The route is
    // still found: a lack of fuel lowers the value to 0 but does not close the way.
    ASSERT_TRUE(finder.FindPath({0, 0}, {0, 40}, path, {}, 0.1f, {}));
    EXPECT_FLOAT_EQ(path[1].FuelRemaining, 0.0f);
}

// Two mirrored routes from S to G over A (above) and B (below).
class Diamond : public ::testing::Test {
protected:
    Graph g;
    GraphNode& s = g.Add(Type::Ground, {0, 0});
    GraphNode& a = g.Add(Type::Ground, {10, 5});
    GraphNode& b = g.Add(Type::Ground, {10, -5});
    GraphNode& goal = g.Add(Type::Ground, {20, 0});
    // Built when the four nodes exist but before SetUp links them. The graph holds pointers to the
    // nodes, so links added later are part of the search.
    Pathfinder finder{g.Nav};

    void SetUp() override {
        Graph::Link(s, a);
        Graph::Link(s, b);
        Graph::Link(a, goal);
        Graph::Link(b, goal);
    }
    Vector2D Via(std::vector<TestPoint> points) {
        std::vector<PathWaypoint> path;
        EXPECT_TRUE(finder.FindPath({0, 0}, {20, 0}, path, points, 1.0f, {}));
        // A full path is s, the middle node, the goal and the end point. Any other length gives
        // (-1, -1), which matches no node, so the comparison fails.
        return path.size() == 4 ? path[1].Position : Vector2D(-1, -1);
    }
};

TEST_F(Diamond, TestPointScoresFavourAndAvoidNodes) {
    EXPECT_EQ(Via({TestPoint(&a, 2.0f)}), a.Position);
    // Both routes are equally long, so the score alone decides: 2 draws the path to a node, 0.5
    // sends it round the other side.
    EXPECT_EQ(Via({TestPoint(&a, 0.5f)}), b.Position);
    // If the second entry counted, its 0.01 would push the path over to a.
    EXPECT_EQ(Via({TestPoint(&b, 2.0f), TestPoint(&b, 0.01f)}), b.Position)
        << "the first matching point counts";
}

TEST(Pathfinder, ACheaperLaterRouteReplacesTheFirstRecord) {
    // S links straight to X (19.9) and, listed second, to the jump pad J (1), which reaches X for 1 more.
    Graph g;
    GraphNode& s = g.Add(Type::Ground, {0, 0});
    GraphNode& x = g.Add(Type::Ground, {20, 0});
    GraphNode& j = g.Add(Type::JumpPad, {10, 0});
    // The order matters: x is recorded first at 19.9, then j at 1. Expanding j reaches x for 2 in
    // total, which has to replace the earlier record.
    s.Neighbors = {&x, &j};
    j.Neighbors = {&x};
    Pathfinder finder(g.Nav);
    std::vector<PathWaypoint> path;
    ASSERT_TRUE(finder.FindPath({0, 0}, {20, 0}, path, {}, 1.0f, {}));
    // The goal appears twice, once as the node and once as the end waypoint.
    EXPECT_EQ(Positions(path), (std::vector<Vector2D>{{0, 0}, {10, 0}, {20, 0}, {20, 0}}));
}

TEST(Pathfinder, ADuplicateLinkIsSkippedOnceItsNodeIsClosed) {
    Graph g;
    GraphNode& s = g.Add(Type::Ground, {0, 0});
    GraphNode& n = g.Add(Type::Ground, {5, 0});
    GraphNode& goal = g.Add(Type::Ground, {10, 0});
    s.Neighbors = {&n, &n};  // the second record for n is made while the first waits in the pending slot
    n.Neighbors = {&goal};
    Pathfinder finder(g.Nav);
    std::vector<PathWaypoint> path;
    ASSERT_TRUE(finder.FindPath({0, 0}, {10, 0}, path, {}, 1.0f, {}));
    // n appears once: the first of its two records closes it, and the second is dropped when its
    // turn comes.
    EXPECT_EQ(Positions(path), (std::vector<Vector2D>{{0, 0}, {5, 0}, {10, 0}, {10, 0}}));
}

TEST(Pathfinder, UnreachableGoalsLeaveThePathAlone) {
    Graph g;
    GraphNode& s = g.Add(Type::Ground, {0, 0});
    GraphNode& island = g.Add(Type::Ground, {30, 0});
    island.Neighbors.push_back(&s);  // one way, toward the start only
    Pathfinder finder(g.Nav);
    // Filled with a marker, so that the checks after the failed search can tell an untouched path
    // from a cleared one.
    std::vector<PathWaypoint> path{PathWaypoint(Type::Portal, {7, 7}, 1, 1)};
    EXPECT_FALSE(finder.FindPath({0, 0}, {30, 0}, path, {}, 1.0f, {}));
    ASSERT_EQ(path.size(), 1u);
    EXPECT_EQ(path[0].Position, Vector2D(7, 7));
    // The same two nodes searched the other way succeed, as the only link leads from the island to
    // the start.
    EXPECT_TRUE(finder.FindPath({30, 0}, {0, 0}, path, {}, 1.0f, {}));
}

TEST(Pathfinder, EmptyAndMissingGraphs) {
    NavGraph missing;
    Pathfinder noList(missing);
    std::vector<PathWaypoint> path;
    // A graph without a list is an error, while a list without nodes is just a search that finds
    // nothing.
    EXPECT_THROW(noList.FindPath({0, 0}, {1, 1}, path, {}, 1, {}), InvalidOperationError);
    NavGraph empty;
    empty.Graph.emplace();
    Pathfinder none(empty);
    EXPECT_FALSE(none.FindPath({0, 0}, {1, 1}, path, {}, 1, {}));
}

TEST(Pathfinder, ASearchStopsAfterAThousandPops) {
    for (const int length : {900, 1100}) {
        SCOPED_TRACE(length);
        Graph g;
        for (int i = 0; i < length; ++i) g.Add(Type::Ground, {static_cast<float>(i), 0});
        // A plain chain offers no shortcut, so the number of nodes to expand grows with its
        // length: 900 stays below the limit of 1000, 1100 does not.
        for (int i = 0; i + 1 < length; ++i) Graph::Link(g.Nodes[i], g.Nodes[i + 1]);
        Pathfinder finder(g.Nav);
        std::vector<PathWaypoint> path;
        EXPECT_EQ(finder.FindPath({0, 0}, {static_cast<float>(length - 1), 0}, path, {}, 1.0f, {}),
                  length < 1000);
        // The finder is reused: a short search right after still works.
        EXPECT_TRUE(finder.FindPath({0, 0}, {3, 0}, path, {}, 1.0f, {}));
        // Nodes 0 to 3 and the end point. Records left from the long search, which for 1100 nodes
        // was broken off, must not leak into this one.
        EXPECT_EQ(path.size(), 5u);
    }
}

}  // namespace
}  // namespace skyrend::game
