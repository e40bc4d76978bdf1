#pragma once
// The reward screens' layout components, each declared once with its fields beside its registration: the
// end-of-round showcase "EndOfRoundShowcaseScreen" with its podium pilots "ShowcasePilot", the item rewards
// screen "ItemRewardsScreen" and the bounty box's "BountyBoxScreen" (the pack and blueprint screens are
// declared beside their views).

namespace skyrend::ui {

class UiComponentRegistry;

void RegisterRewardsComponents(UiComponentRegistry& registry);

}  // namespace skyrend::ui
