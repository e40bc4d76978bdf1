/*
 * Tests rebinding from the table of allowed keys up to the whole prompt. The first two tests call
 * the free functions directly: the key table, the remapping and the toast message. The fixture
 * then runs the rebinder over a real input system, where an SDL event passes through SDL's queue,
 * the bridge and BeginFrame before LateTick looks at it. Callbacks record the prompt changes, the
 * announced bindings and the icon refreshes, so tests can check the order and number of effects
 * and not just the final binding.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "data/caches/UserSettingsData.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/SdlInput.h"
#include "input/KeyRebinding.h"
#include "support/RecordingLog.h"

namespace skyrend::input {
namespace {

// Keeps the settings in memory: the rebinder may ask for a save, and nothing is written.
class Settings final : public data::UserSettingsData {
public:
    void Save() override {}
};

TEST(KeyRebindingTest, TheSupportedKeysAreScannedLettersDigitsWithTheirKeypadModifiersArrowsMouse) {
    // The order of the table is part of what is tested. Letters fill 0 to 25, then each digit is
    // followed by its keypad twin, so digit d sits at 26 + 2d and its twin at 27 + 2d. For 9 that
    // gives 44 and 45, the index checked below. The twin of '0' has code 48 + 208 = 256.
    const auto& keys = SupportedDesktopKeys();
    EXPECT_EQ(keys[0], 'a');
    EXPECT_EQ(keys[25], 'z');
    EXPECT_EQ(keys[26], '0');
    EXPECT_EQ(keys[27], static_cast<int>(engine::KeyCode::Keypad0)) << "digit + 208";
    EXPECT_EQ(keys[45], static_cast<int>(engine::KeyCode::Keypad9));
    EXPECT_EQ(keys[52], ' ');
    EXPECT_EQ(keys[57], static_cast<int>(engine::KeyCode::Mouse0));
    EXPECT_EQ(keys[63], static_cast<int>(engine::KeyCode::Mouse6));
    for (int code : keys) EXPECT_TRUE(engine::IsKeyCode(code)) << code;
    // These two codes lie on either side of the lower bound of the mouse range.
    EXPECT_TRUE(IsMouseButtonCode(323));
    EXPECT_FALSE(IsMouseButtonCode(322));
}

TEST(KeyRebindingTest, ANewKeyDisplacesEveryOtherActionOnAnEqualKeyWholeAndTheToastSaysSo) {
    // One remapping of FIRE: the key BOOST holds beforehand, the key chosen, the name of the
    // action expected to lose its key (empty for none) and the toast that follows.
    struct Case {
        const char* name;
        Key boost;   // BOOST's key before
        Key newKey;  // bound to FIRE
        const char* displaced;
        KeyBindMessage message;
    };
    const std::vector<Case> cases = {
        {"FIRE onto BOOST's key",
         Key(' '),
         Key(' '),
         "BOOST",
         {true, "settings.keyunbound", {"settings.useboost", "Space"}, false}},
        {"a free key",
         Key(' '),
         Key('q'),
         "",
         {false, "settings.keybound", {"settings.fireprimary", "Q"}, false}},
        {"BOOST's wheel direction",
         Key(true, true),
         Key(true, true),
         "BOOST",
         {true, "settings.mouseunbound", {"settings.useboost"}, true}},
        {"the other wheel direction",
         Key(true, true),
         Key(true, false),
         "",
         {false, "settings.mousebound", {"settings.fireprimary"}, true}},
        {"a mouse button",
         Key(' '),
         Key(static_cast<int>(engine::KeyCode::Mouse3)),
         "",
         {false, "settings.mousebound", {"settings.fireprimary"}, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins from the defaults, so a key displaced in one case is back in the next.
        // BOOST is then given the case's own key, which is stored in the Dodge member.
        DesktopButtons buttons = DesktopButtons::Defaults();
        buttons.Dodge = c.boost;
        // The result is the name of the action that lost its key. It feeds the message below,
        // which needs to know whether there was one and what it is called.
        const std::string displaced = RemapKeys(buttons, c.newKey, ActionNames::Fire);
        EXPECT_EQ(displaced, c.displaced);
        EXPECT_EQ(buttons.Fire, c.newKey);
        EXPECT_EQ(buttons.Dodge, displaced.empty() ? c.boost : Key()) << "reset whole, wheel flags too";
        const std::string label = GetLocStringForAction(ActionNames::Fire, nullptr);
        // Without a displaced action there is no name to look up, so the label stays empty.
        const std::string old = displaced.empty() ? "" : GetLocStringForAction(displaced, nullptr);
        EXPECT_EQ(MakeKeyBindMessage(!displaced.empty(), label, c.newKey, old), c.message);
    }
    // Binding an action to the key it holds displaces nothing.
    DesktopButtons buttons = DesktopButtons::Defaults();
    // The action being bound is left out of the search for conflicts; otherwise it would report
    // itself as displaced.
    EXPECT_EQ(RemapKeys(buttons, buttons.Fire, ActionNames::Fire), "");
    skyrend::test::RecordingLog log;
    // An unknown action gives an empty label and a log line. The lookups above pass null for the
    // log, which works for the names they use.
    EXPECT_EQ(GetLocStringForAction("JUMP", &log), "");
    EXPECT_TRUE(log.Contains("Unable to find key JUMP!"));
}

// The rebinder over the engine's input, fed by SDL's own event queue as the window loop feeds it.
class KeyRebindingScript : public ::testing::Test {
protected:
    // Sets up SDL's event queue, then the bridge, the settings and last the rebinder, because each
    // later part uses an earlier one. The stored bindings are filled in before the rebinder
    // exists, so it never meets an empty list.
    KeyRebindingScript() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        EXPECT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        bridge = std::make_unique<engine::SdlInputBridge>(input);
        bridge->SetWindowSize(640, 360);
        settings->ControllerSetttings.DesktopButtons = DesktopButtons::Defaults().ToSaved();
        KeyRebinder::Parts p;
        p.Input = &input;
        p.UserSettings = settings;
        p.Logger = log;
        p.KeyBindingChanged = changed;
        // Every change is appended, so a prompt that opens and closes once reads as true, false.
        p.PromptActive = [this](bool active) { prompt.push_back(active); };
        // The flag is read at the time of the call, which lets a test switch to the gamepad while
        // a prompt is open.
        p.GamepadActive = [this] { return gamepadActive; };
        // Only one term gets a text with a placeholder, to show that the key's name is filled in.
        // Other terms come back unchanged, so they can be recognised in the results.
        p.Translate = [](std::string_view term) {
            return term == "settings.unsupportedkey" ? std::string("Unsupported key {0}") : std::string(term);
        };
        p.GamepadBindingsChanged = [this] { ++iconRefreshes; };
        rebinder = std::make_unique<KeyRebinder>(std::move(p));
        changed->AddListener({this, &KeyRebindingScript::OnChanged});
    }
    // Takes things down in reverse. The listener is removed with the same object and method it was
    // added with, the rebinder and the bridge go while the input still exists, and SDL's event
    // subsystem is released last, matching the SDL_Init in the constructor.
    ~KeyRebindingScript() override {
        changed->RemoveListener({this, &KeyRebindingScript::OnChanged});
        rebinder.reset();
        bridge.reset();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    void OnChanged(const std::string& action, const Key& key) { heard.push_back({action, key}); }

    // The event starts zeroed and only the key symbol is set, not the scancode, so these tests
    // cover keys identified by symbol.
    static SDL_Event KeyEvent(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        return e;
    }
    // Sets both the whole and the precise amount so that they agree. With the normal direction a
    // positive y means the wheel turned away from the user, so Wheel(-1) is one notch down.
    static SDL_Event Wheel(int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        e.wheel.preciseY = static_cast<float>(y);
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        return e;
    }
    static SDL_Event Click(bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = 100;
        e.button.y = 100;
        return e;
    }
    // One frame: the events go through SDL's queue into the input, then the rebinder's late tick.
    void Frame(std::vector<SDL_Event> events = {}, double seconds = 1.0 / 60.0) {
        // A result of 1 means the event was queued; 0 would mean it was filtered out. A failed
        // ASSERT here leaves Frame but not the test that called it.
        for (SDL_Event& e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        // Drains the queue completely, since an event left behind would show up in a later frame.
        SDL_Event polled;
        while (SDL_PollEvent(&polled) != 0) bridge->HandleEvent(polled);
        // The order matters: the bridge has queued its input by now, BeginFrame makes it the
        // current state, and LateTick reads that state. A tick before BeginFrame would see the
        // previous frame.
        now += seconds;
        input.BeginFrame(now);
        rebinder->LateTick();
    }
    // Takes two frames, because a key that goes down and up needs a frame for each edge to be seen
    // on its own.
    void Press(SDL_Keycode key) {
        Frame({KeyEvent(key, true)});
        Frame({KeyEvent(key, false)});
    }
    // The lookup gives null for an unknown name and is dereferenced unchecked, so pass names from
    // ActionNames.
    Key Bound(std::string_view action) const { return *rebinder->Buttons().GetKey(action); }

    // Declared first and therefore destroyed last: the bridge and the rebinder both refer to it.
    engine::InputSystem input;
    std::unique_ptr<engine::SdlInputBridge> bridge;
    std::shared_ptr<Settings> settings = std::make_shared<Settings>();
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<KeyBindingChangedSignal> changed = std::make_shared<KeyBindingChangedSignal>();
    std::unique_ptr<KeyRebinder> rebinder;
    std::vector<bool> prompt;
    std::vector<std::pair<std::string, Key>> heard;
    bool gamepadActive = false;
    int iconRefreshes = 0;
    double now = 0.0;
};

TEST_F(KeyRebindingScript, KeysFromTheEventQueueRebindCancelOrAreRefused) {
    const Key space = Bound(ActionNames::Boost);
    ASSERT_EQ(space, Key(' '));
    // FIRE onto BOOST's key: BOOST is left with no key and the toast says so.
    ASSERT_TRUE(rebinder->BindDesktopKey(ActionNames::Fire));
    // An empty frame lets the one in which the prompt opened pass, since input seen in that frame
    // is no answer.
    Frame();
    Press(SDLK_SPACE);
    EXPECT_EQ(rebinder->CurrentState(), KeyRebinder::State::Idle);
    EXPECT_EQ(Bound(ActionNames::Fire), space);
    EXPECT_EQ(Bound(ActionNames::Boost).Button, 0);
    ASSERT_TRUE(rebinder->LastMessage());
    EXPECT_EQ(rebinder->LastMessage()->Term, "settings.keyunbound");
    EXPECT_EQ(rebinder->LastMessage()->Parameters, (std::vector<std::string>{"settings.useboost", "Space"}));
    // The action that lost its key is announced first, with an empty key, and the new binding
    // second. A listener thus never hears of two actions on one key.
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, Key>>{{"BOOST", Key()}, {"FIRE", space}}));
    EXPECT_EQ(prompt, (std::vector<bool>{true, false}));

    // F1 is refused and the prompt keeps waiting; Escape then cancels and changes nothing.
    const auto before = settings->ControllerSetttings.DesktopButtons;
    ASSERT_TRUE(rebinder->BindDesktopKey(ActionNames::MoveUp));
    Frame();
    Press(SDLK_F1);
    EXPECT_EQ(rebinder->CurrentState(), KeyRebinder::State::CapturingKey);
    EXPECT_EQ(rebinder->StatusText(), "Unsupported key F1");
    EXPECT_TRUE(rebinder->StatusIsInvalid());
    Press(SDLK_ESCAPE);
    EXPECT_EQ(rebinder->CurrentState(), KeyRebinder::State::Idle);
    EXPECT_EQ(settings->ControllerSetttings.DesktopButtons, before);
    // Tab and Return close the prompt just as Escape does. The prompt is opened anew for each, as
    // the one before has ended it.
    for (SDL_Keycode cancel : {SDLK_TAB, SDLK_RETURN}) {
        ASSERT_TRUE(rebinder->BindDesktopKey(ActionNames::MoveUp));
        Frame();
        Press(cancel);
        EXPECT_EQ(rebinder->CurrentState(), KeyRebinder::State::Idle) << cancel;
    }
    EXPECT_EQ(settings->ControllerSetttings.DesktopButtons, before);
}

TEST_F(KeyRebindingScript, TheWheelBindsADirectionAndTheClickThatOpensThePromptIsNoAnswer) {
    ASSERT_TRUE(rebinder->BindDesktopKey(ActionNames::Emoji2));
    Frame({Click(true)});  // the press on the row, seen in the frame the prompt opened
    EXPECT_EQ(rebinder->CurrentState(), KeyRebinder::State::CapturingKey);
    Frame({Click(false)});
    Frame({Wheel(-1)});
    // The second flag gives the direction, so a notch down is stored as true, false.
    EXPECT_EQ(Bound(ActionNames::Emoji2), Key(true, false));
    EXPECT_EQ(rebinder->LastMessage()->Term, "settings.mousebound");
    EXPECT_TRUE(rebinder->LastMessage()->MouseImage);

    // The UI input switching to the gamepad cancels the desktop prompt.
    ASSERT_TRUE(rebinder->BindDesktopKey(ActionNames::Emoji3));
    Frame();
    gamepadActive = true;
    Frame();
    EXPECT_EQ(rebinder->CurrentState(), KeyRebinder::State::Idle);
}

TEST_F(KeyRebindingScript, AGamepadRebindingSkipsTheExcludedControlsAndEndsByPointerOrTimeOut) {
    input.QueueGamepadConnected(1, "Pad", engine::GamepadFamily::Xbox, 0);
    Frame();
    // Spreads press and release over two frames, so that the button is up again before the next
    // one is tried.
    const auto press = [&](engine::GamepadButton button) {
        input.QueueGamepadButton(1, button, true);
        Frame();
        input.QueueGamepadButton(1, button, false);
        Frame();
    };
    // The south button, Start, Select, d-pad up and the sticks are ignored; West is taken.
    ASSERT_TRUE(rebinder->BindGamepadKey("Dodge"));
    for (auto ignored : {engine::GamepadButton::South, engine::GamepadButton::Start,
                         engine::GamepadButton::Select, engine::GamepadButton::DpadUp}) {
        press(ignored);
        EXPECT_EQ(rebinder->CurrentState(), KeyRebinder::State::RebindingGamepad);
    }
    // Full deflection and back: the stick must not be taken as the answer, and it returns to rest
    // so that it does not disturb the West press.
    input.QueueGamepadAxis(1, engine::GamepadAxis::LeftX, 1.0f);
    Frame();
    input.QueueGamepadAxis(1, engine::GamepadAxis::LeftX, 0.0f);
    Frame();
    EXPECT_EQ(rebinder->CurrentState(), KeyRebinder::State::RebindingGamepad);
    input.QueueGamepadButton(1, engine::GamepadButton::West, true);
    // Twelve frames of 1/60 s make 0.2 s. West stays down all the while, and the rebinding
    // completes only after the wait.
    for (int i = 0; i < 12; ++i) Frame();  // past the wait for a better match
    EXPECT_EQ(rebinder->CurrentState(), KeyRebinder::State::Idle);
    ASSERT_TRUE(settings->ControllerSetttings.GamepadActionJson);
    EXPECT_NE(settings->ControllerSetttings.GamepadActionJson->find("<Gamepad>/buttonWest"),
              std::string::npos);
    EXPECT_EQ(iconRefreshes, 1);
    EXPECT_TRUE(log->Contains("Action Dodge rebound to"));

    // A click through SDL's queue cancels; so does the 10 s time-out.
    const std::string overrides = *settings->ControllerSetttings.GamepadActionJson;
    // From here on nothing may be stored: the overrides are compared with the copy taken above,
    // and the icon count has to stay at 1.
    ASSERT_TRUE(rebinder->BindGamepadKey("Perk"));
    Frame({Click(true)});
    Frame({Click(false)});
    EXPECT_EQ(rebinder->CurrentState(), KeyRebinder::State::Idle);
    ASSERT_TRUE(rebinder->BindGamepadKey("Perk"));
    // 9.9 s is still short of the limit, and the next 0.2 s bring the total to 10.1 s, so the two
    // frames enclose the 10 s.
    Frame({}, 9.9);
    EXPECT_EQ(rebinder->CurrentState(), KeyRebinder::State::RebindingGamepad);
    Frame({}, 0.2);
    EXPECT_EQ(rebinder->CurrentState(), KeyRebinder::State::Idle);
    // One line from the click and one from the time-out.
    EXPECT_EQ(log->CountContaining("Action Perk rebinding was cancelled"), 2);
    EXPECT_EQ(*settings->ControllerSetttings.GamepadActionJson, overrides);
    EXPECT_EQ(iconRefreshes, 1);
    EXPECT_FALSE(rebinder->BindGamepadKey("Move")) << "not rebindable here";
}

}  // namespace
}  // namespace skyrend::input
