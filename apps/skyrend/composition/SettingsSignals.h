#pragma once
// The settings screens' signals that the settings installer binds:
//  - SaveUserSettingsSignal: the user-settings record writes its file.
//  - ResolutionChangedSignal, GamePadIconSettingChangedSignal, TouchDedicatedJetpackChangedSignal: the
//    settings screens announce a changed resolution scale, gamepad icon set or touch jetpack button.

#include "foundation/signals/Signal.h"

namespace skyrend::app {

class SaveUserSettingsSignal : public zarvo::Signal<> {};
class ResolutionChangedSignal : public zarvo::Signal<> {};
class GamePadIconSettingChangedSignal : public zarvo::Signal<> {};
class TouchDedicatedJetpackChangedSignal : public zarvo::Signal<bool> {};

}  // namespace skyrend::app
