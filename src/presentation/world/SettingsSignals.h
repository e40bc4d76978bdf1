#pragma once
// The user settings the actor views follow, each fired with the setting's current value by the gameplay
// settings views and bound by the gameplay user-interface signal installer.

#include "engine/Color.h"
#include "foundation/signals/Signal.h"

namespace skyrend::presentation {

// Show player names (pilot and robot views).
class ShowAliasSignal : public zarvo::Signal<bool> {};
// Show health bars (pilot and robot views).
class ShowHealthBarsSignal : public zarvo::Signal<bool> {};
// Show gore: ragdolls, gibs, blood (pilot view).
class ShowGoreSignal : public zarvo::Signal<bool> {};
// Show decals (pilot view).
class ShowDecalsSignal : public zarvo::Signal<bool> {};
// Show the local pilot's crosshair (pilot view).
class ShowCrosshairSignal : public zarvo::Signal<bool> {};
// The user picked another crosshair colour (pilot view).
class CrosshairColorChangedSignal : public zarvo::Signal<engine::Color> {};

}  // namespace skyrend::presentation
