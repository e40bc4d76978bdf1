#pragma once
// The menu framework's layout components: "MenuScreen" (a screen's root: its id and flags), the
// navigation buttons "MenusNavButton" and "MenusBackButton", the home screen's "MenuPlay" action, the
// navigation margin "UIMargin", the canvas fitters "CanvasSafeArea" and "CanvasAspectRatio" and the
// "GamepadCursor". Their
// fields are listed in content/Ui/Components.json.

#include <nlohmann/json_fwd.hpp>

#include "ui/menus/ScreenIds.h"

namespace skyrend::ui {

class MenuView;
class UiBuildContext;
class UiComponentRegistry;

void RegisterMenuComponents(UiComponentRegistry& registry);

// A screen's root fields ("MenuScreen"'s but its screen), for the builders of screens of their own class.
void ReadMenuScreen(MenuView& view, ScreenId id, const nlohmann::json& fields, UiBuildContext& context);

}  // namespace skyrend::ui
