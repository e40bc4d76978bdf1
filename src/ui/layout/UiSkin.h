#pragma once
// The menus' skin (content/Ui/Skin.json): named styles and the style each component type takes when its
// layout names none, so a plain Image, Button, Toggle, Slider or InputField comes out skinned.
//
// {
//   "Defaults": {"Image": "Panel", "Image.Fill": "Backdrop", "Text": "Body", "Button": "Button", ...},
//   "Styles": {
//     "Button": {"Sprite": "Skin/Button", "Color": "#5b78acff", "HighlightedSprite": "Skin/ButtonHover",
//                "PressedSprite": "Skin/ButtonPressed", "SelectedSprite": "Skin/ButtonHover",
//                "DisabledSprite": "Skin/ButtonDisabled"},
//     "Slider": {"Sprite": "Skin/SliderTrack",
//                "Parts": {"Fill": "SliderFill", "Handle": "SliderHandle"}},
//     "Title": {"Color": "#ffd27aff", "Font": "Bold"}
//   }
// }
//
// A style's sprite draws sliced (its border from the atlas) and is tinted by the style's colour; a style
// without a sprite is a flat colour. "Parts" give the Image of a node a selectable names (a slider's Fill
// and Handle, a toggle's Graphic) a style of its own. "Image.Fill" is the default of an Image that stretches
// over its parent (a backdrop, not a panel). Fields a layout gives itself win over the style's. Engine-free:
// the content tool checks the table with this reader.

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace skyrend::ui {

struct UiStyle {
    std::string Sprite;  // "Atlas/Sprite"; empty: a flat colour
    bool Sliced = true;
    std::optional<std::array<float, 4>> Color;
    std::string HighlightedSprite, PressedSprite, SelectedSprite, DisabledSprite;
    std::map<std::string, std::string, std::less<>> Parts;  // node field of a selectable -> style
    std::string Font;                                       // Text: "Regular" or "Bold"; empty: the layout's
};

class UiSkin {
public:
    // The default of an Image stretched over its parent.
    static constexpr std::string_view FillImage = "Image.Fill";

    // Throws UiLayoutError naming the style and field.
    static UiSkin Parse(const nlohmann::json& table);

    const UiStyle* Find(std::string_view style) const;
    // The style a component of `type` takes when its layout names none; nullptr when it takes none.
    const UiStyle* DefaultFor(std::string_view type) const;
    // The name of that style; empty when none.
    std::string_view DefaultName(std::string_view type) const;
    bool Empty() const { return _styles.empty(); }

    // Every sprite the styles name ("Atlas/Sprite"), for the content tool's resolve check.
    std::set<std::string, std::less<>> Sprites() const;

private:
    std::map<std::string, UiStyle, std::less<>> _styles;
    std::map<std::string, std::string, std::less<>> _defaults;
};

}  // namespace skyrend::ui
