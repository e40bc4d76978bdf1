#pragma once
// Layout helpers shared by the boot's views built in code.

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/RectTransform.h"

namespace skyrend::app::bootui {

// A child of `parent` with a rect of `size` at `position` from the anchor point.
inline engine::GameObject& Child(engine::GameObject& parent, const char* name, engine::Vector2 anchor,
                                 engine::Vector2 size, engine::Vector2 position) {
    engine::GameObject& child = engine::GameObject::Create(name);
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    engine::ui::RectTransform& rect = engine::ui::EnsureRectTransform(child);
    rect.SetAnchors(anchor, anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return child;
}

}  // namespace skyrend::app::bootui
