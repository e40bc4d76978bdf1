/*
 * Moves UI elements by shifting their anchored position by the distance between the present and
 * the wanted place, so the element's anchors need not be known.
 */
#include "ui/widgets/UiPlacement.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace skyrend::ui {

void SetUiLocalPosition(engine::ui::RectTransform& rect, engine::Vector3 local) {
    const engine::Vector3 now = rect.GetGameObject().GetTransform().GetLocalPosition();
    const engine::Vector2 anchored = rect.GetAnchoredPosition();
    // With anchored (10, 20), local position (100, 50) and target (130, 40) the result is (40,
    // 10). The target's z is not used.
    rect.SetAnchoredPosition({anchored.x + (local.x - now.x), anchored.y + (local.y - now.y)});
}

void SetUiWorldPosition(engine::ui::RectTransform& rect, engine::Vector3 world) {
    const engine::Transform* parent = rect.GetGameObject().GetTransform().GetParent();
    // Without a parent, world and local space are the same.
    SetUiLocalPosition(rect, parent != nullptr ? parent->InverseTransformPoint(world) : world);
}

}  // namespace skyrend::ui
