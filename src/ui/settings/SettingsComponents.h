#pragma once
// The settings screens' layout components, each declared once (its fields, services and wiring, from which
// the component table's entry is written): "SettingsScreen" (the settings screen, which makes its panel from
// a layout), "SettingsPanel" (the tab bar), "GameplaySettings", "AudioSettings", "ControlsSettings" (the
// tabs), "CustomizeHUDScreen" (the touch layout editor) and "CustomizeHUDElement" (a movable piece of it).
// Their services come from the build's container.

namespace skyrend::ui {

class UiComponentRegistry;

void RegisterSettingsComponents(UiComponentRegistry& registry);

}  // namespace skyrend::ui
