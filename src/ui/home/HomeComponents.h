#pragma once
// The play flow's layout components: the screens "HomeScreen", "PlayModeScreen" and "LoopbackScreen"
// (each with the "MenuScreen" fields), the home screen's "HomeActionBar", "PlayShards", "ShardMeter" and
// "ValorMeter", the "MatchSettingsPanel" and the "ToggleButton". Their fields are listed in
// content/Ui/Components.json.

namespace skyrend::ui {

class UiComponentRegistry;

void RegisterHomeComponents(UiComponentRegistry& registry);

}  // namespace skyrend::ui
