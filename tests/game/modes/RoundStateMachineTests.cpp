/*
 * Tests the phases of a round in the base mode: vote, idle, skirmish, starting, progress,
 * overtime, sudden death and game over, along with pauses, timers, scores, the water level and the
 * replacement of one mode by another. The fixture spawns a test mode in a server match and records
 * the transitions the core reports with their network times. Some tests let the match walk by
 * itself, others call the Begin methods to jump to a phase and then step the core until the state
 * changes. One test copies the server's state into a mirror on a client core.
 */
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/CoreTestSupport.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "netcode/io/DataWriteMeasurer.h"

namespace skyrend::game {
namespace {

using namespace test;
constexpr float Step = 1.0f / 30.0f;
// Two and a half steps, about 0.083 s, of slack for phases that begin and end on step boundaries.
constexpr double StepTolerance = 2.5 * Step;

using Transition = std::pair<GameState, GameState>;

// A public match with one connected human. With a vote (mode 2 on map 2 wins) leaving MapVote swaps the
// mode; without one the first mode stays, so a test can drive it through its transitions directly.
class RoundStateMachineTest : public ::testing::Test {
protected:
    // Puts the rules and the recorder in place before the mode is spawned, because spawning
    // already opens the vote and the changes after it must be seen. The client count is raised
    // beforehand too: a vote without clients falls back to Idle. On return the first mode of a
    // public match is in MapVote.
    void Start(std::optional<DynamicSessionParameters> dynamic = std::nullopt, bool withVote = false) {
        auto rules = std::make_unique<RecordingRules>(calls);
        if (withVote) rules->MakeVote = [] { return std::make_unique<FixedVote>(IMapVote::Choice{2, 2, 0}); };
        match.Core->SetRules(std::move(rules));
        match.Core->OnGameStateChanged.Register(this, &RoundStateMachineTest::Record);
        match.Room.Clients = 1;
        match.Init(dynamic);
        match.Core->LoadMap(1);
        match.AddHuman("human", GameTeam::Team1, clients.Handle(0));
        match.Core->SpawnGameMode(match.Data->Mode(1));
    }
    // Adds to both lists in one call, so an index in `times` belongs to the same index in
    // `transitions`.
    void Record(const GameState& previous, const GameState& next) {
        transitions.emplace_back(previous, next);
        times.push_back(match.Core->NetworkTime());
    }
    // Unscaled seconds until the mode reaches `state`.
    double RunUntilState(GameState state, int maxSteps = 20000) {
        // A negative step count means the state was not reached. The default of 20000 steps is
        // about 667 s, enough for the 300 s of game over.
        const int steps = match.RunUntil([&] { return match.Core->GameMode()->State() == state; }, maxSteps);
        EXPECT_GE(steps, 0) << "never reached state " << int(state);
        return steps * double(Step);
    }
    static DynamicSessionParameters Duration(std::int32_t seconds) {
        DynamicSessionParameters dynamic;
        dynamic.HasDurationSeconds = true;
        dynamic.DurationSeconds = seconds;
        return dynamic;
    }

    ServerMatch match;
    TestClients clients;
    std::vector<std::string> calls;
    std::vector<Transition> transitions;
    std::vector<double> times;
};

// Follows one match through the vote (7 s), the swap, the start (10 s), progress (60 s) and game
// over (300 s) to the next vote, without calling a Begin method.
TEST_F(RoundStateMachineTest, PublicMatchWalk) {
    Start(Duration(60), true);
    TestMode* first = &match.Mode();
    EXPECT_EQ(first->State(), GameState::MapVote);
    EXPECT_NE(match.Core->VotingController(), nullptr);  // the first vote is open too

    RunUntilState(GameState::Progress);
    TestMode* second = &match.Mode();
    EXPECT_NE(second, first);
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_EQ(match.Core->Session->ModeID, 2);
    EXPECT_EQ(match.Core->Session->MapID, 2);
    EXPECT_EQ(match.Core->Session->TimeLimitSeconds, 60);
    ASSERT_NE(match.Core->Players()[0]->ControlledEntity(), nullptr);  // Starting spawned the pawn

    RunUntilState(GameState::GameOver);
    EXPECT_EQ(match.Core->TimeScale, 1.0f);  // the slow motion starts on the next step
    match.Core->Tick(Step);
    EXPECT_LT(match.Core->TimeScale, 1.0f);
    RunUntilState(GameState::Idle);
    EXPECT_EQ(match.Core->Players()[0]->ControlledEntity(), nullptr);  // Idle cleared the pawns

    // A mode's first state begins before the core listens to it, so the swapped-in mode's Starting is not
    // reported; its later changes are.
    const std::vector<Transition> expected{{GameState::MapVote, GameState::Idle},
                                           {GameState::Starting, GameState::Progress},
                                           {GameState::Progress, GameState::GameOver},
                                           {GameState::GameOver, GameState::Idle}};
    ASSERT_EQ(transitions, expected);
    EXPECT_NEAR(times[0], 7.0, StepTolerance);
    // Runs from the first mode's Idle to the second mode's Progress, because the Starting in
    // between is not recorded.
    EXPECT_NEAR(times[1] - times[0], 10.0, StepTolerance);
    EXPECT_NEAR(times[2] - times[1], 60.0, StepTolerance);
    EXPECT_NEAR(times[3] - times[2], 300.0, StepTolerance);  // network time: the slow motion stretches it

    EXPECT_EQ(match.Log.Count(zarvo::LogLevel::Log, "Selected Mode: 2 Map: 2 Mutator: 0"), 1);
    EXPECT_EQ(match.Log.Count(zarvo::LogLevel::Log, "[GAME MODE] Game is about to start"), 1);
    EXPECT_EQ(match.Log.Count(zarvo::LogLevel::Log, "[GAME MODE] Game started"), 1);
    const auto scaleMessages = match.Room.SentOfType(MessageId(SkyrendNetworkMessages::MsgTimeScaleChanged));
    // Compares whole bodies, so the order and width of the four values count as well, and exactly
    // one such message may go out.
    EXPECT_EQ(std::count_if(scaleMessages.begin(), scaleMessages.end(),
                            [](const SentMessage& m) {
                                return m.Body == WrittenBytes([](auto& w) {
                                           w.WriteSingle(0.25f);
                                           w.WriteSingle(0.5f);
                                           w.WriteSingle(0.5f);
                                           w.WriteSingle(8.0f);
                                       });
                            }),
              1);

    // After game over the match waits for its expected players and votes again.
    match.Core->Tick(Step);
    EXPECT_EQ(match.Core->GameMode()->State(), GameState::MapVote);
    EXPECT_EQ(transitions.back(), (Transition{GameState::Idle, GameState::MapVote}));
}

TEST_F(RoundStateMachineTest, StateChangeOrderAndTimerDelay) {
    Start();
    TestMode& mode = match.Mode();
    mode.AddTimerDelay(2.5);
    // The vote lasts 7 s, and a delay adds to what is left: 7 + 2.5 = 9.5.
    EXPECT_NEAR(mode.GameTimer(), 9.5, 1e-9);
    mode.Hooks.clear();
    mode.BeginSkirmish();
    // A delay belongs to the phase it was given in; the change of state clears it.
    EXPECT_EQ(mode.TimerDelay(), 0.0);
    // The mode's own hook ran before the event, which still saw the old state.
    ASSERT_FALSE(mode.Hooks.empty());
    EXPECT_EQ(mode.Hooks.front(), "state " + std::to_string(int(GameState::Skirmish)));
    EXPECT_EQ(transitions.back(), (Transition{GameState::MapVote, GameState::Skirmish}));
}

TEST_F(RoundStateMachineTest, MapVoteWithoutClientsFallsBackToIdle) {
    Start();
    // The last client leaves during the vote. One tick is enough to fall back, without waiting for
    // the 7 s to pass.
    match.Room.Clients = 0;
    match.Core->Tick(Step);
    EXPECT_EQ(match.Core->GameMode()->State(), GameState::Idle);
    match.Run(5.0);
    EXPECT_EQ(match.Core->GameMode()->State(), GameState::Idle);  // waits for a client
}

TEST_F(RoundStateMachineTest, FailingVoteLeavesTheModeInPlace) {
    // Set up by hand, since Start offers no failing vote. The exception raised while the choices
    // are made is logged and does not leave SpawnGameMode, so the mode goes on without a voting
    // controller.
    auto rules = std::make_unique<RecordingRules>(calls);
    rules->MakeVote = [] { return std::make_unique<FixedVote>(IMapVote::Choice{2, 2, 0}, true); };
    match.Core->SetRules(std::move(rules));
    match.Room.Clients = 1;
    match.Init();
    match.Core->SpawnGameMode(match.Data->Mode(1));
    TestMode* mode = &match.Mode();
    EXPECT_EQ(match.Core->VotingController(), nullptr);
    EXPECT_EQ(match.Log.Count(zarvo::LogLevel::Exception,
                              "Failed to create map vote choices: no maps to vote on\n"),
              1);
    RunUntilState(GameState::Idle);
    EXPECT_EQ(&match.Mode(), mode);
}

TEST_F(RoundStateMachineTest, TiesGoToOvertimeOrSuddenDeath) {
    struct Case {
        const char* Name;
        bool Tied;
        bool SuddenDeath;
        bool TieBreaker;
        double UntieAfter;    // seconds into the extra phase; < 0: stays tied
        GameState Extra;      // state after the time limit
        double ExtraSeconds;  // until game over
    };
    for (const Case& c :
         {Case{"no tie", false, false, true, -1, GameState::GameOver, 0},
          Case{"overtime, still tied", true, false, true, -1, GameState::Overtime, 30},
          Case{"overtime, untied", true, false, true, 3, GameState::Overtime, 30},
          Case{"sudden death breaks the tie", true, true, true, 3, GameState::SuddenDeath, 3},
          Case{"sudden death without tie breaker", true, true, false, 3, GameState::SuddenDeath, 30},
          Case{"sudden death, still tied", true, true, true, -1, GameState::SuddenDeath, 30}}) {
        SCOPED_TRACE(c.Name);
        ServerMatch local;
        // Set on the template, so the spawned mode starts with them. Untying later changes the
        // running mode's own settings instead.
        local.ModeTemplate->Settings.Tied = c.Tied;
        local.ModeTemplate->Settings.OvertimeIsSuddenDeath = c.SuddenDeath;
        local.ModeTemplate->Settings.SuddenDeathIsTieBreaker = c.TieBreaker;
        local.Room.Clients = 1;
        local.Init(Duration(5));
        local.Core->SpawnGameMode(local.Data->Mode(1));
        TestMode& mode = local.Mode();
        mode.BeginProgress();
        const int toLimit = local.RunUntil([&] { return mode.State() != GameState::Progress; });
        EXPECT_NEAR(toLimit * Step, 5.0, StepTolerance);
        EXPECT_EQ(mode.State(), c.Extra);
        if (c.Extra == GameState::GameOver) continue;
        if (c.UntieAfter >= 0) {
            local.Run(c.UntieAfter);
            mode.Settings.Tied = false;
        }
        const int rest = local.RunUntil([&] { return mode.State() == GameState::GameOver; });
        // Adds the wait before untying back in. Untied after 3 s, sudden death with a tie breaker
        // ends at once, 3 + 0 = 3, while overtime runs on, 3 + 27 = 30. A case that stays tied
        // holds -1, which counts as 0 here.
        EXPECT_NEAR(rest * Step + std::max(c.UntieAfter, 0.0), c.ExtraSeconds, StepTolerance);
    }
}

TEST_F(RoundStateMachineTest, RoundsAdvanceOnlyWithSeveralRounds) {
    Start();
    TestMode& mode = match.Mode();
    mode.Settings.TeamBased = true;
    mode.SetTeam1Score(2);
    match.Core->Session->MaxRounds = 1;
    mode.BeginProgress();
    mode.EndRound();
    EXPECT_EQ(mode.Round(), 0);
    EXPECT_EQ(mode.State(), GameState::Progress);

    match.Core->Session->MaxRounds = 3;
    mode.Settings.GoalReached = true;
    match.Core->Tick(Step);  // goal: the round ends and, the base round being final, so does the game
    EXPECT_EQ(mode.Round(), 1);
    // Ending the round gave Team1 a point: 2 + 1 = 3.
    EXPECT_EQ(mode.Team1Score(), 3);
    EXPECT_EQ(mode.State(), GameState::GameOver);
    EXPECT_NEAR(mode.GameTimer(), 300.0, 1e-6);
}

TEST_F(RoundStateMachineTest, TimerQueries) {
    Start();
    TestMode& mode = match.Mode();
    mode.AddGameTime(-100);  // would go below zero: unchanged
    EXPECT_NEAR(mode.GameTimer(), 7.0, 1e-9);
    mode.AddGameTime(3);
    EXPECT_NEAR(mode.GameTimer(), 10.0, 1e-9);
    mode.SetTimerStopped(true);
    // A delay added while the timer is stopped is kept but not shown: the timer reads 10 until it
    // runs again and then 10 + 5 = 15. The second spent stopped costs nothing.
    mode.AddTimerDelay(5);
    match.Run(1.0);
    EXPECT_NEAR(mode.GameTimer(), 10.0, 1e-9);  // frozen at the last value
    mode.SetTimerStopped(false);
    EXPECT_NEAR(mode.GameTimer(), 15.0, 1e-9);
    EXPECT_EQ(mode.TimeInProgress(), 0.0);
}

TEST_F(RoundStateMachineTest, ResultsInModesWithoutTeams) {
    Start();
    TestMode& mode = match.Mode();
    EXPECT_EQ(mode.GetWinningTeam(), GameTeam::None);
    EXPECT_EQ(match.Log.Count(zarvo::LogLevel::Error,
                              "SkyrendGameCore.GetWinningTeam called while in a non-TeamBased game mode!"),
              1);
    PlayerEntity& human = *match.Core->Players()[0];
    PlayerEntity& other = match.AddHuman("other");
    PlayerEntity& third = match.AddHuman("third");
    // By score the order is other 9, human 5, third 1, so the places are 1, 2 and 3.
    human.Score = 5;
    other.Score = 9;
    third.Score = 1;
    EXPECT_EQ(mode.GetPlayerPlacement(other), 1);
    EXPECT_EQ(mode.GetPlayerPlacement(third), 3);
    EXPECT_TRUE(mode.IsPlayerWinning(other));
    EXPECT_FALSE(mode.IsPlayerWinning(human));  // index 1 is not below 3 / 2
    // Not a player of this match, yet the answer is 1, the same as for the leader; a caller can't
    // tell the two apart.
    auto stranger = vireo::ObjectPool<PlayerEntity>::Get();
    EXPECT_EQ(mode.GetPlayerPlacement(*stranger), 1);
    mode.AddScore(GameTeam::None);
    EXPECT_EQ(match.Log.Count(zarvo::LogLevel::Error, "Tried to add score for None team, this is not valid!"),
              1);
    EXPECT_THROW(mode.AddScore(GameTeam::Team3), InvalidOperationError);
}

// ---- pauses ----

TEST_F(RoundStateMachineTest, ReconnectPauseLengthAndForfeit) {
    struct Case {
        std::int32_t Disconnects;
        double PauseSeconds;
    };
    // The first disconnect allows 30 s and each further one 5 s less, but not below 0: 6 give 30 -
    // 25 = 5, 7 give 0, and 9 would come to -10 but give 0 as well.
    for (const Case& c : {Case{1, 30}, Case{2, 25}, Case{6, 5}, Case{7, 0}, Case{9, 0}}) {
        SCOPED_TRACE(c.Disconnects);
        ServerMatch local;
        local.ModeTemplate->Settings.TeamBased = true;
        local.Room.Clients = 1;
        local.Init();
        local.Core->SpawnGameMode(local.Data->Mode(1));
        local.AddHuman("stays", GameTeam::Team2);
        TestBot& replacement = local.AddBot("replacement", GameTeam::Team1);
        // Marks the bot as holding a missing human's place, which keeps the pause going; without
        // such a bot the match would begin to resume.
        replacement.Replacement = true;
        replacement.Score = 40;
        TestMode& mode = local.Mode();
        mode.BeginProgress();
        mode.BeginReconnectPaused(c.Disconnects);
        EXPECT_EQ(mode.PauseState(), ModePauseState::ReconnectPaused);
        EXPECT_NEAR(mode.PauseTimer(), c.PauseSeconds, 1e-9);
        EXPECT_EQ(local.Core->TimeScale, 0.0f);
        const double gameTimer = mode.GameTimer();
        const int steps = local.RunUntil([&] { return mode.State() == GameState::GameOver; });
        EXPECT_NEAR(steps * Step, c.PauseSeconds, StepTolerance);
        EXPECT_NEAR(gameTimer, 300.0, 1e-6);  // the phase timer stood still meanwhile
        EXPECT_EQ(replacement.Score, 0);      // forfeit: bots lose their points, the human's team wins
        EXPECT_EQ(mode.Team2Score(), 1);
        EXPECT_EQ(mode.Team1Score(), 0);
    }
}

TEST_F(RoundStateMachineTest, ReturningHumanResumesAfterFiveUnscaledSeconds) {
    Start();
    TestMode& mode = match.Mode();
    mode.BeginReconnectPaused(1);  // MapVote cannot be paused
    EXPECT_EQ(mode.PauseState(), ModePauseState::Running);
    mode.BeginProgress();
    mode.BeginReconnectPaused(1);
    match.Core->Tick(Step);  // no replacement bot: the human is back
    EXPECT_EQ(mode.PauseState(), ModePauseState::ReconnectResuming);
    // Still frozen: the scale goes back to 1 when the resume countdown ends, not when it begins.
    EXPECT_EQ(match.Core->TimeScale, 0.0f);
    const int steps = match.RunUntil([&] { return mode.PauseState() == ModePauseState::Running; });
    EXPECT_NEAR(steps * Step, 5.0, StepTolerance);
    EXPECT_EQ(match.Core->TimeScale, 1.0f);
}

TEST_F(RoundStateMachineTest, ManualPause) {
    Start();
    TestMode& mode = match.Mode();
    mode.BeginManualPause();
    EXPECT_EQ(mode.PauseState(), ModePauseState::Running);
    mode.BeginStarting();
    mode.BeginManualPause();
    EXPECT_EQ(mode.PauseState(), ModePauseState::ManualPaused);
    const double timer = mode.GameTimer();
    match.Run(3.0);
    EXPECT_EQ(mode.GameTimer(), timer);
    // There is no countdown here, unlike after a reconnect pause: the scale is 1 again when the
    // call returns.
    mode.BeginManualResume();
    EXPECT_EQ(match.Core->TimeScale, 1.0f);
    match.Run(1.0);
    EXPECT_LT(mode.GameTimer(), timer);
}

// ---- skirmish, water, clients ----

TEST_F(RoundStateMachineTest, CustomMatchesStartInSkirmishAndWait) {
    match.Parameters.IsCustom = true;
    match.Room.Clients = 1;
    match.Init();
    match.AddHuman("host");
    match.Core->SpawnGameMode(match.Data->Mode(1));
    EXPECT_EQ(match.Mode().State(), GameState::Skirmish);
    match.Run(2.0);
    EXPECT_EQ(match.Mode().State(), GameState::Skirmish);
    match.Core->Session->Skillz = true;  // a tournament session starts once a human is there
    match.Core->Tick(Step);
    EXPECT_EQ(match.Mode().State(), GameState::Starting);
    // Replacing the mode in a custom match leads back to Skirmish, even in a tournament session,
    // while a public replacement goes to Starting.
    match.Core->SpawnGameMode(match.Data->Mode(2));
    EXPECT_EQ(match.Mode().State(), GameState::Skirmish);
}

TEST_F(RoundStateMachineTest, PublicReplacementStartsInStarting) {
    Start(std::nullopt, true);
    // Start has already spawned mode 1, so this is a replacement and skips the vote.
    match.Core->SpawnGameMode(match.Data->Mode(2));
    EXPECT_EQ(match.Mode().State(), GameState::Starting);
    EXPECT_EQ(match.Core->Session->ModeID, 2);
}

TEST_F(RoundStateMachineTest, GameOverFromIdleKeepsTheTimeScale) {
    Start();
    // Game over reached from Progress slows time from the next step on. From Idle it must not, and
    // the run of one second below gives a late change time to show.
    match.Mode().BeginIdle();
    match.Mode().EndGame();
    EXPECT_EQ(match.Core->TimeScale, 1.0f);
    match.Run(1.0);
    EXPECT_EQ(match.Core->TimeScale, 1.0f);
}

TEST_F(RoundStateMachineTest, SubmergedWaterCycle) {
    DynamicSessionParameters dynamic = Duration(0);  // no time limit
    dynamic.HasMutatorType = true;
    dynamic.MutatorType = MutatorType::Submerged;
    Start(dynamic);
    // Replaces the map that Start loaded, since the water starts from the floor of the current
    // map.
    match.Core->LoadMap(2);  // floor at y = -3
    TestMode& mode = match.Mode();
    mode.TickSubmergedHeight();
    EXPECT_EQ(mode.SubmergedHeight(), -3.0f);
    mode.BeginProgress();
    struct Sample {
        double At;
        float Height;
    };
    double elapsed = 0;
    // The water is still at the floor after 5 s, passes the middle at 35 s, (-3 + 17) / 2 = 7,
    // stands at 17 at 60 s and 65 s, and is down to the middle again at 95 s.
    for (const Sample& s : {Sample{5, -3}, Sample{35, 7}, Sample{60, 17}, Sample{65, 17}, Sample{95, 7}}) {
        match.Run(s.At - elapsed);
        elapsed = s.At;
        EXPECT_NEAR(mode.SubmergedHeight(), s.Height, 0.5f) << s.At;
    }
}

TEST_F(RoundStateMachineTest, ClientMirrorsTheStateWithoutEvents) {
    Start();
    TestMode& server = match.Mode();
    server.Settings.TeamBased = true;
    server.BeginProgress();
    server.SetTeam1Score(4);
    server.SetTeam2Score(-3);
    // The record goes through bytes and back, as it would over the network, so the mirror sees
    // just what serialization keeps.
    const vireo::Pooled<GameModeNetState> state = server.StateFor();
    const auto body = WrittenBytes([&](auto& w) { state->Serialize(w); });
    auto reader = vireo::DataReader::Get(body, static_cast<std::int32_t>(body.size()));
    GameModeNetState received;
    received.Deserialize(*reader);

    FakeClient client;
    // Built around a client, so it takes the client branch when ticked. It shares the match's
    // data, arenas and entity table, which lets it instantiate the same mode template.
    SkyrendGameCore clientCore(match.Data, match.Arenas, &client, nullptr, match.Log, nullptr, match.Table);
    TestMode& mirror = clientCore.Instantiate<TestMode>(match.ModeTemplate);
    bool fired = false;
    // A lambda that captures can't become a plain function pointer, so the handler reaches the
    // flag through a static.
    static bool* firedSink = nullptr;
    firedSink = &fired;
    mirror.GameStateChanged().Register(+[](const GameState&, const GameState&) { *firedSink = true; });
    mirror.Hooks.clear();
    mirror.ApplyFromServer(received);
    EXPECT_EQ(mirror.State(), GameState::Progress);
    EXPECT_EQ(mirror.Team1Score(), 4);
    EXPECT_EQ(mirror.Team2Score(), -3);
    EXPECT_NEAR(mirror.GameTimer(), server.GameTimer(), 1e-9);
    EXPECT_FALSE(fired);
    EXPECT_TRUE(mirror.Hooks.empty());
    clientCore.Tick(Step);  // the client branch runs no state machine
    EXPECT_EQ(mirror.State(), GameState::Progress);

    received.IsTeamBased = false;
    received.Team1Score = 0;
    mirror.ApplyFromServer(received);
    EXPECT_EQ(mirror.Team1Score(), 4);  // scores are taken only from team-based records

    // A delta of the record against itself has no changes to carry, so 10 bits are the cost of an
    // update in which nothing moved.
    vireo::DataWriteMeasurer measurer;
    state->DeltaSerialize(static_cast<const vireo::ISerializable&>(*state), measurer);
    EXPECT_EQ(measurer.BitsWritten(), 10);
}

// ---- replacing the mode ----

TEST_F(RoundStateMachineTest, BadTemplatesLeaveTheRunningMode) {
    Start(std::nullopt, true);
    TestMode& running = match.Mode();
    const std::int32_t modeID = match.Core->Session->ModeID;
    struct Case {
        const char* Asset;
        const char* Error;
    };
    for (const Case& c : {Case{"Missing", "Failed to find game mode template Missing"},
                          Case{"Pawn", "Entity template Pawn is not a game mode type"}}) {
        // The row goes straight to SpawnGameMode, so its asset name decides how the spawn fails:
        // one name finds no template, the other finds a template of the wrong kind.
        data::GameMode row;
        row.ID = 9;
        row.Asset = c.Asset;
        row.Key = "FFA";
        try {
            match.Core->SpawnGameMode(row);
            ADD_FAILURE() << c.Asset;
        } catch (const InvalidOperationError& e) {
            EXPECT_STREQ(e.what(), c.Error);
        }
        // The template has to be checked before the old mode is destroyed or the session changed,
        // so that a failed spawn leaves nothing half done.
        EXPECT_EQ(match.Core->GameMode(), &running);
        EXPECT_FALSE(running.IsDestroyed());
        EXPECT_EQ(match.Core->Session->ModeID, modeID);
    }
    // 8 s is past the 7 s vote and still inside the 10 s start phase of the mode that was voted
    // in.
    match.Run(8.0);  // the old mode still runs its states and its swap
    EXPECT_EQ(match.Mode().State(), GameState::Starting);
}

}  // namespace
}  // namespace skyrend::game
