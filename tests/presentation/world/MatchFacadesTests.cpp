/*
 * Drives the mode and session facades with hand-made snapshots and compares the signals they fire,
 * as text traces, with the expected order. A Recorder listens to the signals, and each fixture
 * hands them to its facade before a test attaches an entity. Snapshots then go through Deliver,
 * which takes the previous record, the next one and a flag for the first snapshot. Taking the
 * trace empties it, so tests drain it between steps to look at one step alone. The mode fixture
 * also has a step signal that tests fire by hand to see the timers.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/core/SessionEntity.h"
#include "game/modes/GameModeFFA.h"
#include "game/modes/GameModeSurvival.h"
#include "game/modes/GameModeTDM.h"
#include "presentation/world/ClientMatch.h"
#include "presentation/world/GameModeFacade.h"
#include "presentation/world/SessionFacade.h"

namespace skyrend::presentation::test {
namespace {

using game::GameModeNetState;
using game::GameModeSurvivalNetState;
using game::GameState;
using game::SessionEntityNetState;
using Trace = std::vector<std::string>;

// Every match signal a facade fires, in order, as "name:value".
struct Recorder {
    // Grows with each signal until Take empties it, so a test that skips Take sees earlier steps
    // mixed into its trace.
    Trace Fired;
    // Enum values are recorded as their numbers, which is why the expected traces read "state:4"
    // for Progress, "state:3" for Starting and "state:2" for Skirmish.
    void State(const GameState& s) { Add("state", static_cast<int>(s)); }
    void Pause(const game::ModePauseState& s) { Add("pause", static_cast<int>(s)); }
    void Round(const std::int32_t& r) { Add("round", r); }
    void Stopped(const bool& s) { Add("stopped", s); }
    // The team number is part of the name, so a score of 5 for the second team reads "team2:5" and
    // a mix-up of teams shows in the trace.
    void Score(const game::GameTeam& team, const std::int32_t& score) {
        Fired.push_back("team" + std::to_string(static_cast<int>(team)) + ":" + std::to_string(score));
    }
    void Wave(const std::int32_t& w) { Add("wave", w); }
    void Enemies(const std::int32_t& e) { Add("enemies", e); }
    void Variants(const game::WaveVariant& v) { Add("variants", static_cast<int>(v)); }
    // The cast drops any fraction, so 90.0 and 90.9 would both read "timer:90"; the tests use
    // whole seconds.
    void GameTimer(const double& t) { Add("timer", static_cast<int>(t)); }
    void PauseTimer(const double& t) { Add("pausetimer", static_cast<int>(t)); }
    void Mode(const std::int32_t& m) { Add("mode", m); }
    void Map(const std::int32_t& m) { Add("map", m); }
    void Mutator(const std::int32_t& m) { Add("mutator", m); }
    void Host(const std::int32_t& h) { Add("host", h); }
    void Add(const char* name, int value) {
        Fired.push_back(std::string(name) + ":" + std::to_string(value));
    }
    // Swaps in an empty trace while returning the old one, so the next step starts from nothing.
    Trace Take() { return std::exchange(Fired, {}); }
};

// Makes a signal of type S whose listener is the given Recorder method. The signal holds a plain
// pointer to the recorder, so the recorder must still exist whenever the signal fires.
template <class S, class F>
std::shared_ptr<S> Listened(Recorder& recorder, F handler) {
    auto signal = std::make_shared<S>();
    signal->Register({&recorder, handler});
    return signal;
}

// Builds the survival record, which also converts to GameModeNetState for the other modes. The
// fixed values (5 enemies, variants 2, 90 seconds) are the source of "enemies:5", "variants:2" and
// "timer:90" in the traces. Scores and wave default to 0.
GameModeSurvivalNetState ModeState(GameState phase, std::int32_t round, std::int16_t team1 = 0,
                                   std::int16_t team2 = 0, std::int32_t wave = 0) {
    GameModeSurvivalNetState s;
    s.GamePhase = static_cast<std::uint32_t>(phase);
    s.Round = round;
    s.IsTeamBased = true;
    s.Team1Score = team1;
    s.Team2Score = team2;
    s.Wave = wave;
    s.EnemiesLeft = 5;
    s.Variants = 2;
    s.GameTime = 90.0;
    return s;
}

class GameModeFacadeTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the facade goes first, while the recorder its
    // signals point to and the match still exist.
    ClientMatch match;
    Recorder recorder;
    GameModeFacade facade;

    void SetUp() override {
        facade.Logger = match.Log;
        facade.GameStateChanged = Listened<GameStateChangedSignal>(recorder, &Recorder::State);
        facade.PauseStateChanged = Listened<PauseStateChangedSignal>(recorder, &Recorder::Pause);
        facade.RoundChanged = Listened<RoundChangedSignal>(recorder, &Recorder::Round);
        facade.TimerStoppedChanged = Listened<TimerStoppedChangedSignal>(recorder, &Recorder::Stopped);
        facade.TeamScoreChanged = Listened<TeamScoreChangedSignal>(recorder, &Recorder::Score);
        facade.WaveChanged = Listened<WaveChangedSignal>(recorder, &Recorder::Wave);
        facade.WaveEnemiesLeft = Listened<WaveEnemiesLeftSignal>(recorder, &Recorder::Enemies);
        facade.WaveVariantsChanged = Listened<WaveVariantsChangedSignal>(recorder, &Recorder::Variants);
        facade.GameTimerChanged = Listened<GameTimerChangedSignal>(recorder, &Recorder::GameTimer);
        facade.PauseTimerChanged = Listened<PauseTimerChangedSignal>(recorder, &Recorder::PauseTimer);
        // Not recorded: tests fire it themselves to stand for one game step. It is in place before
        // Initialize is called.
        facade.PostGameTick = std::make_shared<PostGameTickSignal>();
        facade.Initialize();
    }
    // Runs before the fixture's members are destroyed, so the facade is disposed while the match
    // and its entities still exist.
    void TearDown() override { facade.Dispose(); }

    // Runs the snapshots of one mode entity from its spawn; the trace of the last snapshot.
    template <class Mode, class State>
    Trace Run(const std::vector<State>& states) {
        Mode& mode = match.Add<Mode>();
        facade.SetEntity(mode);
        std::optional<State> previous;
        Trace last;
        for (const State& next : states) {
            // The flag is true just for the first record, while previous is still empty; from the
            // second on, the facade has a record to compare with.
            Deliver(facade, mode, previous, next, !previous.has_value());
            previous = next;
            last = recorder.Take();
        }
        return last;
    }
};

// All cases share one facade, so each Run must also start afresh: a first snapshot announces
// everything even though an earlier case ended on another mode with values of its own.
TEST_F(GameModeFacadeTest, EachSnapshotSignalsWhatChangedInTheFixedOrder) {
    struct Case {
        const char* Name;
        bool Survival;
        std::vector<GameModeSurvivalNetState> States;
        Trace Expected;  // of the last snapshot
    };
    // The base for the single-change cases: the copies below alter one field each, so any second
    // signal in their traces would be a false change.
    const auto progress = ModeState(GameState::Progress, 1, 3, 4);
    auto roundTwo = progress;
    roundTwo.Round = 2;
    auto scored = progress;
    scored.Team2Score = 5;
    auto nextWave = ModeState(GameState::Progress, 1, 0, 0, 3);
    // Both records carry variants 2, so going from wave 2 with 5 enemies to wave 3 with 2 fires
    // "wave:3" and "enemies:2" but nothing for the variants.
    nextWave.EnemiesLeft = 2;
    const std::vector<Case> cases = {
        // The team scores come twice on the spawn snapshot: from the spawn step and from the edge pass.
        {"team mode's first snapshot",
         false,
         {progress},
         {"team1:3", "team2:4", "state:4", "pause:0", "round:1", "stopped:0", "team1:3", "team2:4"}},
        {"survival's first snapshot",
         true,
         {ModeState(GameState::Starting, 0, 0, 0, 2)},
         {"team1:0", "team2:0", "state:3", "pause:0", "round:0", "stopped:0", "team1:0", "team2:0", "wave:2",
          "enemies:5", "variants:2"}},
        {"only the round changes", false, {progress, roundTwo}, {"round:2"}},
        {"one team scores", false, {progress, scored}, {"team2:5"}},
        {"the same values again", false, {progress, progress}, {}},
        {"a new wave", true, {ModeState(GameState::Progress, 1, 0, 0, 2), nextWave}, {"wave:3", "enemies:2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The flag picks the mode class; the TDM runs get the same survival record, yet their
        // traces hold no wave, enemies or variants.
        const Trace fired =
            c.Survival ? Run<game::GameModeSurvival>(c.States) : Run<game::GameModeTDM>(c.States);
        EXPECT_EQ(fired, c.Expected);
    }
}

// Plays the steps by hand, to get between the pre-snapshot step and the snapshot step and
// overwrite the previous record there.
TEST_F(GameModeFacadeTest, ThePreviousStateIsTakenInThePreSnapshotStep) {
    game::GameModeTDM& tdm = match.Add<game::GameModeTDM>();
    facade.SetEntity(tdm);
    const GameModeNetState roundOne = ModeState(GameState::Progress, 1, 3, 4);
    Deliver(facade, tdm, std::optional<GameModeNetState>{}, roundOne, true);
    // Drops the first snapshot's announcements, so that the trace at the end holds the second
    // snapshot alone.
    recorder.Take();

    GameModeNetState previous = roundOne;
    GameModeNetState next = roundOne;
    next.Round = 2;
    // Called while the mode still holds round 1. The facade has to copy what it needs here: had it
    // kept just the pointer, it would later compare round 2 with round 2 and fire nothing.
    facade.OnPreSnapshotReceived(&previous, next);
    // The previous record goes back to its pool and is filled anew before the snapshot step.
    previous = next;
    // The mode takes the new record between the two facade steps, so that round 2 is its current
    // state when the snapshot step runs.
    static_cast<vireo::INetworkedEntity&>(tdm).SetState(next, 0.0);
    facade.OnSnapshotReceived();
    EXPECT_EQ(recorder.Take(), Trace{"round:2"});
}

// The scores 3 and 4 are deliberately not zero: the silence must come from the team flag. Both
// score passes, at spawn and among the changes, have to respect it.
TEST_F(GameModeFacadeTest, AModeThatIsNotTeamBasedNeverAnnouncesScores) {
    GameModeSurvivalNetState state = ModeState(GameState::Progress, 1, 3, 4);
    state.IsTeamBased = false;
    EXPECT_EQ(Run<game::GameModeFFA>(std::vector<GameModeNetState>{state}),
              (Trace{"state:4", "pause:0", "round:1", "stopped:0"}));
}

TEST_F(GameModeFacadeTest, TimersArePublishedEveryStepAndThePauseTimerOnlyInAReconnectPause) {
    struct Case {
        game::ModePauseState Pause;
        Trace Expected;
    };
    // Every case sets the pause time to 12, so its absence while running or manually paused is due
    // to the state alone. The two steps fired below give each expected trace its pattern twice,
    // with the pause timer ahead of the game timer.
    const std::vector<Case> cases = {
        {game::ModePauseState::Running, {"timer:90", "timer:90"}},
        {game::ModePauseState::ManualPaused, {"timer:90", "timer:90"}},
        {game::ModePauseState::ReconnectPaused, {"pausetimer:12", "timer:90", "pausetimer:12", "timer:90"}},
        {game::ModePauseState::ReconnectResuming, {"pausetimer:12", "timer:90", "pausetimer:12", "timer:90"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Pause));
        auto running = ModeState(GameState::Progress, 1);
        running.PauseState = static_cast<std::uint32_t>(c.Pause);
        running.PauseTime = 12.0;
        // A stopped timer is published all the same, with the value it held when it stopped.
        auto stopped = running;
        stopped.TimerStopped = true;
        // Differs from the 90 of the running record to tell the two apart: the expected "timer:90"
        // shows that the 50 arriving with the stop is not what gets published.
        stopped.GameTime = 50.0;
        // Run has already drained the signals of both snapshots, so the Take below sees the two
        // steps and nothing else.
        Run<game::GameModeTDM>(std::vector<GameModeNetState>{running, stopped});
        facade.PostGameTick->Fire(1.0f / 30.0f);
        facade.PostGameTick->Fire(1.0f / 30.0f);
        EXPECT_EQ(recorder.Take(), c.Expected);
    }
}

// The facade is initialized but has no entity. A step passes silently, while a snapshot is logged
// instead of causing a failure, and neither fires a signal.
TEST_F(GameModeFacadeTest, WithoutAModeNothingIsPublishedAndTheAccessorsAreNeutral) {
    facade.PostGameTick->Fire(0.03f);
    facade.OnSnapshotReceived();
    EXPECT_EQ(recorder.Take(), Trace{});
    EXPECT_EQ(facade.CurrentState(), GameState::Idle);
    EXPECT_FALSE(facade.IsTeamBased());
    EXPECT_EQ(facade.Wave(), 0);
    EXPECT_EQ(facade.Mode(), nullptr);
    EXPECT_TRUE(match.Log->Contains("Gamemode _mode is null in GameModeFacade::OnSnapshotReceived"));
}

TEST_F(GameModeFacadeTest, TheLastModeStillAnswersAfterItsEntityWentAwayUntilTheNextOneIsAttached) {
    game::GameModeSurvival& first = match.Add<game::GameModeSurvival>();
    facade.SetEntity(first);
    Deliver(facade, first, std::optional<GameModeSurvivalNetState>{},
            ModeState(GameState::GameOver, 3, 1, 2, 4), true);
    // The facade is told of the despawn before the entity is destroyed; what it answers from here
    // on must not depend on the entity being alive.
    facade.OnEntityDespawned();
    first.Destroy();
    // Clears the first snapshot's signals, so the next trace shows what a single step publishes
    // after the despawn.
    recorder.Take();

    EXPECT_EQ(facade.CurrentState(), GameState::GameOver);
    EXPECT_TRUE(facade.IsTeamBased());
    EXPECT_EQ(facade.TeamTwoScore(), 2);
    EXPECT_EQ(facade.Wave(), 4);
    // The step still publishes the last mode's 90 seconds, so losing the entity does not by itself
    // end the timer signal.
    facade.PostGameTick->Fire(0.03f);
    EXPECT_EQ(recorder.Take(), Trace{"timer:90"});

    // A new mode is a first snapshot again.
    game::GameModeTDM& second = match.Add<game::GameModeTDM>();
    facade.SetEntity(second);
    Deliver(facade, second, std::optional<GameModeNetState>{},
            GameModeNetState(ModeState(GameState::Skirmish, 0)), true);
    EXPECT_EQ(facade.CurrentState(), GameState::Skirmish);
    // Every value is announced, zeros included and scores twice, so nothing is measured against
    // the first mode's round 3 or its scores of 1 and 2.
    EXPECT_EQ(recorder.Take(), (Trace{"team1:0", "team2:0", "state:2", "pause:0", "round:0", "stopped:0",
                                      "team1:0", "team2:0"}));
}

// Takes mode, map, mutator and host in that order, whereas a first snapshot announces the host
// before the other three.
SessionEntityNetState SessionState(std::int32_t mode, std::int32_t map, std::int32_t mutator,
                                   std::int32_t host) {
    SessionEntityNetState s;
    s.ModeID = mode;
    s.MapID = map;
    s.MutatorID = mutator;
    s.CustomGameHostUserID = host;
    return s;
}

// Used without Initialize or a step signal, since the announcements checked here follow from
// delivered snapshots alone.
class SessionFacadeTest : public ::testing::Test {
protected:
    ClientMatch match;
    Recorder recorder;
    SessionFacade facade;

    void SetUp() override {
        facade.Logger = match.Log;
        facade.GameModeChanged = Listened<GameModeChangedSignal>(recorder, &Recorder::Mode);
        facade.MapChanged = Listened<MapChangedSignal>(recorder, &Recorder::Map);
        facade.MutatorChanged = Listened<MutatorChangedSignal>(recorder, &Recorder::Mutator);
        facade.CustomGameHostChanged = Listened<CustomGameHostChangedSignal>(recorder, &Recorder::Host);
    }
};

TEST_F(SessionFacadeTest, EveryMapIdIsAnnouncedSevenIncluded) {
    struct Case {
        const char* Name;
        std::vector<SessionEntityNetState> States;
        Trace Expected;  // of the last snapshot
    };
    // Map 7 is tried as the first map, as the one left and as the one entered, next to maps 3 and
    // 4, so an id treated specially in any of these places would show. The remaining cases change
    // one other field or nothing.
    const std::vector<Case> cases = {
        {"spawn on map 7", {SessionState(2, 7, 11, 0)}, {"host:0", "mode:2", "map:7", "mutator:11"}},
        {"spawn on map 3", {SessionState(2, 3, 0, 55)}, {"host:55", "mode:2", "map:3", "mutator:0"}},
        {"from 7 to another map", {SessionState(2, 7, 0, 0), SessionState(2, 4, 0, 0)}, {"map:4"}},
        {"to map 7", {SessionState(2, 4, 0, 0), SessionState(2, 7, 0, 0)}, {"map:7"}},
        {"the mode alone", {SessionState(2, 4, 0, 0), SessionState(7, 4, 0, 0)}, {"mode:7"}},
        {"the host alone", {SessionState(2, 4, 0, 8), SessionState(2, 4, 0, 9)}, {"host:9"}},
        {"nothing", {SessionState(2, 4, 0, 8), SessionState(2, 4, 0, 8)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        game::SessionEntity& session = match.Add<game::SessionEntity>();
        facade.SetEntity(session);
        std::optional<SessionEntityNetState> previous;
        Trace last;
        for (const auto& next : c.States) {
            Deliver(facade, session, previous, next, !previous.has_value());
            previous = next;
            last = recorder.Take();
        }
        EXPECT_EQ(last, c.Expected);
        // Detaches this session before the next case attaches its own to the same facade.
        facade.OnEntityDespawned();
    }
}

// Unlike the mode facade, this one lets go of its entity at the despawn: Session is null at once,
// before the entity is destroyed.
TEST_F(SessionFacadeTest, ReattachedToANewSessionEntityEverySignalFiresOnceForIt) {
    game::SessionEntity& first = match.Add<game::SessionEntity>();
    facade.SetEntity(first);
    Deliver(facade, first, std::optional<SessionEntityNetState>{}, SessionState(2, 3, 0, 0), true);
    facade.OnEntityDespawned();
    EXPECT_EQ(facade.Session(), nullptr);
    first.Destroy();
    recorder.Take();

    // The next match's session, with the same values: still all announced, from the new entity.
    game::SessionEntity& second = match.Add<game::SessionEntity>();
    facade.SetEntity(second);
    EXPECT_EQ(facade.Session(), &second);
    Deliver(facade, second, std::optional<SessionEntityNetState>{}, SessionState(2, 3, 11, 0), true);
    EXPECT_EQ(recorder.Take(), (Trace{"host:0", "mode:2", "map:3", "mutator:11"}));
    // The previous record repeats what was just delivered, so map 3 to 5 is the single difference
    // and only that signal fires.
    Deliver(facade, second, std::optional{SessionState(2, 3, 11, 0)}, SessionState(2, 5, 11, 0), false);
    EXPECT_EQ(recorder.Take(), Trace{"map:5"});
}

TEST_F(SessionFacadeTest, OnlyExactlyTheSessionClassIsPresented) {
    EXPECT_TRUE(facade.SupportsEntityType(typeid(game::SessionEntity)));
    EXPECT_FALSE(facade.SupportsEntityType(typeid(game::GameModeTDM)));
    // No signals or Initialize are needed, as it is asked only about types and given one entity it
    // must refuse.
    GameModeFacade mode;
    EXPECT_TRUE(mode.SupportsEntityType(typeid(game::GameModeSurvival)));
    EXPECT_FALSE(mode.SupportsEntityType(typeid(game::SessionEntity)));
    game::GameModeTDM& tdm = match.Add<game::GameModeTDM>();
    // The two facades treat a wrong entity differently: the session facade ignores it and keeps no
    // session, while the mode facade throws std::invalid_argument.
    facade.SetEntity(tdm);
    EXPECT_EQ(facade.Session(), nullptr);
    game::SessionEntity& session = match.Add<game::SessionEntity>();
    EXPECT_THROW(mode.SetEntity(session), std::invalid_argument);
}

}  // namespace
}  // namespace skyrend::presentation::test
