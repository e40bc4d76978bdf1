#pragma once
// The settings screens' signals that the settings installer binds (with the user-settings record's
// data::SaveUserSettingsSignal):
//  - ResolutionChangedSignal, TouchDedicatedJetpackChangedSignal, AimAssistSignal, AdaptiveControllerSignal:
//    the settings screens announce a changed resolution scale, touch jetpack button, aim assist or adaptive
//    touch sticks (the gamepad icon set's signal is the binding icons' own,
//    ui::GamePadIconSettingChangedSignal).

#include "foundation/signals/Signal.h"
#include "input/TouchInputDevice.h"

namespace skyrend::app {

class ResolutionChangedSignal : public zarvo::Signal<> {};
// The touch HUD and the touch device hear it.
using TouchDedicatedJetpackChangedSignal = input::TouchDedicatedJetpackChangedSignal;
// The touch and gamepad devices hear it.
using AimAssistSignal = input::AimAssistSignal;
// The touch device hears it.
using AdaptiveControllerSignal = input::AdaptiveControllerSignal;

}  // namespace skyrend::app
