/*
 * Drives GamepadInputDevice with queued pad events and checks the input record, the aim state, the
 * emoji menu and the signals it fires. Events pass from the input system through the action map
 * and GamepadInput to the device. Frame() makes queued events current and Step() then lets the
 * device process them, so a test queues, frames and steps in that order. The last test covers the
 * readable names of bindings on their own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputActions.h"
#include "engine/input/InputSystem.h"
#include "input/GamepadInputDevice.h"
#include "input/InputTestSupport.h"
#include "support/RecordingLog.h"

namespace skyrend::input {
namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using test::FakePawn;

struct FakeEmojiMenu final : IEmojiMenu {
    bool Visible = false;
    int Selected = 0;  // 0: none
    bool IsVisible() const override { return Visible; }
    bool HasSelection() const override { return Selected != 0; }
    int SelectedEmojiNumber() const override { return Selected; }
    // The selection is left alone, so it can still be read once the menu is hidden.
    void SetVisible(bool visible) override { Visible = visible; }
};

struct Fired {
    std::vector<std::string> Lines;
    void Menu(bool on) { Lines.push_back(on ? "menu:1" : "menu:0"); }
    void Navbar(int tab) { Lines.push_back("navbar:" + std::to_string(tab)); }
    void Emoji(int n) { Lines.push_back("emoji:" + std::to_string(n)); }
};

class GamepadInputDeviceTest : public ::testing::Test {
protected:
    engine::InputSystem input;
    std::unique_ptr<engine::InputActionMap> actions = engine::CreateGameplayActionMap(input);
    // Built from the two members above it, so it must stay declared after them.
    GamepadInput gamepad{input, actions.get(), InputDeviceSettings{}};
    // Game time for the fire engine, advanced by Step(). It is separate from `clock`, the input
    // system's time, which Frame() advances.
    float now = 10.0f;
    FireEngine fire{[this] { return now; }};
    AimState aim;
    FakeEmojiMenu emoji;
    MenuButtonPressedSignal menuButton;
    ActivateNavbarButtonSignal navbar;
    AnimatedEmojiButtonPressedSignal emojiPressed;
    Fired fired;
    std::unique_ptr<GamepadInputDevice> device;
    FakePawn pawn;
    game::PlayerInputState state;
    double clock = 0.0;

    void SetUp() override {
        GamepadInputDevice::Services services;
        services.Gamepad = &gamepad;
        fire.SetAim(&aim);
        services.Fire = &fire;
        services.Input = &input;
        services.MenuButtonPressed = &menuButton;
        services.ActivateNavbar = &navbar;
        services.AnimatedEmojiButtonPressed = &emojiPressed;
        device = std::make_unique<GamepadInputDevice>(nullptr, &emoji, services);
        device->OnLocalPawnCreated(&pawn);
        menuButton.AddListener({&fired, &Fired::Menu});
        navbar.AddListener({&fired, &Fired::Navbar});
        emojiPressed.AddListener({&fired, &Fired::Emoji});
        // The helpers below send everything to this pad's id, 1. The frame after it makes the
        // connection take effect before a test begins.
        input.QueueGamepadConnected(1, "pad", engine::GamepadFamily::Xbox, 0);
        Frame();
    }
    void Frame() { input.BeginFrame(clock += 0.016); }
    void Axis(GamepadAxis axis, float value) { input.QueueGamepadAxis(1, axis, value); }
    void Button(GamepadButton button, bool down) { input.QueueGamepadButton(1, button, down); }
    // Stepping without a new frame repeats the same controls 20 ms later.
    void Step(bool control = true) {
        now += 0.02f;
        device->ProcessPawnInput(control, state);
    }
};

// With both triggers down the shot is cancelled. Once the left one is up the cancel shows for one
// more step and is gone in the next, although the right trigger stays down throughout.
TEST_F(GamepadInputDeviceTest, TriggersFireWhileHeldAndBothTogetherCancel) {
    pawn.Primary->Ammo = 1;  // one-shot: still fires while the trigger is held
    Axis(GamepadAxis::RightTrigger, 1.0f);
    Axis(GamepadAxis::LeftX, -0.5f);
    Frame();
    Step();
    EXPECT_TRUE(state.Fire);
    EXPECT_TRUE(state.MoveLeft);
    EXPECT_FALSE(state.MoveRight);

    Axis(GamepadAxis::LeftTrigger, 1.0f);
    Frame();
    Step();
    EXPECT_TRUE(state.FireCancel);
    EXPECT_FALSE(aim.IsAiming);
    Axis(GamepadAxis::LeftTrigger, 0.0f);
    Frame();
    Step();
    EXPECT_TRUE(state.FireCancel) << "a cancel stays one more step";
    Step();
    EXPECT_FALSE(state.FireCancel);

    // The trigger and the stick are still held, so both flags are cleared by the loss of control
    // alone.
    Step(/*control=*/false);
    EXPECT_FALSE(state.Fire);
    EXPECT_FALSE(state.MoveLeft);
}

// Stick right gives 90 and stick up gives 0. Back at rest, the device keeps 0 as the player's
// angle, while JoystickAngle falls back to 90. The two must stay apart, or letting go of the stick
// would turn the pawn to the right.
TEST_F(GamepadInputDeviceTest, TheAimStickAimsWhileAimingAndARestingStickKeepsTheAngle) {
    Axis(GamepadAxis::RightX, 1.0f);
    Frame();
    Step();
    ASSERT_TRUE(aim.IsAiming) << "the stick alone gives the aiming pose";
    EXPECT_FLOAT_EQ(device->ProcessLocalPlayerAngle(true), 90.0f);
    Axis(GamepadAxis::RightX, 0.0f);
    Axis(GamepadAxis::RightY, 1.0f);
    Frame();
    EXPECT_NEAR(device->ProcessLocalPlayerAngle(true), 0.0f, 1e-3f);
    EXPECT_NEAR(aim.JoystickAngle, 0.0f, 1e-3f);
    Axis(GamepadAxis::RightY, 0.0f);
    Frame();
    EXPECT_NEAR(device->ProcessLocalPlayerAngle(true), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(aim.JoystickAngle, 90.0f) << "a resting stick reads as 90";
    // Turns the kept device angle of 0 into the state's 90, which is up.
    Step();
    EXPECT_NEAR(state.Angle, 90.0f, 1e-3f);
}

// The stick counts as up at 0.6 and not at 0.2. The setting turns off just the stick's route, so
// the button still works with it on.
TEST_F(GamepadInputDeviceTest, JetpackFromTheAltButtonOrTheStickUnlessDisabled) {
    struct Case {
        bool Alt;
        float StickUp;
        bool DisableWithUp;
        bool Expected;
    };
    const Case cases[] = {
        {true, 0.0f, false, true}, {false, 0.6f, false, true},  {false, 0.6f, true, false},
        {true, 0.0f, true, true},  {false, 0.2f, false, false},
    };
    // The device and pad state carry over between cases, so each one sets the button and the stick
    // again, even to zero.
    for (const Case& c : cases) {
        gamepad.SetDisableGamepadJetpackWithUp(c.DisableWithUp);
        Button(GamepadButton::LeftShoulder, c.Alt);
        Axis(GamepadAxis::LeftY, c.StickUp);
        Frame();
        Step();
        EXPECT_EQ(state.MoveUp, c.Expected) << c.Alt << " " << c.StickUp << " " << c.DisableWithUp;
    }
}

// Holding Select over a second frame adds no signal; pressing gives "menu:1" and releasing
// "menu:0". The emoji menu works the same way: it opens while its button is held, and letting go
// closes it and sends the selected number.
TEST_F(GamepadInputDeviceTest, ScoreboardMenuAndEmojiButtons) {
    Button(GamepadButton::Select, true);
    Frame();
    device->ProcessNonPawnInput();
    Frame();
    device->ProcessNonPawnInput();
    Button(GamepadButton::Select, false);
    Frame();
    device->ProcessNonPawnInput();
    Button(GamepadButton::Start, true);
    Frame();
    device->ProcessNonPawnInput();
    EXPECT_EQ(fired.Lines, (std::vector<std::string>{"menu:1", "menu:0", "navbar:1"}));

    Button(GamepadButton::DpadUp, true);
    Axis(GamepadAxis::RightTrigger, 1.0f);
    Frame();
    device->ProcessNonPawnInput();
    ASSERT_TRUE(emoji.Visible);
    Step();
    EXPECT_FALSE(state.Fire) << "the open emoji menu takes the pad";
    // Stands for the player's pick, and has to be set before the release that sends it.
    emoji.Selected = 3;
    Button(GamepadButton::DpadUp, false);
    Frame();
    device->ProcessNonPawnInput();
    EXPECT_FALSE(emoji.Visible);
    EXPECT_EQ(fired.Lines.back(), "emoji:3");
}

// Uses a second device that has only the UI input service, so neither way of closing the menu may
// depend on a pad, a fire engine or a pawn.
TEST_F(GamepadInputDeviceTest, AnotherInputOrTheGameOverClosesTheEmojiMenu) {
    engine::ui::UIInputController uiInput(nullptr, nullptr, input);
    GamepadInputDevice::Services services;
    services.UIInput = &uiInput;
    GamepadInputDevice withUi(nullptr, &emoji, services);
    emoji.Visible = true;
    withUi.Tick();
    EXPECT_FALSE(emoji.Visible) << "the pointer is the active input";
    emoji.Visible = true;
    withUi.OnGameOver();
    EXPECT_FALSE(emoji.Visible);
}

// The pad connected during SetUp, before this listener existed. The first Tick still reports it,
// because changes are found in Tick and not when the event arrives. A second Tick with no change
// stays silent.
TEST_F(GamepadInputDeviceTest, ConnectionChangesAreReportedOnce) {
    std::vector<bool> seen;
    gamepad.GamepadConnected.Add([&seen](bool connected) { seen.push_back(connected); });
    gamepad.Tick();
    gamepad.Tick();
    input.QueueGamepadDisconnected(1);
    Frame();
    gamepad.Tick();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// The lookup by action name must match the lookup by path, so the test doesn't depend on the exact
// wording. An unknown action and an action without a binding both give an empty string, but each
// logs its own error.
TEST(GamepadActionNamesTest, ReadableBindingsAndMissingOnes) {
    engine::InputSystem input;
    std::unique_ptr<engine::InputActionMap> actions = engine::CreateGameplayActionMap(input);
    actions->AddAction("Unbound", engine::InputActionType::Button);
    skyrend::test::RecordingLog log;
    EXPECT_EQ(GamepadActionNames::GetHumanReadableString(*actions, GamepadActionNames::FirePrimary, &log),
              GamepadActionNames::GetHumanReadableString("<Gamepad>/rightTrigger"));
    EXPECT_FALSE(GamepadActionNames::GetHumanReadableString("<Gamepad>/rightTrigger").empty());
    EXPECT_EQ(GamepadActionNames::GetHumanReadableString(*actions, "Nope", &log), "");
    EXPECT_EQ(GamepadActionNames::GetHumanReadableString(*actions, "Unbound", &log), "");
    EXPECT_EQ(log.Count(zarvo::LogLevel::Error, "Action not defined"), 1);
    EXPECT_EQ(log.Count(zarvo::LogLevel::Error, "Binding for Unbound not defined"), 1);
}

}  // namespace
}  // namespace skyrend::input
