/*
 * Checks how queued device events become per-frame input state for keys, mouse, touches and
 * gamepads, and how haptics and cursor changes reach their backends. A test queues events, calls
 * BeginFrame and then reads the state, which holds until the next BeginFrame. Down, up and motion
 * values describe a single frame, while held keys and positions last. Two small recording backends
 * stand in for real devices and keep what they are told.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/input/InputSystem.h"

namespace engine::test {
namespace {

TEST(InputSystemTest, KeysAreDownHeldAndUpFrameByFrame) {
    InputSystem input;
    input.QueueKey(KeyCode::Space, true);
    EXPECT_FALSE(input.GetKey(KeyCode::Space));  // nothing before the frame begins
    input.BeginFrame(0.0);
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(input.GetKey(KeyCode::Space));
    EXPECT_TRUE(input.AnyKeyDown());

    input.BeginFrame(0.1);
    // Down lasts for the frame of the press only; without a new event the key simply stays held.
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(input.GetKey(KeyCode::Space));

    input.QueueKey(KeyCode::Space, false);
    input.BeginFrame(0.2);
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(input.GetKey(KeyCode::Space));

    // A tap between two frames is still seen going down and up.
    input.QueueKey(KeyCode::A, true);
    // Both events fall into one frame, so down and up are reported together while the held state
    // ends as released.
    input.QueueKey(KeyCode::A, false);
    input.BeginFrame(0.3);
    EXPECT_TRUE(input.GetKeyDown(KeyCode::A));
    EXPECT_TRUE(input.GetKeyUp(KeyCode::A));
    EXPECT_FALSE(input.GetKey(KeyCode::A));
}

TEST(InputSystemTest, MouseButtonsPositionMotionAndWheel) {
    InputSystem input;
    input.QueueMouseButton(1, true);
    input.QueueMousePosition({10, 20});
    input.QueueMouseMotion({3, -1});
    // Motions within a frame add up: (3, -1) + (2, 4) = (5, 3).
    input.QueueMouseMotion({2, 4});
    input.QueueMouseWheel({0, 1});
    input.BeginFrame(0.0);
    EXPECT_TRUE(input.GetMouseButtonDown(1));
    // Mouse buttons can also be read as keys; button 1 is KeyCode::Mouse1.
    EXPECT_TRUE(input.GetKey(KeyCode::Mouse1));
    EXPECT_EQ(input.MousePosition(), (Vector2{10, 20}));
    EXPECT_EQ(input.MouseDelta(), (Vector2{5, 3}));
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 5.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), 3.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 1.0f);

    input.BeginFrame(0.1);  // motion and wheel are per frame; the position stays
    EXPECT_EQ(input.MouseDelta(), Vector2::Zero());
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.0f);
    EXPECT_EQ(input.MousePosition(), (Vector2{10, 20}));
    EXPECT_TRUE(input.GetMouseButton(1));
}

TEST(InputSystemTest, TouchesPhasesPinchAndPan) {
    InputSystem input;
    input.QueueTouch(4, TouchPhase::Began, {0, 0});
    input.QueueTouch(7, TouchPhase::Began, {100, 0});
    input.BeginFrame(0.0);
    ASSERT_EQ(input.TouchCount(), 2);
    // Touches are indexed in the order they began, while fingerId keeps the id from the event.
    EXPECT_EQ(input.GetTouch(0).fingerId, 4);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
    // Both fingers have only just landed, so there is no earlier distance to compare with.
    EXPECT_FLOAT_EQ(input.PinchDelta(), 0.0f);

    // Both fingers move apart by 10 each and up by 6: pinch +20, pan (0, 6).
    input.QueueTouch(4, TouchPhase::Moved, {-10, 6});
    input.QueueTouch(7, TouchPhase::Moved, {110, 6});
    input.BeginFrame(0.1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vector2{-10, 6}));
    // The distance between the fingers grows from 100 to 120.
    EXPECT_FLOAT_EQ(input.PinchDelta(), 20.0f);
    // The mean of both movements, (-10, 6) and (10, 6); the opposite x parts cancel out.
    EXPECT_EQ(input.PanDelta(), (Vector2{0, 6}));

    input.QueueTouch(4, TouchPhase::Ended, {-10, 6});
    input.BeginFrame(0.2);
    // An ended touch stays readable for the frame in which it ended. The other finger sent no
    // event and is therefore Stationary.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Stationary);
    input.BeginFrame(0.3);
    // The next frame drops the ended touch, and finger 7 moves from index 1 to 0. Code that
    // follows a finger across frames must go by fingerId and not by index.
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 7);
    EXPECT_THROW(input.GetTouch(1), std::out_of_range);
}

TEST(InputSystemTest, AtMostTenTouches) {
    InputSystem input;
    // Fingers 0 to 9 fill the limit; 10 and 11 arrive later and are left out, without displacing
    // an earlier touch.
    for (int finger = 0; finger < 12; ++finger) {
        input.QueueTouch(finger, TouchPhase::Began, {static_cast<float>(finger), 0});
    }
    input.BeginFrame(0.0);
    EXPECT_EQ(input.TouchCount(), InputSystem::MaxTouches);
    EXPECT_EQ(input.GetTouch(9).fingerId, 9);
}

// Stores a copy of each pulse with its gamepad id, so a test can check both the target and the
// strength.
class RecordingHaptics final : public IGamepadHaptics {
public:
    void Rumble(int gamepadId, const HapticPulse& pulse) override { pulses.emplace_back(gamepadId, pulse); }
    std::vector<std::pair<int, HapticPulse>> pulses;
};

TEST(InputSystemTest, GamepadsConnectPressAndDisconnect) {
    InputSystem input;
    RecordingHaptics haptics;
    input.SetHaptics(&haptics);
    std::vector<std::pair<int, bool>> connections;
    input.gamepadConnectionChanged.Add(
        [&](Gamepad& pad, bool connected) { connections.emplace_back(pad.Id(), connected); });

    // The connection is queued first, so that the button and axis events of the same frame find
    // gamepad 3 in place.
    input.QueueGamepadConnected(3, "Pad", GamepadFamily::Xbox, 2);
    input.QueueGamepadButton(3, GamepadButton::South, true);
    input.QueueGamepadAxis(3, GamepadAxis::RightTrigger, 0.75f);
    input.BeginFrame(0.0);
    ASSERT_NE(input.CurrentGamepad(), nullptr);
    // The reference is used across frames, but not after the disconnect below, when the system no
    // longer lists the pad.
    Gamepad& pad = *input.CurrentGamepad();
    EXPECT_EQ(pad.Family(), GamepadFamily::Xbox);
    EXPECT_TRUE(pad.WasPressedThisFrame(GamepadButton::South));
    EXPECT_FLOAT_EQ(pad.RightTrigger(), 0.75f);

    input.QueueGamepadButton(3, GamepadButton::DpadUp, true);
    input.BeginFrame(0.1);
    EXPECT_FALSE(pad.WasPressedThisFrame(GamepadButton::South));
    EXPECT_TRUE(pad.IsPressed(GamepadButton::South));
    // Up on the D-pad is positive y.
    EXPECT_EQ(pad.Dpad(), (Vector2{0, 1}));
    // The axis got no event in this frame, so the value of the frame before is still 0.75.
    EXPECT_FLOAT_EQ(pad.PreviousAxis(GamepadAxis::RightTrigger), 0.75f);

    pad.PlayHaptic(HapticStrength::Heavy);
    ASSERT_EQ(haptics.pulses.size(), 1u);
    EXPECT_EQ(haptics.pulses[0].first, 3);
    EXPECT_FLOAT_EQ(haptics.pulses[0].second.lowFrequency, 1.0f);
    EXPECT_LT(HapticPulseFor(HapticStrength::Light).lowFrequency,
              HapticPulseFor(HapticStrength::Medium).lowFrequency);

    input.QueueGamepadDisconnected(3);
    input.BeginFrame(0.2);
    // With its only pad gone there is no current gamepad, so callers need to check for null.
    EXPECT_EQ(input.CurrentGamepad(), nullptr);
    EXPECT_EQ(input.GamepadCount(), 0u);
    EXPECT_THAT(connections, ::testing::ElementsAre(std::pair{3, true}, std::pair{3, false}));
}

// The callback runs inside BeginFrame and queues more events. They wait for the following frame,
// so North is not pressed in frame 0.0 but counts as newly pressed in frame 0.1. Applying them at
// once would change input in the middle of a frame.
TEST(InputSystemTest, EventsQueuedByACallbackApplyInTheNextFrame) {
    InputSystem input;
    input.gamepadConnectionChanged.Add([&](Gamepad& pad, bool connected) {
        if (connected) {
            input.QueueGamepadButton(pad.Id(), GamepadButton::North, true);
            input.QueueKey(KeyCode::Return, true);
        }
    });
    input.QueueGamepadConnected(5, "Pad", GamepadFamily::Other, 0);
    input.BeginFrame(0.0);
    ASSERT_NE(input.FindGamepad(5), nullptr);
    EXPECT_FALSE(input.FindGamepad(5)->IsPressed(GamepadButton::North));
    input.BeginFrame(0.1);
    EXPECT_TRUE(input.FindGamepad(5)->WasPressedThisFrame(GamepadButton::North));
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Return));
}

// Both fields start with values that differ from the input system's defaults, so the test can tell
// that attaching the backend really pushed the state.
class RecordingCursor final : public ICursorBackend {
public:
    void SetCursorVisible(bool v) override { visible = v; }
    void SetCursorLockState(CursorLockMode mode) override { lock = mode; }
    bool visible = false;
    CursorLockMode lock = CursorLockMode::Confined;
};

TEST(InputSystemTest, CursorStateReachesTheBackend) {
    InputSystem input;
    RecordingCursor cursor;
    input.SetCursorBackend(&cursor);  // the current state is pushed on attach
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(cursor.lock, CursorLockMode::None);
    input.SetCursorVisible(false);
    input.SetCursorLockState(CursorLockMode::Locked);
    EXPECT_FALSE(cursor.visible);
    EXPECT_EQ(cursor.lock, CursorLockMode::Locked);
    // The input system keeps the state itself as well as passing it on.
    EXPECT_EQ(input.CursorLockState(), CursorLockMode::Locked);
    // Pins the numeric value, so reordering the enumerators is noticed.
    EXPECT_EQ(static_cast<int>(CursorLockMode::Confined), 2);
}

}  // namespace
}  // namespace engine::test
