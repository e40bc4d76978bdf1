#pragma once
// A label: a graphic that lays out its text with the text engine (font, size, alignment,
// auto-size, overflow, spacing, case, rich text) in its rect and draws the glyph quads. Its
// preferred size is the text's. A label bound to a localisation term re-reads it when the
// language changes; texts are drawn in the order given (right-to-left ones arrive reordered).
//
// Under a scaled screen canvas a label lays out in canvas units but rasterises at the screen's
// pixel size (font size x the canvas's scale factor) and puts its glyphs on the screen's pixel
// grid, so text stays crisp at every resolution. The layout and the measurements are kept until
// the text, the settings, the colour, the rect's size, the scale or the default sprite lookup change.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/text/TextLayout.h"
#include "engine/text/TextLocalizer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

class Text final : public Graphic, public ILayoutElement {
public:
    // Font, size, alignment, overflow, spacing, case, rich text and sprite lookup; the colour
    // comes from Graphic::color.
    TextSettings settings;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    // Shows the term's text now and again after every language switch; unknown terms show the
    // key. The binding ends with the label; the localizer must outlive it.
    void BindTerm(TextLocalizer& localizer, std::string key);
    void UnbindTerm();

    // The label's current layout, in its rect's local space from the bottom-left corner.
    const TextLayoutResult& Layout() const;
    Vector2 GetPreferredSize(float maxWidth = 0.0f) const;
    // Screen pixels per canvas unit the label rasterises at: its root canvas's scale factor on
    // overlay and camera canvases; 1 on world-space canvases and outside any canvas.
    float PixelScale() const;

    void PopulateMesh(UiMesh& mesh) const override;
    const Texture* MainTexture() const override { return nullptr; }
    const Material* DefaultMaterial() const override;

    float MinSize(int) const override { return 0.0f; }
    float PreferredSize(int axis) const override;
    float FlexibleSize(int) const override { return -1.0f; }

protected:
    // Ends a term binding at once: the memory of a destroyed label outlives the call.
    void OnDestroy() override { UnbindTerm(); }

private:
    // What the kept layout and measurements were made from; drops them when anything changed.
    void Sync() const;
    // The shift (local units) that puts the rect's bottom-left corner on a screen pixel's corner.
    Vector2 PixelGridShift(const engine::Rect& rect) const;

    struct Measurement {
        float maxWidth = 0.0f;
        Vector2 size;
    };
    struct Inputs {
        TextSettings settings;  // with the graphic's colour
        std::string text;
        float scale = 0.0f;              // 0: nothing kept
        std::uint64_t spriteGlyphs = 0;  // the default sprite lookup's version
    };

    std::string _text;
    std::string _termKey;
    TextLocalizer* _localizer = nullptr;
    TextLocalizer::Subscription _subscription;
    mutable TextLayoutEngine _engine;
    mutable Inputs _inputs;
    mutable const TextLayoutResult* _layout = nullptr;
    mutable Vector2 _layoutRectSize;
    // The width and the height queries of the layout pass.
    mutable std::array<std::optional<Measurement>, 2> _measurements;
    mutable std::size_t _nextMeasurement = 0;
};

}  // namespace engine::ui
