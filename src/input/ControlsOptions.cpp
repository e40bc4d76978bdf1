/*
 * Applies each controls choice in up to two steps: it writes the user settings record, then tells
 * the listeners. The two are independent, so a choice is still announced without a record, and a
 * missing signal or callback is skipped. The stick swap goes through the gamepad map instead,
 * whose overrides are then saved into the record as JSON.
 */
#include "input/ControlsOptions.h"

namespace skyrend::input {

namespace {

constexpr std::pair<const char*, const char*> SwappedPaths[] = {
    {"Move", "<Gamepad>/rightStick"}, {"Aim", "<Gamepad>/leftStick"}, {"Jetpack", "<Gamepad>/rightStick/up"}};

}  // namespace

// The swap state is read from the map itself, so any override on the first "Move" binding counts
// as swapped, whatever its path.
bool SticksSwapped(const engine::InputActionMap& gamepad) {
    const engine::InputAction* move = gamepad.FindAction("Move");
    return move != nullptr && !move->Bindings().empty() && move->Bindings().front().HasOverride();
}

void SwapSticks(engine::InputActionMap& gamepad, bool swapped) {
    for (const auto& [name, path] : SwappedPaths) {
        engine::InputAction* action = gamepad.FindAction(name);
        if (action == nullptr) continue;
        if (swapped) {
            for (std::size_t i = 0; i < action->Bindings().size(); ++i) action->ApplyBindingOverride(i, path);
        } else if (!action->Bindings().empty()) {
            action->RemoveBindingOverride(0);
        }
    }
}

ControlsOptionsModel::ControlsOptionsModel(Parts parts) : _p(std::move(parts)) {}

data::ControlsSettingData* ControlsOptionsModel::Controls() const {
    // Null without a settings record; callers must check before writing.
    return _p.UserSettings ? &_p.UserSettings->ControllerSetttings : nullptr;
}

void ControlsOptionsModel::SetAdaptiveJoystick(int index) {
    if (auto* c = Controls()) c->AdaptiveJoystick = index == OnValue;
    if (_p.AdaptiveController) _p.AdaptiveController->Fire(index == OnValue);
}

void ControlsOptionsModel::SetHaptics(int index) {
    if (auto* c = Controls()) c->Haptics = index == OnValue;
    // Pulses only when switched on, so the player feels the choice.
    if (index == OnValue && _p.HapticPulse) _p.HapticPulse();
}

void ControlsOptionsModel::SetAimAssist(int index) {
    if (auto* c = Controls()) c->AimAssist = index == OnValue;
    if (_p.AimAssist) _p.AimAssist->Fire(index == OnValue);
}

void ControlsOptionsModel::SetTouchDedicatedJetpack(int index) {
    if (auto* c = Controls()) c->TouchDedicatedJetpack = index == OnValue;
    if (_p.TouchDedicatedJetpackChanged) _p.TouchDedicatedJetpackChanged->Fire(index == OnValue);
}

void ControlsOptionsModel::SetGamepadIcons(int index) {
    // Guards the cast below: an index outside the enum's range changes and announces nothing.
    if (index < 0 || index > static_cast<int>(data::GamePadIconSetting::PlayStation)) return;
    if (auto* c = Controls()) c->GamepadIconSetting = static_cast<data::GamePadIconSetting>(index);
    if (_p.GamepadIconsChanged) _p.GamepadIconsChanged();
}

void ControlsOptionsModel::SetJetpackWithUp(int index) {
    // The record holds the opposite of the choice: index 1 stores false.
    if (auto* c = Controls()) c->DisableGamepadJetpackWithUp = index != OnValue;
    if (_p.GamepadIconsChanged) _p.GamepadIconsChanged();
}

int ControlsOptionsModel::JetpackWithUpIndex() const {
    const auto* c = Controls();
    // Without a record the option reads as on.
    return c && c->DisableGamepadJetpackWithUp ? 0 : OnValue;
}

void ControlsOptionsModel::SetStickSwap(int index) {
    if (_p.Gamepad == nullptr) return;
    SwapSticks(*_p.Gamepad, index == OnValue);
    // Saved after the swap, so the JSON holds the new overrides; the icons refresh last and see
    // both.
    if (auto* c = Controls()) c->GamepadActionJson = _p.Gamepad->SaveBindingOverridesAsJson();
    if (_p.GamepadIconsChanged) _p.GamepadIconsChanged();
}

int ControlsOptionsModel::StickSwapIndex() const {
    return _p.Gamepad && SticksSwapped(*_p.Gamepad) ? OnValue : 0;
}

void ControlsOptionsModel::SetMouseSensitivity(float value) {
    if (auto* c = Controls()) c->MouseSensitivity = value;
    if (_p.MouseSensitivityChanged) _p.MouseSensitivityChanged->Fire(value, 0.0f);
}

}  // namespace skyrend::input
