#pragma once
// The controls options without their screen: each choice goes into the user settings record's controls at
// once and is announced, so that the input devices, the touch HUD and the binding icons follow. The stick
// swap has no field of its own: it is the overrides of "Move", "Aim" and "Jetpack" on the gamepad map, kept
// with the other gamepad overrides in the record's JSON.

#include <functional>
#include <memory>

#include "data/caches/UserSettingsData.h"
#include "engine/input/InputActions.h"
#include "input/DesktopInputDevice.h"
#include "input/InputSettingsSignals.h"
#include "input/TouchInputDevice.h"

namespace skyrend::input {

// Whether the first binding of "Move" is overridden (the sticks are swapped).
bool SticksSwapped(const engine::InputActionMap& gamepad);
// On: "Move" to the right stick, "Aim" to the left, "Jetpack" to the right stick's up; off: the first
// binding of each back to its default.
void SwapSticks(engine::InputActionMap& gamepad, bool swapped);

class ControlsOptionsModel {
public:
    static constexpr int OnValue = 1;

    struct Parts {
        std::shared_ptr<data::UserSettingsData> UserSettings;
        // The gamepad map the overrides live on (the rebinding's).
        engine::InputActionMap* Gamepad = nullptr;
        std::shared_ptr<AdaptiveControllerSignal> AdaptiveController;
        std::shared_ptr<AimAssistSignal> AimAssist;
        std::shared_ptr<TouchDedicatedJetpackChangedSignal> TouchDedicatedJetpackChanged;
        std::shared_ptr<MouseSensitivityChangedSignal> MouseSensitivityChanged;
        // The gamepad icon set, the jetpack-with-up choice or the stick swap changed: the icons refresh.
        std::function<void()> GamepadIconsChanged;
        // Haptics switched on: one medium pulse.
        std::function<void()> HapticPulse;
    };

    explicit ControlsOptionsModel(Parts parts);

    void SetAdaptiveJoystick(int index);
    void SetHaptics(int index);
    void SetAimAssist(int index);
    void SetTouchDedicatedJetpack(int index);
    void SetGamepadIcons(int index);
    // Index 1 (on) lets the stick's up fly the jetpack: the record keeps the inverse.
    void SetJetpackWithUp(int index);
    int JetpackWithUpIndex() const;
    void SetStickSwap(int index);
    int StickSwapIndex() const;
    void SetMouseSensitivity(float value);

private:
    data::ControlsSettingData* Controls() const;

    Parts _p;
};

}  // namespace skyrend::input
