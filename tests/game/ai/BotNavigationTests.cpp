#include <gtest/gtest.h>

#include <cmath>

#include "game/ai/BotTestSupport.h"
#include "game/arena/Arena.h"
#include "game/arena/PlayerSpawnAnchor.h"

namespace skyrend::game::test {
namespace {

// A bot on a shipped arena whose AI is switched off (a dummy keeps its input), so the test alone drives its
// navigation and the pawn plays what navigation writes.
class BotNavigation : public ::testing::Test {
protected:
    BotNavigation() {
        w.LoadShippedArena("Skyline");
        arena = dynamic_cast<Arena*>(&w.Core().GameArena());
        std::vector<PlayerSpawnAnchor*> spawns;
        arena->FindAnchorsOfType(spawns);
        start = spawns.front()->Position;
        BotConfig dummy;
        dummy.Type = BotType::Dummy;
        bot.SetBotConfig(dummy);
        w.MakePawn(bot, start);
        start = BotWorld::PawnOf(bot).Position();
    }

    // A ground node 10 to 25 units from the start on the same floor.
    Vector2D GroundGoal() const {
        for (const GraphNode* node : *arena->GetNavGraph().Graph) {
            const Vector2D d = node->Position - start;
            if (node->NodeType == NavWaypointType::Ground && std::fabs(d.Y) < 2.0f && d.Magnitude() > 10.0f &&
                d.Magnitude() < 25.0f) {
                return node->Position;
            }
        }
        ADD_FAILURE() << "no ground node in reach";
        return start;
    }

    BotWorld w;
    Arena* arena = nullptr;
    BotPlayerEntity& bot = w.AddBot("bot", GameTeam::Team1);
    Vector2D start;
};

TEST_F(BotNavigation, ABotFindsAPathAndItsInputWalksThePawnThere) {
    const Vector2D goal = GroundGoal();
    bot.FindPath(goal.X, goal.Y);
    ASSERT_FALSE(bot.Path().empty());
    EXPECT_EQ(bot.Path().back().Position, goal);

    bool arrived = false;
    for (int tick = 0; tick < 30 * 20 && !arrived; ++tick) {
        bot.FindPath(goal.X, goal.Y);
        bot.FollowPath(PawnWorld::Dt);
        w.Run(PawnWorld::Dt);
        arrived = (BotWorld::PawnOf(bot).Position() - goal).Magnitude() < 1.0f;
    }
    EXPECT_TRUE(arrived) << "pawn at " << BotWorld::PawnOf(bot).Position() << ", goal " << goal;
}

TEST_F(BotNavigation, PathRequestsAreThrottledAndAReplanKeepsTheWaypointAhead) {
    const Vector2D goal = GroundGoal();
    const Vector2D other = start + (goal - start) * 0.5f;
    bot.FindPath(goal.X, goal.Y);
    ASSERT_FALSE(bot.Path().empty());
    w.Run(0.3);
    bot.FindPath(other.X, other.Y);
    EXPECT_EQ(bot.Path().back().Position, goal) << "0.3 s on the ground keeps the path";
    w.Run(0.3);
    bot.FindPath(other.X, other.Y);
    EXPECT_EQ(bot.Path().back().Position, other) << "0.6 s re-plans";
}

// A pawn standing on a platform whose nearest node hangs beneath it. A path from that node can never be
// followed: the pawn stands still above it, and every re-plan picks the same node. The path must start at
// the nearest node the pawn can reach, here the one beside the platform's edge, and lead round the edge.
TEST(BotNavigationStart, APathStartsAtTheNearestNodeInReachAndLeadsRoundTheLedge) {
    BotWorld w;
    SceneInfo info;
    info.Bounds = AABB2D::FromMinMax({-50, -10}, {50, 40});
    info.StaticCollision.push_back(EdgeSet({Box(-40, -5, 40, 0), Box(-10, 5, 10, 6)}));
    AddWaypoint(info, NavWaypointType::Flying, {0, 3});      // under the platform, nearest to the pawn
    AddWaypoint(info, NavWaypointType::Flying, {13, 3});     // beside the edge, low
    AddWaypoint(info, NavWaypointType::Flying, {13, 7.5f});  // beside the edge, above the top: in reach
    LinkBothWays(info, 0, 1);
    LinkBothWays(info, 1, 2);
    w.Core().LoadSceneFromRaw(info.ToBytes());
    BotPlayerEntity& bot = w.AddBot("bot", GameTeam::Team1);
    BotConfig dummy;
    dummy.Type = BotType::Dummy;
    bot.SetBotConfig(dummy);
    w.MakePawn(bot, {0, 6.6f});
    w.Run(0.5);
    PawnEntity& pawn = BotWorld::PawnOf(bot);
    ASSERT_TRUE(pawn.IsGrounded()) << "on the platform at " << pawn.Position();

    const Vector2D goal{0, 1};
    bot.FindPath(goal.X, goal.Y);
    ASSERT_EQ(bot.Path().size(), 4u);
    EXPECT_EQ(bot.Path().front().Position, Vector2D(13, 7.5f));

    bool arrived = false;
    for (int tick = 0; tick < 20 * 30 && !arrived; ++tick) {  // 20 s
        bot.FindPath(goal.X, goal.Y);
        bot.FollowPath(PawnWorld::Dt);
        w.Run(PawnWorld::Dt);
        arrived = (pawn.Position() - goal).Magnitude() < 1.0f;
    }
    EXPECT_TRUE(arrived) << "pawn at " << pawn.Position();
}

}  // namespace
}  // namespace skyrend::game::test
