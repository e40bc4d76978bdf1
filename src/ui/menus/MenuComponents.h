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
// Sets a screen's "MenuScreen" fields and its injected signals (for the builders of derived screens).
void ReadMenuScreen(MenuView& view, const nlohmann::json& fields, UiBuildContext& context);
// The same with the screen given by the builder instead of the "Screen" field.
void ReadMenuScreen(MenuView& view, ScreenId id, const nlohmann::json& fields, UiBuildContext& context);

}  // namespace skyrend::ui
