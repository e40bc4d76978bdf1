// The respawn prompt, the loadout choice and the in-game menu's controller, on their signals with doubles
// for the touch service and the scene loader.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/boot/MessageBox.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/animation/AnimationSlot.h"
#include "engine/animation/Animator.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/gameplay/GameplayHud.h"
#include "hud/ingamemenu/InGameMenu.h"
#include "hud/loadout/LoadoutView.h"
#include "hud/overlays/CountdownTimerView.h"
#include "hud/state/HudStateTestSupport.h"
#include "hud/state/InGameRespawn.h"
#include "support/PublishedContent.h"
#include "support/RecordingLog.h"

namespace skyrend::hud {
namespace {

// Drives the respawn prompt, the loadout view and the in-game menu through the signals they listen
// to, then reads what they show or fire back. A signal alone moves no time: waits pass through
// engine steps, and the loadout view's through ticks fired by hand. The fixtures fill the fields
// first, call Initialize next and Dispose in TearDown, while the signals are still alive. The
// countdown tests at the end build the gameplay HUD itself and load its animator controller from
// published content. Count is the shared listener that records what was fired.
constexpr float Dt = 0.1f;

// Stands in for the touch service. The events are handed out by reference, so whoever registers on
// them hears the very objects Tap invokes.
class FakeTouch final : public input::ITouchInputService {
public:
    engine::Event<const input::InputEventData&>& TouchDown() override { return _down; }
    engine::Event<const input::InputEventData&>& TouchUp() override { return _up; }
    engine::Event<const input::InputEventData&>& TouchDrag() override { return _drag; }
    bool IsTouching() const override { return false; }
    // Raises only the press, with default event data. No release or drag follows, so a listener
    // that waits for the finger to lift would hear nothing from these tests.
    void Tap() { _down.Invoke(input::InputEventData{}); }

private:
    engine::Event<const input::InputEventData&> _down, _up, _drag;
};

// The lists keep order and repeats, so a test can tell one firing from two with the same value,
// which a last-value field would hide.
struct Count {
    int Fired = 0;
    std::vector<std::int32_t> Picks;
    std::vector<bool> Toggles;
    void On() { ++Fired; }
    void OnPick(std::int32_t index) { Picks.push_back(index); }
    void OnToggle(bool open) { Toggles.push_back(open); }
};

// ---- respawn prompt ----

class InGameRespawnTest : public ::testing::Test {
protected:
    void SetUp() override {
        text.GetTransform().SetParent(&host.GetTransform(), false);
        // Hidden by hand before Initialize, so a text found active later was shown by the prompt.
        text.SetActive(false);
        prompt.RespawnTextObject = &text;
        prompt.RespawnAnimator = &host.AddComponent<engine::Animator>();
        prompt.LocalPlayerKilledSignal = killed;
        prompt.ShowLoadoutSignal = showLoadout;
        prompt.InputService = touch;
        prompt.GameSettings = settings;
        prompt.GameplayUIStateChanged = phase;
        // Comes after the fields above are filled, so the prompt finds its signals, touch service
        // and settings in place.
        prompt.Initialize();
        showLoadout->Register(&loadouts, &Count::On);
    }
    void TearDown() override { prompt.Dispose(); }

    // Runs whole steps of Dt until the time is used up: 0.3 s gives three steps, at t = 0, 0.1 and
    // 0.2. The sum is kept in floats and rounding can add a step to longer runs, so the tests stay
    // well clear of the 2 s mark on either side.
    void Frames(float seconds) {
        for (float t = 0.0f; t < seconds; t += Dt) engine->Step(Dt);
    }
    void Die() { killed->Fire(online::LocalPlayerKilledInfo{}); }

    // Declared first because members are built in order: the objects below are created with the
    // engine already there, and it is destroyed after the signals and doubles.
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    engine::GameObject& host = engine::GameObject::Create("prompt");
    engine::GameObject& text = engine::GameObject::Create("text");
    InGameRespawn& prompt = host.AddComponent<InGameRespawn>();
    std::shared_ptr<online::LocalPlayerKilledSignal> killed =
        std::make_shared<online::LocalPlayerKilledSignal>();
    std::shared_ptr<GameplayShowLoadoutSignal> showLoadout = std::make_shared<GameplayShowLoadoutSignal>();
    std::shared_ptr<FakeTouch> touch = std::make_shared<FakeTouch>();
    std::shared_ptr<app::GameSettings> settings = std::make_shared<app::GameSettings>();  // a 2 s wait
    std::shared_ptr<GameplayUIStateChangeSignal> phase = std::make_shared<GameplayUIStateChangeSignal>();
    Count loadouts;
};

TEST_F(InGameRespawnTest, ThePromptShowsAfterTheWaitAndItsFirstTapOpensTheLoadoutOnce) {
    phase->Fire(GameplayUIState::Dead);
    Die();
    Frames(1.0f);
    // Falls 1.0 s into the 2 s wait. It must be dropped and not kept for later, or the loadout
    // would open as soon as the prompt appears; the zero count below checks that.
    touch->Tap();  // during the wait: nothing
    Frames(0.5f);
    EXPECT_FALSE(text.ActiveSelf());
    EXPECT_FALSE(prompt.CanTap());
    // Brings the total to 2.5 s since the death, past the wait, where the 1.5 s checked above was
    // still short of it.
    Frames(1.0f);
    ASSERT_TRUE(text.ActiveSelf());
    EXPECT_EQ(loadouts.Fired, 0);

    // Two presses with no step between them, then a third 0.3 s later. Together they may fire the
    // signal once, so the first has to close the prompt to the others at once and not on the next
    // frame.
    touch->Tap();
    touch->Tap();
    Frames(0.3f);
    touch->Tap();
    Frames(0.3f);
    EXPECT_EQ(loadouts.Fired, 1);
    EXPECT_FALSE(text.ActiveSelf());
}

TEST_F(InGameRespawnTest, OnTheDesktopAClickOnceThePromptShowsIsTheTap) {
    engine::InputSystem mouse;
    // Set after SetUp has already run Initialize, so the prompt has to look at Pointer when it
    // needs it and not keep what it found at the start.
    prompt.Pointer = &mouse;
    double clock = 0.0;
    const auto frames = [&](float seconds) {
        for (float t = 0.0f; t < seconds; t += Dt) {
            // The mouse frame begins before the engine steps, so a button queued by the test is
            // already in the frame's input when the prompt looks at it. The clock is raised first
            // and its new value passed on.
            mouse.BeginFrame(clock += Dt);
            engine->Step(Dt);
        }
    };
    phase->Fire(GameplayUIState::Dead);
    Die();
    mouse.QueueMouseButton(input::TouchEventService::LeftMouseButton, true);  // during the wait: nothing
    frames(0.5f);
    // The button is let go during the wait, so the later press is a new one and not the old one
    // still held.
    mouse.QueueMouseButton(input::TouchEventService::LeftMouseButton, false);
    frames(2.0f);
    ASSERT_TRUE(text.ActiveSelf());
    EXPECT_EQ(loadouts.Fired, 0);

    mouse.QueueMouseButton(input::TouchEventService::LeftMouseButton, true);
    frames(0.3f);
    EXPECT_EQ(loadouts.Fired, 1);
    EXPECT_FALSE(text.ActiveSelf());
}

TEST_F(InGameRespawnTest, ASecondDeathRestartsTheWait) {
    phase->Fire(GameplayUIState::Dead);
    Die();
    Frames(1.5f);
    Die();
    // Now 3.0 s have passed since the first death but only 1.5 s since the second. A wait that was
    // not restarted would have shown the text by now; the 0.8 s below takes the second wait to 2.3
    // s.
    Frames(1.5f);
    EXPECT_FALSE(text.ActiveSelf());
    Frames(0.8f);
    EXPECT_TRUE(text.ActiveSelf());
}

TEST_F(InGameRespawnTest, NoPromptForADeathWhileChoosingSpectatingOrAfterTheRound) {
    for (GameplayUIState state :
         {GameplayUIState::SelectLoadout, GameplayUIState::Spectating, GameplayUIState::RoundOver}) {
        // The phase is set before the death, as it decides whether the death starts a prompt. The
        // 2.5 s that follow outlast the wait, so a hidden text means no prompt and not a late one.
        phase->Fire(state);
        Die();
        Frames(2.5f);
        touch->Tap();
        Frames(0.2f);
        EXPECT_FALSE(text.ActiveSelf()) << static_cast<int>(state);
    }
    EXPECT_EQ(loadouts.Fired, 0);
}

TEST_F(InGameRespawnTest, TheRoundsEndAndARespawnHideAShownPrompt) {
    for (GameplayUIState hiding : {GameplayUIState::RoundOver, GameplayUIState::Ghosted}) {
        // The second pass starts from the RoundOver of the first, so a prompt hidden that way must
        // still work for the next death.
        phase->Fire(GameplayUIState::Dead);
        Die();
        Frames(2.5f);
        ASSERT_TRUE(text.ActiveSelf());
        phase->Fire(hiding);
        // Read without a step in between: the phase change itself hides the text. The tap that
        // follows shows that a hidden prompt no longer listens either.
        EXPECT_FALSE(text.ActiveSelf()) << static_cast<int>(hiding);
        touch->Tap();
        Frames(0.2f);
    }
    EXPECT_EQ(loadouts.Fired, 0);
}

// ---- loadout choice ----

TEST(LoadoutViewTest, JoiningAndEachOpeningOfTheChoiceConfirmTheSelectedLoadoutOnce) {
    auto request = std::make_shared<vireo::RequestLoadoutSignal>();
    auto joined = std::make_shared<online::JoinRequestGrantedSignal>();
    auto phase = std::make_shared<GameplayUIStateChangeSignal>();
    auto tick = std::make_shared<online::PostGameTickSignal>();
    Count picks;
    request->Register(&picks, &Count::OnPick);
    std::optional<LoadoutView::LocalPilot> pilot;  // no local player yet
    LoadoutView view;
    view.RequestLoadoutSignal = request;
    view.JoinRequestGrantedSignal = joined;
    view.GameplayUIStateChanged = phase;
    view.PostGameTickSignal = tick;
    // Captures pilot by reference, so each call sees what the test has assigned by then: nothing
    // at first, later the pilot and its PawnAlive flag.
    view.LoadoutIndex = [&] { return pilot; };
    view.Initialize();

    // The join's answer comes before the player: the pick waits for the step that brings it.
    joined->Fire(7);
    tick->Fire(0.02f);
    EXPECT_TRUE(picks.Picks.empty());
    pilot = LoadoutView::LocalPilot{2, false};
    // The first tick with a pilot sends the pick and the second must not send it again, since only
    // 0.02 s have passed.
    tick->Fire(0.02f);
    tick->Fire(0.02f);
    EXPECT_EQ(picks.Picks, std::vector<std::int32_t>{2});
    // Until the pawn is first alive the pick is repeated each second of steps, then no more.
    for (int i = 0; i < 50; ++i) tick->Fire(0.02f);
    // The earlier second tick and these fifty make 51 x 0.02 = 1.02 s since the first pick: enough
    // for one repeat, too little for two.
    EXPECT_EQ(picks.Picks.size(), 2u);
    pilot->PawnAlive = true;
    // Two seconds of steps, which would bring two more picks if being alive did not end the
    // repeating.
    for (int i = 0; i < 100; ++i) tick->Fire(0.02f);
    EXPECT_EQ(picks.Picks.size(), 2u);
    for (GameplayUIState other : {GameplayUIState::Intro, GameplayUIState::Spawned, GameplayUIState::Dead,
                                  GameplayUIState::Pending, GameplayUIState::RoundOver})
        phase->Fire(other);
    EXPECT_EQ(picks.Picks.size(), 2u);
    // Opening the choice asks for a pick even though the pawn is already alive, and the next tick
    // sends it. That makes the third 2 in the list.
    phase->Fire(GameplayUIState::SelectLoadout);
    tick->Fire(0.02f);
    EXPECT_EQ(picks.Picks, (std::vector<std::int32_t>{2, 2, 2}));
    view.Dispose();
    joined->Fire(7);
    EXPECT_EQ(picks.Picks.size(), 3u);
}

// ---- in-game menu ----

class InGameMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The bar is added while its object is inactive, so Panel is set before the object, and
        // the bar with it, becomes active.
        root.SetActive(false);
        panel.GetTransform().SetParent(&root.GetTransform(), false);
        bar = &root.AddComponent<NavigationBar>();
        bar->Panel = &panel;
        root.SetActive(true);
        controller.NavigationBar = bar;
        controller.NavigationBarSignal = navigation;
        // The controller and the bar share one navigation signal, so an event fired by a test
        // reaches both just as one fired by the bar would.
        bar->NavigationBarSignal = navigation;
        controller.GameStateChangedSignal = gameState;
        controller.MenuButtonPressedSignal = menuButton;
        controller.ActivateNavbarButtonSignal = navbarKey;
        controller.InGameMenuToggledSignal = toggled;
        controller.MessageBox = box;
        // The same box fills both fields: the one the controller opens is the one whose state it
        // checks, and a box shown by a test counts as well.
        controller.MessageBoxState = box;
        controller.SceneLoader = loader;
        controller.Initialize();
        // Registered after Initialize, so the recorded toggles are those the test itself causes.
        toggled->Register(&count, &Count::OnToggle);
    }
    void TearDown() override { controller.Dispose(); }

    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    engine::GameObject& root = engine::GameObject::Create("navbar");
    engine::GameObject& panel = engine::GameObject::Create("panel");
    NavigationBar* bar = nullptr;
    std::shared_ptr<NavigationBarSignal> navigation = std::make_shared<NavigationBarSignal>();
    std::shared_ptr<online::GameStateChangedSignal> gameState =
        std::make_shared<online::GameStateChangedSignal>();
    std::shared_ptr<input::MenuButtonPressedSignal> menuButton =
        std::make_shared<input::MenuButtonPressedSignal>();
    std::shared_ptr<input::ActivateNavbarButtonSignal> navbarKey =
        std::make_shared<input::ActivateNavbarButtonSignal>();
    std::shared_ptr<online::InGameMenuToggledSignal> toggled =
        std::make_shared<online::InGameMenuToggledSignal>();
    std::shared_ptr<app::MessageBox> box = std::make_shared<app::MessageBox>();
    std::shared_ptr<test::FakeSceneLoader> loader = std::make_shared<test::FakeSceneLoader>();
    // Declared after the signals and doubles, so it is destroyed before them.
    InGameMenuController controller;
    Count count;
};

TEST_F(InGameMenuTest, TheMenuKeyOpensOnItsTabAndClosesFiringTheToggleTwiceEachWay) {
    navbarKey->Fire(1);
    EXPECT_TRUE(bar->Visible());
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(bar->SelectedTab(), 1);
    // The whole sequence is compared: opening sends true twice and closing false twice, so a
    // listener has to cope with hearing the same value again.
    EXPECT_EQ(count.Toggles, (std::vector<bool>{true, true}));
    navbarKey->Fire(1);
    EXPECT_FALSE(bar->Visible());
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_EQ(count.Toggles, (std::vector<bool>{true, true, false, false}));
    // Open again by the key, closed by the panel's back: the next key press opens it once more.
    navbarKey->Fire(1);
    // This closing comes over the navigation signal and not through the key. If the controller
    // kept count of key presses alone, it would take the next press for a closing one.
    navigation->Fire(NavigationEventType::GameBack);
    EXPECT_FALSE(bar->Visible());
    navbarKey->Fire(1);
    EXPECT_TRUE(bar->Visible());
}

TEST_F(InGameMenuTest, TheMenuKeyIsIgnoredUnderAMessageBoxAndTheButtonAfterTheGameIsOver) {
    box->Show("title", "text", app::MessageBoxType::Confirm, std::nullopt, std::nullopt, nullptr, nullptr,
              false);
    navbarKey->Fire(1);
    EXPECT_FALSE(bar->Visible());
    EXPECT_TRUE(count.Toggles.empty());
    // Takes the box away, so in the second half only the finished game can keep the menu shut.
    box->Close();

    gameState->Fire(game::GameState::GameOver);
    menuButton->Fire(true);
    EXPECT_FALSE(bar->Visible());
}

TEST_F(InGameMenuTest, LeavingAsksFirstAndGoesHomeOnlyOnConfirmation) {
    navbarKey->Fire(1);
    navigation->Fire(NavigationEventType::Quit);
    ASSERT_TRUE(box->Current().has_value());
    EXPECT_EQ(box->Current()->Type, app::MessageBoxType::ConfirmCancelX);
    // Cancelling must leave no load behind and must let the next Quit ask again. The exact list at
    // the end, a single Home, also shows that the cancelled request was not carried out later.
    box->Cancel();
    EXPECT_TRUE(loader->Loads.empty());
    navigation->Fire(NavigationEventType::Quit);
    box->Confirm();
    EXPECT_EQ(loader->Loads, std::vector<vireo::ScreenId>{vireo::ScreenId::Home});
}

TEST(GameplayHudCountdownTest, EachNumberShowsAndFadesOutWithinItsSecond) {
    constexpr float Frame = 1.0f / 60.0f;
    // As in the game: the frame loop advances the animators.
    engine::AnimationSystem animation;
    engine::EngineConfig config;
    // The fake clock makes the 60 steps below count as one second however fast the test runs.
    config.backend =
        std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{.fakeClock = true});
    config.animation = std::make_unique<engine::AnimationSystemSlot>(animation);
    auto engine = std::make_unique<engine::Engine>(std::move(config));
    const GameplayHudObjects hud = GameplayHudBuilder::Build(engine::SceneManager::GetActiveScene());
    ASSERT_NE(hud.Countdown, nullptr);
    engine::ui::Text* number = hud.Countdown->TimerText;
    ASSERT_NE(number, nullptr);

    // The number's controller comes with the published content.
    auto log = std::make_shared<skyrend::test::RecordingLog>();
    skyrend::test::PublishedContent content(skyrend::test::PublishedContent::Recorded{}, log);
    LoadCountdownController(hud, content.Resources, *content.Routines, log);
    // The controller arrives over some frames. The limit of ten turns a load that never finishes
    // into a failure with the log printed, and not an endless loop.
    for (int i = 0; i < 10 && !hud.Countdown->CounterAnimator->Controller(); ++i) engine->Step(Frame);
    ASSERT_TRUE(hud.Countdown->CounterAnimator->Controller()) << ::testing::PrintToString(log->Lines());
    for (const char* shown : {"3", "2", "1"}) {
        SCOPED_TRACE(shown);
        hud.Countdown->ShowCountdown(shown);
        // Six frames are 0.1 s: the number must already be fully opaque. The second loop carries
        // on from 6 to 60, which ends the number's second with it faded out. The next pass starts
        // from that zero alpha, so ShowCountdown has to bring it back.
        for (int i = 0; i < 6; ++i) engine->Step(Frame);
        EXPECT_EQ(number->GetText(), shown);
        EXPECT_FLOAT_EQ(number->color.a, 1.0f);
        for (int i = 6; i < 60; ++i) engine->Step(Frame);
        EXPECT_FLOAT_EQ(number->color.a, 0.0f) << "the last number does not stay on screen";
    }
}

TEST(GameplayHudCountdownTest, AControllerThatIsNotPublishedIsLoggedAndTheNumberGoesWithout) {
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    const GameplayHudObjects hud = GameplayHudBuilder::Build(engine::SceneManager::GetActiveScene());
    auto log = std::make_shared<skyrend::test::RecordingLog>();
    skyrend::test::PublishedContent content(skyrend::test::PublishedContent::Recorded{}, log);
    // Removed before the load starts, so the request finds no such asset. The HUD must then still
    // step normally, with one log line and an animator without a controller.
    content.Assets->assets.erase({"vfx", "CountdownController"});
    LoadCountdownController(hud, content.Resources, *content.Routines, log);
    // The same ten frames the test above allows a load, so a controller that was going to arrive
    // would have done so.
    for (int i = 0; i < 10; ++i) engine->Step(1.0f / 60.0f);
    EXPECT_FALSE(hud.Countdown->CounterAnimator->Controller());
    EXPECT_TRUE(log->Contains("Unable to read the animator controller CountdownController from vfx"))
        << ::testing::PrintToString(log->Lines());
}

}  // namespace
}  // namespace skyrend::hud
