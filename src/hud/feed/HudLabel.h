#pragma once
// A label of the HUD's code-built panels: the system's sans-serif at `fontSize`, aligned in its box of `size`
// at `position` from `anchor`. It takes no pointer hits.

#include "app/boot/BootUi.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Text.h"

namespace skyrend::hud {

inline engine::ui::Text& HudLabel(engine::GameObject& parent, const char* name, engine::Vector2 anchor,
                                  engine::Vector2 size, engine::Vector2 position, int fontSize,
                                  engine::TextAnchor alignment) {
    auto& label = app::bootui::Child(parent, name, anchor, size, position).AddComponent<engine::ui::Text>();
    label.settings.font = engine::Font::FindSystem("sans-serif");
    label.settings.fontSize = fontSize;
    label.settings.alignment = alignment;
    label.raycastTarget = false;
    return label;
}

}  // namespace skyrend::hud
