#pragma once
// Layout helpers shared by the views built in code, and the reference space every screen canvas scales from.

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace skyrend::app::bootui {

// The views are laid out in reference units: the canvas scaler maps them onto the screen, so a view keeps its
// proportions from a small window to a large display. Screens wider than the reference follow its height,
// narrower ones its width: the whole layout stays on screen either way.
inline constexpr engine::Vector2 ReferenceResolution{1920.0f, 1080.0f};

inline void ScaleFromReference(engine::GameObject& canvas) {
    auto& scaler = canvas.AddComponent<engine::ui::CanvasScaler>();
    scaler.uiScaleMode = engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = ReferenceResolution;
    auto& aspect = canvas.AddComponent<engine::ui::CanvasAspectRatio>();
    aspect._canvasScaler = &scaler;
    aspect.CheckAspectRatio();
}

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

// A label centred in its box of `size` at `position` from the parent's centre. Labels need a font to be
// drawn at all: the game's typeface, as the menus use.
inline engine::ui::Text& Label(engine::GameObject& parent, const char* name, engine::Vector2 size,
                               engine::Vector2 position, int fontSize) {
    auto& label = Child(parent, name, {0.5f, 0.5f}, size, position).AddComponent<engine::ui::Text>();
    label.settings.font = engine::Font::Default();
    label.settings.fontSize = fontSize;
    label.settings.alignment = engine::TextAnchor::MiddleCenter;
    return label;
}

}  // namespace skyrend::app::bootui
