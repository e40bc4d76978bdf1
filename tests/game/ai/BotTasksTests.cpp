#include <gtest/gtest.h>

#include "game/ai/BotTestSupport.h"
#include "game/arena/BombCaptureAnchor.h"
#include "game/arena/PlayerSpawnAnchor.h"
#include "game/entities/BombEntity.h"
#include "game/modes/BombCapturePointEntity.h"
#include "game/modes/BombSpawnerEntity.h"
#include "game/modes/GameModeBattleBall.h"

namespace skyrend::game::test {
namespace {

TEST(BotTasks, ABotTakesTheCommonTasksInOrderAndStartsChasing) {
    BotWorld w;
    BotPlayerEntity& bot = w.AddArmedBot("bot", GameTeam::Team1, {0.0f, 0.6f});
    std::vector<std::string> names;
    for (const AITask& task : bot.Scheduler().Tasks()) names.push_back(task.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Chase", "AirstrikeCover", "Dodge", "GrabHealth", "GrabShield",
                                               "GrabPowerup"}));
    EXPECT_EQ(bot.Scheduler().ActiveTaskName(), "Chase");
}

TEST(BotTasks, TheChaseRangeShrinksAfterTenSecondsOnTheSameTarget) {
    struct Case {
        double SecondsOnTarget;
        float MinFactor, MaxFactor;
    };
    // Queried somewhere in the 1.5 s after the jump, so the middle case spans that stretch of the ramp.
    const Case cases[] = {{5.0, 1.0f, 1.0f}, {25.0, 0.45f, 0.5f}, {41.0, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.SecondsOnTarget);
        BotWorld w;
        BotPlayerEntity& bot = w.AddArmedBot("bot", GameTeam::Team1, {0.0f, 0.6f});
        bot.SetDifficulty(BotDifficulty::Hard);
        PawnEntity& target = w.AddHumanPawn("human", GameTeam::Team2, {8.0f, 0.6f}, 1000);
        w.Core().Cheats().BotTargetOverride = vireo::GameEntityReference<PlayerEntity>(target.Owner());
        w.Run(0.5);
        ASSERT_EQ(bot.Engine()->Target(), &target);
        w.Core().Engine().NetworkTime = bot.Engine()->LastTargetChangeTime() + c.SecondsOnTarget;
        w.Run(1.5);
        ASSERT_EQ(bot.Scheduler().ActiveTaskName(), "Chase");
        const float range = AIEngine::GetWeaponRange(*w.Gun);
        EXPECT_GE(bot.QueryDetails().OwnerWeaponRange, range * c.MinFactor - 1e-4f);
        EXPECT_LE(bot.QueryDetails().OwnerWeaponRange, range * c.MaxFactor + 1e-4f);
        EXPECT_EQ(bot.QueryDetails().Target, &target);
    }
}

// A battle-ball match on a floor (top y = 0) with goals at x = -30 (Team1's) and 30 and one bomb anchor at
// (0, 3); the bomb is in play once the match runs.
struct BallWorld {
    BotWorld w;

    BallWorld() {
        w.World.AddTemplate<GameModeBattleBall>("BattleBall");
        w.World.AddTemplate<BombCapturePointEntity>(GameModeBattleBall::BombCapturePointName);
        w.World.AddTemplate<BombSpawnerEntity>(GameModeBattleBall::BombSpawnerName);
        w.World.AddTemplate<BombEntity>(GameModeBattleBall::BombName);
        SceneInfo info;
        info.Bounds = AABB2D::FromMinMax({-120, -20}, {120, 60});
        info.StaticCollision.push_back(EdgeSet({Box(-100, -5, 100, 0)}));
        for (float x : {-30.0f, 30.0f}) {
            auto goal = std::make_unique<BombCaptureAnchor>();
            goal->Position = {x, 0.5f};
            info.Anchors.push_back(std::move(goal));
        }
        auto bombSpawn = std::make_unique<SceneAnchor>();
        bombSpawn->Tag = GameModeBattleBall::BombSpawnName;
        bombSpawn->Position = {0.0f, 3.0f};
        info.Anchors.push_back(std::move(bombSpawn));
        for (float x : {-25.0f, 25.0f}) {
            auto spawn = std::make_unique<PlayerSpawnAnchor>();
            spawn->Position = {x, 0.5f};
            info.Anchors.push_back(std::move(spawn));
        }
        auto arena = std::make_shared<Arena>(w.World.Log);
        arena->LoadSceneInfo(info.ToBytes());
        arena->PrepareArena();
        (*w.World.Arenas)[1] = arena;
        w.Core().LoadMap(1);
        w.World.Data->AddGameMode(3, "BattleBall", "BB", 5);
        w.Core().SpawnGameMode(w.World.Data->Mode(3));
        Mode().BeginProgress();
        w.Run(PawnWorld::Dt);
    }
    GameModeBattleBall& Mode() { return dynamic_cast<GameModeBattleBall&>(*w.Core().GameMode()); }
    static float PriorityOf(const BotPlayerEntity& bot, const std::string& name) {
        for (const AITask& task : bot.Scheduler().Tasks()) {
            if (task.Name == name) return task.Priority;
        }
        ADD_FAILURE() << "no task " << name;
        return -1.0f;
    }
};

TEST(BotBattleBallTasks, TheTwoNearestOfATeamGoForTheBombAndOthersOnlyWithinTenUnits) {
    BallWorld ball;
    ASSERT_NE(ball.Mode().Bomb(), nullptr);
    std::vector<BotPlayerEntity*> bots;
    for (float x : {3.0f, -5.0f, 8.0f, -20.0f}) {
        bots.push_back(&ball.w.AddArmedBot("bot", GameTeam::Team1, {x, 0.6f}));
    }
    BotPlayerEntity& rival = ball.w.AddArmedBot("rival", GameTeam::Team2, {40.0f, 0.6f});
    std::vector<std::string> names;
    for (const AITask& task : rival.Scheduler().Tasks()) names.push_back(task.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Chase", "AirstrikeCover", "Dodge", "GrabHealth", "GrabShield",
                                               "GrabPowerup", "GrabBomb", "CampBombSpawn", "ScoreBomb", "EscortBomb",
                                               "DefendGoal"}));
    ball.w.Run(2 * PawnWorld::Dt);  // the first update rescores at once
    ASSERT_NE(ball.Mode().Bomb(), nullptr);

    const Vector2D bomb = ball.Mode().Bomb()->Position();
    EXPECT_EQ(bots[0]->GetTeamPlaceToPoint(bomb, nullptr), 0);
    EXPECT_EQ(bots[2]->GetTeamPlaceToPoint(bomb, nullptr), 2);
    const std::vector<PlayerEntity*> without{bots[0], bots[1]};
    EXPECT_EQ(bots[3]->GetTeamPlaceToPoint(bomb, &without), 1);
    const float expected[] = {200.0f, 200.0f, 200.0f, 0.0f};
    for (std::size_t i = 0; i < bots.size(); ++i) {
        EXPECT_EQ(BallWorld::PriorityOf(*bots[i], "GrabBomb"), expected[i]) << i;
        EXPECT_EQ(BallWorld::PriorityOf(*bots[i], "CampBombSpawn"), 0.0f) << "a loose bomb is in play";
    }
    EXPECT_EQ(bots[0]->Scheduler().ActiveTaskName(), "GrabBomb");
    EXPECT_EQ(BallWorld::PriorityOf(rival, "GrabBomb"), 200.0f) << "the nearest of its own team";
}

TEST(BotBattleBallTasks, TheNearestDefenderGuardsTheLineFromItsGoalToTheEnemyCarrier) {
    BallWorld ball;
    BombEntity* loose = ball.Mode().Bomb();
    ASSERT_NE(loose, nullptr);
    ball.w.Core().Despawn(*loose);
    loose->Destroy();
    ball.w.Run(PawnWorld::Dt);
    BotPlayerEntity& defender = ball.w.AddArmedBot("defender", GameTeam::Team1, {-20.0f, 0.6f});
    BotPlayerEntity& second = ball.w.AddArmedBot("second", GameTeam::Team1, {10.0f, 0.6f});
    PawnEntity& carrier = ball.w.AddHumanPawn("carrier", GameTeam::Team2, {0.0f, 0.6f}, 1000);
    carrier.SetIsCarryingBomb(true);
    ball.w.Run(0.5);

    EXPECT_EQ(defender.Engine()->OpponentWithBomb(), &carrier);
    EXPECT_EQ(BallWorld::PriorityOf(defender, "DefendGoal"), 50.0f);
    EXPECT_EQ(BallWorld::PriorityOf(second, "DefendGoal"), 2.0f);
    EXPECT_EQ(BallWorld::PriorityOf(defender, "CampBombSpawn"), 0.0f) << "the bomb is carried";
    ASSERT_EQ(defender.Scheduler().ActiveTaskName(), "DefendGoal");
    const TestDetails& details = defender.QueryDetails();
    const Vector2D goal = ball.Mode().CapturePointOf(GameTeam::Team1)->Position();
    EXPECT_EQ(details.startPoint, goal);
    EXPECT_EQ(details.OwnerPosition, goal);
    EXPECT_LT((details.TargetPosition - carrier.Position()).Magnitude(), 0.1f) << "where the carrier was at the query";
    EXPECT_EQ(details.endPoint, details.TargetPosition);
    EXPECT_EQ(details.MaxSquareDistanceFromLine, 64.0f);
}

}  // namespace
}  // namespace skyrend::game::test
