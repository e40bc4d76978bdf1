/*
 * Drives the countdown controller through its timer and state signals and checks, in order, what
 * it asks of the view. Recording doubles turn each call into a short string, so an expectation is
 * a list that fixes both content and sequence. The fixture shares one match description with the
 * controller: a test edits it, enters a state, lets the timer fall and compares the recorded
 * lines. State changes produce banners and calls, while timer values produce numbers, ticks and
 * spoken seconds. The last test leaves the view out and looks at the log instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hud/overlays/CountdownTimerController.h"
#include "hud/state/HudStateTestSupport.h"
#include "support/RecordingLog.h"

namespace skyrend::hud {
namespace {

using game::GameState;
using Lines = std::vector<std::string>;

// Puts texts, banners and sounds in one list, so that their order relative to each other can be
// checked.
class RecordingView final : public ICountdownTimerView {
public:
    Lines Calls;
    // The mark sets displayed text apart from sounds and banners. It also appears before texts
    // that are not numbers, as in the round-over line.
    void ShowCountdown(std::string_view text) override { Calls.push_back("#" + std::string(text)); }
    void ShowOvertime() override { Calls.push_back("overtime-banner"); }
    void ShowFightBanner() override { Calls.push_back("fight-banner"); }
    void Deactivate() override { Calls.push_back("deactivate"); }
    void PlayTickAudio() override { Calls.push_back("tick"); }
    void PlayThreeAudio() override { Calls.push_back("vo3"); }
    void PlayTwoAudio() override { Calls.push_back("vo2"); }
    void PlayOneAudio() override { Calls.push_back("vo1"); }
    void PlayOneMinuteRemainingAudio() override { Calls.push_back("vo60"); }
    void PlayStartingAudio() override { Calls.push_back("vo-starting"); }
    void PlayFightAudio() override { Calls.push_back("vo-fight"); }
    void PlayRoundOverAudio() override { Calls.push_back("round-over"); }
    void PlayOvertimeAudio() override { Calls.push_back("vo-overtime"); }
    void PlaySuddenDeathAudio() override { Calls.push_back("vo-sudden-death"); }
};

// Records which title and side the controller chose, and lets a test pretend that the animation is
// running by setting Playing.
class FakeTeamCountdown final : public ITeamCountdown {
public:
    Lines Calls;
    bool Playing = false;
    void Init(std::string title, std::string description, bool isFriendly, bool) override {
        Calls.push_back(title + "|" + description + (isFriendly ? "|friendly" : "|enemy"));
    }
    void Show() override { Calls.push_back("show"); }
    bool IsPlaying() const override { return Playing; }
};

// Connects the controller to doubles for everything it uses. The match data can be changed after
// Initialize, because the controller shares the same object.
class CountdownTimerControllerTest : public ::testing::Test {
protected:
    std::shared_ptr<RecordingView> view = std::make_shared<RecordingView>();
    std::shared_ptr<FakeTeamCountdown> team = std::make_shared<FakeTeamCountdown>();
    std::shared_ptr<test::FakeIntro> intro = std::make_shared<test::FakeIntro>();
    std::shared_ptr<online::test::FakeClientService> match =
        std::make_shared<online::test::FakeClientService>();
    std::shared_ptr<online::GameTimerChangedSignal> timer =
        std::make_shared<online::GameTimerChangedSignal>();
    std::shared_ptr<online::GameStateChangedSignal> state =
        std::make_shared<online::GameStateChangedSignal>();
    CountdownTimerController controller;

    // All references and signals are assigned before Initialize. The match has a time limit and a
    // countdown of 10 seconds, and the local player is on Team1, so a test that wants a spectator
    // or an unlimited match has to say so.
    void SetUp() override {
        match->Info.HasGameMode = true;
        match->Info.TimeLimitSeconds = 300;
        match->Info.CountdownDuration = 10;
        match->Info.LocalPlayerTeam = game::GameTeam::Team1;
        controller.View = view;
        controller.GameTimerChangedSignal = timer;
        controller.GameStateChanged = state;
        controller.Match = match;
        controller.TeamCountdownView = team;
        controller.ModeIntroView = intro;
        controller.Initialize();
    }

    // The game timer falls from `from` to 0 in simulation steps of 1/30 s.
    Lines CountDown(double from) {
        // Cleared first, so the result holds only what the timer caused and not the banner of the
        // state entered before.
        view->Calls.clear();
        for (double t = from; t > 0.0; t -= 1.0 / 30.0) timer->Fire(t);
        // Repeated subtraction of 1/30 seldom lands on zero exactly, so the end is sent
        // explicitly.
        timer->Fire(0.0);
        return view->Calls;
    }
    void Enter(GameState s) {
        // The match is updated before the signal fires, so a listener that reads the state from
        // the match finds the same value as in the signal.
        match->Info.State = s;
        state->Fire(s);
    }
};

// The round number decides where the count before the start begins: round 0 counts from five,
// later rounds from three.
TEST_F(CountdownTimerControllerTest, StartingCountsFiveInTheFirstRoundAndThreeLater) {
    struct Case {
        std::int32_t round;
        Lines expected;
    };
    const std::vector<Case> cases = {
        {0, {"#5", "tick", "#4", "tick", "#3", "tick", "vo3", "#2", "tick", "vo2", "#1", "tick", "vo1"}},
        {1, {"#3", "tick", "vo3", "#2", "tick", "vo2", "#1", "tick", "vo1"}},
        {4, {"#3", "tick", "vo3", "#2", "tick", "vo2", "#1", "tick", "vo1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.round);
        match->Info.Round = c.round;
        // Returns to Skirmish so that Starting is a real change of state for every round, then
        // drops whatever that recorded.
        Enter(GameState::Skirmish);
        view->Calls.clear();
        Enter(GameState::Starting);
        EXPECT_EQ(view->Calls, Lines{"vo-starting"});
        // Starting at 7.5 passes 7 and 6 as well, and neither is announced, although the match's
        // countdown duration is 10. Each number comes with a tick, and from three down with a
        // voice after it.
        EXPECT_EQ(CountDown(7.5), c.expected);
    }
}

// In Progress the count begins at the match's countdown duration, and one minute remaining is
// announced once by voice without a number.
TEST_F(CountdownTimerControllerTest, ProgressCountsTheLastSecondsOnlyWithATimeLimit) {
    Enter(GameState::Progress);
    EXPECT_EQ(view->Calls, (Lines{"fight-banner", "vo-fight"}));
    // Starts above 60 so that the one-minute mark is crossed. The seconds from 59 to 11 must add
    // nothing to the list.
    const Lines counted = CountDown(61.0);
    Lines expected = {"vo60"};
    for (int n = 10; n >= 1; --n) {
        expected.push_back("#" + std::to_string(n));
        expected.push_back("tick");
        if (n <= 3) expected.push_back("vo" + std::to_string(n));
    }
    EXPECT_EQ(counted, expected);

    // Covers a limit of zero and no limit at all in each state that counts down. Starting at 12
    // crosses the ten-second mark, so numbers would appear if the limit were ignored.
    for (GameState s : {GameState::Progress, GameState::Overtime, GameState::SuddenDeath}) {
        SCOPED_TRACE(static_cast<int>(s));
        match->Info.TimeLimitSeconds = 0;
        controller.OnGameStateChanged(s);
        EXPECT_TRUE(CountDown(12.0).empty());
        match->Info.TimeLimitSeconds.reset();  // no session
        EXPECT_TRUE(CountDown(12.0).empty());
    }
}

// Either animation alone must silence both the banners of the state changes and the numbers of the
// timer.
TEST_F(CountdownTimerControllerTest, NothingIsAnnouncedWhileTheIntroOrTheTeamCountdownPlays) {
    for (bool introPlays : {true, false}) {
        SCOPED_TRACE(introPlays ? "intro" : "team countdown");
        intro->Playing = introPlays;
        team->Playing = !introPlays;
        view->Calls.clear();
        for (GameState s :
             {GameState::Starting, GameState::Progress, GameState::Overtime, GameState::SuddenDeath}) {
            Enter(s);
        }
        // Seconds are counted rounded up: 3.5 belongs to 4 and 2.5 to 3, so a new second begins
        // here while the animation still plays.
        timer->Fire(3.5);
        timer->Fire(2.5);
        EXPECT_TRUE(view->Calls.empty());
        // The second that passed during the animation is not announced late; the next one is.
        intro->Playing = team->Playing = false;
        timer->Fire(2.2);
        EXPECT_TRUE(view->Calls.empty());
        // 2.2 still belonged to second 3, which had already passed in silence. 1.5 is the first
        // value in second 2, so that one is announced.
        timer->Fire(1.5);
        EXPECT_EQ(view->Calls, (Lines{"#2", "tick", "vo2"}));
        // Leaves SuddenDeath, so that the second round of the loop begins from a neutral state.
        Enter(GameState::Skirmish);
    }
}

// Checks single transitions, since the announcement depends on the state being left as well as on
// the one entered: Progress brings the fight banner after Starting but nothing after Overtime.
TEST_F(CountdownTimerControllerTest, RoundStatesAnnounceTheirBannersAndCalls) {
    struct Case {
        const char* name;
        GameState from;
        GameState to;
        bool silentOvertime;
        bool suddenDeathOvertimeSound;
        bool spectator;
        Lines expected;
    };
    // The silent flag removes both banner and voice of overtime, while the sound flag changes only
    // the voice of sudden death. At game over a player's view is just deactivated, and a spectator
    // gets the round-over text and sound.
    const std::vector<Case> cases = {
        {"fight",
         GameState::Starting,
         GameState::Progress,
         false,
         false,
         false,
         {"fight-banner", "vo-fight"}},
        {"back from overtime", GameState::Overtime, GameState::Progress, false, false, false, {}},
        {"overtime",
         GameState::Progress,
         GameState::Overtime,
         false,
         false,
         false,
         {"overtime-banner", "vo-overtime"}},
        {"silent overtime", GameState::Progress, GameState::Overtime, true, false, false, {}},
        {"sudden death",
         GameState::Overtime,
         GameState::SuddenDeath,
         false,
         false,
         false,
         {"overtime-banner", "vo-sudden-death"}},
        {"sudden death, overtime sound",
         GameState::Overtime,
         GameState::SuddenDeath,
         false,
         true,
         false,
         {"overtime-banner", "vo-overtime"}},
        {"game over, player", GameState::Progress, GameState::GameOver, false, false, false, {"deactivate"}},
        {"game over, spectator",
         GameState::Progress,
         GameState::GameOver,
         false,
         false,
         true,
         {"#countdown.roundover", "round-over"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        match->Info.SilentOvertime = c.silentOvertime;
        match->Info.SuddenDeathPlaysOvertimeSound = c.suddenDeathOvertimeSound;
        if (c.spectator) {
            // A spectator is a client without a local team.
            match->Info.LocalPlayerTeam.reset();
        } else {
            match->Info.LocalPlayerTeam = game::GameTeam::Team1;
        }
        // The first state may announce something of its own, so the list is cleared before the
        // transition under test.
        Enter(c.from);
        view->Calls.clear();
        Enter(c.to);
        EXPECT_EQ(view->Calls, c.expected);
    }
}

// The title and the friendly flag depend on the leading team as seen from the local player, not on
// the team's number.
TEST_F(CountdownTimerControllerTest, OvertimeFromProgressShowsWhichTeamLeads) {
    match->Info.HasTeamCountdown = true;
    struct Case {
        game::GameTeam winning;
        std::optional<game::GameTeam> local;
        const char* expected;
    };
    // The same pilot of Team2 sees blue and friendly when Team2 leads, and red and enemy when
    // Team1 does. The spectator has no side, and a lead of Team1 is shown to them as friendly.
    const std::vector<Case> cases = {
        {game::GameTeam::Team2, game::GameTeam::Team2, "countdown.blueteam|game.countdown|friendly"},
        {game::GameTeam::Team1, game::GameTeam::Team2, "countdown.redteam|game.countdown|enemy"},
        {game::GameTeam::Team1, std::nullopt, "countdown.blueteam|game.countdown|friendly"},  // a spectator
    };
    for (const Case& c : cases) {
        match->Info.WinningTeam = c.winning;
        match->Info.LocalPlayerTeam = c.local;
        team->Calls.clear();
        Enter(GameState::Progress);
        Enter(GameState::Overtime);
        EXPECT_EQ(team->Calls, (Lines{c.expected, "show"}));
        // Reaches Overtime a second time, now from SuddenDeath. The two recorded calls stay two,
        // so the team countdown belongs to the change from Progress.
        Enter(GameState::SuddenDeath);
        Enter(GameState::Overtime);  // not from Progress
        EXPECT_EQ(team->Calls.size(), 2u);
    }
}

// With no view set, and no match or state signal either, the controller must still initialize and
// report the missing view.
TEST(CountdownTimerControllerWithoutView, LogsOnEveryTimerSignal) {
    auto log = std::make_shared<skyrend::test::RecordingLog>();
    auto timer = std::make_shared<online::GameTimerChangedSignal>();
    CountdownTimerController controller;
    controller.Logger = log;
    controller.GameTimerChangedSignal = timer;
    controller.Initialize();
    timer->Fire(3.0);
    timer->Fire(2.0);
    // Two timer signals give two entries: the error is repeated each time and not limited to the
    // first.
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error,
                         "CountdownTimerView reference null in CountdownTimerController::HandleCountdown"),
              2);
}

}  // namespace
}  // namespace skyrend::hud
