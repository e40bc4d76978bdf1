#pragma once
// The reward screens' layout components: the end-of-round showcase "EndOfRoundShowcaseScreen" with its
// podium pilots "ShowcasePilot". Their fields are listed in content/Ui/Components.json.

namespace skyrend::ui {

class UiComponentRegistry;

void RegisterRewardsComponents(UiComponentRegistry& registry);

}  // namespace skyrend::ui
