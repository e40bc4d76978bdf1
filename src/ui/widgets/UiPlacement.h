#pragma once
// Moving UI elements by position: the layout pass derives an element's local position from its anchored
// position, so a move goes through the anchored position to stay.

#include "engine/Math.h"

namespace engine::ui {
class RectTransform;
}

namespace skyrend::ui {

void SetUiLocalPosition(engine::ui::RectTransform& rect, engine::Vector3 local);
// Puts the element's pivot at a world point.
void SetUiWorldPosition(engine::ui::RectTransform& rect, engine::Vector3 world);

}  // namespace skyrend::ui
