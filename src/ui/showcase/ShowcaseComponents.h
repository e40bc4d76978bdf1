#pragma once
// The layout builders of the showcase's and overlays' components: card pictures, item pictures, turnable
// models, alert badges, player blocks and the alias pop-up. Each takes its node references from the layout
// and its services from the build's container when there is one.

namespace skyrend::ui {

class UiComponentRegistry;

void RegisterShowcaseComponents(UiComponentRegistry& registry);

}  // namespace skyrend::ui
