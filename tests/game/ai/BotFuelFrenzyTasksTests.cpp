#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "game/ai/BotTestSupport.h"
#include "game/arena/Arena.h"
#include "game/arena/PlayerSpawnAnchor.h"
#include "game/entities/EntityMessages.h"
#include "game/entities/FuelCellPickup.h"
#include "game/modes/FuelCellSpawnerEntity.h"
#include "game/modes/GameModeFuelFrenzy.h"

namespace skyrend::game::test {
namespace {

// A fuel frenzy match in progress on the shipped Bastion arena (floor top y = 0, the cell spawner over the
// top platform); the start of play has thrown out its first cells over the top platform.
struct FuelWorld {
    static constexpr float FloorY = 0.6f;
    BotWorld w;

    explicit FuelWorld(std::int32_t goalLimit = 3, std::int32_t fuelCap = 25) {
        w.World.AddTemplate<GameModeFuelFrenzy>("FuelMode");
        w.World.AddTemplate<FuelCellSpawnerEntity>(GameModeFuelFrenzy::FuelCellSpawnerName);
        w.World.AddTemplate<FuelCellPickup>(GameModeFuelFrenzy::FuelCellPickupName);
        w.LoadShippedArena("Bastion");
        w.World.Data->AddGameMode(4, "FuelMode", "FF", 5);
        w.Core().SpawnGameMode(w.World.Data->Mode(4));
        w.Core().Session->GoalLimit = goalLimit;
        w.Core().Session->FuelCap = fuelCap;
        w.Core().Session->TimeLimitSeconds = 300;
        Mode().BeginProgress();
    }
    GameModeFuelFrenzy& Mode() { return dynamic_cast<GameModeFuelFrenzy&>(*w.Core().GameMode()); }

    // A bot whose AI is off, so that it stays where it is put; the test calls its priority functions.
    BotPlayerEntity& StillBot(const std::string& name, GameTeam team, float x) {
        BotPlayerEntity& bot = w.AddArmedBot(name, team, {x, FloorY});
        BotConfig dummy;
        dummy.Type = BotType::Dummy;
        bot.SetBotConfig(dummy);
        return bot;
    }
    FuelCellPickup& LooseCell(float x) {
        auto& cell = w.Core().Instantiate<FuelCellPickup>(GameModeFuelFrenzy::FuelCellPickupName);
        cell.PlaceAt({x, FloorY});
        cell.SetDespawnTime(-1.0);
        w.Core().Spawn(cell);
        return cell;
    }
    static void GiveCells(PawnEntity& pawn, int count) {
        for (int i = 0; i < count; ++i) pawn.ReceiveMessage(GrabFuelCellMessage{});
    }
    static float Priority(const BotPlayerEntity& bot, const std::string& name) {
        for (const AITask& task : bot.Scheduler().Tasks()) {
            if (task.Name == name) return task.UpdatePriority();
        }
        ADD_FAILURE() << "no task " << name;
        return -1.0f;
    }
    std::vector<PlayerSpawnAnchor*> SpawnsOf(GameTeam team) {
        std::vector<PlayerSpawnAnchor*> spawns;
        dynamic_cast<Arena&>(w.Core().GameArena()).FindAnchorsOfType(spawns);
        std::erase_if(spawns, [team](const PlayerSpawnAnchor* a) { return a->Team != team; });
        return spawns;
    }
};

TEST(BotFuelFrenzyTasks, ABotInFuelFrenzyTakesTheFourFuelTasksAfterTheCommonOnes) {
    FuelWorld fuel;
    BotPlayerEntity& bot = fuel.StillBot("bot", GameTeam::Team1, -30.0f);
    std::vector<std::string> names;
    for (const AITask& task : bot.Scheduler().Tasks()) names.push_back(task.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Chase", "AirstrikeCover", "Dodge", "GrabHealth", "GrabShield",
                                               "GrabPowerup", "GrabFuelCell", "RetreatWithCells",
                                               "CampFuelSpawner", "ProtectFuelCarrier"}));
}

// The bot (Team1) stands at x = -30 on the floor; a teammate, an enemy and a loose cell stand where the case
// puts them, each carrying the cells the case gives. The carried cells are the team scores, so a lead at the
// goal limit (3) puts the match into the hold for that team.
TEST(BotFuelFrenzyTasks, PrioritiesFollowTheCellsTheLeadAndTheDistances) {
    struct Case {
        const char* Name;
        int BotCells;
        std::optional<float> MateX;
        int MateCells;
        int EnemyCells;
        std::optional<float> CellX;
        bool Overtime;
        float Grab, Retreat, Protect, Chase;
    };
    const Case cases[] = {
        {"nearest of its team to a cell", 0, std::nullopt, 0, 0, -20.0f, false, 800.0f, 0.0f, 0.0f, 0.5f},
        {"a teammate nearer the cell", 0, -19.0f, 0, 0, -20.0f, false, 0.0f, 0.0f, 0.0f, 0.5f},
        {"a teammate nearer, the bot within slotting reach", 0, -25.0f, 0, 0, -24.0f, false, 800.0f, 0.0f,
         0.0f, 0.5f},
        {"no cell known", 0, std::nullopt, 0, 0, std::nullopt, false, 0.0f, 0.0f, 0.0f, 0.5f},
        {"two cells, below the goal in a tie", 2, std::nullopt, 0, 2, std::nullopt, false, 0.0f, 0.0f, 0.0f,
         0.5f},
        {"four cells stop the chase", 4, std::nullopt, 0, 4, std::nullopt, false, 0.0f, 0.0f, 0.0f, 0.0f},
        {"six cells head home", 6, std::nullopt, 0, 6, std::nullopt, false, 0.0f, 2.0f, 0.0f, 0.0f},
        {"holding with a cell retreats", 1, -25.0f, 3, 0, std::nullopt, true, 0.0f, 900.0f,
         2.0f * (1.0f - 25.0f / 900.0f) * 3.0f, 0.5f},
        {"a carrier of three protects nobody", 3, -25.0f, 3, 0, std::nullopt, true, 0.0f, 900.0f, 0.0f, 0.5f},
        {"an ally of two is not worth guarding", 1, -25.0f, 2, 0, std::nullopt, true, 0.0f, 900.0f, 0.0f,
         0.5f},
        {"losing the hold: the cell by distance and the chase", 0, std::nullopt, 0, 3, -26.0f, true, 60.0f,
         0.0f, 0.0f, 50.0f},
        {"losing the hold, a cell beyond ten units", 0, std::nullopt, 0, 3, -15.0f, true, 0.0f, 0.0f, 0.0f,
         50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FuelWorld fuel;
        BotPlayerEntity& bot = fuel.StillBot("bot", GameTeam::Team1, -30.0f);
        FuelWorld::GiveCells(BotWorld::PawnOf(bot), c.BotCells);
        if (c.MateX) {
            FuelWorld::GiveCells(BotWorld::PawnOf(fuel.StillBot("mate", GameTeam::Team1, *c.MateX)),
                                 c.MateCells);
        }
        PawnEntity& enemy = fuel.w.AddHumanPawn("enemy", GameTeam::Team2, {40.0f, FuelWorld::FloorY}, 1000);
        FuelWorld::GiveCells(enemy, c.EnemyCells);
        FuelCellPickup* cell = c.CellX ? &fuel.LooseCell(*c.CellX) : nullptr;
        bot.Engine()->SetClosestFuelCellPickup(cell);
        fuel.w.Run(0.3);  // the cell learns the nearest player of each team, the mode its state
        ASSERT_EQ(fuel.Mode().State(), c.Overtime ? GameState::Overtime : GameState::Progress);

        // Pawns and cells settle at slightly different heights: distances hold to a few hundredths of a unit.
        EXPECT_NEAR(FuelWorld::Priority(bot, "GrabFuelCell"), c.Grab, 0.5f);
        EXPECT_EQ(FuelWorld::Priority(bot, "RetreatWithCells"), c.Retreat);
        EXPECT_NEAR(FuelWorld::Priority(bot, "ProtectFuelCarrier"), c.Protect, 0.01f);
        EXPECT_EQ(FuelWorld::Priority(bot, "Chase"), c.Chase);
    }
}

TEST(BotFuelFrenzyTasks, CampingTheSpawnerYieldsToAFarTargetAndEndsWithTheLastCell) {
    FuelWorld fuel;
    BotPlayerEntity& bot = fuel.StillBot("bot", GameTeam::Team1, -30.0f);
    PawnEntity& enemy = fuel.w.AddHumanPawn("enemy", GameTeam::Team2, {0.0f, FuelWorld::FloorY}, 1000);
    fuel.w.Run(0.1);
    EXPECT_EQ(FuelWorld::Priority(bot, "CampFuelSpawner"), 1.0f) << "no target";
    bot.Engine()->SetTarget(&enemy);
    const float d2 = (enemy.Position() - BotWorld::PawnOf(bot).Position()).SquareMagnitude();
    EXPECT_NEAR(FuelWorld::Priority(bot, "CampFuelSpawner"), d2 / 900.0f, 1e-3f);
    EXPECT_GT(d2 / 900.0f, 0.9f) << "a target 30 units off";

    ASSERT_FALSE(fuel.Mode().DoneSpawningCells());
    const std::int32_t cap = fuel.Mode().NumFuelCellsSpawned() + 1;
    fuel.w.Core().Session->FuelCap = cap;
    fuel.w.Run(8.5);  // the cell timer throws the last cell of the cap
    ASSERT_EQ(fuel.Mode().NumFuelCellsSpawned(), cap);
    ASSERT_TRUE(fuel.Mode().DoneSpawningCells());
    EXPECT_EQ(FuelWorld::Priority(bot, "CampFuelSpawner"), 0.0f);
}

// A bot with its AI on.

TEST(BotFuelFrenzyTasks, ABotGuardsTheTeammateCarryingTheLead) {
    FuelWorld fuel;
    BotPlayerEntity& bot = fuel.w.AddArmedBot("bot", GameTeam::Team1, {20.0f, FuelWorld::FloorY});
    PawnEntity& carrier = fuel.w.AddHumanPawn("carrier", GameTeam::Team1, {0.0f, FuelWorld::FloorY}, 1000);
    FuelWorld::GiveCells(carrier, 3);
    fuel.w.Run(1.5);
    ASSERT_EQ(fuel.Mode().State(), GameState::Overtime);
    EXPECT_EQ(bot.Scheduler().ActiveTaskName(), "ProtectFuelCarrier");
    EXPECT_LT((bot.QueryDetails().TargetPosition - carrier.Position()).Magnitude(), 0.1f);
}

}  // namespace
}  // namespace skyrend::game::test
