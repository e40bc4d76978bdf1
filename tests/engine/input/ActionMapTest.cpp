/*
 * Checks input actions from queued device events to values, triggers, binding overrides and their
 * JSON form. Events queued on the InputSystem take effect when Frame begins the next frame, and
 * the actions of a map are then read by name. Overrides change the path a binding listens to
 * without touching its default path. The fixture's gamepad has id 1, so events meant for it must
 * use that id.
 */
#include <gtest/gtest.h>

#include "engine/input/InputActions.h"
#include "support/EngineTestSupport.h"

namespace engine::test {
namespace {

class ActionMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The connection is only queued here; BeginFrame applies it, so each test starts with the
        // pad already present.
        input.QueueGamepadConnected(1, "Pad", GamepadFamily::PlayStation, 4);
        input.BeginFrame(0.0);
    }
    // Moves time on by 16 ms and applies everything queued since the last frame.
    void Frame() { input.BeginFrame(now += 0.016); }
    InputAction& Action(const char* name) {
        InputAction* action = map->FindAction(name);
        EXPECT_NE(action, nullptr) << name;
        return *action;
    }

    // Declared before the map, which is built from it, and therefore destroyed after it.
    InputSystem input;
    double now = 0.0;
    std::unique_ptr<InputActionMap> map = CreateGameplayActionMap(input);
};

TEST_F(ActionMapTest, GameplayMapHasItsActions) {
    EXPECT_EQ(map->Name(), "Gameplay");
    for (const char* name :
         {"Move", "Aim", "FirePrimary", "FireSecondary", "Perk", "Dodge", "JetpackAlt", "Jetpack",
          "Scoreboard", "ScoreboardReleased", "Emoji", "MenuSelect", "Accept"}) {
        ASSERT_NE(map->FindAction(name), nullptr) << name;
        EXPECT_TRUE(map->FindAction(name)->Enabled()) << name;
    }
    // The names above number 13 as well, so an added action fails here until it is listed.
    EXPECT_EQ(map->ActionCount(), 13u);
    EXPECT_EQ(Action("Accept").Bindings()[0].EffectivePath(), "<Gamepad>/buttonSouth");
}

TEST_F(ActionMapTest, ValuesAndTriggers) {
    input.QueueGamepadAxis(1, GamepadAxis::LeftX, -0.6f);
    input.QueueGamepadAxis(1, GamepadAxis::LeftY, 0.8f);
    input.QueueGamepadAxis(1, GamepadAxis::RightTrigger, 0.7f);
    input.QueueGamepadButton(1, GamepadButton::Select, true);
    Frame();
    EXPECT_EQ(Action("Move").ReadVector2(), (Vector2{-0.6f, 0.8f}));
    EXPECT_FLOAT_EQ(Action("Jetpack").ReadValue(), 0.8f);  // leftStick/up
    EXPECT_FLOAT_EQ(Action("FirePrimary").ReadValue(), 0.7f);
    EXPECT_TRUE(Action("FirePrimary").Triggered());  // the trigger crossed the press point
    // Scoreboard and ScoreboardReleased both react to Select, one when it goes down and the other
    // when it comes up.
    EXPECT_TRUE(Action("Scoreboard").Triggered());
    EXPECT_FALSE(Action("ScoreboardReleased").Triggered());

    Frame();  // held: no new trigger
    EXPECT_FALSE(Action("FirePrimary").Triggered());
    EXPECT_TRUE(Action("FirePrimary").IsPressed());
    EXPECT_FALSE(Action("Scoreboard").Triggered());

    input.QueueGamepadButton(1, GamepadButton::Select, false);
    Frame();
    EXPECT_TRUE(Action("ScoreboardReleased").Triggered());
    EXPECT_FALSE(Action("Scoreboard").Triggered());

    Action("FirePrimary").Disable();
    // A disabled action reads 0 although the trigger is still held at 0.7.
    EXPECT_FLOAT_EQ(Action("FirePrimary").ReadValue(), 0.0f);
    // Dropping to 0 and rising to 1 would count as a new press for an enabled action.
    input.QueueGamepadAxis(1, GamepadAxis::RightTrigger, 0.0f);
    input.QueueGamepadAxis(1, GamepadAxis::RightTrigger, 1.0f);
    Frame();
    EXPECT_FALSE(Action("FirePrimary").Triggered());
    Action("FirePrimary").Enable();
    // No frame has passed since Enable, so the value comes from the current state of the control
    // and not from a stored action value.
    EXPECT_FLOAT_EQ(Action("FirePrimary").ReadValue(), 1.0f);
}

TEST_F(ActionMapTest, KeyboardAndPointerBindings) {
    InputActionMap desktop("Desktop", input);
    InputAction& jump = desktop.AddAction("Jump", InputActionType::Button);
    jump.AddBinding("<Keyboard>/space").AddBinding("<Mouse>/rightButton");
    InputAction& tap = desktop.AddAction("Tap", InputActionType::Button);
    tap.AddBinding("<Pointer>/press");
    // Actions added by hand are switched on through their map, unlike those of the gameplay map,
    // which arrive enabled.
    desktop.Enable();

    input.QueueKey(KeyCode::Space, true);
    Frame();
    EXPECT_TRUE(jump.Triggered());
    // The key is released and the mouse button pressed within one frame, and the press must still
    // trigger the action through its other binding.
    input.QueueKey(KeyCode::Space, false);
    input.QueueMouseButton(1, true);
    Frame();
    EXPECT_TRUE(jump.Triggered());  // the second binding
    EXPECT_TRUE(tap.Triggered());
    EXPECT_FLOAT_EQ(jump.ReadValue(), 1.0f);
    // The touch begins in the frame in which the mouse button is released, so the pointer press
    // moves from one device to the other and still counts as a new press.
    input.QueueTouch(0, TouchPhase::Began, {1, 1});
    input.QueueMouseButton(1, false);
    Frame();
    EXPECT_TRUE(tap.Triggered());
    EXPECT_FALSE(jump.Triggered());
}

TEST_F(ActionMapTest, OverridesAndReadableForm) {
    InputAction& fire = Action("FirePrimary");
    EXPECT_EQ(fire.GetBindingDisplayString(), "RT");
    // An unknown control and an index past the last binding are both refused, which leaves the
    // binding free for the valid override below.
    EXPECT_FALSE(fire.ApplyBindingOverride(0, "<Gamepad>/noSuchControl"));
    EXPECT_FALSE(fire.ApplyBindingOverride(3, "<Gamepad>/buttonWest"));
    ASSERT_TRUE(fire.ApplyBindingOverride(0, "<Gamepad>/buttonWest"));
    EXPECT_EQ(fire.Bindings()[0].Path(), "<Gamepad>/rightTrigger");
    EXPECT_EQ(fire.Bindings()[0].EffectivePath(), "<Gamepad>/buttonWest");
    // The label follows the effective path. It reads "X" for the west button and "RT" for the
    // trigger, although the pad was connected as a PlayStation one.
    EXPECT_EQ(fire.GetBindingDisplayString(), "X");

    input.QueueGamepadButton(1, GamepadButton::West, true);
    input.QueueGamepadAxis(1, GamepadAxis::RightTrigger, 1.0f);
    Frame();
    EXPECT_TRUE(fire.Triggered());  // through the override; the default trigger no longer counts
    fire.RemoveBindingOverride(0);
    // Removing the override brings the default path back at once, with no new frame.
    EXPECT_EQ(fire.Bindings()[0].EffectivePath(), "<Gamepad>/rightTrigger");

    struct Case {
        const char* path;
        const char* readable;
    };
    for (const Case& c :
         {Case{"<Gamepad>/dpad/up", "DPadUp"}, Case{"<Gamepad>/rightStick/up", "RS Up"},
          Case{"<Gamepad>/Select", "Back"}, Case{"<Gamepad>/leftStick", "LS"}, Case{"<Keyboard>/7", "7"},
          Case{"<Keyboard>/numpad5", "Num5"}, Case{"<Pointer>/press", "press"}}) {
        EXPECT_EQ(InputPathToHumanReadable(c.path), c.readable) << c.path;
        // Each path in the table must also parse, so that no label is checked for a control that
        // doesn't exist.
        EXPECT_TRUE(InputControl::Parse(c.path).has_value()) << c.path;
    }
}

TEST_F(ActionMapTest, OverrideJsonRoundTripsAndAFailedImportKeepsDefaults) {
    ASSERT_TRUE(Action("FirePrimary").ApplyBindingOverride(0, "<Gamepad>/buttonWest"));
    ASSERT_TRUE(Action("Dodge").ApplyBindingOverride(0, "<Gamepad>/leftTrigger"));
    const std::string saved = map->SaveBindingOverridesAsJson();

    auto fresh = CreateGameplayActionMap(input);
    // Perk gets an override that the saved text does not hold, to show that an import replaces the
    // existing overrides and does not merge with them.
    ASSERT_TRUE(fresh->FindAction("Perk")->ApplyBindingOverride(0, "<Gamepad>/buttonEast"));
    ASSERT_TRUE(fresh->LoadBindingOverridesFromJson(saved));
    EXPECT_EQ(fresh->FindAction("FirePrimary")->Bindings()[0].EffectivePath(), "<Gamepad>/buttonWest");
    EXPECT_EQ(fresh->FindAction("Dodge")->Bindings()[0].EffectivePath(), "<Gamepad>/leftTrigger");
    EXPECT_FALSE(fresh->FindAction("Perk")->Bindings()[0].HasOverride());  // cleared before the import
    // Saving again gives the same text, so nothing is lost or reordered on the way.
    EXPECT_EQ(fresh->SaveBindingOverridesAsJson(), saved);

    // Malformed JSON, an unknown action after a valid entry, an index out of range and an unknown
    // control. In the second text the valid FirePrimary entry must not remain once the next entry
    // fails.
    const char* broken[] = {
        "{not json",
        (R"({"bindings":[{"action":"FirePrimary","index":0,"path":"<Gamepad>/buttonEast"},)"
         R"({"action":"NoSuchAction","index":0,"path":"<Gamepad>/buttonNorth"}]})"),
        R"({"bindings":[{"action":"FirePrimary","index":5,"path":"<Gamepad>/buttonEast"}]})",
        R"({"bindings":[{"action":"FirePrimary","index":0,"path":"<Gamepad>/warpDrive"}]})",
    };
    for (const char* text : broken) {
        // A new capture for each text, so that every failure is held to exactly one error.
        LogCapture log;
        EXPECT_FALSE(fresh->LoadBindingOverridesFromJson(text)) << text;
        EXPECT_EQ(log.Count(LogType::Error), 1u) << text;
        for (std::size_t i = 0; i < fresh->ActionCount(); ++i) {
            // After a failed import the bindings are back at their defaults, not at the overrides
            // held before. The first text shows this, since FirePrimary and Dodge still carry the
            // imported overrides when it is loaded.
            EXPECT_FALSE(fresh->GetAction(i).Bindings()[0].HasOverride()) << text;
        }
    }
}

}  // namespace
}  // namespace engine::test
