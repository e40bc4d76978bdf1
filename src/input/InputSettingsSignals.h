#pragma once
// The control settings the settings screens announce when the user changes them, and the auto-aim's
// lock target that the pawn views mark.

#include <cstdint>
#include <optional>

#include "foundation/signals/Signal.h"

namespace skyrend::input {

// Aim assist switched on or off (the touch and gamepad devices and the local pilot's aim ring follow).
class AimAssistSignal : public zarvo::Signal<bool> {};
// The adaptive touch sticks switched on or off.
class AdaptiveControllerSignal : public zarvo::Signal<bool> {};
// The player id of the pawn the auto-aim locks on; none without a lock.
class AutoAimTargetUpdatedSignal : public zarvo::Signal<std::optional<std::int32_t>> {};

}  // namespace skyrend::input
