#pragma once
// Vibration pulses of the gameplay input, behind the user's haptics setting.

#include <functional>

#include "engine/input/InputSystem.h"

namespace skyrend::input {

class IHaptics {
public:
    virtual ~IHaptics() = default;
    // One pulse of the given strength, when the user allows vibration.
    virtual void Vibrate(engine::HapticStrength strength) = 0;
};

// Pulses the motors of every connected gamepad through the input system's haptics backend.
class GamepadHaptics final : public IHaptics {
public:
    using Enabled = std::function<bool()>;  // the user's haptics setting, read at each pulse
    GamepadHaptics(engine::InputSystem* input, Enabled enabled)
        : _input(input), _enabled(std::move(enabled)) {}

    void Vibrate(engine::HapticStrength strength) override;

private:
    engine::InputSystem* _input;
    Enabled _enabled;
};

}  // namespace skyrend::input
