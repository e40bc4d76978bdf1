#pragma once
// The layout builders of the showcase's and overlays' components: card pictures, item pictures, turnable
// models, alert badges, player blocks and the alias pop-up. Each takes its node references from the layout
// and its services from the build's container when there is one.

#include <nlohmann/json_fwd.hpp>

namespace engine {
class GameObject;
}

namespace skyrend::ui {

class MenuPilotStage;
class UiBuildContext;
class UiComponentRegistry;

void RegisterShowcaseComponents(UiComponentRegistry& registry);
// A pilot stage (its MenuAvatarShowcase, drag area, floor and stand height) with no screen wiring.
MenuPilotStage& AddPilotStage(engine::GameObject& object, const nlohmann::json& fields,
                              UiBuildContext& context);

}  // namespace skyrend::ui
