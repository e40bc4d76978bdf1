#pragma once
// The gamepad side of the binding icons: the input-control path an icon action stands for (the effective
// path of the action's first binding for the rebindable ones, fixed paths for the menu buttons), and the
// display term of a gamepad action's name.

#include <string>
#include <string_view>

#include "engine/input/InputActions.h"
#include "input/KeyBindings.h"

namespace zarvo {
class IZarvoLog;
}

namespace skyrend::input {

// `gamepadActions` is the "Gameplay" map with the user's overrides; an empty path and "Unsupported action: "
// with the action's name through `log` for an action without a gamepad path.
std::string ToGamepadBindingPath(BindingIconAction action, const engine::InputActionMap* gamepadActions,
                                 zarvo::IZarvoLog* log);

// "settings.emotemenu" for "Emoji" and so on; "Jetpack" (not localised) for "JetpackAlt"; empty and
// "No loc found for: " with the name through `log` for another name.
std::string ToActionLocalization(std::string_view actionName, zarvo::IZarvoLog* log);

}  // namespace skyrend::input
