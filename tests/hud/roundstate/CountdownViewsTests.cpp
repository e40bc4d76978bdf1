/*
 * Runs the mode intro, the match countdown and the team countdown on a headless engine that moves
 * in fixed steps, and checks what is visible or playing after a given number of frames. The tests
 * create a view, step the engine once, show the view and then count frames from there. The checks
 * sit at least one frame before or after a duration, so rounding in the summed time does not
 * decide them. The countdown controller is tested together with a real intro view, because the
 * intro holds its numbers back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "hud/overlays/CountdownTimerController.h"
#include "hud/overlays/CountdownTimerView.h"
#include "hud/roundstate/ModeIntroView.h"
#include "hud/roundstate/TeamCountdownView.h"
#include "hud/state/HudStateTestSupport.h"
#include "support/EngineTestSupport.h"

namespace skyrend::hud {
namespace {

// Ten frames make one second, so frame counts read as tenths: Frames(26) is 2.6 s.
constexpr float Dt = 0.1f;

class CountdownViewsTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(Dt);
    }
    static engine::ui::Text& MakeLabel() {
        engine::GameObject& object = engine::GameObject::Create("label");
        engine::ui::EnsureRectTransform(object);
        return object.AddComponent<engine::ui::Text>();
    }
};

// Two durations run side by side: the intro counts as playing for 4.3 s from Show, while the card
// waits until 1.4 s have passed with the scene loader idle.
TEST_F(CountdownViewsTest, ModeIntroPlaysFor4Point3SecondsAndShowsItsCardAfterTheLoadAndIdleTime) {
    for (bool loading : {false, true}) {
        SCOPED_TRACE(loading ? "a scene is loading" : "loader idle");
        auto loader = std::make_shared<test::FakeSceneLoader>();
        loader->Loading = loading;
        engine::GameObject& card = engine::GameObject::Create("card");
        ModeIntroView& intro = engine::GameObject::Create("intro").AddComponent<ModeIntroView>();
        intro.Card = &card;
        intro.SceneLoader = loader;
        // Init fills the intro and leaves its card hidden without starting playback; only Show
        // starts it.
        intro.Init(nullptr, nullptr, nullptr, engine::Color{1, 0, 0, 1}, "Mode", "Goal", "");
        EXPECT_FALSE(card.ActiveSelf());
        EXPECT_FALSE(intro.IsPlaying());

        engine->Step(Dt);
        intro.Show();
        if (loading) {
            // Three seconds of loading are longer than the idle time of 1.4 s, so the card would
            // be up by now if loading time counted towards it.
            Frames(30);
            EXPECT_FALSE(card.ActiveSelf());
            loader->Loading = false;
        }
        // 1.2 s of idle time, just short of the 1.4 s needed. In the loading pass this is counted
        // from the end of the load.
        Frames(12);
        EXPECT_FALSE(card.ActiveSelf());
        Frames(4);  // 1.4 s of idle time
        EXPECT_TRUE(card.ActiveSelf());
        // Checked only with an idle loader: in the other pass 46 frames, or 4.6 s, have already
        // gone by since Show.
        if (!loading) {
            Frames(26);  // 4.2 s after Show
            EXPECT_TRUE(intro.IsPlaying());
            Frames(2);
            EXPECT_FALSE(intro.IsPlaying());
        }
        Frames(60);  // switched off 5 s after it appeared
        EXPECT_FALSE(card.ActiveSelf());
    }
}

TEST_F(CountdownViewsTest, TheCountdownIsSilentForTheFirst4Point3SecondsOfTheModeIntro) {
    // Counts the numbers shown and ignores banners and sounds, so the totals below are not
    // affected by them.
    struct Calls final : ICountdownTimerView {
        int numbers = 0;
        void ShowCountdown(std::string_view) override { ++numbers; }
        void ShowOvertime() override {}
        void ShowFightBanner() override {}
        void Deactivate() override {}
        void PlayTickAudio() override {}
        void PlayThreeAudio() override {}
        void PlayTwoAudio() override {}
        void PlayOneAudio() override {}
        void PlayOneMinuteRemainingAudio() override {}
        void PlayStartingAudio() override {}
        void PlayFightAudio() override {}
        void PlayRoundOverAudio() override {}
        void PlayOvertimeAudio() override {}
        void PlaySuddenDeathAudio() override {}
    };
    auto view = std::make_shared<Calls>();
    auto match = std::make_shared<online::test::FakeClientService>();
    match->Info.HasGameMode = true;
    match->Info.State = game::GameState::Starting;
    ModeIntroView& intro = engine::GameObject::Create("intro").AddComponent<ModeIntroView>();
    intro.SceneLoader = std::make_shared<test::FakeSceneLoader>();
    // The two durations add up to the 4.3 s during which the controller must stay silent.
    intro.IdleDuration = 1.4f;
    intro.AnimDuration = 2.9f;
    // The intro is not a shared object of the controller's: hand it over without ownership.
    std::shared_ptr<IModeIntro> introRef(std::shared_ptr<void>(), static_cast<IModeIntro*>(&intro));
    CountdownTimerController controller;
    controller.View = view;
    controller.Match = match;
    controller.ModeIntroView = introRef;
    controller.Initialize();

    engine->Step(Dt);
    intro.Show();
    // 42 frames take the time left from 9.0 to 4.8, so the moment for "5" passes while the intro
    // still plays. The next 45 frames end at 0.3, which covers 4, 3, 2 and 1.
    double timeLeft = 9.0;
    for (int frame = 0; frame < 42; ++frame) {  // 4.2 s
        // The engine steps first, so the controller sees the intro's state of the same frame when
        // the time changes.
        engine->Step(Dt);
        controller.OnTimerChanged(timeLeft -= Dt);
    }
    EXPECT_EQ(view->numbers, 0);
    for (int frame = 0; frame < 45; ++frame) {
        engine->Step(Dt);
        controller.OnTimerChanged(timeLeft -= Dt);
    }
    // The first round counts from 5, but 5 began during the intro and is not announced late.
    EXPECT_EQ(view->numbers, 4);
}

TEST_F(CountdownViewsTest, ModeIntroWithoutASceneLoaderLogsAndNeverShowsTheCard) {
    engine::test::LogCapture capture;
    engine::GameObject& card = engine::GameObject::Create("card");
    // Init, which would hide the card, is not called here, so the test hides it itself.
    card.SetActive(false);
    ModeIntroView& intro = engine::GameObject::Create("intro").AddComponent<ModeIntroView>();
    intro.Card = &card;
    engine->Step(Dt);
    intro.Show();
    // Three seconds is well past the idle time, so a card that only appeared late would be caught.
    Frames(30);
    EXPECT_FALSE(card.ActiveSelf());
    EXPECT_TRUE(capture.Contains(engine::LogType::Error, "Showing before injection, sceneloader is null"));
}

TEST_F(CountdownViewsTest, NoCountdownNumberWithinOneAndAHalfSecondsOfTheOvertimeBanner) {
    engine::ui::Text& label = MakeLabel();
    engine::GameObject& banner = engine::GameObject::Create("banner");
    banner.SetActive(false);
    CountdownTimerView& view = engine::GameObject::Create("countdown").AddComponent<CountdownTimerView>();
    view.TimerText = &label;
    view.FightBannerRoot = &banner;
    engine->Step(Dt);

    view.ShowCountdown("5");
    EXPECT_EQ(label.GetText(), "5");
    view.ShowOvertime();
    // 1.4 s after the overtime banner a number is still refused and the label keeps "5". Two
    // frames later, at 1.6 s, the next number is written.
    Frames(14);
    view.ShowCountdown("4");
    EXPECT_EQ(label.GetText(), "5");
    Frames(2);
    view.ShowCountdown("3");
    EXPECT_EQ(label.GetText(), "3");

    view.ShowFightBanner();
    EXPECT_TRUE(banner.ActiveSelf());
    // The fight banner is still up after 2.9 s and gone by 3.2 s.
    Frames(29);
    EXPECT_TRUE(banner.ActiveSelf());
    Frames(3);  // 3 s after its last use
    EXPECT_FALSE(banner.ActiveSelf());
}

TEST_F(CountdownViewsTest, TeamCountdownPlaysOneAndAHalfSecondsAndItsCardGoesAfterTwo) {
    engine::GameObject& card = engine::GameObject::Create("card");
    TeamCountdownView& team = engine::GameObject::Create("team").AddComponent<TeamCountdownView>();
    team.Card = &card;
    team.Init("Your Team", "Hold the lead to win!", true, false);
    EXPECT_FALSE(card.ActiveSelf());
    engine->Step(Dt);
    team.Show();
    EXPECT_TRUE(team.IsPlaying());
    EXPECT_TRUE(card.ActiveSelf());
    // After 1.6 s the view no longer counts as playing but its card is still up; it goes within
    // the next five frames, at 2.1 s. Code that waits for IsPlaying to end must not take the card
    // to be hidden by then.
    Frames(16);
    EXPECT_FALSE(team.IsPlaying());
    EXPECT_TRUE(card.ActiveSelf());
    Frames(5);
    EXPECT_FALSE(card.ActiveSelf());
}

}  // namespace
}  // namespace skyrend::hud
