#pragma once
// The menu framework's layout components: "MenuScreen" (a screen's root: its id and flags), the
// navigation buttons "MenusNavButton" and "MenusBackButton", the home screen's "MenuPlay" action, the
// navigation margin "UIMargin", the canvas fitters "CanvasSafeArea" and "CanvasAspectRatio" and the
// "GamepadCursor". Their
// fields are listed in content/Ui/Components.json.

namespace skyrend::ui {

class UiComponentRegistry;

void RegisterMenuComponents(UiComponentRegistry& registry);

}  // namespace skyrend::ui
