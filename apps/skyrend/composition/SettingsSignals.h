#pragma once
// The settings screens' signals that the settings installer binds (with the user-settings record's
// data::SaveUserSettingsSignal):
//  - ResolutionChangedSignal, GamePadIconSettingChangedSignal, TouchDedicatedJetpackChangedSignal: the
//    settings screens announce a changed resolution scale, gamepad icon set or touch jetpack button.

#include "foundation/signals/Signal.h"

namespace skyrend::app {

class ResolutionChangedSignal : public zarvo::Signal<> {};
class GamePadIconSettingChangedSignal : public zarvo::Signal<> {};
class TouchDedicatedJetpackChangedSignal : public zarvo::Signal<bool> {};

}  // namespace skyrend::app
