#pragma once
// The settings screens' signals that the settings installer binds (with the user-settings record's
// data::SaveUserSettingsSignal):
//  - ResolutionChangedSignal, GamePadIconSettingChangedSignal, TouchDedicatedJetpackChangedSignal: the
//    settings screens announce a changed resolution scale, gamepad icon set or touch jetpack button.

#include "foundation/signals/Signal.h"
#include "input/TouchInputDevice.h"

namespace skyrend::app {

class ResolutionChangedSignal : public zarvo::Signal<> {};
class GamePadIconSettingChangedSignal : public zarvo::Signal<> {};
// The touch HUD and the touch device hear it.
using TouchDedicatedJetpackChangedSignal = input::TouchDedicatedJetpackChangedSignal;

}  // namespace skyrend::app
