/*
 * Runs MatchmakingSearchModel through visits to the search screen with made-up matcher states,
 * clock times and random numbers. A visit starts with OnMenuActive, goes on with
 * OnMatcherStateChanged and Tick, and ends with OnMenuTransitionOut, which clears what counts once
 * per visit. Time is passed in as an argument, so the clock, the three minute limit and the tip
 * changes are tested without waiting. Exits are observed through the same signal that the model
 * fires.
 */
#include "ui/home/MatchmakingSearch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "online/client/GameSignals.h"
#include "support/RecordingLog.h"

namespace skyrend::ui {
namespace {

using online::MatcherState;

// The model is declared last because its random callback uses the lists above it, and so it is
// also destroyed before them.
struct SearchRig {
    std::shared_ptr<online::MatchmakingExitButtonPressedSignal> exit =
        std::make_shared<online::MatchmakingExitButtonPressedSignal>();
    std::shared_ptr<online::MatchmakingExitDisableSignal> disable =
        std::make_shared<online::MatchmakingExitDisableSignal>();
    std::shared_ptr<test::RecordingLog> log = std::make_shared<test::RecordingLog>();
    std::vector<int> draws;  // the random numbers handed out, in turn
    std::vector<int> drawLimits;
    int exits = 0;
    int matchFound = 0;
    int popupsClosed = 0;
    MatchmakingSearchModel model;

    explicit SearchRig(std::vector<std::string> tips = {"tips.a", "tips.b", "tips.c"},
                       float tipSeconds = 5.0f)
        : model({exit, disable, nullptr, log,
                 [this](int max) {
                     // The limit of each draw is recorded, and the scripted numbers are used up
                     // from the front. Once they run out the callback returns 0, so tests that do
                     // not care about tips need no script.
                     drawLimits.push_back(max);
                     const int d = draws.empty() ? 0 : draws.front();
                     if (!draws.empty()) draws.erase(draws.begin());
                     return d;
                 }},
                std::move(tips), tipSeconds) {
        exit->Register(this, &SearchRig::OnExit);
        // Both callbacks and the exit listener are in place before Initialize, so no early event
        // goes uncounted.
        model.MatchFound = [this] { ++matchFound; };
        model.ClosePopup = [this] { ++popupsClosed; };
        model.Initialize();
    }
    ~SearchRig() { exit->UnRegister(this, &SearchRig::OnExit); }
    void OnExit() { ++exits; }
};

MatchmakingStatus Status(MatcherState state, std::int32_t used = 3, std::int32_t needed = 8) {
    MatchmakingStatus status;
    status.State = state;
    status.TicketSlotsUsed = used;
    status.TicketSlotsNeeded = needed;
    status.MatchmakingTimeStart = 100.0;
    return status;
}

// "Found" shows 8/8 although the status reports 3 used slots, so a found match displays the needed
// number on both sides. With 0 slots used there is neither a count nor a runner.
TEST(MatchmakingSearchModelTest, TitleCountAndRunnerFollowTheMatcher) {
    struct Case {
        const char* name;
        MatchmakingStatus status;
        const char* title;
        const char* count;
        bool runner;
        bool restored;
    };
    MatchmakingStatus hidden = Status(MatcherState::Matching);
    hidden.HidePlayerSearch = true;
    MatchmakingStatus restored = Status(MatcherState::Connecting);
    restored.IsRestoringState = true;
    const Case cases[] = {
        {"Searching", Status(MatcherState::Matching), "matchmaking.searching", "matchmaking.playersfound 3",
         true, false},
        {"NoTicketYet", Status(MatcherState::InitialPinging, 0), "matchmaking.searching", "", false, false},
        {"HiddenSearch", hidden, "matchmaking.loading", "", false, false},
        {"Found", Status(MatcherState::GettingServer), "matchmaking.loading", "matchmaking.playersfound 8/8",
         false, false},
        {"RestoredMatch", restored, "matchmaking.restoring", "", false, true},
    };
    for (const Case& c : cases) {
        SearchRig rig;
        // The return value tells whether an earlier match is being restored. That case is in
        // Connecting too, yet it must not count as a newly found match, so no sound is expected.
        EXPECT_EQ(rig.model.OnMenuActive(c.status, 0.0), c.restored) << c.name;
        EXPECT_EQ(rig.model.Title, c.title) << c.name;
        EXPECT_EQ(rig.model.PlayerCount, c.count) << c.name;
        EXPECT_EQ(rig.model.RunnerShown, c.runner) << c.name;
        EXPECT_EQ(rig.matchFound, std::string(c.name) == "Found" ? 1 : 0) << c.name;
    }
}

// The sound is limited to one per visit, but closing the popup is not: all three state changes
// below ask for it again.
TEST(MatchmakingSearchModelTest, TheMatchFoundSoundPlaysOncePerVisitAndAFoundMatchClosesThePopup) {
    SearchRig rig;
    rig.model.OnMenuActive(Status(MatcherState::Matching), 0.0);
    EXPECT_TRUE(rig.model.HowToPlayShown);
    for (MatcherState state :
         {MatcherState::GettingServer, MatcherState::Connecting, MatcherState::GettingServer})
        rig.model.OnMatcherStateChanged(Status(state));
    EXPECT_EQ(rig.matchFound, 1);
    EXPECT_EQ(rig.popupsClosed, 3);
    EXPECT_FALSE(rig.model.HowToPlayShown);
    EXPECT_FALSE(rig.model.ExitInteractable);
    rig.model.OnMenuTransitionOut();
    // Opening the screen when the match is already found plays the sound as well, since leaving
    // has reset the once-per-visit mark.
    rig.model.OnMenuActive(Status(MatcherState::Connecting), 0.0);
    EXPECT_EQ(rig.matchFound, 2);
}

// Two separate properties are involved: the tutorial leaves the button visible but inactive, while
// the disable signal hides it until the next visit.
TEST(MatchmakingSearchModelTest, TheExitButtonFollowsTheStateTheTutorialAndTheDisableSignal) {
    SearchRig rig;
    MatchmakingStatus tutorial = Status(MatcherState::Matching);
    tutorial.MenuTutorialActive = true;
    rig.model.OnMenuActive(tutorial, 0.0);
    EXPECT_TRUE(rig.model.ExitShown);
    EXPECT_FALSE(rig.model.ExitInteractable);
    rig.model.OnMatcherStateChanged(Status(MatcherState::Matching));
    EXPECT_TRUE(rig.model.ExitInteractable);
    rig.disable->Fire();
    EXPECT_FALSE(rig.model.ExitShown);
    // The last argument is the gamepad's exit press. It is ignored while the button is hidden.
    rig.model.Tick(101.0, Status(MatcherState::Matching), true);
    EXPECT_EQ(rig.exits, 0) << "the gamepad's exit is off with the button";
    rig.model.OnMenuTransitionOut();
    rig.model.OnMenuActive(Status(MatcherState::Matching), 0.0);
    EXPECT_TRUE(rig.model.ExitShown);
    // Tick with the gamepad press and PressExit each fire the exit signal once, giving 2.
    rig.model.Tick(101.5, Status(MatcherState::Matching), true);
    rig.model.PressExit();
    EXPECT_EQ(rig.exits, 2);
}

// The disable signal stops the player's exit but not the time limit, which must still end a search
// that goes nowhere.
TEST(MatchmakingSearchModelTest, TheClockChangesOncePerSecondAndGivesUpAfterThreeMinutesEvenWhenDisabled) {
    SearchRig rig;
    const MatchmakingStatus status = Status(MatcherState::Matching);  // started at 100 s
    rig.model.OnMenuActive(status, 100.0);
    rig.disable->Fire();
    struct Step {
        double now;
        const char* shown;
        int exits;
    };
    // Elapsed time is cut to whole seconds: 159.9 - 100 gives "0:59", and nothing is shown during
    // the first second. From 3:00 on, each change of the clock fires an exit, so 280.7 adds none
    // and 281.0 adds the second.
    const Step steps[] = {{100.5, "", 0},     {159.9, "0:59", 0}, {160.2, "1:00", 0}, {279.99, "2:59", 0},
                          {280.0, "3:00", 1}, {280.7, "3:00", 1}, {281.0, "3:01", 2}};
    for (const Step& step : steps) {
        rig.model.Tick(step.now, status, false);
        EXPECT_EQ(rig.model.Elapsed, step.shown) << step.now;
        EXPECT_EQ(rig.exits, step.exits) << step.now;
    }
    // One log line goes with each of the two exits.
    ASSERT_EQ(rig.log->Lines().size(), 2u);
    EXPECT_NE(rig.log->Lines()[0].find("Went on for longer than 3 minutes"), std::string::npos);
    rig.model.OnMenuTransitionOut();
    rig.model.Tick(290.0, status, false);
    EXPECT_EQ(rig.exits, 2) << "an inactive screen does nothing";
}

// With three tips each draw is asked for with limit 1, and a result at or past the last shown
// index moves up by one. That reaches the other two tips and never the current one.
TEST(MatchmakingSearchModelTest, TipsNeverRepeatAtOnceAndTheFirstDrawSkipsNoneButTheLast) {
    SearchRig rig;
    rig.draws = {1, 1, 0, 0};
    rig.model.OnMenuActive(Status(MatcherState::Matching), 100.0);
    EXPECT_EQ(rig.model.Tip, "tips.b");  // 1 stays 1: no tip shown before
    rig.model.Tick(105.5, Status(MatcherState::Matching), false);
    EXPECT_EQ(rig.model.Tip, "tips.c");  // 1 is at or past the last index: one on
    // The last index is 2 and the draw 0 lies below it, so it stays 0. The next draw of 0 equals
    // the last index and becomes 1.
    rig.model.Tick(110.6, Status(MatcherState::Matching), false);
    EXPECT_EQ(rig.model.Tip, "tips.a");
    rig.model.Tick(115.7, Status(MatcherState::Matching), false);
    EXPECT_EQ(rig.model.Tip, "tips.b");
    EXPECT_EQ(rig.drawLimits, (std::vector<int>{1, 1, 1, 1}));
    // The phase runs from the Tick that changed the tip, at 115.7, so 2.5 of 5 seconds have
    // passed.
    rig.model.Tick(118.2, Status(MatcherState::Matching), false);
    EXPECT_FLOAT_EQ(rig.model.TipPhase, 2.5f / 5.0f);

    // The search would be 300 seconds old here and the gamepad exit is pressed, so either reason
    // would fire an exit if the tick ran at all.
    SearchRig none({}, 5.0f);
    none.model.OnMenuActive(Status(MatcherState::Matching), 0.0);
    none.model.Tick(400.0, Status(MatcherState::Matching), true);
    EXPECT_EQ(none.exits, 0) << "without tips the whole tick is off";
    EXPECT_EQ(none.model.Elapsed, "");
}

}  // namespace
}  // namespace skyrend::ui
