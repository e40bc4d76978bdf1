/*
 * Tests the fuel frenzy mode inside a running server match, and the cell spawner entity on its
 * own. The mode tests hand grab, drop and despawn messages straight to the mode instead of moving
 * pawns onto pickups, step the core, and then read scores, phase, timer and the recorded advantage
 * events. They read the phase after a tick, not right after a message. The spawner test delivers
 * schedule messages through a pawn world's client and sets the network time by hand.
 */
#include <gtest/gtest.h>

#include "game/arena/PlayerSpawnAnchor.h"
#include "game/core/CoreTestSupport.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/FuelCellPickup.h"
#include "game/entities/PawnTestSupport.h"
#include "game/modes/GameModeFuelFrenzy.h"

namespace skyrend::game {
namespace {

using test::ServerMatch;

struct AdvantageLog {
    void OnChanged(const GameTeam& advantaged, const GameTeam& disadvantaged) {
        Events.emplace_back(advantaged, disadvantaged);
    }
    std::vector<std::pair<GameTeam, GameTeam>> Events;
};

// A public fuel frenzy match (goal 3, cap 25, 300 s) with one human per team.
struct FuelMatch {
    FuelMatch() {
        match.AddTemplate<GameModeFuelFrenzy>("FuelMode");
        match.AddTemplate<FuelCellSpawnerEntity>("FuelCellSpawner");
        match.AddTemplate<FuelCellPickup>("FuelCellPickup");
        match.Data->AddGameMode(15, "FuelMode", "FF", 5);
        match.Room.Clients = 1;
        match.Init();
        match.Core->LoadMap(1);
        match.AddHuman("red", GameTeam::Team1);
        match.AddHuman("blue", GameTeam::Team2);
        match.Core->SpawnGameMode(match.Data->Mode(15));
        // Set after the mode is spawned, so these values replace whatever spawning left in the
        // session.
        match.Core->Session->GoalLimit = 3;
        match.Core->Session->FuelCap = 25;
        match.Core->Session->TimeLimitSeconds = 300;
        // The registration goes to the mode spawned above and holds the address of `advantages`,
        // so a FuelMatch has to stay where it was built.
        mode().TeamAdvantageChanged().Register(&advantages, &AdvantageLog::OnChanged);
    }
    GameModeFuelFrenzy& mode() const { return dynamic_cast<GameModeFuelFrenzy&>(*match.Core->GameMode()); }
    void Grab(GameTeam team, int times = 1) {
        for (int i = 0; i < times; ++i) mode().ReceiveMessage(PlayerGrabbedFuelCellMsg{team});
    }
    void Drop(GameTeam team, int count) { mode().ReceiveMessage(PlayerDroppedFuelCellMsg{team, count}); }
    void Step() { match.Core->Tick(1.0f / 30.0f); }
    int ScheduleMessages() const {
        int n = 0;
        for (const auto& sent : match.Room.Sent)
            n += sent.Type == MessageId(SkyrendNetworkMessages::MsgScheduleFuelCellSpawn);
        return n;
    }

    ServerMatch match;
    AdvantageLog advantages;
};

// Team1 ends with 3 - 2 = 1 and Team2 with 1. The messages for None and Team3 must leave both
// counts alone.
TEST(FuelFrenzyTest, CellsCarriedAreTheTeamScores) {
    FuelMatch m;
    m.Grab(GameTeam::Team1, 3);
    m.Grab(GameTeam::Team2);
    m.Drop(GameTeam::Team1, 2);
    m.Grab(GameTeam::None);
    m.Drop(GameTeam::Team3, 5);
    EXPECT_EQ(m.mode().Team1Score(), 1);
    EXPECT_EQ(m.mode().Team2Score(), 1);
}

TEST(FuelFrenzyTest, ALeadAtTheGoalStartsTheHoldAndATieEndsIt) {
    FuelMatch m;
    m.mode().BeginProgress();
    m.Grab(GameTeam::Team1, 3);
    m.Grab(GameTeam::Team2, 2);
    m.Step();
    EXPECT_EQ(m.mode().State(), GameState::Overtime);
    EXPECT_EQ(m.mode().HoldingTeam(), GameTeam::Team1);
    EXPECT_NEAR(m.mode().GameTimer(), 22.0, 0.1);
    m.match.Run(5.0);
    m.Grab(GameTeam::Team2);  // 3 to 3
    m.Step();
    EXPECT_EQ(m.mode().State(), GameState::Progress);
    // The five seconds of hold are not taken off the match clock, which reads 300 again.
    EXPECT_NEAR(m.mode().GameTimer(), 300.0, 0.1);
    ASSERT_EQ(m.advantages.Events.size(), 2u);
    EXPECT_EQ(m.advantages.Events[1], std::make_pair(GameTeam::None, GameTeam::None));
}

TEST(FuelFrenzyTest, ALeaderChangeRestartsTheHoldForTheNewLeader) {
    FuelMatch m;
    m.mode().BeginProgress();
    m.Grab(GameTeam::Team1, 4);
    m.Grab(GameTeam::Team2, 3);
    m.Step();
    m.Step();
    ASSERT_EQ(m.mode().State(), GameState::Overtime);
    m.match.Run(10.0);
    EXPECT_NEAR(m.mode().GameTimer(), 12.0, 0.2);
    // Both messages arrive between two ticks, so the 3 to 3 in the middle is not seen as a tie:
    // the expected events hold no None pair.
    m.Drop(GameTeam::Team1, 1);
    m.Grab(GameTeam::Team2);  // 3 to 4
    m.Step();
    EXPECT_EQ(m.mode().State(), GameState::Overtime);
    EXPECT_EQ(m.mode().HoldingTeam(), GameTeam::Team2);
    EXPECT_NEAR(m.mode().GameTimer(), 22.0, 0.1);
    const std::vector<std::pair<GameTeam, GameTeam>> expected = {{GameTeam::Team1, GameTeam::Team2},
                                                                 {GameTeam::Team2, GameTeam::Team1}};
    EXPECT_EQ(m.advantages.Events, expected);
    // Kept to the end of the hold, the lead wins.
    m.match.RunUntil([&] { return m.mode().State() != GameState::Overtime; }, 30 * 30);
    EXPECT_EQ(m.mode().State(), GameState::GameOver);
    EXPECT_EQ(m.mode().GetWinningTeam(), GameTeam::Team2);
}

TEST(FuelFrenzyTest, CellsComeTwoAtOnceThenEveryEightSecondsUpToTheCap) {
    FuelMatch m;
    m.match.Core->Session->FuelCap = 4;
    m.mode().BeginStarting();
    m.match.RunUntil([&] { return m.mode().State() == GameState::Progress; }, 30 * 30);
    EXPECT_EQ(m.mode().NumFuelCellsSpawned(), 2);
    EXPECT_EQ(m.ScheduleMessages(), 2);
    // The count falls from 2 to 1, which makes room for one more cell below the cap: five are made
    // in all.
    m.mode().ReceiveMessage(FuelCellDespawnedMsg{});  // thrown out again later
    EXPECT_EQ(m.mode().NumFuelCellsSpawned(), 1);
    m.match.Run(8.2);
    EXPECT_EQ(m.mode().NumFuelCellsSpawned(), 2);
    // Goes past 24 s of progress: the cells due at 16 s and 24 s raise the count from 2 to 4. The
    // extra 0.2 s keeps the checks clear of step rounding.
    m.match.Run(16.2);
    EXPECT_EQ(m.mode().NumFuelCellsSpawned(), 4);
    EXPECT_TRUE(m.mode().DoneSpawningCells());
    // Two by the start of progress, then one more with the cell at 8 s and one with the cell at 16
    // s: 2 + 1 + 1 = 4.
    EXPECT_EQ(m.ScheduleMessages(), 4);  // none announced after the last cell
    std::vector<FuelCellPickup*> cells;
    m.match.Core->GetEntitiesOfType(cells);
    EXPECT_EQ(cells.size(), 5u);  // the despawned one only reported itself
    // Every cell is out without a win: the 20 s final phase, which only its timer ends.
    EXPECT_EQ(m.mode().State(), GameState::SuddenDeath);
    // The final phase starts near 24 s and so ends near 44 s; the two runs look at about 43.4 s
    // and 44.9 s.
    m.match.Run(19.0);
    EXPECT_EQ(m.mode().State(), GameState::SuddenDeath);
    m.match.Run(1.5);
    EXPECT_EQ(m.mode().State(), GameState::GameOver);
}

TEST(FuelFrenzyTest, PlayersSpawnOnlyAtTheirTeamsAnchors) {
    FuelMatch m;
    PlayerEntity& red = *m.match.Core->Players()[0];
    PlayerSpawnAnchor own, other;
    own.Team = GameTeam::Team1;
    other.Team = GameTeam::All;
    // Both share a position, so the team alone can decide: even an anchor for GameTeam::All is
    // refused.
    own.Position = other.Position = {50.0f, 50.0f};
    EXPECT_TRUE(m.mode().FilterSpawnPoint(*m.match.Core, red, own, 100.0));
    EXPECT_FALSE(m.mode().FilterSpawnPoint(*m.match.Core, red, other, 100.0));
}

// The map of this fixture has no spawner anchor, so the other FuelMatch tests run without a
// spawner entity as well, and cells still come out.
TEST(FuelFrenzyTest, MissingSpawnerAnchorIsLogged) {
    FuelMatch m;
    EXPECT_EQ(m.match.Log.Count(zarvo::LogLevel::Error, "No fuel spawners found on map!"), 1);
    EXPECT_EQ(m.mode().FuelSpawnerEntity(), nullptr);
}

struct SpawnCounter {
    void OnSpawned() { ++Count; }
    int Count = 0;
};

TEST(FuelCellSpawnerTest, RaisesItsEventForADueCellAndWhenTheTimeIsReached) {
    test::PawnWorld world(false);
    world.AddTemplate<FuelCellSpawnerEntity>("FuelCellSpawner");
    FuelCellSpawnerEntity& spawner = world.Core->Instantiate<FuelCellSpawnerEntity>("FuelCellSpawner");
    SpawnCounter counter;
    spawner.OnFuelCellSpawned().Register(&counter, &SpawnCounter::OnSpawned);
    const auto schedule = [&](double time) {
        const auto body = test::WrittenBytes([&](vireo::IDataWriter& w) { w.WriteDouble(time); });
        world.Client.Deliver(MessageId(SkyrendNetworkMessages::MsgScheduleFuelCellSpawn), body);
    };
    world.Core->Engine().NetworkTime = 100.0;
    EXPECT_FALSE(spawner.SpawnScheduled());
    schedule(105.0);
    EXPECT_EQ(counter.Count, 0);
    // A time that is still pending counts as due when a new one arrives, so the event for 105 is
    // raised now, at 100, and 110 takes its place: 110 - 100 = 10 s left.
    schedule(110.0);  // a second time before the first was reached
    EXPECT_EQ(counter.Count, 1);
    EXPECT_DOUBLE_EQ(spawner.TimeUntilNextSpawn(), 10.0);
    world.Core->Engine().NetworkTime = 110.5;
    world.Core->Tick(test::PawnWorld::Dt);
    EXPECT_EQ(counter.Count, 2);
    EXPECT_FALSE(spawner.SpawnScheduled());
    // Destroying the spawner has to take its listener off the client, or a later message would
    // reach a destroyed entity.
    spawner.Destroy();
    EXPECT_TRUE(world.Client.Listeners[MessageId(SkyrendNetworkMessages::MsgScheduleFuelCellSpawn)].empty());
}

}  // namespace
}  // namespace skyrend::game
