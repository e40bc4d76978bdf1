#pragma once
// The showcase's and overlays' layout components, each declared once (its fields, services and wiring, from
// which the component table's entry is written): card pictures, item pictures, turnable models, alert
// badges, pilot stages, player blocks and the alias pop-up. Each takes its node references from the layout
// and its services from the build's container when there is one.

#include <nlohmann/json_fwd.hpp>

#include "ui/layout/UiDeclaration.h"

namespace engine {
class GameObject;
}

namespace skyrend::ui {

class MenuPilotStage;
class UiComponentRegistry;

void RegisterShowcaseComponents(UiComponentRegistry& registry);
// A pilot stage (its MenuAvatarShowcase, drag area, floor and stand height) with no screen wiring: the
// declaration of a stage another screen fills.
void DescribePilotStage(LayoutOf<MenuPilotStage>& t);

}  // namespace skyrend::ui
