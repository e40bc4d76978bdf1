/*
 * Turns a label's string and settings into glyph quads and answers the size queries of the layout
 * pass. Reads of the layout or a measurement first compare the current text, settings, colour,
 * scale and sprite lookup version with those last used, so setters only store values and need no
 * dirty flag. Drawing takes the kept layout, moves it to the rect's corner and nudges font glyphs
 * onto the screen's pixel grid.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// The same lambda fills the text now and on each later notice from the localizer. It captures
// this, so the subscription must not outlive the label; assigning the new one replaces that of an
// earlier binding.
void Text::BindTerm(TextLocalizer& localizer, std::string key) {
    _localizer = &localizer;
    _termKey = std::move(key);
    auto reread = [this] { _text = _localizer->Resolve(_termKey).value_or(_termKey); };
    reread();
    _subscription = localizer.Subscribe(reread);
}

void Text::UnbindTerm() {
    // The subscription ends first, because its callback dereferences the localizer pointer cleared
    // next. The text last shown stays.
    _subscription.Reset();
    _localizer = nullptr;
    _termKey.clear();
}

float Text::PixelScale() const {
    const Canvas* canvas = Canvas::RootCanvasOf(GetGameObject());
    if (canvas == nullptr || canvas->renderMode == RenderMode::WorldSpace) {
        return 1.0f;
    }
    return canvas->ScaleFactor();
}

void Text::Sync() const {
    const float scale = PixelScale();
    const std::uint64_t spriteGlyphs = DefaultSpriteGlyphsVersion();
    if (_inputs.scale == scale && _inputs.text == _text && _inputs.spriteGlyphs == spriteGlyphs &&
        SameLayoutSettings(_inputs.settings, settings)) {
        if (_inputs.settings.color != color) {
            // A new colour recolours the quads; measurements stand.
            _inputs.settings.color = color;
            _layout = nullptr;
        }
        return;
    }
    _inputs.settings = settings;
    _inputs.settings.color = color;
    _inputs.text = _text;
    _inputs.scale = scale;
    _inputs.spriteGlyphs = spriteGlyphs;
    _layout = nullptr;
    _measurements = {};
}

const TextLayoutResult& Text::Layout() const {
    Sync();
    const engine::Rect r = Rect().GetRect();
    const Vector2 size{r.width, r.height};
    // The rect's size is checked here and not in Sync, because measurements do not depend on it
    // and stay valid through a resize.
    if (_layout == nullptr || _layoutRectSize != size) {
        _layout = &_engine.Layout(_inputs.settings, _inputs.text, size, _inputs.scale);
        _layoutRectSize = size;
    }
    return *_layout;
}

Vector2 Text::GetPreferredSize(float maxWidth) const {
    Sync();
    for (const std::optional<Measurement>& kept : _measurements) {
        if (kept && kept->maxWidth == maxWidth) {
            return kept->size;
        }
    }
    const Vector2 size = _engine.Preferred(_inputs.settings, _inputs.text, maxWidth);
    // The two slots are filled in turn: after queries at widths 0 and 200, one at 150 overwrites
    // the entry for 0, while 200 is still answered from the store.
    _measurements[_nextMeasurement] = Measurement{maxWidth, size};
    _nextMeasurement = (_nextMeasurement + 1) % _measurements.size();
    return size;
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

Vector2 Text::PixelGridShift(const engine::Rect& rect) const {
    const Canvas* canvas = Canvas::RootCanvasOf(GetGameObject());
    if (canvas == nullptr || canvas->renderMode == RenderMode::WorldSpace) {
        return {};
    }
    const Camera* camera = canvas->EventCamera();
    const Transform& t = GetTransform();
    const auto screen = [&](float x, float y) {
        const Vector3 world = t.TransformPoint({x, y, 0.0f});
        return camera != nullptr ? camera->WorldToScreenPoint(world) : world;
    };
    // One local unit along each axis, projected to the screen, gives the pixels per unit and
    // reveals any rotation.
    const Vector3 origin = screen(rect.x, rect.y);
    const Vector3 right = screen(rect.x + 1.0f, rect.y) - origin;
    const Vector3 up = screen(rect.x, rect.y + 1.0f) - origin;
    // Only an axis-aligned label has a pixel grid to meet.
    if (std::fabs(right.x) < 1e-4f || std::fabs(up.y) < 1e-4f || std::fabs(right.y) > 1e-4f ||
        std::fabs(up.x) > 1e-4f) {
        return {};
    }
    // The pixel error divided by the pixels per unit gives local units: an origin at 10.3 with 2
    // pixels per unit yields (10 - 10.3) / 2 = -0.15.
    return {(std::round(origin.x) - origin.x) / right.x, (std::round(origin.y) - origin.y) / up.y};
}

void Text::PopulateMesh(UiMesh& mesh) const {
    const TextLayoutResult& layout = Layout();
    const engine::Rect r = Rect().GetRect();
    const Vector2 shift = PixelGridShift(r);
    for (const GlyphQuad& quad : layout.quads) {
        const Texture* texture = nullptr;
        Vector2 offset{r.x, r.y};
        if (quad.sprite != nullptr) {
            texture = quad.sprite->GetTexture().get();
        } else {
            if (quad.texture >= 0 && static_cast<std::size_t>(quad.texture) < layout.textures.size()) {
                texture = layout.textures[static_cast<std::size_t>(quad.texture)].get();
            }
            // Font glyphs sit on the layout's pixel grid; the shift lines that up with the screen's.
            offset = offset + shift;
        }
        // Set before the quad is added, so that the quad's indices fall in the span of its own
        // texture.
        mesh.SetTexture(texture);
        // Layout space has its origin at the rect's bottom-left corner.
        const engine::Rect placed{quad.rect.x + offset.x, quad.rect.y + offset.y, quad.rect.width,
                                  quad.rect.height};
        mesh.AddQuad(placed, quad.uv, quad.color);
    }
}

}  // namespace engine::ui
