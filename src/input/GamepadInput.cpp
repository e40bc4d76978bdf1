/*
 * Answers questions about the gamepad by looking up named actions in the user's map at each call
 * and comparing their values with thresholds. Value, Vector and Triggered do the lookups and turn
 * a missing map or action into zero or false. Only the connection state is remembered between
 * calls, and Tick has to run for it to change.
 */
#include "input/GamepadInput.h"

#include "engine/input/InputActions.h"
#include "engine/input/InputSystem.h"

namespace skyrend::input {

std::string GamepadActionNames::GetHumanReadableString(const engine::InputActionMap& actions,
                                                       std::string_view action, zarvo::IZarvoLog* logger) {
    const engine::InputAction* found = actions.FindAction(action);
    if (found == nullptr) {
        if (logger != nullptr) {
            logger->LogError("Action not defined");
        }
        return {};
    }
    if (found->Bindings().empty()) {
        if (logger != nullptr) {
            logger->LogError("Binding for " + std::string(action) + " not defined");
        }
        return {};
    }
    return found->GetBindingDisplayString(0);
}

std::string GamepadActionNames::GetHumanReadableString(std::string_view bindingPath) {
    return engine::InputPathToHumanReadable(bindingPath);
}

// The input system and the action map are held by reference and pointer and must outlive this
// object. The settings are a copy, so later changes to the caller's don't arrive here.
GamepadInput::GamepadInput(const engine::InputSystem& input, const engine::InputActionMap* actions,
                           InputDeviceSettings settings)
    : _input(input), _actions(actions), _settings(settings) {}

void GamepadInput::Tick() {
    const bool connected = _input.CurrentGamepad() != nullptr;
    if (connected != _connected) {
        // Stored before the event, so a listener asking IsConnected gets the new state. It starts
        // false, so a pad already present raises the event on the first Tick.
        _connected = connected;
        GamepadConnected.Invoke(connected);
    }
}

float GamepadInput::Value(const char* action) const {
    const engine::InputAction* a = _actions != nullptr ? _actions->FindAction(action) : nullptr;
    // The zero for a missing action reads as released only while the configured deadzones are
    // above zero, because those comparisons include the threshold itself.
    return a != nullptr ? a->ReadValue() : 0.0f;
}

engine::Vector2 GamepadInput::Vector(const char* action) const {
    const engine::InputAction* a = _actions != nullptr ? _actions->FindAction(action) : nullptr;
    return a != nullptr ? a->ReadVector2() : engine::Vector2{};
}

bool GamepadInput::Triggered(const char* action) const {
    const engine::InputAction* a = _actions != nullptr ? _actions->FindAction(action) : nullptr;
    return a != nullptr && a->Triggered();
}

bool GamepadInput::MoveLeft() const {
    // With a deadzone of 0.3, x = -0.3 moves left and -0.29 does not.
    return Vector(GamepadActionNames::Move).x <= -_settings.JoystickMovementDeadzone;
}
bool GamepadInput::MoveRight() const {
    return Vector(GamepadActionNames::Move).x >= _settings.JoystickMovementDeadzone;
}
bool GamepadInput::MoveDown() const {
    return Vector(GamepadActionNames::Move).y <= -_settings.JoystickMovementDeadzone;
}
bool GamepadInput::FirePrimary() const {
    return Value(GamepadActionNames::FirePrimary) >= _settings.JoystickPrimaryFireDeadzone;
}
bool GamepadInput::FireSecondary() const {
    return Value(GamepadActionNames::FireSecondary) >= _settings.JoystickSecondaryFireDeadzone;
}
engine::Vector2 GamepadInput::Aim() const {
    // No deadzone is applied here; callers get the vector as the action reports it.
    return Vector(GamepadActionNames::Aim);
}
bool GamepadInput::Jetpack() const {
    // The disable flag silences only "Jetpack"; JetpackAlt still works. "Jetpack" borrows the
    // secondary fire deadzone.
    return Value(GamepadActionNames::JetpackAlt) >= 0.5f ||
           (!_disableJetpackWithUp && Value("Jetpack") >= _settings.JoystickSecondaryFireDeadzone);
}
bool GamepadInput::Dodge() const {
    return Value(GamepadActionNames::Dodge) > 0.5f;
}
bool GamepadInput::UsePerk() const {
    return Value(GamepadActionNames::Perk) > 0.5f;
}
bool GamepadInput::ScoreboardOpened() const {
    return Value("Scoreboard") > 0.5f;
}
bool GamepadInput::ScoreboardClosed() const {
    // Closing has its own action and is not derived from "Scoreboard" dropping, so both can be
    // false in the same frame.
    return Triggered("ScoreboardReleased");
}
bool GamepadInput::EmojiOpened() const {
    return Value("Emoji") > 0.5f;
}
bool GamepadInput::MenuSelect() const {
    return Triggered("MenuSelect");
}
bool GamepadInput::Accept() const {
    return Value("Accept") > 0.5f;
}

}  // namespace skyrend::input
