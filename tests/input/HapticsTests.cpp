/*
 * Checks that one vibration request becomes one pulse for each connected pad, and that the user's
 * setting or a missing input system silences it. Recorded motors keep the pulses in call order, so
 * their count shows what got through.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/input/InputSystem.h"
#include "input/Haptics.h"

namespace skyrend::input {
namespace {

class RecordingMotors final : public engine::IGamepadHaptics {
public:
    void Rumble(int gamepadId, const engine::HapticPulse& pulse) override {
        pulses.emplace_back(gamepadId, pulse);
    }
    std::vector<std::pair<int, engine::HapticPulse>> pulses;
};

// Every connected pad pulses while the user's setting allows it; the setting is read at each pulse.
TEST(GamepadHapticsTest, EveryPadPulsesOnlyWhileTheUsersSettingIsOn) {
    engine::InputSystem input;
    RecordingMotors motors;
    input.SetHaptics(&motors);
    input.QueueGamepadConnected(1, "one", engine::GamepadFamily::Xbox, 0);
    input.QueueGamepadConnected(2, "two", engine::GamepadFamily::PlayStation, 0);
    // The pads count as connected once a frame has taken in the queued events, so this has to come
    // before the first pulse.
    input.BeginFrame(0.0);
    bool on = true;
    // Captures the flag by reference, so the change further down reaches the same object.
    GamepadHaptics haptics(&input, [&on] { return on; });

    haptics.Vibrate(engine::HapticStrength::Light);
    ASSERT_EQ(motors.pulses.size(), 2u);
    EXPECT_EQ(motors.pulses[0].first, 1);
    EXPECT_EQ(motors.pulses[1].first, 2);
    const engine::HapticPulse light = engine::HapticPulseFor(engine::HapticStrength::Light);
    EXPECT_FLOAT_EQ(motors.pulses[0].second.lowFrequency, light.lowFrequency);
    EXPECT_FLOAT_EQ(motors.pulses[0].second.seconds, light.seconds);

    on = false;
    haptics.Vibrate(engine::HapticStrength::Heavy);
    // Still the two pulses from before: the heavy request added none.
    EXPECT_EQ(motors.pulses.size(), 2u) << "vibration switched off";

    // The setting says yes here, so the null input alone is what stops the pulse.
    GamepadHaptics(nullptr, [] { return true; }).Vibrate(engine::HapticStrength::Light);  // no input: nothing
    EXPECT_EQ(motors.pulses.size(), 2u);
}

}  // namespace
}  // namespace skyrend::input
