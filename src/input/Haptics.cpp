/*
 * Pulses each connected gamepad, unless there is no input system or the setting is off; an empty
 * setting callback counts as on.
 */
#include "input/Haptics.h"

namespace skyrend::input {

void GamepadHaptics::Vibrate(engine::HapticStrength strength) {
    if (_input == nullptr || (_enabled && !_enabled())) return;
    for (std::size_t i = 0; i < _input->GamepadCount(); ++i) _input->GetGamepad(i).PlayHaptic(strength);
}

}  // namespace skyrend::input
