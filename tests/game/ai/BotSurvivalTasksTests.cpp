#include <gtest/gtest.h>

#include <optional>

#include "game/ai/BotTestSupport.h"
#include "game/arena/PlayerSpawnAnchor.h"
#include "game/entities/SurvivalBaseEntity.h"
#include "game/modes/GameModeSurvival.h"

namespace skyrend::game::test {
namespace {

constexpr std::int32_t SurvivalModeID = 7;

// A survival match in play on a floor (top y = 0) with ground waypoints every 2 units over x -30..30 and the
// base at (0, 1.75); no wave runs, so only the bots the test adds are in the arena.
struct SurvivalBotWorld {
    BotWorld w;

    SurvivalBotWorld() {
        w.World.AddTemplate<GameModeSurvival>("Survival");
        w.World.AddTemplate<SurvivalBaseEntity>(GameModeSurvival::SurvivalBaseName);
        SceneInfo info;
        info.Bounds = AABB2D::FromMinMax({-120, -20}, {120, 60});
        info.StaticCollision.push_back(EdgeSet({Box(-100, -5, 100, 0)}));
        auto base = std::make_unique<SceneAnchor>();
        base->Tag = GameModeSurvival::SurvivalBaseName;
        base->Position = {0.0f, 1.75f};
        info.Anchors.push_back(std::move(base));
        for (float x : {-25.0f, 25.0f}) {
            auto spawn = std::make_unique<PlayerSpawnAnchor>();
            spawn->Position = {x, 0.5f};
            info.Anchors.push_back(std::move(spawn));
        }
        for (int i = 0; i <= 30; ++i) {
            AddWaypoint(info, NavWaypointType::Ground, {-30.0f + 2.0f * static_cast<float>(i), 0.5f});
            if (i > 0) LinkBothWays(info, i - 1, i);
        }
        auto arena = std::make_shared<Arena>(w.World.Log);
        arena->LoadSceneInfo(info.ToBytes());
        arena->PrepareArena();
        (*w.World.Arenas)[1] = arena;
        auto stage = std::make_shared<data::Stage>();
        stage->ID = 1;
        stage->MapID = 1;
        stage->Difficulty = 1;
        w.World.Data->Add(&data::StaticData::Stages, stage);
        w.Core().LoadStage(1);
        w.World.Data->AddGameMode(SurvivalModeID, "Survival", "SV", 0);
        w.Core().SpawnGameMode(w.World.Data->Mode(SurvivalModeID));
        Mode().BeginProgress();
        w.Run(PawnWorld::Dt);
    }
    GameModeSurvival& Mode() { return dynamic_cast<GameModeSurvival&>(*w.Core().GameMode()); }
    SurvivalBaseEntity& Base() { return *Mode().Base(); }
};

TEST(BotSurvivalTasks, SurvivalAddsTheBaseTasksAfterTheCommonOnes) {
    SurvivalBotWorld s;
    BotPlayerEntity& bot = s.w.AddArmedBot("raider", GameTeam::Team2, {20.0f, 0.6f});
    std::vector<std::string> names;
    for (const AITask& task : bot.Scheduler().Tasks()) names.push_back(task.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Chase", "AirstrikeCover", "Dodge", "GrabHealth", "GrabShield",
                                               "GrabPowerup", "GoToPortal", "EnterPortal"}));
}

// With the base at distance d (in sight) the bot rates it b = 2 log25(2500 / d²), and an attacker takes the
// base itself as a target while b > 0. It heads for the base when its target rates below 2b (no target
// rates 5), and always within √50 of the base.
TEST(BotSurvivalTasks, AnAttackerGoesForTheBaseWhenItOutweighsItsTargetOrIsClose) {
    const struct {
        const char* Name;
        GameTeam Team;
        float BotX;
        std::optional<float> EnemyX;
        float Priority;
    } cases[] = {
        {"alone, with the base as its target", GameTeam::Team2, 20.0f, std::nullopt, 800.0f},
        {"alone, out of the base's reach", GameTeam::Team2, 70.0f, std::nullopt, 0.0f},
        {"a near enemy outweighs the base", GameTeam::Team2, 20.0f, 23.0f, 0.0f},
        {"a distant enemy weighs less than the base", GameTeam::Team2, 20.0f, 60.0f, 800.0f},
        {"a near enemy, but close to the base", GameTeam::Team2, 6.0f, 9.0f, 800.0f},
        {"the base's own side", GameTeam::Team1, 6.0f, std::nullopt, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SurvivalBotWorld s;
        BotPlayerEntity& bot = s.w.AddArmedBot("bot", c.Team, {c.BotX, 0.6f});
        bot.SetBehavior(BotBehavior::Quiet);  // a shot would take the base down
        PawnEntity* enemy = nullptr;
        if (c.EnemyX) {
            enemy = &s.w.AddHumanPawn("enemy", GameTeam::Team1, {*c.EnemyX, 0.6f}, 1000);
            s.w.Core().Cheats().BotTargetOverride = vireo::GameEntityReference<PlayerEntity>(enemy->Owner());
        }
        s.w.Run(2 * PawnWorld::Dt);
        if (enemy != nullptr) {
            ASSERT_EQ(bot.Engine()->Target(), enemy);
        }
        EXPECT_EQ(BotWorld::PriorityOf(bot, "GoToPortal"), c.Priority);
    }
}

TEST(BotSurvivalTasks, NoBotHeadsForTheBaseWhileAnotherPawnIsEnteringIt) {
    SurvivalBotWorld s;
    BotPlayerEntity& inside = s.w.AddArmedBot("inside", GameTeam::Team2, {0.0f, 0.6f});
    BotPlayerEntity& next = s.w.AddArmedBot("next", GameTeam::Team2, {6.0f, 0.6f});
    inside.SetBehavior(BotBehavior::Quiet);
    next.SetBehavior(BotBehavior::Quiet);
    s.w.Run(2 * PawnWorld::Dt);
    ASSERT_EQ(s.Base().EnteringPawn.Get(), inside.ControlledEntity());
    EXPECT_FALSE(inside.IsOtherPawnEnteringPortal());
    EXPECT_TRUE(next.IsOtherPawnEnteringPortal());
    EXPECT_EQ(BotWorld::PriorityOf(next, "GoToPortal"), 0.0f);
}

}  // namespace
}  // namespace skyrend::game::test
