#pragma once
// Reads the gamepad's named gameplay actions (the user's "Gameplay" action map) with the stick and
// trigger thresholds of the device settings, and reports connection changes.

#include <string>
#include <string_view>

#include "engine/Event.h"
#include "engine/Math.h"
#include "foundation/logging/IZarvoLog.h"
#include "input/InputDevice.h"

namespace engine {
class InputActionMap;
class InputSystem;
}  // namespace engine

namespace skyrend::input {

namespace GamepadActionNames {
inline constexpr const char* Move = "Move";
inline constexpr const char* Aim = "Aim";
inline constexpr const char* FirePrimary = "FirePrimary";
inline constexpr const char* FireSecondary = "FireSecondary";
inline constexpr const char* Perk = "Perk";
inline constexpr const char* Dodge = "Dodge";
inline constexpr const char* JetpackAlt = "JetpackAlt";

// The readable form of the action's first binding for the settings screens; empty, with an error,
// when the action or its binding is missing.
std::string GetHumanReadableString(const engine::InputActionMap& actions, std::string_view action,
                                   zarvo::IZarvoLog* logger);
// The readable form of a control path.
std::string GetHumanReadableString(std::string_view bindingPath);
}  // namespace GamepadActionNames

class GamepadInput {
public:
    // `actions` is the user's gameplay map; a missing action reads as released.
    GamepadInput(const engine::InputSystem& input, const engine::InputActionMap* actions,
                 InputDeviceSettings settings);

    void SetDisableGamepadJetpackWithUp(bool disable) { _disableJetpackWithUp = disable; }
    bool DisableGamepadJetpackWithUp() const { return _disableJetpackWithUp; }

    // Per frame: raises GamepadConnected when a gamepad comes or goes.
    void Tick();
    bool IsConnected() const { return _connected; }
    engine::Event<bool> GamepadConnected;

    bool MoveLeft() const;
    bool MoveRight() const;
    bool MoveDown() const;
    bool FirePrimary() const;
    bool FireSecondary() const;
    engine::Vector2 Aim() const;
    bool Jetpack() const;
    bool Dodge() const;
    bool UsePerk() const;
    bool ScoreboardOpened() const;
    bool ScoreboardClosed() const;
    bool EmojiOpened() const;
    bool MenuSelect() const;
    bool Accept() const;

private:
    float Value(const char* action) const;
    engine::Vector2 Vector(const char* action) const;
    bool Triggered(const char* action) const;

    const engine::InputSystem& _input;
    const engine::InputActionMap* _actions;
    InputDeviceSettings _settings;
    bool _connected = false;
    bool _disableJetpackWithUp = false;
};

}  // namespace skyrend::input
