#pragma once
// Signals of the whole application that belong to no subsystem of their own; each is bound as a single
// instance by the application's signal installers.

#include <cstdint>

#include "foundation/signals/Signal.h"

namespace zarvo {

// The frame-rate option of the gameplay settings was applied; carries the frame-rate setting.
class FrameRateChangedSignal : public Signal<std::int32_t> {};

}  // namespace zarvo
