// The menus' stack controller over screens that record their hooks: what each request does to the stack,
// the change record, the hooks, the sound and the 3D UI framing; the match flow's screens; the back
// input and what holds it back.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/audio/AudioEvent.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "online/client/GameSignals.h"
#include "support/HeadlessUiEngine.h"
#include "support/RecordingLog.h"
#include "ui/menus/MenuBackInput.h"
#include "ui/menus/MenuController.h"
#include "ui/menus/UIRootController.h"

namespace skyrend::ui {
namespace {

using app::MenuChangeData;
using S = ScreenId;
using T = ScreenTransitionType;

// A screen that writes each hook it gets: "Home+" in, "Home-" out, "Home>" to the background,
// "Home<" back from it.
class RecordingScreen final : public MenuView {
public:
    // One list shared by all the fixture's screens, so the order of hooks between two screens can
    // be checked as well. Null records nothing.
    std::vector<std::string>* Hooks = nullptr;

protected:
    void OnMenuTransitionIn(const MenuChangeData&) override { Write("+"); }
    void OnMenuTransitionOut() override { Write("-"); }
    void OnMenuTransitionToBackground() override { Write(">"); }
    void OnMenuTransitionFromBackground() override { Write("<"); }

private:
    // The id is read when the hook runs, not at construction, because the fixture sets it only
    // after adding the component.
    void Write(const char* what) {
        if (Hooks != nullptr) Hooks->push_back(std::string(ScreenIdName(Id())) + what);
    }
};

// Builds everything a controller needs except the controller itself: screens, signals, an animator
// and recording lists. A test calls Start to get a controller on a chosen screen, fires signals at
// it, and compares the stack and the lists with what it expects.
class MenuControllerTest : public ::testing::Test {
protected:
    MenuControllerTest() : _engine(engine::test::MakeUiEngine(_input, {})) {
        // Sounds are recorded by name, so the two events need different names to be told apart.
        _forward->_name = "Forward";
        _back->_name = "Back";
        engine::GameObject& rig = engine::GameObject::Create("Rig");
        _animator = &rig.AddComponent<engine::Animator>();
        // The smallest controller that works: one idle state, plus the three bools that the
        // framing sets and the tests read back with GetBool.
        _animator->SetController(
            engine::AnimatorController::FromJson({{"parameters",
                                                   {{{"name", "ArmoryZoom"}, {"type", "Bool"}},
                                                    {{"name", "Matchmaking"}, {"type", "Bool"}},
                                                    {{"name", "PilotEndOfRound"}, {"type", "Bool"}}}},
                                                  {"clips", {{{"name", "Idle"}, {"length", 1}}}},
                                                  {"defaultState", "Idle"},
                                                  {"states", {{{"name", "Idle"}, {"clip", "Idle"}}}}}));
        engine::GameObject& root = engine::GameObject::Create("Menus");
        engine::ui::EnsureRectTransform(root);
        _roots = std::make_shared<UIRootController>(&root.GetTransform(), &root.GetTransform(), nullptr,
                                                    _animator);
        // Profile is not among these ids, which is what the cases about a screen that was not made
        // rely on.
        for (S id : {S::Home, S::Store, S::Armory, S::ArmoryWeaponList, S::MatchmakingSearching, S::MapVoting,
                     S::EndRoundRewards}) {
            engine::GameObject& object = engine::GameObject::Create(std::string(ScreenIdName(id)));
            engine::ui::EnsureRectTransform(object);
            auto& screen = object.AddComponent<RecordingScreen>();
            screen._id = id;
            // Only the store shows the currency, so the currency flag in an expected change is
            // true exactly when the store is the screen arrived at.
            screen._showCurrency = id == S::Store;
            screen.Hooks = &_hooks;
            screen.RequestActiveMenuSignal = _requests;
            _screens->Views.emplace_back(&screen);
        }
        // Any full search of the list meets this slot, for example the one for Profile, so the
        // code walking Views must check for null.
        _screens->Views.emplace_back(nullptr);  // a slot whose layout could not be made
        // Registered before any controller exists, so the change announced during start-up is
        // recorded too.
        _changed->Register(this, &MenuControllerTest::OnChanged);
    }

    // A controller on `start` (root Home) whose start-up hooks, sounds and changes are then forgotten
    // unless `keepStart`.
    MenuController& Start(S start, bool keepStart = false) {
        auto context = std::make_shared<app::StartScreenContext>();
        context->StartScreen = start;
        // The new controller shares its signals and screens with the one it replaces. A test that
        // calls Start again first calls Dispose on the old controller, so that two of them never
        // answer the same request.
        _controller = std::make_unique<MenuController>(
            _forward, _back, std::vector<engine::PlayableDirector*>{}, nullptr, _log);
        _controller->StartScreenContext = context;
        _controller->RequestActiveMenuSignal = _requests;
        _controller->MenuChangedSignal = _changed;
        _controller->MatcherStateChangedSignal = _matcher;
        _controller->GameStateChangedSignal = _gameState;
        _controller->KeyBindPromptActive = _keyBind;
        _controller->BackButtonPressedSignal = _backButton;
        _controller->BackInput = _backInput;
        _controller->Screens = _screens;
        _controller->Roots = _roots;
        _controller->Input = &_input;
        // Reads the member at each call, so a test can change the connection while the controller
        // is running.
        _controller->ClientConnected = [this] { return _connected; };
        _controller->PlaySound = [this](const app::AudioEvent& sound) { _sounds.push_back(sound.Name()); };
        _controller->ScreenUnavailable = [this](S screen, bool nothingShown) {
            _unavailable.emplace_back(screen, nothingShown);
        };
        // Every field is set by now. The start screen opens within these two calls, and its hooks,
        // sounds and change land in the lists that Forget then empties.
        _controller->Initialize();
        _controller->LateInitialize();
        if (!keepStart) Forget();
        return *_controller;
    }

    // Leaves _unavailable and the log alone, so a test that checks either one from a known state
    // clears it itself.
    void Forget() {
        _hooks.clear();
        _sounds.clear();
        _changes.clear();
    }

    // Bottom first: the root is the first id and the screen in front the last.
    std::vector<S> StackIds() const {
        std::vector<S> ids;
        for (const ScreenStackData& entry : _controller->Stack()) ids.push_back(entry.ScreenID);
        return ids;
    }

    MenuView* Screen(S id) const { return _controller->GetMenuById(id); }

    void OnChanged(const MenuChangeData& data) { _changes.push_back(data); }

    // Must stay above _engine. Members are initialised in the order they are declared, and the
    // constructor hands this object to MakeUiEngine.
    engine::InputSystem _input;
    std::unique_ptr<engine::Engine> _engine;
    std::shared_ptr<test::RecordingLog> _log = std::make_shared<test::RecordingLog>();
    std::shared_ptr<app::AudioEvent> _forward = std::make_shared<app::AudioEvent>();
    std::shared_ptr<app::AudioEvent> _back = std::make_shared<app::AudioEvent>();
    std::shared_ptr<app::RequestActiveMenuSignal> _requests =
        std::make_shared<app::RequestActiveMenuSignal>();
    std::shared_ptr<app::MenuChangedSignal> _changed = std::make_shared<app::MenuChangedSignal>();
    std::shared_ptr<online::MatcherStateChangedSignal> _matcher =
        std::make_shared<online::MatcherStateChangedSignal>();
    std::shared_ptr<online::GameStateChangedSignal> _gameState =
        std::make_shared<online::GameStateChangedSignal>();
    std::shared_ptr<app::KeyBindPromptActiveSignal> _keyBind =
        std::make_shared<app::KeyBindPromptActiveSignal>();
    std::shared_ptr<app::BackButtonPressedSignal> _backButton =
        std::make_shared<app::BackButtonPressedSignal>();
    std::shared_ptr<MenuBackInput> _backInput = std::make_shared<MenuBackInput>();
    std::shared_ptr<MenuScreens> _screens = std::make_shared<MenuScreens>();
    std::shared_ptr<UIRootController> _roots;
    engine::Animator* _animator = nullptr;
    // Empty until Start. StackIds and Screen dereference it, so neither can be used before then.
    std::unique_ptr<MenuController> _controller;
    std::vector<std::string> _hooks;
    std::vector<std::string> _sounds;
    std::vector<MenuChangeData> _changes;
    // The screen that could not be shown, and whether that left no screen up at all.
    std::vector<std::pair<S, bool>> _unavailable;
    bool _connected = false;
};

// The three arguments of a menu request in the order Fire takes them, so the tables below can hold
// requests as data.
struct Request {
    T Transition;
    S Screen;
    const void* Context = nullptr;
};

// Contexts travel as untyped pointers, so the cases compare the addresses of these two objects and
// not their values.
const int StoredContext = 1;
const int NewContext = 2;

// Each case starts a new controller, fires its setup, and checks the effect of one more request.
// Take the explicit pop to root: the stack is Home, Store, Armory; Store and Armory are dropped,
// ArmoryWeaponList goes on top of Home, and the count is 2. Only Armory gets an out hook, because
// Store already had its own when Armory covered it.
TEST_F(MenuControllerTest, EachRequestUpdatesTheStackRunsTheHooksPlaysAndAnnouncesTheChange) {
    const struct {
        const char* what;
        std::vector<Request> setup;  // before the checked request
        Request request;
        std::vector<S> stack;
        // The screen being left comes before the one arriving. The list is empty when the root is
        // asked for again without a context, although that request still plays a sound and
        // announces a change.
        std::vector<std::string> hooks;
        // The sound follows the kind of transition, not the direction on the stack: a push plays
        // Forward, and both pops play Back even when they open a new screen, as the search does.
        std::vector<std::string> sounds;
        // Filled by position. Among the values are the transition, the screen left, the screen
        // arrived at, the context, whether currency is shown and, last, the stack's size after the
        // request.
        MenuChangeData change;
    } cases[] = {
        {"push",
         {},
         {T::Push, S::Store},
         {S::Home, S::Store},
         {"Home-", "Store+"},
         {"Forward"},
         {T::Push, S::Home, S::Store, false, nullptr, false, true, 2}},
        {"back pops",
         {{T::Push, S::Store}},
         {T::Pop, S::Back},
         {S::Home},
         {"Store-", "Home+"},
         {"Back"},
         {T::Pop, S::Store, S::Home, false, nullptr, false, false, 1}},
        {"explicit pop replaces the top",
         {{T::Push, S::Store}},
         {T::Pop, S::Armory},
         {S::Home, S::Armory},
         {"Store-", "Armory+"},
         {"Back"},
         {T::Pop, S::Store, S::Armory, false, nullptr, false, false, 2}},
        {"explicit pop to root keeps the root",
         {{T::Push, S::Store}, {T::Push, S::Armory}},
         {T::PopToRoot, S::ArmoryWeaponList},
         {S::Home, S::ArmoryWeaponList},
         {"Armory-", "ArmoryWeaponList+"},
         {"Back"},
         {T::PopToRoot, S::Armory, S::ArmoryWeaponList, false, nullptr, false, false, 2}},
        {"pop to the root's own id takes the new context",
         {{T::Push, S::Store}},
         {T::PopToRoot, S::Home, &NewContext},
         {S::Home},
         {"Store-", "Home+"},
         {"Back"},
         {T::PopToRoot, S::Store, S::Home, false, &NewContext, false, false, 1}},
        {"back to root drops the others",
         {{T::Push, S::Store}, {T::Push, S::Armory}},
         {T::PopToRoot, S::Back},
         {S::Home},
         {"Armory-", "Home+"},
         {"Back"},
         {T::PopToRoot, S::Armory, S::Home, false, nullptr, false, false, 1}},
        {"back to a stored context",
         {{T::Push, S::Store, &StoredContext}, {T::Push, S::Armory}},
         {T::Pop, S::Back},
         {S::Home, S::Store},
         {"Armory-", "Store+"},
         {"Back"},
         {T::Pop, S::Armory, S::Store, false, &StoredContext, false, true, 2}},
        {"the root again without context runs no transition",
         {},
         {T::PopToRoot, S::Home},
         {S::Home},
         {},
         {"Back"},
         {T::PopToRoot, S::Home, S::Home, false, nullptr, false, false, 1}},
        {"a screen deeper in the stack is pushed again",
         {{T::Push, S::Store}},
         {T::Push, S::Home},
         {S::Home, S::Store, S::Home},
         {"Store-", "Home+"},
         {"Forward"},
         {T::Push, S::Store, S::Home, false, nullptr, false, false, 3}},
        {"to the search from home leaves home in the background",
         {},
         {T::PopToRoot, S::MatchmakingSearching},
         {S::Home, S::MatchmakingSearching},
         {"Home>", "MatchmakingSearching+"},
         {"Back"},
         {T::PopToRoot, S::Home, S::MatchmakingSearching, false, nullptr, false, false, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Start(S::Home);
        for (const Request& r : c.setup) _requests->Fire(r.Transition, r.Screen, r.Context);
        // Drops what the setup recorded, so the lists hold the effects of the checked request
        // alone.
        Forget();
        _requests->Fire(c.request.Transition, c.request.Screen, c.request.Context);
        EXPECT_EQ(StackIds(), c.stack);
        EXPECT_EQ(_hooks, c.hooks);
        EXPECT_EQ(_sounds, c.sounds);
        // Exactly one announcement per request. It is an ASSERT because the next line indexes the
        // list.
        ASSERT_EQ(_changes.size(), 1u);
        EXPECT_EQ(_changes[0], c.change);
        EXPECT_EQ(_controller->CurrentScreen(), c.change.NewScreen);
        EXPECT_TRUE(Screen(c.change.NewScreen)->InView());
        // Stops this controller listening before the next case starts another on the same signals.
        _controller->Dispose();
    }
}

TEST_F(MenuControllerTest, RefusedRequestsChangeNothingAndSayWhy) {
    const struct {
        const char* what;
        Request request;
        const char* logged;  // nullptr: ignored without a word
    } cases[] = {
        {"push of the screen shown", {T::Push, S::Home}, nullptr},
        {"back on the root", {T::Pop, S::Back}, "Trying to pop the root menu, this is not allowed"},
        {"back as a push",
         {T::Push, S::Back},
         "You cannot specify back as the screen for transition type (Push)"},
        {"a screen no layout made", {T::Push, S::Profile}, "Screen could not be found: Profile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Start(S::Home);
        // Start may write to the log, and a silent refusal is checked by the log being empty.
        _log->Clear();
        // Forget does not clear this list, so an entry from an earlier case would otherwise be
        // counted here.
        _unavailable.clear();
        _requests->Fire(c.request.Transition, c.request.Screen, c.request.Context);
        // Only a screen that was not made is shown to the player, who stays where he is.
        const std::vector<std::pair<S, bool>> told =
            c.request.Screen == S::Profile ? std::vector<std::pair<S, bool>>{{S::Profile, false}}
                                           : std::vector<std::pair<S, bool>>{};
        EXPECT_EQ(_unavailable, told);
        EXPECT_EQ(StackIds(), std::vector<S>{S::Home});
        // The current screen is checked apart from the stack, since a refusal that updated only
        // one of them would leave the two disagreeing.
        EXPECT_EQ(_controller->CurrentScreen(), S::Home);
        EXPECT_TRUE(_hooks.empty() && _sounds.empty() && _changes.empty());
        if (c.logged != nullptr)
            EXPECT_TRUE(_log->Contains(c.logged)) << c.logged;
        else
            EXPECT_TRUE(_log->Entries().empty());
        _controller->Dispose();
    }
    // Pop to root on an empty stack: before any screen is shown.
    MenuController bare(_forward, _back, {}, nullptr, _log);
    // Initialize is not called, so no start screen has filled the stack. The controller has no
    // signals either, which is why DisplayScreen is called directly.
    bare.Screens = _screens;
    bare.DisplayScreen(T::PopToRoot, S::Back, nullptr);
    EXPECT_TRUE(
        _log->Contains("Trying to pop to root, but there is no root menu!  Set one before going back."));
    EXPECT_TRUE(bare.Stack().empty());
}

TEST_F(MenuControllerTest, ARootScreenThatWasNotMadeIsShownToThePlayerWithNothingToStayOn) {
    // The home screen's layout was refused: no screen is up, so the player is told rather than left on an
    // empty screen.
    auto withoutHome = std::make_shared<MenuScreens>();
    // The null slot is kept in the copy. The null test has to come first, because Id cannot be
    // asked of a missing view.
    for (const auto& screen : _screens->Views)
        if (MenuView* view = screen.Get(); view == nullptr || view->Id() != S::Home)
            withoutHome->Views.push_back(screen);
    // Swapped before Start, which hands this pointer to the controller.
    _screens = withoutHome;
    Start(S::Home, true);
    EXPECT_TRUE(StackIds().empty());
    // True because nothing is up. In the refused requests above the same report carries false,
    // since Home stays on screen there.
    EXPECT_EQ(_unavailable, (std::vector<std::pair<S, bool>>{{S::Home, true}}));
    _controller->Dispose();
}

TEST_F(MenuControllerTest, AStartScreenOpensWithItsRootAndTheArmoryBelowWithoutTheirTransitions) {
    // The count at the end covers the whole loop, so it has to begin from an empty log.
    _log->Clear();
    const struct {
        S start;
        std::vector<S> stack;
    } cases[] = {
        {S::Home, {S::Home}},
        {S::Back, {S::Home}},
        {S::Store, {S::Home, S::Store}},
        {S::ArmoryWeaponList, {S::Home, S::Armory, S::ArmoryWeaponList}},
        {S::Profile, {S::Home}},  // no screen of that id: the root, said in the log
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ScreenIdName(c.start));
        // Keeps the start-up records, which are the very thing checked here.
        Start(c.start, true);
        EXPECT_EQ(StackIds(), c.stack);
        // Only the top screen gets its in hook. For ArmoryWeaponList, Home and Armory are put on
        // the stack below it without one.
        EXPECT_EQ(_hooks, std::vector<std::string>{std::string(ScreenIdName(c.stack.back())) + "+"});
        ASSERT_EQ(_changes.size(), 1u);
        // However deep the stack opens, one change is announced: a push from Back to the top
        // screen with the full count, which is 3 for ArmoryWeaponList.
        EXPECT_EQ(_changes[0],
                  (MenuChangeData{T::Push, S::Back, c.stack.back(), false, nullptr, false,
                                  c.stack.back() == S::Store, static_cast<std::int32_t>(c.stack.size())}));
        _controller->Dispose();
        // Start was told to keep its records, so they are cleared here or the next case would find
        // two changes.
        Forget();
    }
    EXPECT_EQ(_log->CountContaining("Screen could not be found: Profile"), 1);
}

TEST_F(MenuControllerTest, MatchmakingPutsHomeInTheBackgroundAndTheMapVoteTakesItOut) {
    Start(S::Home);
    _matcher->Fire(online::MatcherState::Matching);
    EXPECT_EQ(StackIds(), (std::vector<S>{S::Home, S::MatchmakingSearching}));
    EXPECT_TRUE(Screen(S::Home)->Visible()) << "still shown behind the search";
    // Visible and in the background at once: the screen is still drawn, but it is no longer the
    // one in view.
    EXPECT_TRUE(Screen(S::Home)->InBackground());
    EXPECT_TRUE(_animator->GetBool("Matchmaking"));
    _matcher->Fire(online::MatcherState::GettingServer);  // while searching: nothing
    EXPECT_EQ(_changes.size(), 1u);

    _gameState->Fire(game::GameState::MapVote);
    EXPECT_EQ(StackIds(), (std::vector<S>{S::Home, S::MapVoting}));
    // Home goes from the background straight to out. There is no "Home<" in between, because it
    // never becomes the front screen again on the way to the vote.
    EXPECT_EQ(_hooks, (std::vector<std::string>{"Home>", "MatchmakingSearching+", "MatchmakingSearching-",
                                                "Home-", "MapVoting+"}));
    // Home stays on the stack as the root, yet is no longer shown: being on the stack does not
    // make a screen visible.
    EXPECT_FALSE(Screen(S::Home)->Visible());
    EXPECT_FALSE(Screen(S::MatchmakingSearching)->Visible());

    // A search given up without a connection returns home, which only comes back from the background.
    _controller->Dispose();
    Start(S::Home);
    _matcher->Fire(online::MatcherState::Matching);
    _connected = true;
    // The matcher going idle closes the search only without a connection. With one, the same state
    // means that a match was found, so the search stays up.
    _matcher->Fire(online::MatcherState::Idle);
    EXPECT_EQ(StackIds(), (std::vector<S>{S::Home, S::MatchmakingSearching})) << "connected: the match comes";
    _connected = false;
    // Clears the hooks alone, so the list starts at the return to Home and leaves out the way into
    // the search.
    _hooks.clear();
    _matcher->Fire(online::MatcherState::Idle);
    EXPECT_EQ(StackIds(), std::vector<S>{S::Home});
    // "Home<" and not "Home+": the screen was never taken out, so running its full entry again
    // would be wrong.
    EXPECT_EQ(_hooks, (std::vector<std::string>{"MatchmakingSearching-", "Home<"}));
    EXPECT_FALSE(Screen(S::Home)->InBackground());
    EXPECT_FALSE(_animator->GetBool("Matchmaking"));
}

TEST_F(MenuControllerTest, TheFramingBoolsFollowTheTargetScreen) {
    Start(S::Home);
    _requests->Fire(T::Push, S::Armory, nullptr);
    EXPECT_TRUE(_animator->GetBool("ArmoryZoom"));
    // This screen turns on its own bool and does not touch the zoom, so the zoom keeps whatever
    // value the previous screen gave it.
    _requests->Fire(T::Push, S::EndRoundRewards, nullptr);
    EXPECT_TRUE(_animator->GetBool("ArmoryZoom")) << "left as it was";
    EXPECT_TRUE(_animator->GetBool("PilotEndOfRound"));
    // An ordinary screen clears both bools, including the zoom that has been carried over from the
    // armory through the rewards.
    _requests->Fire(T::Push, S::Store, nullptr);
    EXPECT_FALSE(_animator->GetBool("ArmoryZoom"));
    EXPECT_FALSE(_animator->GetBool("PilotEndOfRound"));
}

// Adds key and button presses to the menu fixture. The controller is ticked by hand after each
// engine step, so a test decides what happens between the input arriving and the controller
// reading it.
class MenuBackInputTest : public MenuControllerTest {
protected:
    // One frame with the key or button down, the controller's tick in it, then one with it up.
    void Press(engine::KeyCode key) {
        // Queued input only takes effect in the next step, so the order is queue, step, tick.
        // Ticking before the step would miss the press.
        _input.QueueKey(key, true);
        _engine->Step(1.0f / 60.0f);
        _controller->Tick();
        _input.QueueKey(key, false);
        _engine->Step(1.0f / 60.0f);
        // Ticked again on the release, so a controller that also reacted to the key coming up
        // would go back twice and fail the stack checks.
        _controller->Tick();
    }
    void Press(engine::GamepadButton button) {
        // Pad 1 has to be connected, and a step taken, before this is used.
        _input.QueueGamepadButton(1, button, true);
        _engine->Step(1.0f / 60.0f);
        _controller->Tick();
        _input.QueueGamepadButton(1, button, false);
        _engine->Step(1.0f / 60.0f);
        _controller->Tick();
    }
};

TEST_F(MenuBackInputTest, EscapeBAndSelectGoBackUnlessAnOverlayTakesThePressOrSomethingHoldsItBack) {
    _input.QueueGamepadConnected(1, "Pad", engine::GamepadFamily::Xbox, 0);
    _engine->Step(1.0f / 60.0f);
    Start(S::Home);
    // Leaves Home, Store, Armory, ArmoryWeaponList on the stack: enough for one back from each of
    // the three inputs.
    for (int i = 0; i < 3; ++i)
        _requests->Fire(T::Push, i == 0 ? S::Store : i == 1 ? S::Armory : S::ArmoryWeaponList, nullptr);
    Press(engine::KeyCode::Escape);
    EXPECT_EQ(StackIds(), (std::vector<S>{S::Home, S::Store, S::Armory}));
    // Press steps two frames, one with the key down and one with it up, so the press belongs to
    // the frame before the current one.
    EXPECT_TRUE(_backInput->UsedIn(engine::Time::FrameCount() - 1));
    Press(engine::GamepadButton::East);
    Press(engine::GamepadButton::Select);
    EXPECT_EQ(StackIds(), std::vector<S>{S::Home});
    Press(engine::KeyCode::Escape);  // on the root: nowhere to go, and the press is not used
    EXPECT_EQ(StackIds(), std::vector<S>{S::Home});
    EXPECT_FALSE(_backInput->UsedIn(engine::Time::FrameCount() - 1));
    // Gives the stack something to pop again. On the root alone, a press that was held back would
    // look the same as one with nowhere to go.
    _requests->Fire(T::Push, S::Store, nullptr);

    // What covers the screen takes the press first, in its order.
    std::vector<std::string> offered;
    bool boxShown = true;
    // Added before the message box but offered the press after it: the Order value decides, not
    // the order of registration. Returning true takes the press and ends the round.
    auto chat = _backInput->Add(MenuBackInput::Order::SquadChat, [&] {
        offered.push_back("chat");
        return true;
    });
    auto box = _backInput->Add(MenuBackInput::Order::MessageBox, [&] {
        offered.push_back("box");
        return boxShown;
    });
    Press(engine::KeyCode::Escape);
    // The box took the press, so the chat was not asked.
    EXPECT_EQ(offered, std::vector<std::string>{"box"});
    boxShown = false;
    Press(engine::KeyCode::Escape);
    // The second press is offered to the box again, which now declines, and so it reaches the
    // chat. The chat takes it, and the store stays open.
    EXPECT_EQ(offered, (std::vector<std::string>{"box", "box", "chat"}));
    EXPECT_EQ(StackIds(), (std::vector<S>{S::Home, S::Store}));
    // Takes both handlers off, so that the presses below are stopped by what holds them back and
    // not by an overlay.
    chat.Reset();
    box.Reset();

    // Held back: a blocker (a busy spinner), a key-binding prompt and the frame it closes in, the rewards.
    bool busy = true;
    // Asked again for each press through the captured flag. Once busy is false the blocker lets
    // presses through, so the cases after it test the prompt and the rewards alone.
    auto spinner = _backInput->AddBlocker([&] { return busy; });
    Press(engine::KeyCode::Escape);
    EXPECT_EQ(StackIds(), (std::vector<S>{S::Home, S::Store}));
    busy = false;
    _keyBind->Fire(true);
    Press(engine::GamepadButton::East);
    // Written out instead of using Press, because the prompt has to close between the step that
    // delivers Escape and the tick that reads it. At that tick the prompt is already gone, so
    // checking only whether it is open would let the same press close the store too.
    _input.QueueKey(engine::KeyCode::Escape, true);
    _engine->Step(1.0f / 60.0f);
    _keyBind->Fire(false);
    _controller->Tick();
    _input.QueueKey(engine::KeyCode::Escape, false);
    _engine->Step(1.0f / 60.0f);
    EXPECT_EQ(StackIds(), (std::vector<S>{S::Home, S::Store})) << "the prompt's own closing press";
    // The rewards go on top of the store, so a back that got through would show as Store being
    // current.
    _requests->Fire(T::Push, S::EndRoundRewards, nullptr);
    Press(engine::KeyCode::Escape);
    EXPECT_EQ(_controller->CurrentScreen(), S::EndRoundRewards);
    // The signal does not pass through the checks on keys and pads, so it pops the rewards and
    // lands on the store beneath.
    _backButton->Fire();  // the on-screen back button still works
    EXPECT_EQ(_controller->CurrentScreen(), S::Store);
}

}  // namespace
}  // namespace skyrend::ui
