#pragma once
// Signals the rendering services follow: the app's gameplay-active signal, and the resolution option's, which
// no built subsystem declares yet.

#include "app/audio/MusicSignals.h"
#include "foundation/signals/Signal.h"

namespace skyrend::presentation {

// True when the match scene is ready after loading, false at game over.
using app::GameplayActiveSignal;
// The dynamic resolution option was switched on (true) or off.
class DynamicResolutionScaleChangedSignal : public zarvo::Signal<bool> {};

}  // namespace skyrend::presentation
