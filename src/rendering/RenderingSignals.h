#pragma once
// Signals the rendering services follow that no built subsystem declares yet.

#include "foundation/signals/Signal.h"

namespace skyrend::presentation {

// True when the match scene is ready after loading, false at game over.
class GameplayActiveSignal : public zarvo::Signal<bool> {};
// The dynamic resolution option was switched on (true) or off.
class DynamicResolutionScaleChangedSignal : public zarvo::Signal<bool> {};

}  // namespace skyrend::presentation
