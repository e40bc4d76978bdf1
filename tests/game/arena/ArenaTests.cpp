// The arena runtime model: preparation (ground settling, head room, long-link splitting, high and low
// ground, anchor hashes, portal links), queries, reloading, and use from several threads.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ArenaTestSupport.h"
#include "game/arena/Arena.h"
#include "game/arena/ArenaErrors.h"
#include "game/arena/BombCaptureAnchor.h"
#include "game/arena/CollisionUtils.h"
#include "game/arena/PlayerSpawnAnchor.h"
#include "game/core/CoreErrors.h"
#include "support/RecordingDebugDrawer.h"
#include "support/RecordingLog.h"

namespace skyrend::game {
namespace {

using Type = NavWaypointType;

// The returned reference stays valid while info owns the anchor, because the vector moves only the
// pointer when it grows. It refers to the fixture's object, not to the one the arena later builds
// from the bytes.
template <class T>
T& Add(SceneInfo& info, Vector2D position, std::string tag = "") {
    auto anchor = std::make_unique<T>();
    anchor->Position = position;
    anchor->Tag = std::move(tag);
    T& ref = *anchor;
    info.Anchors.push_back(std::move(anchor));
    return ref;
}

class ArenaPrepare : public ::testing::Test {
protected:
    // The log must be declared before the arena, since members are constructed in this order and
    // the arena's initializer uses it.
    skyrend::test::RecordingLog log;
    Arena arena{log};

    // A floor whose top is y = 0 from x = -60 to 60, and a ceiling whose underside is y = 4 over x 10..20.
    static SceneInfo Floor() {
        SceneInfo info;
        info.Bounds = AABB2D::FromMinMax({-64, -10}, {64, 30});
        info.StaticCollision.push_back(test::EdgeSet({test::Box(-60, -2, 60, 0), test::Box(10, 4, 20, 5)}));
        return info;
    }

    // The scene goes through its byte form, so each test also covers writing and reading, and the
    // arena ends up with objects of its own. Loading must come before preparing, which works on
    // the loaded scene.
    void Load(const SceneInfo& info) {
        arena.LoadSceneInfo(info.ToBytes());
        arena.PrepareArena();
    }
    // Use this only after Load, because it dereferences the graph without a check.
    const std::vector<GraphNode*>& Nodes() const { return *arena.GetNavGraph().Graph; }
};

TEST_F(ArenaPrepare, GroundWaypointsSettleAndMeasureHeadRoom) {
    SceneInfo info = Floor();
    test::AddWaypoint(info, Type::Ground, {0, 5});     // 5 above the floor: settles to 1 above it
    test::AddWaypoint(info, Type::Ground, {30, 7});    // 7 above: out of reach, keeps its height
    test::AddWaypoint(info, Type::Ground, {15, 1});    // under the ceiling 3 units up
    test::AddWaypoint(info, Type::Flying, {-30, 10});  // flying: kept, no head room
    test::AddWaypoint(info, Type::JumpPad, {-20, 3});  // every non-flying kind settles
    Load(info);

    const std::vector<GraphNode*>& nodes = Nodes();
    ASSERT_EQ(nodes.size(), 5u);
    EXPECT_EQ(nodes[0]->Position, Vector2D(0, 1));
    // With nothing overhead the measured head room is 5.
    EXPECT_FLOAT_EQ(nodes[0]->HeadRoom, 5);
    EXPECT_EQ(nodes[1]->Position, Vector2D(30, 7));
    // The ceiling at y = 4 is 3 above this node at y = 1, and the expected head room is one unit
    // less than that gap.
    EXPECT_FLOAT_EQ(nodes[2]->HeadRoom, 2);
    EXPECT_EQ(nodes[3]->Position, Vector2D(-30, 10));
    EXPECT_FLOAT_EQ(nodes[3]->HeadRoom, 0);
    EXPECT_EQ(nodes[4]->Position, Vector2D(-20, 1));
    // Ids match positions in the node list, which lets other tests tell original waypoints from
    // added nodes by id.
    for (std::size_t i = 0; i < nodes.size(); ++i) EXPECT_EQ(nodes[i]->NodeID, static_cast<std::int32_t>(i));
}

// All three links are 25 long, so length alone cannot explain why only the first is split. That
// one becomes four pieces of 6.25, which adds three nodes to the five waypoints.
TEST_F(ArenaPrepare, ATwoWayGroundLinkOf25BecomesAChainOfFiveNodes) {
    SceneInfo info = Floor();
    test::AddWaypoint(info, Type::Ground, {-40, 1});
    test::AddWaypoint(info, Type::Ground, {-15, 1});
    test::LinkBothWays(info, 0, 1);
    // Neighbour 3 is the waypoint added on the next line.
    test::AddWaypoint(info, Type::Ground, {20, 1}, {3});  // one way only: stays whole
    test::AddWaypoint(info, Type::Ground, {45, 1});
    test::AddWaypoint(info, Type::Flying, {-40, 26});  // ground to flying: never split
    test::LinkBothWays(info, 0, 4);
    Load(info);

    const std::vector<GraphNode*>& nodes = Nodes();
    ASSERT_EQ(nodes.size(), 8u);
    // Walk the chain from the first waypoint; every piece is 6.25 long and linked both ways.
    std::vector<float> xs{nodes[0]->Position.X};
    const GraphNode* previous = nodes[0];
    const GraphNode* current = nodes[0]->Neighbors[0];
    // The walk goes on through whichever neighbour it did not come from, so it does not depend on
    // the order in which the pieces were linked.
    while (current != nodes[1]) {
        // Added nodes follow the five waypoints and so have ids from 5 up. The assert ends the
        // walk if it strays onto another waypoint, and the next one guards the two index reads
        // below.
        ASSERT_GE(current->NodeID, 5);
        ASSERT_EQ(current->Neighbors.size(), 2u);
        EXPECT_NE(std::find(current->Neighbors.begin(), current->Neighbors.end(), previous),
                  current->Neighbors.end());
        xs.push_back(current->Position.X);
        const GraphNode* next =
            current->Neighbors[0] == previous ? current->Neighbors[1] : current->Neighbors[0];
        previous = current;
        current = next;
    }
    xs.push_back(current->Position.X);
    // Exact comparison is fine here, since these quarters have exact float values.
    EXPECT_EQ(xs, (std::vector<float>{-40, -33.75f, -27.5f, -21.25f, -15}));
    // The old direct link must be replaced and not kept beside the chain, which leaves only the
    // last piece here.
    EXPECT_EQ(nodes[1]->Neighbors.size(), 1u);

    EXPECT_EQ(nodes[2]->Neighbors, (std::vector<GraphNode*>{nodes[3]}));
    // The flying neighbour is still second in the list, so the split put its first piece in the
    // slot of the link it replaced.
    EXPECT_EQ(nodes[0]->Neighbors[1], nodes[4]);
    for (std::size_t i = 5; i < nodes.size(); ++i) EXPECT_EQ(nodes[i]->NodeID, static_cast<std::int32_t>(i));
}

// Measured over the ground nodes, x runs from -40 to 40, so the middle half is -20 to 20 and drops
// the nodes at 40 and -40. Heights run from 1 to 21, so the low quarter ends at 6 and the high one
// starts at 16, with 11 in neither.
TEST_F(ArenaPrepare, HighAndLowGroundAreTheOuterQuartersOfTheMiddleHalf) {
    SceneInfo info = Floor();
    info.StaticCollision.push_back(test::EdgeSet({test::Box(-50, 19, 50, 20)}));
    for (const float x : {-40.0f, 10.0f, -10.0f, 0.0f, 40.0f}) test::AddWaypoint(info, Type::Ground, {x, 1});
    for (const float x : {-40.0f, 5.0f, -5.0f, 40.0f}) test::AddWaypoint(info, Type::Ground, {x, 21});
    test::AddWaypoint(info, Type::Ground, {0, 11});  // mid height: neither
    // If this node counted towards the height range, the top quarter would start above 30 and the
    // nodes at 21 would no longer be high ground.
    test::AddWaypoint(info, Type::Flying, {0, 40});  // not ground: ignored
    Load(info);

    std::vector<float> low;
    for (const GraphNode* node : arena.LowGroundNodes()) low.push_back(node->Position.X);
    // The waypoints were added in the order 10, -10, 0, so this result shows the sorting.
    EXPECT_EQ(low, (std::vector<float>{-10, 0, 10}));  // sorted by x
    std::vector<float> high;
    for (const GraphNode* node : arena.HighGroundNodes()) high.push_back(node->Position.X);
    EXPECT_EQ(high, (std::vector<float>{5, -5}));  // node order
}

// The single flying node gives no height range to divide, and both lists must come out empty.
TEST_F(ArenaPrepare, WithoutGroundNodesTheGroundListsAreEmpty) {
    SceneInfo info = Floor();
    test::AddWaypoint(info, Type::Flying, {0, 10});
    Load(info);
    EXPECT_TRUE(arena.HighGroundNodes().empty());
    EXPECT_TRUE(arena.LowGroundNodes().empty());
}

TEST_F(ArenaPrepare, PortalsFindTheirDestinationsAndAnchorsAreQueried) {
    SceneInfo info = Floor();
    auto& a = Add<PortalAnchor>(info, {-30, 10});
    a.PortalID = 1;
    a.DestinationPortalID = 2;
    auto& b = Add<PortalAnchor>(info, {30, 10});
    b.PortalID = 2;
    b.DestinationPortalID = 1;
    auto& lost = Add<PortalAnchor>(info, {0, 20});
    lost.PortalID = 3;
    lost.DestinationPortalID = 9;
    Add<JumperAnchor>(info, {-10, 1});
    Add<VolumeAnchor>(info, {10, 5}).Extents = {2, 4};
    Add<KillHeightAnchor>(info, {0, -8});
    Add<KillHeightAnchor>(info, {0, -9});
    Add<PlayerSpawnAnchor>(info, {5, 1}, "Spawn");
    // This tag differs from the one above only in case, so the tag search below must not return
    // it.
    Add<SceneAnchor>(info, {6, 1}, "spawn");
    Load(info);

    // Results are compared with the arena's own anchors, because the references held above point
    // into info and can never equal them.
    const SceneInfo& loaded = *arena.GetSceneInfo();
    const auto portal = [&](std::size_t i) { return dynamic_cast<PortalAnchor*>(loaded.Anchors[i].get()); };
    EXPECT_EQ(portal(0)->DestinationPortalAnchor, portal(1));
    EXPECT_EQ(portal(1)->DestinationPortalAnchor, portal(0));
    // No portal has id 9, and the link is then left null without the load failing.
    EXPECT_EQ(portal(2)->DestinationPortalAnchor, nullptr);
    // There are two kill height anchors, at indexes 5 and 6, and the first one is used.
    EXPECT_EQ(arena.GetKillHeightAnchor(), loaded.Anchors[5].get());

    std::vector<PortalAnchor*> portals;
    arena.QueryPortals(portals, AABB2D({25, 10}, {6, 1}));
    EXPECT_EQ(portals, std::vector<PortalAnchor*>{portal(1)});
    std::vector<VolumeAnchor*> volumes;
    arena.QueryVolumes(volumes, AABB2D({10, 8}, {0.5f, 0.5f}));
    EXPECT_EQ(volumes.size(), 1u);
    std::vector<JumperAnchor*> jumpers;
    arena.QueryJumpers(jumpers, AABB2D({40, 1}, {1, 1}));
    EXPECT_TRUE(jumpers.empty());

    std::vector<SceneAnchor*> tagged;
    arena.FindAnchorsWithTag("Spawn", tagged);
    // The result holds only anchor 7; anchor 8, tagged in lower case, is left out.
    EXPECT_EQ(tagged, std::vector<SceneAnchor*>{loaded.Anchors[7].get()});
    std::vector<SceneAnchor*> all;
    arena.FindAnchorsOfType(all);
    // Asking for the base type matches derived anchors too, so this search returns the whole list.
    EXPECT_EQ(all.size(), loaded.Anchors.size());
    std::vector<PortalAnchor*> typed;
    arena.FindAnchorsOfType(typed);
    EXPECT_EQ(typed.size(), 3u);
}

TEST_F(ArenaPrepare, QueriesBeforePreparingReportTheSceneIsNotLoaded) {
    std::vector<JumperAnchor*> jumpers;
    std::vector<VolumeAnchor*> volumes;
    std::vector<PortalAnchor*> portals;
    arena.QueryJumpers(jumpers, AABB2D({0, 0}, {1, 1}));
    arena.QueryVolumes(volumes, AABB2D({0, 0}, {1, 1}));
    arena.QueryPortals(portals, AABB2D({0, 0}, {1, 1}));
    // The portal query logs the same text as the jumper query, which is why three queries give two
    // of these messages and one about wind tunnels.
    EXPECT_EQ(log.Count(zarvo::LogLevel::Error, "Cannot query jumpers, scene is not loaded"), 2);
    EXPECT_EQ(log.Count(zarvo::LogLevel::Error, "Cannot query wind tunnels, scene is not loaded"), 1);
    RayHit2D hit;
    EXPECT_FALSE(arena.Raycast({0, 5}, {0, -5}, -1, hit));
    EXPECT_FALSE(arena.IsPrepared());
    std::vector<PathWaypoint> path;
    // The catch is written out because EXPECT_THROW checks only the type, and the message is part
    // of what is expected here.
    try {
        arena.FindPath({0, 0}, {1, 1}, path, {}, 1, {});
        FAIL() << "searched an unprepared graph";
    } catch (const InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "Graph is null!");
    }
    EXPECT_THROW(arena.ContainsPoint({0, 0}), NotImplementedError);
}

TEST_F(ArenaPrepare, SweepAndRayNormalsFaceTheStart) {
    SceneInfo info;
    info.Bounds = AABB2D::FromMinMax({-10, -10}, {10, 10});
    // This polygon is added directly and not within a set, and it becomes a single collider, as
    // the last check of the test shows.
    info.StaticCollision.push_back(std::make_unique<PolygonShapeInfo>(test::Box(-1, -1, 1, 1)));
    Load(info);
    RayHit2D hit;
    // Leaving the box through its top edge: the edge's outward normal points along the ray and is turned.
    ASSERT_TRUE(arena.Raycast({0, 0}, {0, 5}, -1, hit));
    EXPECT_EQ(hit.Normal, Vector2D(0, -1));
    // The overload without a hit record must give the same answer as the one above.
    EXPECT_TRUE(arena.Raycast({0, 0}, {0, 5}, -1));
    ASSERT_TRUE(arena.SweepCircle({0, 5}, {0, 0}, 0.5f, -1, hit));
    // The circle comes from above, so the top edge's outward normal already faces the start and is
    // not turned.
    EXPECT_EQ(hit.Normal, Vector2D(0, 1));
    EXPECT_EQ(arena.StaticColliders().size(), 1u);
}

TEST_F(ArenaPrepare, TheOverlayDrawsEveryEdgeWithItsNormalFromTheMiddle) {
    vireo::test::RecordingDebugDrawer drawer;
    arena.DrawDebugOverlay(drawer);
    EXPECT_TRUE(drawer.Calls.empty()) << "nothing before the arena is prepared";
    SceneInfo info;
    info.Bounds = AABB2D::FromMinMax({-10, -10}, {10, 10});
    info.StaticCollision.push_back(test::EdgeSet({test::Box(0, 0, 2, 1)}));
    Load(info);
    arena.DrawDebugOverlay(drawer);
    // Each edge gives a line and then a ray from its midpoint. The first edge runs from (0, 0) to
    // (2, 0), so its ray starts at (1, 0) and points down, out of the box.
    EXPECT_EQ(drawer.Calls,
              (std::vector<std::string>{"line 0 0 2 0", "ray 1 0 0 -1", "line 2 0 2 1", "ray 2 0.5 1 0",
                                        "line 2 1 0 1", "ray 1 1 0 1", "line 0 1 0 0", "ray 0 0.5 -1 0"}));
}

// The comparisons are on pointers, so equal content is not enough: the same nodes and colliders
// must still be in use after the second load.
TEST_F(ArenaPrepare, PreparingAgainFromTheSameFileChangesNothing) {
    SceneInfo info = Floor();
    test::AddWaypoint(info, Type::Ground, {-40, 1});
    test::AddWaypoint(info, Type::Ground, {-15, 1});
    test::LinkBothWays(info, 0, 1);
    Add<JumperAnchor>(info, {0, 1});
    Load(info);
    const std::vector<GraphNode*> before = Nodes();
    const std::vector<ICollider*> colliders(arena.StaticColliders().begin(), arena.StaticColliders().end());
    auto& jumper = dynamic_cast<JumperAnchor&>(*arena.GetSceneInfo()->Anchors[0]);
    // This is a copy taken before the repeat. If preparing again added the jumper's cells a second
    // time, the live list would be longer than this one.
    const std::vector<std::int32_t> cells = jumper.HashList();
    arena.PrepareArena();
    arena.LoadSceneInfo(info.ToBytes());  // the same bytes again
    arena.PrepareArena();
    EXPECT_EQ(Nodes(), before);
    EXPECT_TRUE(std::equal(colliders.begin(), colliders.end(), arena.StaticColliders().begin()));
    EXPECT_EQ(jumper.HashList(), cells);
}

TEST_F(ArenaPrepare, ReloadingKeepsEarlierResultsValidAndABadFileChangesNothing) {
    SceneInfo first = Floor();
    test::AddWaypoint(first, Type::Ground, {0, 1});
    Load(first);
    // The pointer is kept across the reload on purpose; reading it afterwards checks that replaced
    // nodes are not freed while the arena lives.
    GraphNode* oldNode = Nodes()[0];
    std::vector<SceneAnchor*> none;

    SceneInfo second = Floor();
    test::AddWaypoint(second, Type::Ground, {7, 1});
    test::AddWaypoint(second, Type::Ground, {9, 1});
    Load(second);
    EXPECT_EQ(Nodes().size(), 2u);
    EXPECT_EQ(oldNode->Position, Vector2D(0, 1)) << "a node handed out before the reload is still alive";

    std::vector<std::uint8_t> bad = second.ToBytes();
    // Twenty bytes cut the file off inside its data, so reading it must throw.
    bad.resize(20);
    EXPECT_ANY_THROW(arena.LoadSceneInfo(bad));
    // The two waypoints of the second scene are still there, so the failed load did not replace
    // the current scene.
    EXPECT_EQ(arena.GetSceneInfo()->Navigation.Waypoints.size(), 2u);
    // Preparing after the failed load must still give the second scene's nodes and not an empty or
    // half-read graph.
    arena.PrepareArena();
    EXPECT_EQ(Nodes().size(), 2u);
    EXPECT_EQ(Nodes()[0]->Position, Vector2D(7, 1));
}

// Both links are two-way ground links, the kind that is split. One has infinite length, and the
// other would need far more pieces than the limit allows.
TEST_F(ArenaPrepare, ExtremeLinksAreLeftWholeInsteadOfSplitForever) {
    SceneInfo info;
    info.Bounds = AABB2D::FromMinMax({-1, -1}, {1, 1});
    test::AddWaypoint(info, Type::Ground, {0, 0});
    test::AddWaypoint(info, Type::Ground, {MathUtils::Infinity, 0});
    test::LinkBothWays(info, 0, 1);
    test::AddWaypoint(info, Type::Ground, {0, 5});
    test::AddWaypoint(info, Type::Ground, {1e9f, 5});
    test::LinkBothWays(info, 2, 3);
    Load(info);
    // The four waypoints plus the full budget: splitting stops exactly at the cap.
    EXPECT_EQ(Nodes().size(), 4u + Arena::MaxSplitNodes);
    // The warning appears once for the whole preparation and not again for each link or piece.
    EXPECT_EQ(log.Count(zarvo::LogLevel::Warning,
                        "Navigation graph split limit of 65536 nodes reached; long ground links left whole"),
              1);
}

// The shipped arena is shared by a client core and a room: both query it at once while a third thread
// reloads and re-prepares it from the same file.
TEST(ArenaThreads, ConcurrentQueriesSeeTheSameResultsAsOneThread) {
    skyrend::test::RecordingLog log;
    Arena arena(log);
    const std::vector<std::uint8_t> bytes = test::ReadBytes(test::ContentDir() / "Arena" / "Skyline.dat");
    arena.LoadSceneInfo(bytes);
    arena.PrepareArena();

    struct Result {
        bool Hit;
        float Distance;
        std::size_t PathLength;
        std::size_t Jumpers;
        // Distances are compared exactly. That works because each query repeats the same
        // calculation on the same arena data.
        bool operator==(const Result&) const = default;
    };
    const auto query = [&](int i) {
        // x runs from -40 to 39 and repeats after 80, so the 400 queries are 80 different ones,
        // each made five times.
        const float x = static_cast<float>(i % 80) - 40.0f;
        RayHit2D hit;
        const bool hitFound = arena.SweepCircle({x, 30}, {x + 3, -10}, 0.5f, CollisionUtils::MaskAll, hit);
        std::vector<PathWaypoint> path;
        arena.FindPath({-43, 2}, {x, 2}, path, {}, 1.0f, {});
        std::vector<JumperAnchor*> jumpers;
        arena.QueryJumpers(jumpers, AABB2D({x, 1}, {4, 4}));
        // Without a hit the distance is set to 0, so a record the sweep may not have filled in is
        // not compared.
        return Result{hitFound, hitFound ? hit.Distance : 0.0f, path.size(), jumpers.size()};
    };
    // The expected results are worked out before any thread starts and are only read afterwards,
    // so they need no lock.
    std::vector<Result> expected;
    for (int i = 0; i < 400; ++i) expected.push_back(query(i));

    std::atomic<int> mismatches{0};
    std::atomic<bool> done{false};
    // Workers only count mismatches, and the test checks the total after the joins. The offset
    // starts the second worker at query 200, where x is 0 while the first starts at -40, so the
    // two sweep different places at the same time.
    const auto worker = [&](int offset) {
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 400; ++i) {
                const int k = (i + offset) % 400;
                if (!(query(k) == expected[static_cast<std::size_t>(k)])) ++mismatches;
            }
        }
    };
    // Bytes after the camera position are ignored: the padded copy is the same arena in a different file, so
    // every load really swaps in a new preparation.
    std::vector<std::uint8_t> padded = bytes;
    padded.insert(padded.end(), 4, 0);
    std::thread reloader([&] {
        for (int i = 0; i < 100 && !done; ++i) {
            // The padded copy comes first because the plain bytes are already loaded; the two then
            // alternate, so no load repeats the one before it.
            arena.LoadSceneInfo(i % 2 == 0 ? padded : bytes);
            arena.PrepareArena();
        }
    });
    std::thread client(worker, 0);
    std::thread room(worker, 200);
    client.join();
    room.join();
    // The flag is set only after both workers have finished, so it never cuts the reloading short
    // while queries still run. The reloader must also be joined before the arena and byte buffers
    // it uses go out of scope.
    done = true;
    reloader.join();
    EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
}  // namespace skyrend::game
