#pragma once
// The local pilot's aim as the gameplay input last wrote it, once per rendered frame: one value owned by
// the input (bound in the scene's container beside the input state) and read by the local pawn's facade,
// which draws the pawn with it. Main thread.

#include <optional>

namespace skyrend::input {

struct AimState {
    // The player holds an aim (a stick or touch aim, or a charge) without firing yet.
    bool IsAiming = false;
    // The stick's aim, degrees clockwise from straight up (the gamepad and touch devices write it).
    float JoystickAngle = 0.0f;
    // This frame's look angle, degrees clockwise from straight up; none before the input's first frame
    // with a local pawn.
    std::optional<float> LookAngle;
};

}  // namespace skyrend::input
