#pragma once
// The project's input tunables asset, read from JSON ("Settings/InputDeviceSettings"). Its
// "_desktopButtons" names a key for each of the fourteen rebindable actions: a key code's name ("W",
// "Mouse0", "Alpha1", "Space"), "ScrollUp" or "ScrollDown" for the wheel, or "None"; every action must be
// listed, so that a misspelt one cannot leave a new user without a key. The stick dead zones and the
// dodge interval may be left out (a new asset's values).

#include <optional>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "input/InputDevice.h"

namespace zarvo {
class IZarvoLog;
}

namespace skyrend::input {

inline constexpr std::string_view InputDeviceSettingsPath = "Settings/InputDeviceSettings";

class InputDeviceSettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws InputDeviceSettingsError naming the field that does not fit.
InputDeviceSettings ReadInputDeviceSettings(const nlohmann::json& document);

// The asset from the resources; none, with the error logged, when it is missing or does not read.
std::optional<InputDeviceSettings> LoadInputDeviceSettings(zarvo::IZarvoLog& logger);

}  // namespace skyrend::input
