#pragma once
// A label: a graphic that lays out its text with the text engine (font, size, alignment,
// auto-size, overflow, spacing, case, rich text) in its rect and draws the glyph quads. Its
// preferred size is the text's. A label bound to a localisation term re-reads it when the
// language changes; texts are drawn in the order given (right-to-left ones arrive reordered).

#include <memory>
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

    // The layout of the latest draw (or of a measurement made since).
    const TextLayoutResult& Layout() const;
    Vector2 GetPreferredSize(float maxWidth = 0.0f) const;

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
    TextSettings Resolved() const;
    std::string _text;
    std::string _termKey;
    TextLocalizer* _localizer = nullptr;
    TextLocalizer::Subscription _subscription;
    mutable TextLayoutEngine _engine;
};

}  // namespace engine::ui
