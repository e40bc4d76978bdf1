/*
 * Drives the cozy bar, its controller, its gamepad hold prompt, its installer and its template on
 * a headless engine, with time moved by hand. In the main fixture a test shapes the fake match,
 * fires the signals the controller listens to, and reads the result from the labels, the panel
 * position and two counters. Most timing follows from stepping the input clock and the engine
 * together by the same fixed amount. The controller's services and signals are assigned by hand
 * before it is initialised, and it is disposed before they go; the installer test lets the
 * container do that wiring instead. The later tests build the prompt, the invitation handling and
 * the real template without the main fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/caches/RemoteCacheFixture.h"
#include "data/webservices/ProfileData.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/Container.h"
#include "game/entities/PlayerEntity.h"
#include "hud/gameplay/GameplayHud.h"
#include "hud/overlays/CozyBar.h"
#include "hud/state/HudStateTestSupport.h"
#include "localization/catalogue/Loc.h"
#include "localization/package/LocalizationPackage.h"
#include "support/EngineTestSupport.h"
#include "support/online/FakeClientService.h"

namespace skyrend::hud {
namespace {

// Seconds per simulated frame. Frame counts in the tests translate through it: 5 frames are 0.5 s,
// the main fixture's slide duration, and 10 frames are about one second, the length of a gamepad
// hold.
constexpr float Dt = 0.1f;

// Receiver for the signals. Active keeps every announcement in order instead of just the last, so
// comparing it with a one-element vector also proves that the bar announced itself exactly once.
struct Counter {
    int Count = 0;
    std::vector<bool> Active;
    void Pressed() { ++Count; }
    void OnActive(bool active) { Active.push_back(active); }
};

// Fixture for the bar and its controller. Member order matters here: members are built from top to
// bottom and destroyed in reverse, so the engine exists before the objects below it are created
// and outlives them.
class CozyBarTest : public ::testing::Test {
protected:
    // The member shares its name with the namespace. That works because a name in front of :: is
    // looked up only among namespaces, types and templates, so engine::GameObject still resolves
    // below.
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    localization::LocalizationPackage package;
    // Takes the package declared just above, so the two must keep this order. The package is still
    // empty at this point; SetUp loads the language into it afterwards.
    Loc::PackageScope scope{package};
    engine::InputSystem input;
    // Running time in seconds handed to the input system. It carries on across calls to Frames, so
    // holds that span several calls are measured without a jump.
    double clock = 0.0;

    engine::GameObject& root = engine::GameObject::Create("cozy");
    engine::GameObject& panel = engine::GameObject::Create("panel");
    engine::GameObject& hidden = engine::GameObject::Create("hidden");
    engine::GameObject& shown = engine::GameObject::Create("shown");
    engine::ui::Text* title = nullptr;
    engine::ui::Text* subtitle = nullptr;
    CozyBarView* bar = nullptr;

    std::shared_ptr<online::test::FakeClientService> match =
        std::make_shared<online::test::FakeClientService>();
    // The match receives raw pointers to these players, so they have to stay in place for as long
    // as a test reads the player list.
    game::PlayerEntity local;
    game::PlayerEntity others[3];
    std::shared_ptr<data::PlayerCache> players = std::make_shared<data::PlayerCache>();
    std::shared_ptr<test::FakeSceneLoader> loader = std::make_shared<test::FakeSceneLoader>();
    std::unique_ptr<CozyBarController> controller;
    Counter pressed;
    Counter active;

    // Builds the scene first, then the view, then the user data, and the controller last. The
    // counters are registered before Initialize, so nothing announced from then on escapes them.
    void SetUp() override {
        // Just two keys get a text. The titles have none and come back as the key itself, which is
        // why tests compare titles with "game.readyup" but subtitles with "2 of 6 ready".
        ASSERT_TRUE(package
                        .LoadLanguage("@language en\ngame.waitingforplayers = {[0]} of {[1]} ready\n"
                                      "game.matchstartsin = starts in {[0]}\n",
                                      "test")
                        .Ok());
        // The two locators differ only in height, so one number tells where the panel is: -100
        // hidden, 0 shown, anything between means a slide under way.
        hidden.GetTransform().SetLocalPosition({0.0f, -100.0f, 0.0f});
        shown.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        title = &MakeLabel();
        subtitle = &MakeLabel();
        // The view wakes when added: its references must be there first, as in the template.
        root.SetActive(false);
        bar = &root.AddComponent<CozyBarView>();
        bar->Panel = &panel.GetTransform();
        bar->HiddenLocator = &hidden.GetTransform();
        bar->ShownLocator = &shown.GetTransform();
        bar->TitleText = title;
        bar->SubtitleText = subtitle;
        bar->ShowHideDuration = 0.5f;
        bar->Input = &input;
        root.SetActive(true);

        players->UserData = std::make_shared<data::UserData>();
        players->UserData->Profile = std::make_shared<data::ProfileData>();
        // The local user's id. CustomGame(..., 7) therefore makes the local user the host, while
        // its default host, 3, is somebody else.
        players->UserData->Profile->UserID = 7;

        // The second view is null, so these tests run the controller with the cozy bar alone.
        controller = std::make_unique<CozyBarController>(bar, nullptr);
        controller->ClientService = match;
        controller->PlayerCache = players;
        controller->SceneLoader = loader;
        controller->GameStateChangedSignal = std::make_shared<online::GameStateChangedSignal>();
        controller->GameTimerChangedSignal = std::make_shared<online::GameTimerChangedSignal>();
        controller->PlayerReadinessesChangedSignal =
            std::make_shared<online::PlayerReadinessesChangedSignal>();
        controller->SendChatWindowToggledSignal = std::make_shared<online::SendChatWindowToggledSignal>();
        controller->InGameMenuToggledSignal = std::make_shared<InGameMenuToggledSignal>();
        controller->ShowLoadingScreen = std::make_shared<online::ShowLoadingScreenSignal>();
        controller->CozyBarPressedSignal = std::make_shared<vireo::CozyBarPressedSignal>();
        controller->CozyBarActiveSignal = std::make_shared<CozyBarActiveSignal>();
        controller->CozyBarPressedSignal->Register(&pressed, &Counter::Pressed);
        controller->CozyBarActiveSignal->Register(&active, &Counter::OnActive);
        controller->Initialize();
        // The connection is merely queued and needs a frame to be taken in. The 1 is the device id
        // that later button events must repeat.
        input.QueueGamepadConnected(1, "pad", engine::GamepadFamily::Xbox, 0);
    }
    // Runs before any fixture member is destroyed, so the controller lets go while the signals,
    // the view and the counters still exist.
    void TearDown() override { controller->Dispose(); }

    // Gives the object its RectTransform before the Text is added to it. Ownership stays with the
    // engine; the caller gets a reference.
    static engine::ui::Text& MakeLabel() {
        engine::GameObject& object = engine::GameObject::Create("label");
        engine::ui::EnsureRectTransform(object);
        return object.AddComponent<engine::ui::Text>();
    }
    // Advances n frames. Input comes first in each one, so the components stepped afterwards see
    // the button events queued before the call.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            input.BeginFrame(clock += Dt);
            engine->Step(Dt);
        }
    }
    // A custom game of six with two players ready, the local one among them when it is ready; a spectator
    // (no local ready state) has no local player.
    void CustomGame(std::optional<bool> localReady, std::int32_t host = 3) {
        // Starts from a blank match, so nothing an earlier case changed in Info leaks into the
        // next one.
        match->Info = {};
        match->Info.InRoom = true;
        match->Info.HasSession = true;
        match->Info.IsCustomSession = true;
        // The total in the subtitle comes from here and not from the player list, which holds four
        // entries, or three for a spectator.
        match->Info.MaxPlayers = 6;
        match->Info.CustomGameHostUserID = host;
        match->Local = nullptr;
        match->PlayerFacadeList.clear();
        // Keeps the number of ready players at two whatever the local player does. With a ready
        // local player it drops to 1, so others[0] alone is ready beside them; with an unready one
        // or a spectator, others[0] and others[1] are.
        int othersReady = 2;
        if (localReady) {
            local.SetIsReady(*localReady);
            match->Local = &local;
            match->PlayerFacadeList.push_back({&local, nullptr});
            othersReady -= *localReady ? 1 : 0;
        }
        for (int i = 0; i < 3; ++i) {
            // Written for all three players on every call, since they are reused and would
            // otherwise keep their readiness from the previous case.
            others[i].SetIsReady(i < othersReady);
            match->PlayerFacadeList.push_back({&others[i], nullptr});
        }
    }
    // A match in a room with a session but without the custom flag. The scene change is raised as
    // well, from "Loading" to the gameplay scene, because the countdown depends on the controller
    // knowing that it is in that scene.
    void PublicMatch() {
        match->Info = {};
        match->Info.InRoom = true;
        match->Info.HasSession = true;
        loader->SceneChanged().Raise(std::string("Loading"), std::string(CozyBarController::GameplayScene));
    }
    void EnterSkirmish() { controller->GameStateChangedSignal->Fire(game::GameState::Skirmish); }
    // Height of the sliding panel, on the scale set by the two locators.
    float PanelY() const { return panel.GetTransform().GetLocalPosition().y; }
};

// Runs through the four roles a local user can have. The count in the subtitle is the same for
// each, so only the title tells the roles apart.
TEST_F(CozyBarTest, TheCustomGameBarNamesTheLocalPlayersActionAndCountsTheReadyPlayers) {
    struct Case {
        const char* who;
        std::optional<bool> localReady;
        std::int32_t host;
        const char* title;
    };
    // The host is listed as not ready and still gets the start action: being host, id 7, takes
    // precedence over the ready state.
    const std::vector<Case> cases = {
        {"host", false, 7, "game.startmatch"},
        {"ready player", true, 3, "game.unready"},
        {"player not ready", false, 3, "game.readyup"},
        {"spectator", std::nullopt, 3, "game.arenaready"},
    };
    EnterSkirmish();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        CustomGame(c.localReady, c.host);
        // From the second case on the bar is already up. Clearing here shows that showing it again
        // still announces true, once per signal.
        active.Active.clear();
        controller->PlayerReadinessesChangedSignal->Fire();
        EXPECT_EQ(title->GetText(), c.title);
        EXPECT_EQ(subtitle->GetText(), "2 of 6 ready");
        EXPECT_TRUE(bar->Visible());
        EXPECT_EQ(active.Active, std::vector<bool>{true});
    }
}

TEST_F(CozyBarTest, OnlyABarThatCarriesAnActionShowsWhatPressesIt) {
    engine::GameObject& hint = engine::GameObject::Create("hint");
    // Optional reference that SetUp leaves unset; here it is a bare object whose active flag can
    // be read.
    bar->ActionHint = &hint;
    struct Case {
        const char* who;
        std::optional<bool> localReady;
        std::int32_t host;
        bool action;
    };
    EnterSkirmish();
    // Host and player can act, a spectator cannot. The hint object and Actionable must agree in
    // each case.
    for (const Case& c : {Case{"host", false, 7, true}, Case{"player", true, 3, true},
                          Case{"spectator", std::nullopt, 3, false}}) {
        CustomGame(c.localReady, c.host);
        controller->PlayerReadinessesChangedSignal->Fire();
        EXPECT_EQ(hint.ActiveSelf(), c.action) << c.who;
        EXPECT_EQ(bar->Actionable(), c.action) << c.who;
    }
    // A public match's bar only counts down.
    PublicMatch();
    EnterSkirmish();
    controller->GameTimerChangedSignal->Fire(5.0);
    EXPECT_TRUE(bar->Visible());
    EXPECT_FALSE(hint.ActiveSelf());
}

TEST_F(CozyBarTest, TheCustomGameBarStaysAwayOutsideItsConditions) {
    struct Case {
        const char* why;
        // Receives the match, the cache and the state by reference and breaks one condition.
        // Captureless lambdas convert to this plain function pointer, so the table needs no
        // std::function.
        void (*spoil)(online::MatchInfo&, data::PlayerCache&, game::GameState&);
    };
    const std::vector<Case> cases = {
        {"practice mode",
         [](online::MatchInfo& m, data::PlayerCache&, game::GameState&) { m.IsPractice = true; }},
        {"public match",
         [](online::MatchInfo& m, data::PlayerCache&, game::GameState&) { m.IsCustomSession = false; }},
        {"no running core",
         [](online::MatchInfo& m, data::PlayerCache&, game::GameState&) { m.InRoom = false; }},
        {"no profile",
         [](online::MatchInfo&, data::PlayerCache& p, game::GameState&) { p.UserData->Profile = nullptr; }},
        {"match started",
         [](online::MatchInfo&, data::PlayerCache&, game::GameState& s) { s = game::GameState::Progress; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CustomGame(false);
        // One case sets the profile to null, so a fresh one is made each round. It has no id
        // assigned, but the bar's presence is all that is checked here.
        players->UserData->Profile = std::make_shared<data::ProfileData>();
        game::GameState state = game::GameState::Skirmish;
        c.spoil(match->Info, *players, state);
        // Called directly with the possibly altered state, so that each round sets the state
        // itself and "match started" is the one that differs from Skirmish.
        controller->OnGameStateChanged(state);
        // Puts the bar down and empties the record, so whatever is seen afterwards can only come
        // from the readiness signal that follows.
        bar->HideImmediate();
        active.Active.clear();
        controller->PlayerReadinessesChangedSignal->Fire();
        EXPECT_FALSE(bar->Visible());
        // Both silence and a single false are accepted: the controller may skip the bar or hide it
        // again, but it must not announce true.
        EXPECT_TRUE(active.Active.empty() || active.Active == std::vector<bool>{false});
    }
}

TEST_F(CozyBarTest, APublicMatchCountsDownInSkirmishAndTheNextTickOutsideItHidesTheBar) {
    PublicMatch();
    EnterSkirmish();
    // Below one second the title appears with an empty subtitle. The tick of 5.9 further down
    // gives the "starts in" line.
    controller->GameTimerChangedSignal->Fire(0.6);
    EXPECT_EQ(title->GetText(), "game.arenaready");
    EXPECT_EQ(subtitle->GetText(), "");
    EXPECT_TRUE(bar->Visible());
    controller->GameTimerChangedSignal->Fire(5.9);
    // rfind with position 0 can match only at the start, which makes this a "starts with" check.
    // The next line demands something after the prefix without fixing how the number is written.
    EXPECT_EQ(subtitle->GetText().rfind("starts in ", 0), 0u) << subtitle->GetText();
    EXPECT_NE(subtitle->GetText(), "starts in ");
    Frames(10);
    EXPECT_FLOAT_EQ(PanelY(), 0.0f);  // slid in

    // Leaving Skirmish does not hide a public match's bar by itself. The timer tick below does,
    // and it announces false exactly once.
    controller->GameStateChangedSignal->Fire(game::GameState::Progress);
    EXPECT_TRUE(bar->Visible()) << "a public match hides on the next tick";
    active.Active.clear();
    controller->GameTimerChangedSignal->Fire(100.0);
    EXPECT_EQ(active.Active, std::vector<bool>{false});
    // Ten frames cover the 0.5 s slide twice over. The panel is switched off once it is out, so
    // its active flag, visibility and position are all settled here.
    Frames(10);
    EXPECT_FALSE(bar->Visible());
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_FLOAT_EQ(PanelY(), -100.0f);

    // Outside the gameplay scene a tick only hides.
    EnterSkirmish();
    // Brings the bar back before the scene changes, so the hiding that follows is not left over
    // from the previous part.
    controller->GameTimerChangedSignal->Fire(3.0);
    loader->SceneChanged().Raise(std::string(CozyBarController::GameplayScene), std::string("Home"));
    Frames(10);
    EXPECT_FALSE(bar->Visible());
    // The state is still Skirmish, in which a tick showed the bar before; the scene alone now
    // keeps it away.
    controller->GameTimerChangedSignal->Fire(3.0);
    EXPECT_FALSE(bar->Visible());
}

TEST_F(CozyBarTest, TheStartOfACustomGameAndTheInGameMenuHideTheBarAndClosingTheMenuBringsItBack) {
    EnterSkirmish();
    CustomGame(false);
    controller->PlayerReadinessesChangedSignal->Fire();
    // Opening the menu slides the bar out, hence the frames before the check. Closing it shows the
    // bar at once, with its title restored and no new readiness signal.
    controller->InGameMenuToggledSignal->Fire(true);
    Frames(10);
    EXPECT_FALSE(bar->Visible());
    controller->InGameMenuToggledSignal->Fire(false);
    EXPECT_TRUE(bar->Visible());
    EXPECT_EQ(title->GetText(), "game.readyup");

    // Either state may be the first one seen after Skirmish, so each has to hide the bar alone.
    // Unlike in a public match, no timer tick is needed.
    for (game::GameState start : {game::GameState::Starting, game::GameState::Progress}) {
        controller->GameStateChangedSignal->Fire(game::GameState::Skirmish);
        controller->PlayerReadinessesChangedSignal->Fire();
        Frames(10);
        controller->GameStateChangedSignal->Fire(start);
        Frames(10);
        EXPECT_FALSE(bar->Visible());
    }
    // Fired first on a bar that is already hidden, then on one that has just been shown. No frame
    // passes before the checks, so a slide would not be enough: the panel must be off immediately.
    controller->ShowLoadingScreen->Fire(true);  // at once, wherever it is
    controller->GameStateChangedSignal->Fire(game::GameState::Skirmish);
    controller->PlayerReadinessesChangedSignal->Fire();
    controller->ShowLoadingScreen->Fire(true);
    EXPECT_FALSE(bar->Visible());
    EXPECT_FALSE(panel.ActiveSelf());
}

TEST_F(CozyBarTest, TapsCountOnlyWhileTheChatInputIsClosedUntilTheBarIsShownAgain) {
    EnterSkirmish();
    CustomGame(false);
    controller->PlayerReadinessesChangedSignal->Fire();
    // Calls the handler directly, so the count depends on the bar's own interactable state and not
    // on pointer input.
    bar->OnButtonPressed();
    EXPECT_EQ(pressed.Count, 1);
    controller->SendChatWindowToggledSignal->Fire(true);
    bar->OnButtonPressed();
    EXPECT_EQ(pressed.Count, 1);
    controller->PlayerReadinessesChangedSignal->Fire();  // shown with texts: interactable again
    bar->OnButtonPressed();
    EXPECT_EQ(pressed.Count, 2);
}

TEST_F(CozyBarTest, AGamepadHoldPressesOnceAfterASecondAndStaysLatchedUntilReleased) {
    EnterSkirmish();
    CustomGame(false);
    controller->PlayerReadinessesChangedSignal->Fire();
    // Lets the gamepad connection queued in SetUp be taken in before the first button event.
    Frames(1);
    // A short tap presses nothing.
    input.QueueGamepadButton(1, engine::GamepadButton::East, true);
    // Half a second down, then two seconds up. The long wait proves that the time of a short tap
    // is dropped and does not go on counting.
    Frames(5);
    input.QueueGamepadButton(1, engine::GamepadButton::East, false);
    Frames(20);
    EXPECT_EQ(pressed.Count, 0);

    input.QueueGamepadButton(1, engine::GamepadButton::East, true);
    // The frame that first sees the button down starts the hold at zero, so ten frames amount to
    // about 0.9 s held. Two more bring it to about 1.1 s, past the one second needed.
    Frames(10);
    EXPECT_EQ(pressed.Count, 0);
    Frames(2);
    EXPECT_EQ(pressed.Count, 1);
    Frames(30);  // held on: no more presses (each would toggle ready again)
    EXPECT_EQ(pressed.Count, 1);
    input.QueueGamepadButton(1, engine::GamepadButton::East, false);
    // Gives the release a frame of its own, so that it is seen before the next press and the latch
    // is cleared.
    Frames(1);
    input.QueueGamepadButton(1, engine::GamepadButton::East, true);
    Frames(12);
    EXPECT_EQ(pressed.Count, 2);
    input.QueueGamepadButton(1, engine::GamepadButton::East, false);

    controller->SendChatWindowToggledSignal->Fire(true);  // the chat input blocks holds too
    Frames(1);
    input.QueueGamepadButton(1, engine::GamepadButton::East, true);
    // Longer than the 12 frames that pressed before, so it is the open chat input that keeps the
    // count at 2.
    Frames(15);
    EXPECT_EQ(pressed.Count, 2);
}

TEST_F(CozyBarTest, ShowingTheBarAgainWhileItIsShownOrSlidingInLetsTheSlideGoOn) {
    // The game timer ticks every step; each tick shows the bar again.
    PublicMatch();
    EnterSkirmish();
    // Ticks and steps in turn, so Show is called before every frame of the slide.
    const auto tickedFrames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            controller->GameTimerChangedSignal->Fire(5.0);
            Frames(1);
        }
    };
    // After 0.2 s of a 0.5 s slide the panel must lie strictly between the locators. Five more
    // frames make 0.7 s; had each tick restarted the slide, it would not have arrived by then.
    tickedFrames(2);
    EXPECT_GT(PanelY(), -100.0f) << "under way";
    EXPECT_LT(PanelY(), 0.0f);
    tickedFrames(5);
    EXPECT_FLOAT_EQ(PanelY(), 0.0f) << "in place after its slide duration";
    tickedFrames(3);
    EXPECT_FLOAT_EQ(PanelY(), 0.0f);

    // Shown again on its way out, it turns back in.
    bar->Hide();
    // Two frames of hiding leave the panel partly out and still active. Showing it must cancel the
    // hide, or the panel would be switched off when the old slide ended.
    Frames(2);
    const float outward = PanelY();
    EXPECT_LT(outward, 0.0f);
    bar->Show("t", "s");
    EXPECT_TRUE(bar->Visible());
    Frames(8);
    EXPECT_FLOAT_EQ(PanelY(), 0.0f);
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_TRUE(bar->Visible());
}

TEST_F(CozyBarTest, AZeroSlideDurationJumpsToTheLocatorInsteadOfMovingToNaN) {
    // With a duration of zero, progress computed as elapsed over duration could be 0/0, and a NaN
    // position would spread to the panel. Both directions are checked, and hiding must still end
    // with the bar not visible.
    bar->ShowHideDuration = 0.0f;
    bar->Show("t", "s");
    Frames(2);
    EXPECT_FALSE(std::isnan(PanelY()));
    EXPECT_FLOAT_EQ(PanelY(), 0.0f);
    bar->Hide();
    Frames(2);
    EXPECT_FLOAT_EQ(PanelY(), -100.0f);
    EXPECT_FALSE(bar->Visible());
}

// The gamepad hold prompt over a fake clock: its texts around the glyph, its fill through a hold.
class CozyBarHoldPromptTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    engine::test::LogCapture console;
    engine::InputSystem input;
    // Decides whether pointer or gamepad drives the UI. It is built from the input system, which
    // is therefore declared before it.
    std::shared_ptr<engine::ui::UIInputController> uiInput =
        std::make_shared<engine::ui::UIInputController>(nullptr, nullptr, input);
    double clock = 0.0;
    engine::GameObject& container = engine::GameObject::Create("prompt");
    engine::ui::Image* radial = nullptr;
    engine::ui::Text* before = nullptr;
    engine::ui::Text* after = nullptr;

    // The indicator woken under a catalogue whose hold text is `holdText`.
    CozyBarGamepadHoldIndicator& Make(const std::string& holdText) {
        // Package and scope end with this function, so the indicator has to read its text while it
        // wakes, inside the call to SetActive(true).
        localization::LocalizationPackage package;
        EXPECT_TRUE(
            package.LoadLanguage("@language en\ngameplay.holdtostart = " + holdText + "\n", "t").Ok());
        const Loc::PackageScope scope{package};
        engine::GameObject& object = engine::GameObject::Create("indicator");
        radial = &engine::GameObject::Create("radial").AddComponent<engine::ui::Image>();
        before = &engine::GameObject::Create("before").AddComponent<engine::ui::Text>();
        after = &engine::GameObject::Create("after").AddComponent<engine::ui::Text>();
        // Recognisable starting values: a label still reading "designed" was left alone, and a
        // fill that is no longer 0.7 was reset by waking.
        before->SetText("designed");
        after->SetText("designed");
        radial->SetFillAmount(0.7f);
        // Adding a component to an active object would wake it at once, with its references still
        // unset. The object is therefore inactive until they are all assigned.
        object.SetActive(false);
        auto& indicator = object.AddComponent<CozyBarGamepadHoldIndicator>();
        indicator.Container = &container;
        indicator.RadialImage = radial;
        indicator.HoldToStartText1 = before;
        indicator.HoldToStartText2 = after;
        indicator.Input = &input;
        indicator.UIInputController = uiInput;
        object.SetActive(true);
        return indicator;
    }
    // The UI controller ticks between input and engine step. It sees this frame's events, and the
    // indicator can follow a change of device in the same frame.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            input.BeginFrame(clock += Dt);
            uiInput->Tick();
            engine->Step(Dt);
        }
    }
};

TEST_F(CozyBarHoldPromptTest, TheHoldTextIsSplitAroundTheGlyphOrLeftAsDesignedWhenMalformed) {
    struct Case {
        const char* text;
        const char* first;
        const char* second;
        bool malformed;
    };
    // Exactly one placeholder is required; none or two count as malformed. The space before the
    // glyph stays, as in "Hold ", while the spaces after it are dropped, so "   to start" becomes
    // "to start".
    for (const Case& c :
         {Case{"Hold {[0]}   to start", "Hold ", "to start", false}, Case{"{[0]} hold", "", "hold", false},
          Case{"Hold to start", "designed", "designed", true},
          Case{"Hold {[0]} or {[0]}", "designed", "designed", true}}) {
        // Each round makes a new indicator and points the labels at it. The log capture is shared
        // by all rounds, so the error is searched for together with the case's own text.
        Make(c.text);
        EXPECT_EQ(before->GetText(), c.first) << c.text;
        EXPECT_EQ(after->GetText(), c.second) << c.text;
        EXPECT_EQ(console.Contains(
                      engine::LogType::Error,
                      std::string("Malformed localization for Cozy Bar hold to start text: ") + c.text),
                  c.malformed)
            << c.text;
        EXPECT_FLOAT_EQ(radial->GetFillAmount(), 0.0f) << c.text;
    }
}

TEST_F(CozyBarHoldPromptTest, ThePromptShowsWhileTheGamepadDrivesTheUIAndFillsOverAHold) {
    Make("Hold {[0]} to start");
    // A connected gamepad does not bring up the prompt here; pressing its button further down
    // does.
    input.QueueGamepadConnected(1, "pad", engine::GamepadFamily::Xbox, 0);
    Frames(1);
    EXPECT_FALSE(container.ActiveSelf()) << "the pointer drives the UI";

    input.QueueGamepadButton(1, engine::GamepadButton::East, true);
    // Five frames give 0.4 and not 0.5, since the first one only registers the press. After ten
    // more the hold is at about 1.4 s, and the fill stops at 1.
    Frames(5);
    EXPECT_TRUE(container.ActiveSelf());
    EXPECT_NEAR(radial->GetFillAmount(), 0.4f, 1e-4f) << "the seconds held";
    Frames(10);
    EXPECT_FLOAT_EQ(radial->GetFillAmount(), 1.0f) << "full after the hold duration";
    input.QueueGamepadButton(1, engine::GamepadButton::East, false);
    Frames(1);
    EXPECT_FLOAT_EQ(radial->GetFillAmount(), 0.0f);

    // A mouse move hands the UI back to the pointer.
    input.QueueMousePosition({300.0f, 200.0f});
    Frames(1);
    EXPECT_FALSE(container.ActiveSelf());
}

TEST(MultiImageFillTest, EveryListedImageTakesTheFillAndAMissingOneIsSkipped) {
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    auto& a = engine::GameObject::Create("a").AddComponent<engine::ui::Image>();
    auto& b = engine::GameObject::Create("b").AddComponent<engine::ui::Image>();
    auto& fill = engine::GameObject::Create("fill").AddComponent<MultiImageFill>();
    // The null entry stands in the middle on purpose: the image after it must still be filled, so
    // a missing one may not end the loop.
    fill.Images = {&a, nullptr, &b};
    fill.SetFill(0.25f);
    EXPECT_FLOAT_EQ(a.GetFillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(b.GetFillAmount(), 0.25f);
}

// Joining a game server: the pending invitations to that server are read, the others stay.
class CozyBarInvitationTest : public data::test::RemoteCacheTest {};

// Two invitations of the same type are loaded, from clan members whose presences name different
// servers. Firing the join signal may mark only the one for the server the client reports.
TEST_F(CozyBarInvitationTest, JoiningAServerMarksOnlyTheInvitationsToThatServerAsRead) {
    using data::test::Message;
    using data::test::Presence;
    using data::test::Profile;
    userData->Profile->ClanID = 50;
    userData->ClanMemberPresences = std::vector{Presence(5), Presence(6)};
    userData->ClanData = std::make_shared<data::ClanWithMembersData>(
        data::ClanWithMembersData{data::test::Clan(50), std::vector{Profile(5, 50), Profile(6, 50)}});
    userData->Inbox = std::vector{
        Message("here", "game-invite-received", Profile(5, 50), nullptr, Presence(5, "server-a")),
        Message("elsewhere", "game-invite-received", Profile(6, 50), nullptr, Presence(6, "server-b"))};
    LoadUserData();
    // Both messages must have survived loading, otherwise the check that "elsewhere" is unread
    // would prove nothing.
    ASSERT_EQ(cache.GetInbox().size(), 2u);

    auto match = std::make_shared<online::test::FakeClientService>();
    match->Server = "server-a";
    auto joined = std::make_shared<online::PostJoinRoomSignal>();
    // Works without any bar: both views are null, and just the client service, cache and join
    // signal are assigned.
    CozyBarController controller(nullptr, nullptr);
    controller.ClientService = match;
    // The cache belongs to the fixture. The empty deleter lets a shared_ptr refer to it without
    // deleting it when the controller lets go.
    controller.RemoteCache = std::shared_ptr<data::RemoteCache>(&cache, [](data::RemoteCache*) {});
    controller.PostJoinRoomSignal = joined;
    controller.Initialize();
    joined->Fire();
    EXPECT_TRUE(IsRead("here"));
    EXPECT_FALSE(IsRead("elsewhere"));
    controller.Dispose();
}

TEST(CozyBarInstallerTest, TheBarIsMadeFromItsTemplateAndItsPressesReachThePressedSignal) {
    auto engine = test::MakeHeadlessEngine();
    zarvo::Container container;
    // Two views on one object, because the controller takes a cozy bar and a separate notification
    // bar from the same template. The checks below make sure they are not the same component.
    engine::Prefab prefab("CozyBar", [](engine::GameObject& object) {
        object.AddComponent<CozyBarView>();
        object.AddComponent<CozyBarView>();
    });
    engine::GameObject& project = engine::GameObject::Create("project");
    auto& installer = project.AddComponent<CozyBarInstaller>();
    installer.CozyBarTemplate = &prefab;
    installer.InstallBindings(container);
    container.CreateNoNLazyObjects();
    auto controller = container.Get<CozyBarController>();
    ASSERT_TRUE(controller);
    ASSERT_NE(controller->CozyBar.Get(), nullptr);
    EXPECT_NE(controller->NotificationBar.Get(), nullptr);
    EXPECT_NE(controller->CozyBar.Get(), controller->NotificationBar.Get());
    EXPECT_TRUE(controller->CozyBarActiveSignal);

    Counter pressed;
    container.Get<vireo::CozyBarPressedSignal>()->Register(&pressed, &Counter::Pressed);
    // Presses count only on an interactable bar, and no Show has made this one so.
    controller->CozyBar->SetInteractable(true);
    controller->CozyBar->OnButtonPressed();  // the container initialised the controller
    EXPECT_EQ(pressed.Count, 1);
    container.Dispose();
}

TEST(CozyBarTemplateTest, TheBarsLongestLinesShowWholeOnItsPanel) {
    auto engine = test::MakeHeadlessEngine();
    // Uses the real template, so the test fails when the panel or its labels become too small for
    // the texts.
    CozyBarView& view = *engine::Object::Instantiate(CozyBarTemplate()).GetComponent<CozyBarView>();
    ASSERT_NE(view.TitleText, nullptr);
    ASSERT_NE(view.SubtitleText, nullptr);
    const std::string title = "The arena is ready. Waiting for the match to start.";
    const std::string subtitle = "Waiting for players: 10/10 ready";
    view.Show(title, subtitle);
    engine->Step(Dt);
    for (const auto& [text, line] :
         {std::pair{view.TitleText, title}, std::pair{view.SubtitleText, subtitle}}) {
        const engine::TextLayoutResult& layout = text->Layout();
        ASSERT_GT(layout.fontSize, 0) << line;
        // Two separate ways to lose text: characters dropped from the layout, and lines that need
        // more height than the label has. The font size check comes first, as a layout without a
        // size would say nothing.
        EXPECT_EQ(layout.characters.size(), line.size()) << line << ": every character is laid out";
        EXPECT_LE(layout.preferredHeight, text->Rect().GetRect().height) << line;
    }
    // A short title keeps its full size.
    view.Show("Start Match", subtitle);
    engine->Step(Dt);
    // The longest lines may be fitted to the panel, but that must not cost a short title its size.
    EXPECT_EQ(view.TitleText->Layout().fontSize, 48);
}

// The bar as the game builds it: a framed button whose face changes under the pointer and when pressed,
// with the click hint, and for a gamepad the hold prompt around the button's glyph; a hold presses it.
TEST(CozyBarTemplateTest, TheActionBarLooksLikeAButtonAndSaysWhatPressesIt) {
    // Declared before the engine, whose UI system keeps a pointer to it, so it is destroyed after
    // the engine.
    engine::InputSystem devices;  // the game's input, as the UI system hands it out
    double clock = 0.0;
    engine::EngineConfig config;
    config.backend =
        std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{64, 64, true});
    auto ui = std::make_unique<engine::ui::UiSystem>();
    // Has to come before the move into the config, after which this pointer is null.
    ui->SetInput(&devices);
    config.ui = std::move(ui);
    auto engine = std::make_unique<engine::Engine>(std::move(config));
    engine::InputSystem* input = &devices;
    // One frame, input first and engine second, as in the fixtures' Frames.
    const auto step = [&] {
        devices.BeginFrame(clock += Dt);
        engine->Step(Dt);
    };
    localization::LocalizationPackage package;
    ASSERT_TRUE(package.LoadLanguage("@language en\ngameplay.holdtostart = Hold {[0]} to start\n", "t").Ok());
    // Must be in force before the template is instantiated, since the hold prompt reads its text
    // when it wakes. It stays for the whole test.
    const Loc::PackageScope scope{package};
    CozyBarView& view = *engine::Object::Instantiate(CozyBarTemplate()).GetComponent<CozyBarView>();
    ASSERT_NE(view.Button, nullptr);
    ASSERT_NE(view.ActionHint, nullptr);
    Counter pressed;
    view.CozyBarPressed.Add([&] { pressed.Pressed(); });

    // Normal, under the pointer and pressed are three looks of the face, each plainly apart.
    const engine::ui::Graphic* face = view.Button->targetGraphic;
    ASSERT_NE(face, nullptr);
    // The colour seen on screen in a given state: the face's own colour multiplied by the state's
    // tint, channel by channel. Comparing the tints alone would miss that a dark face makes them
    // look alike.
    const auto look = [&](engine::Color tint) {
        return engine::Color{face->color.r * tint.r, face->color.g * tint.g, face->color.b * tint.b, 1.0f};
    };
    // Sums the differences of red, green and blue and leaves alpha out. A shift of 0.06 in all
    // three gives 0.18 and passes; 0.1 in a single channel does not.
    const auto apart = [](engine::Color a, engine::Color b) {
        return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.15f;
    };
    const engine::ui::ColorBlock& states = view.Button->colors;
    EXPECT_TRUE(apart(look(states.normalColor), look(states.highlightedColor)));
    EXPECT_TRUE(apart(look(states.normalColor), look(states.pressedColor)));
    EXPECT_TRUE(apart(look(states.highlightedColor), look(states.pressedColor)));
    // The frame: the button's own image, around the face, in another colour than the face at rest.
    const auto* frame = view.Button->GetGameObject().GetComponent<engine::ui::Image>();
    ASSERT_NE(frame, nullptr);
    // Cast to the base type so that both pointers compare as Graphics. Were frame and face the
    // same object, there would be no visible border.
    EXPECT_NE(static_cast<const engine::ui::Graphic*>(frame), face);
    EXPECT_TRUE(apart(frame->color, look(states.normalColor)));

    view.SetActionable(true);
    view.Show("Start Match", "Waiting for players: 7/8 ready");
    step();
    auto* prompt = view.ActionHint->GetComponent<CozyBarGamepadHoldIndicator>();
    ASSERT_NE(prompt, nullptr);
    ASSERT_NE(prompt->PointerHint, nullptr);
    ASSERT_NE(prompt->Container, nullptr);
    EXPECT_TRUE(view.ActionHint->ActiveSelf());
    EXPECT_TRUE(view.Button->interactable());
    EXPECT_TRUE(prompt->PointerHint->ActiveSelf()) << "no gamepad: the click hint";
    EXPECT_FALSE(prompt->Container->ActiveSelf());

    // Connecting the gamepad is enough to swap the click hint for the hold prompt; no button has
    // been pressed yet.
    input->QueueGamepadConnected(1, "pad", engine::GamepadFamily::Xbox, 0);
    step();
    EXPECT_TRUE(prompt->Container->ActiveSelf()) << "a gamepad: the hold prompt";
    EXPECT_FALSE(prompt->PointerHint->ActiveSelf());
    EXPECT_EQ(prompt->HoldToStartText1->GetText(), "Hold ");
    EXPECT_EQ(prompt->HoldToStartText2->GetText(), "to start");
    input->QueueGamepadButton(1, engine::GamepadButton::East, true);
    // Twelve frames, about 1.1 s held, the same length that gives one press in the fixture test.
    // No input was assigned to the view here, so the press shows that it found the game's own.
    for (int i = 0; i < 12; ++i) step();
    EXPECT_EQ(pressed.Count, 1) << "the bar reads the game's gamepad";
    input->QueueGamepadButton(1, engine::GamepadButton::East, false);
    step();

    // Without an action the bar is a plain panel.
    view.SetActionable(false);
    EXPECT_FALSE(view.ActionHint->ActiveSelf());
    EXPECT_FALSE(view.Button->interactable());
}

}  // namespace
}  // namespace skyrend::hud
