#pragma once
// Small helpers of the screens that fill designer nodes which may be missing: show or hide a node only when
// its state changes, and set a label's text.

#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace skyrend::ui {

inline void ShowNode(engine::GameObject* object, bool shown) {
    if (object != nullptr && object->ActiveSelf() != shown) object->SetActive(shown);
}

inline void SetLabel(engine::ui::Text* text, std::string value) {
    if (text != nullptr) text->SetText(std::move(value));
}

}  // namespace skyrend::ui
