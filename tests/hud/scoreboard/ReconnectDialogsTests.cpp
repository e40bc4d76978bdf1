// The connection dialogs: the reconnect dialog with its upload arrow, gone once the connection ends; the
// pause dialog following the mode's pause state with its countdown texts.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "hud/scoreboard/ReconnectDialogs.h"
#include "hud/scoreboard/ScoreboardInstaller.h"
#include "hud/state/HudStateTestSupport.h"

namespace skyrend::hud {
namespace {

using game::ModePauseState;

// Builds the real scoreboard objects under a canvas and drives them purely through signals. Each
// test creates its own controller, since what the controller reads at construction is part of what
// is tested.
class ReconnectDialogsTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    engine::GameObject& canvas = engine::GameObject::Create("Canvas");
    ScoreboardObjects objects = ScoreboardInstaller::Build(canvas);
    std::shared_ptr<vireo::ReconnectingSignal> reconnecting = std::make_shared<vireo::ReconnectingSignal>();
    std::shared_ptr<vireo::ReconnectedSignal> reconnected = std::make_shared<vireo::ReconnectedSignal>();
    std::shared_ptr<vireo::DisconnectedSignal> disconnected = std::make_shared<vireo::DisconnectedSignal>();
    std::shared_ptr<online::PauseTimerChangedSignal> timer =
        std::make_shared<online::PauseTimerChangedSignal>();
    std::shared_ptr<online::PauseStateChangedSignal> paused =
        std::make_shared<online::PauseStateChangedSignal>();
    // Stands for the current mode's pause state, with an empty value meaning there is no mode. The
    // controller sees it through the callback passed in Controller().
    std::optional<ModePauseState> mode = ModePauseState::Running;

    // The callback captures the fixture and reads mode at each call, so later changes are seen
    // without rebuilding the controller. The controller must therefore not outlive the fixture;
    // the tests hold it in a local variable.
    std::unique_ptr<ReconnectController> Controller() {
        return std::make_unique<ReconnectController>(nullptr, objects.Reconnect, objects.PauseDialog,
                                                     reconnecting, reconnected, disconnected, timer, paused,
                                                     [this] { return mode; });
    }
    // The state is stored before the signal fires, so a handler that asks the callback gets the
    // same state as the signal carries.
    void Pause(ModePauseState state) {
        mode = state;
        paused->Fire(state);
    }
    std::string Line() const { return objects.PauseDialog->TimerText->GetText(); }
};

// The bool sent with the reconnecting signal decides the arrow: true shows it, false hides it, and
// the dialog stays visible for both.
TEST_F(ReconnectDialogsTest,
       TheReconnectDialogShowsWhileSnapshotsStopWithTheArrowForAnUploadIssueUntilDisconnected) {
    auto controller = Controller();
    ReconnectDialog& dialog = *objects.Reconnect;
    EXPECT_FLOAT_EQ(dialog.Opacity(), 0.0f);
    reconnecting->Fire(true);
    EXPECT_FLOAT_EQ(dialog.Opacity(), 1.0f);
    EXPECT_TRUE(dialog.UploadArrow->ActiveSelf());
    reconnecting->Fire(false);
    EXPECT_FLOAT_EQ(dialog.Opacity(), 1.0f);
    EXPECT_FALSE(dialog.UploadArrow->ActiveSelf());
    reconnected->Fire();
    EXPECT_FLOAT_EQ(dialog.Opacity(), 0.0f);
    // Reconnecting hides the dialog by opacity alone and keeps its object active, ready for the
    // next interruption. A disconnect deactivates the object itself.
    EXPECT_TRUE(dialog.GetGameObject().ActiveSelf());
    disconnected->Fire(vireo::ConnectionStatus::TimedOut, "gone");
    EXPECT_FALSE(dialog.GetGameObject().ActiveSelf());
    controller->Dispose();
    // Fired after Dispose to show that the handler is gone: a controller still listening would
    // raise the opacity to 1.
    reconnecting->Fire(true);
    EXPECT_FLOAT_EQ(dialog.Opacity(), 0.0f);
}

// Seconds are rounded up: 4.2 reads as 5 and 2.5 as 3, while 9.0 stays 9 and 0.0 stays 0. The
// resuming wording belongs to ReconnectResuming; the other states listed use the waiting one.
TEST_F(ReconnectDialogsTest, ThePauseDialogFollowsTheModesPauseStateAndCountsTheSecondsUp) {
    struct Case {
        ModePauseState state;
        double seconds;
        bool shown;
        const char* line;
    };
    const Case cases[] = {
        {ModePauseState::ReconnectPaused, 9.0, true, "Waiting for player to reconnect, 9 seconds"},
        {ModePauseState::ReconnectResuming, 4.2, true, "Player reconnected, resuming in 5 seconds"},
        // A manual pause hides it; the label keeps its waiting form.
        {ModePauseState::ManualPaused, 2.5, false, "Waiting for player to reconnect, 3 seconds"},
        {ModePauseState::Running, 0.0, false, "Waiting for player to reconnect, 0 seconds"},
    };
    // One controller serves all the rows, so their order matters: the manual pause has to hide a
    // dialog that the row before left visible.
    auto controller = Controller();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Pause(c.state);
        timer->Fire(c.seconds);
        EXPECT_FLOAT_EQ(objects.PauseDialog->Opacity(), c.shown ? 1.0f : 0.0f);
        EXPECT_EQ(Line(), c.line);
    }
}

TEST_F(ReconnectDialogsTest, JoiningAPausedMatchShowsThePauseAtOnce) {
    // Set before the controller is built and with no signal fired, so the dialog can appear only
    // if construction itself reads the current state.
    mode = ModePauseState::ReconnectPaused;
    auto controller = Controller();
    EXPECT_FLOAT_EQ(objects.PauseDialog->Opacity(), 1.0f);
    // Without a mode the dialog stays hidden and counts in its waiting form.
    mode.reset();
    Pause(ModePauseState::Running);
    // Pause has just stored Running in mode, so it is emptied again before the timer fires. The
    // 1.5 seconds then round up to 2.
    mode.reset();
    timer->Fire(1.5);
    EXPECT_FLOAT_EQ(objects.PauseDialog->Opacity(), 0.0f);
    EXPECT_EQ(Line(), "Waiting for player to reconnect, 2 seconds");
}

}  // namespace
}  // namespace skyrend::hud
