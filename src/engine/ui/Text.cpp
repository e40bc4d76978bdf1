#include "engine/ui/Text.h"

#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

TextSettings Text::Resolved() const {
    TextSettings s = settings;
    s.color = color;
    return s;
}

void Text::BindTerm(TextLocalizer& localizer, std::string key) {
    _localizer = &localizer;
    _termKey = std::move(key);
    auto reread = [this] { _text = _localizer->Resolve(_termKey).value_or(_termKey); };
    reread();
    _subscription = localizer.Subscribe(reread);
}

void Text::UnbindTerm() {
    _subscription.Reset();
    _localizer = nullptr;
    _termKey.clear();
}

const TextLayoutResult& Text::Layout() const {
    const engine::Rect r = Rect().GetRect();
    return _engine.Layout(Resolved(), _text, {r.width, r.height});
}

Vector2 Text::GetPreferredSize(float maxWidth) const {
    return _engine.Preferred(Resolved(), _text, maxWidth);
}

float Text::PreferredSize(int axis) const {
    if (axis == 0) {
        return GetPreferredSize(0.0f).x;
    }
    // Height at the width the layout gave the label (wrapping decides the line count).
    const bool wraps = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
    return GetPreferredSize(wraps ? Rect().GetRect().width : 0.0f).y;
}

const Material* Text::DefaultMaterial() const {
    return settings.font ? settings.font->GetMaterial().get() : nullptr;
}

void Text::PopulateMesh(UiMesh& mesh) const {
    const engine::Rect r = Rect().GetRect();
    const TextLayoutResult& layout = _engine.Layout(Resolved(), _text, {r.width, r.height});
    for (const GlyphQuad& quad : layout.quads) {
        const Texture* texture = nullptr;
        if (quad.sprite != nullptr) {
            texture = quad.sprite->GetTexture().get();
        } else if (quad.texture >= 0 && static_cast<std::size_t>(quad.texture) < layout.textures.size()) {
            texture = layout.textures[static_cast<std::size_t>(quad.texture)].get();
        }
        mesh.SetTexture(texture);
        // Layout space has its origin at the rect's bottom-left corner.
        const engine::Rect placed{quad.rect.x + r.x, quad.rect.y + r.y, quad.rect.width, quad.rect.height};
        mesh.AddQuad(placed, quad.uv, quad.color);
    }
}

}  // namespace engine::ui
