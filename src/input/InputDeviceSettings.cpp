/*
 * Turns the settings JSON into device tunables, starting from the struct's defaults and
 * overwriting only what the document holds. The readers report a bad field by throwing through
 * Fail, so a half-read result never reaches the caller. LoadInputDeviceSettings turns those errors
 * into a log entry and an empty result.
 */
#include "input/InputDeviceSettings.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "engine/input/KeyCode.h"
#include "foundation/logging/IZarvoLog.h"
#include "input/KeyBindings.h"

namespace skyrend::input {

namespace {

using nlohmann::json;

constexpr std::string_view ScrollUp = "ScrollUp";
constexpr std::string_view ScrollDown = "ScrollDown";
constexpr std::string_view NoKey = "None";

[[noreturn]] void Fail(std::string_view field, std::string_view why) {
    throw InputDeviceSettingsError("Bad InputDeviceSettings field " + std::string(field) + ": " +
                                   std::string(why));
}

// The wheel names and "None" are tested before the key code parser sees the name. "None" gives a
// default Key, which counts as a listed binding.
Key ReadKey(const std::string& action, const json& value) {
    if (!value.is_string()) Fail("_desktopButtons." + action, "expected a key name");
    const std::string name = value.get<std::string>();
    if (name == NoKey) return Key();
    if (name == ScrollUp || name == ScrollDown) return Key(true, name == ScrollUp);
    const std::optional<engine::KeyCode> code = engine::ParseKeyCode(name);
    if (!code) Fail("_desktopButtons." + action, "no key is named \"" + name + "\"");
    return Key(static_cast<int>(*code));
}

DesktopButtons ReadButtons(const json& object) {
    if (!object.is_object()) Fail("_desktopButtons", "expected an object of action names");
    DesktopButtons buttons;
    for (const auto& [action, value] : object.items()) {
        if (!DesktopButtons::IsRebindable(action))
            Fail("_desktopButtons." + action, "not a rebindable action");
        buttons.SetKey(action, ReadKey(action, value));
    }
    // Every action listed: a misspelt one would otherwise leave its action without a key.
    for (const data::SavedKeyBinding& binding : DesktopButtons{}.ToSaved()) {
        if (!object.contains(binding.Action)) Fail("_desktopButtons." + binding.Action, "missing");
    }
    return buttons;
}

// An absent key keeps the default already in `value`; a key that is present but null is not a
// number and throws.
void ReadFloat(const json& document, const char* key, float& value) {
    const auto it = document.find(key);
    if (it == document.end()) return;
    if (!it->is_number()) Fail(key, "expected a number");
    value = it->get<float>();
}

}  // namespace

// Without "_desktopButtons" the pointer stays null, so callers must test it. Unknown top-level
// keys are ignored, so a misspelt one silently leaves its default: note "DeadZone" in the two fire
// keys but "Deadzone" in the movement and jetpack keys.
InputDeviceSettings ReadInputDeviceSettings(const json& document) {
    if (!document.is_object()) Fail("", "expected a JSON object");
    InputDeviceSettings settings;
    if (const auto buttons = document.find("_desktopButtons"); buttons != document.end())
        settings.DesktopButtons = std::make_shared<const DesktopButtons>(ReadButtons(*buttons));
    ReadFloat(document, "_joystickMovementDeadzone", settings.JoystickMovementDeadzone);
    ReadFloat(document, "_joystickJetpackDeadzone", settings.JoystickJetpackDeadzone);
    ReadFloat(document, "_joystickPrimaryFireDeadZone", settings.JoystickPrimaryFireDeadzone);
    ReadFloat(document, "_joystickSecondaryFireDeadZone", settings.JoystickSecondaryFireDeadzone);
    ReadFloat(document, "_dodgeInterval", settings.DodgeInterval);
    return settings;
}

std::optional<InputDeviceSettings> LoadInputDeviceSettings(zarvo::IZarvoLog& logger) {
    const std::optional<json> document = engine::Resources::LoadJson(InputDeviceSettingsPath);
    if (!document) {
        logger.LogError("Unable to find the input device settings in Resources! Location: {0}",
                        InputDeviceSettingsPath);
        return std::nullopt;
    }
    // Only the reader's own error type is caught here; any other exception passes to the caller.
    try {
        return ReadInputDeviceSettings(*document);
    } catch (const InputDeviceSettingsError& e) {
        logger.LogError("Unable to read the input device settings: {0}", std::string(e.what()));
        return std::nullopt;
    }
}

}  // namespace skyrend::input
