/*
 * Drives a RebindingOperation through its possible endings: a match, a cancel, a timeout and
 * destruction while running. Tests queue device events, then call Frame with a chosen time, which
 * lets the input system process them and advance the operation. The fixture's callbacks count how
 * often the operation completed or was canceled. Starting an operation disables the action, and
 * each ending has to enable it again.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/input/InputActions.h"

namespace engine::test {
namespace {

// The gamepad rebinding the settings screen runs, on a clock stepped by hand.
class RebindingTest : public ::testing::Test {
protected:
    // The pad has to be connected and seen by a frame before its buttons and axes can be used as
    // pad 1.
    void SetUp() override {
        input.QueueGamepadConnected(1, "Pad", GamepadFamily::Xbox, 3);
        Frame(0.0);
        operation.WithControlsHavingToMatchPath("<Gamepad>/*")
            .WithControlsExcluding("<Gamepad>/Start")
            .WithControlsExcluding("<Gamepad>/Select")
            .WithControlsExcluding("<Gamepad>/buttonSouth")
            .WithControlsExcluding("<Gamepad>/dpad/up")
            .WithControlsExcluding("<Gamepad>/leftStick/*")
            .WithControlsExcluding("<Gamepad>/rightStick/*")
            .WithCancelingThrough("<Pointer>/*")
            .WithTimeout(10.0f)
            .OnMatchWaitForAnother(0.1f)
            .OnComplete([this](RebindingOperation& op) {
                ++completed;
                enabledInCallback = op.Action().Enabled();
            })
            .OnCancel([this](RebindingOperation&) { ++canceled; });
    }
    void Frame(double t) { input.BeginFrame(t); }
    const std::string& FirePath() const { return fire.Bindings()[0].EffectivePath(); }

    // Members are built in this order and destroyed in reverse: the operation refers to the
    // action, the action belongs to the map, and the map was created from the input system.
    InputSystem input;
    std::unique_ptr<InputActionMap> map = CreateGameplayActionMap(input);
    InputAction& fire = *map->FindAction("FirePrimary");
    RebindingOperation operation{input, fire};
    int completed = 0;
    int canceled = 0;
    // Stays empty until the completion callback runs, so "not called" differs from "called with
    // the action disabled".
    std::optional<bool> enabledInCallback;
};

TEST_F(RebindingTest, ExcludedControlsAreIgnoredAndAStrongerMatchWins) {
    operation.Start();
    EXPECT_FALSE(fire.Enabled());

    input.QueueGamepadButton(1, GamepadButton::South, true);
    input.QueueGamepadButton(1, GamepadButton::Start, true);
    input.QueueGamepadButton(1, GamepadButton::DpadUp, true);
    input.QueueGamepadAxis(1, GamepadAxis::LeftY, 1.0f);
    input.QueueGamepadAxis(1, GamepadAxis::RightX, -1.0f);
    Frame(1.0);
    // These controls are fully pressed or deflected, yet an excluded control does not become a
    // candidate.
    EXPECT_EQ(operation.SelectedControlPath(), "");

    input.QueueGamepadAxis(1, GamepadAxis::LeftTrigger, 0.6f);  // first match
    Frame(2.0);
    EXPECT_EQ(operation.SelectedControlPath(), "<Gamepad>/leftTrigger");
    // East reads 1.0 against the trigger's 0.6, so it replaces the candidate.
    input.QueueGamepadButton(1, GamepadButton::East, true);  // stronger, inside the wait
    Frame(2.05);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(operation.SelectedControlPath(), "<Gamepad>/buttonEast");
    // The wait is 0.1 s, so 2.2 is past its end whether it counts from the first match at 2.0 or
    // from the stronger one at 2.05.
    Frame(2.2);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(operation.Completed());
    EXPECT_EQ(enabledInCallback, true);
    EXPECT_EQ(FirePath(), "<Gamepad>/buttonEast");
    // The new path is an override: EffectivePath changes while the binding's own Path keeps its
    // default.
    EXPECT_EQ(fire.Bindings()[0].Path(), "<Gamepad>/rightTrigger");

    Frame(3.0);  // finished operations run no more
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(canceled, 0);
}

TEST_F(RebindingTest, PointerPressCancels) {
    operation.Start();
    // West becomes a candidate at 1.0. The mouse press at 1.05 falls inside the 0.1 s wait and
    // wins over it, so no override is written.
    input.QueueGamepadButton(1, GamepadButton::West, true);
    Frame(1.0);
    input.QueueMouseButton(0, true);
    Frame(1.05);
    EXPECT_EQ(canceled, 1);
    EXPECT_TRUE(operation.Canceled());
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(fire.Enabled());
    EXPECT_FALSE(fire.Bindings()[0].HasOverride());

    // A touch counts as a pointer too. The fixture's operation has already ended, so the count
    // rises to 2 through this one alone.
    RebindingOperation touchCancel{input, fire};
    touchCancel.WithCancelingThrough("<Pointer>/*").OnCancel([this](RebindingOperation&) { ++canceled; });
    touchCancel.Start();
    input.QueueTouch(0, TouchPhase::Began, {5, 5});
    Frame(2.0);
    EXPECT_EQ(canceled, 2);
}

TEST_F(RebindingTest, TimesOutAfterTenSeconds) {
    // Starting at 5.0 shows that the timeout runs from Start and not from clock zero: 14.9 is 9.9
    // s in and still running, 15.0 is exactly 10 s and cancels.
    Frame(5.0);
    operation.Start();
    Frame(14.9);
    EXPECT_EQ(canceled, 0);
    EXPECT_FALSE(fire.Enabled());
    Frame(15.0);
    EXPECT_EQ(canceled, 1);
    EXPECT_TRUE(fire.Enabled());
    EXPECT_FALSE(fire.Bindings()[0].HasOverride());
}

TEST_F(RebindingTest, DestroyingARunningOperationRestoresTheAction) {
    {
        // The inner scope ends the operation without a result. Its destructor enables the action
        // again but does not call OnCancel.
        RebindingOperation scoped{input, fire};
        scoped.OnCancel([this](RebindingOperation&) { ++canceled; });
        scoped.Start();
        EXPECT_FALSE(fire.Enabled());
    }
    EXPECT_TRUE(fire.Enabled());
    EXPECT_EQ(canceled, 0);
    Frame(1.0);  // the system no longer holds the operation
}

}  // namespace
}  // namespace engine::test
