#pragma once
// The glyphs of the controls: for each gamepad family (round face buttons for Xbox pads, square ones for
// PlayStation pads) and for mouse and keyboard, the sprite of a control of the published "BindingIcons"
// atlas, and the lookups from a gamepad binding path or a desktop key to a sprite and a text. Lookups
// before the atlas has arrived find no sprite.

#include <memory>
#include <string>
#include <string_view>

#include "app/content/Atlases.h"

namespace zarvo {
class IZarvoLog;
}

namespace skyrend::app {

enum class IconSet : int { Xbox = 0, PlayStation = 1 };

enum class GamepadIconButton : int {
    None = 0,
    A = 1,
    B = 2,
    X = 3,
    Y = 4,
    Start = 5,
    Back = 6,
    LB = 7,
    RB = 8,
    LT = 9,
    RT = 10,
    LS = 11,
    RS = 12,
    DPadRight = 13,
    DPadUp = 14,
};

enum class MouseAndKeyboardIconButton : int {
    None = 0,
    Key = 1,
    MouseLeft = 2,
    MouseRight = 3,
    MouseMiddle = 4,
    MouseScrollUp = 5,
    MouseScrollDown = 6,
    MouseButton4 = 7,
    MouseButton5 = 8,
    UpArrow = 9,
    LeftArrow = 10,
    RightArrow = 11,
    DownArrow = 12,
};

// A desktop binding: a key or mouse button code (engine::KeyCode), or one direction of the wheel.
struct BindingKey {
    int Button = 0;
    bool MouseScrollWheel = false;
    bool MouseScrollUpDirection = false;
};

// What a glyph shows: an icon, a text, both (a shoulder button's "LB") or neither.
struct BindingGlyph {
    std::shared_ptr<engine::Sprite> Icon;
    std::string Text;
};

class BindingIconAtlas : public Atlas {
public:
    static constexpr std::string_view XboxPrefix = "PadRound_";
    static constexpr std::string_view PlayStationPrefix = "PadSquare_";

    BindingIconAtlas(std::shared_ptr<engine::SpriteAtlas> atlas, std::shared_ptr<zarvo::IZarvoLog> logger)
        : Atlas(std::move(atlas)), _logger(std::move(logger)) {}

    using Atlas::GetSprite;
    // None, logged, for another platform or button (None included).
    std::shared_ptr<engine::Sprite> GetSprite(IconSet platform, GamepadIconButton button) const;
    // The face buttons, start, back and the d-pad's up give only the icon; shoulders, triggers and stick
    // presses the icon and their short name; any other path no icon and the path's readable form.
    BindingGlyph GetSpriteAndText(IconSet platform, std::string_view bindingPath) const;
    // None, logged, for None or another value.
    std::shared_ptr<engine::Sprite> GetSprite(MouseAndKeyboardIconButton button) const;
    // Arrow keys, mouse buttons 0 to 2, 4 and 5 and the wheel give their icon; a keyboard key its readable
    // text, on the empty key cap when that text is one character.
    BindingGlyph GetSpriteAndText(const BindingKey& key) const;
    // The key's name as shown to players (engine::KeyDisplayName): "1" for the top-row 1, "L-Shift" and the
    // like for the modifiers, "Num7" for the keypad's 7, else the key code's name.
    static std::string GetHumanReadableTextForKey(int keyCode);

private:
    // Xbox or PlayStation; another value is logged.
    bool KnownPlatform(IconSet platform) const;

    std::shared_ptr<zarvo::IZarvoLog> _logger;
};

}  // namespace skyrend::app
