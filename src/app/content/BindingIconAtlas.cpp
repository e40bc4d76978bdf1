/*
 * Maps gamepad buttons, binding paths and desktop keys to sprite names and short texts. The enum
 * values double as indexes into the name tables, so the enums, the tables and the range checks
 * must change together. Each GetSpriteAndText picks a button, a text or both, then calls the
 * GetSprite overload for that button, which checks the range, forms the name and looks it up
 * through Atlas. An unsupported platform or button is logged and gives a null icon.
 */
#include "app/content/BindingIconAtlas.h"

#include <array>
#include <utility>

#include "engine/input/InputActions.h"
#include "engine/input/KeyCode.h"
#include "foundation/logging/IZarvoLog.h"

namespace skyrend::app {
namespace {

using engine::KeyCode;

// The gamepad controls' sprite names after the family prefix, by GamepadIconButton.
constexpr std::array<std::string_view, 15> GamepadSprites = {"",
                                                             "South",
                                                             "East",
                                                             "West",
                                                             "North",
                                                             "Start",
                                                             "Select",
                                                             "LeftShoulder",
                                                             "RightShoulder",
                                                             "LeftTrigger",
                                                             "RightTrigger",
                                                             "LeftStickPress",
                                                             "RightStickPress",
                                                             "DpadRight",
                                                             "DpadUp"};
// Used only in log messages, in GamepadIconButton order. Sprite names differ: value 1 is "A" here
// but "South" in the table above.
constexpr std::array<std::string_view, 15> GamepadNames = {
    "None", "A", "B", "X", "Y", "Start", "Back", "LB", "RB", "LT", "RT", "LS", "RS", "DPadRight", "DPadUp"};
// Serves both as log text and as sprite names, in MouseAndKeyboardIconButton order, so changing an
// entry changes which sprite is looked up.
constexpr std::array<std::string_view, 13> MouseAndKeyboardNames = {
    "None",         "Key",           "MouseLeft",       "MouseRight",
    "MouseMiddle",  "MouseScrollUp", "MouseScrollDown", "MouseButton4",
    "MouseButton5", "UpArrow",       "LeftArrow",       "RightArrow",
    "DownArrow"};

template <std::size_t N, class E>
std::string NameOf(const std::array<std::string_view, N>& names, E value) {
    // An enum can hold a value outside its list, so the index is checked for being negative before
    // the unsigned comparison. A value of 99 yields "99" rather than a read past the table.
    const int index = static_cast<int>(value);
    return index >= 0 && static_cast<std::size_t>(index) < N
               ? std::string(names[static_cast<std::size_t>(index)])
               : std::to_string(index);
}

std::string PlatformName(IconSet platform) {
    switch (platform) {
        case IconSet::Xbox:
            return "Xbox";
        case IconSet::PlayStation:
            return "PlayStation";
    }
    // Reached by values cast from other integers; the log then shows the number.
    return std::to_string(static_cast<int>(platform));
}

struct PathRow {
    std::string_view path;
    GamepadIconButton button;
    // Empty when the icon alone is enough.
    std::string_view text;
};

// Paths are compared exactly, including case, so "<Gamepad>/Start" matches with its capital S. A
// control without a row, such as "<Gamepad>/dpad/down", falls back to readable text without an
// icon.
constexpr std::array<PathRow, 13> GamepadPaths = {{
    {"<Gamepad>/buttonSouth", GamepadIconButton::A, ""},
    {"<Gamepad>/buttonEast", GamepadIconButton::B, ""},
    {"<Gamepad>/buttonWest", GamepadIconButton::X, ""},
    {"<Gamepad>/buttonNorth", GamepadIconButton::Y, ""},
    {"<Gamepad>/Start", GamepadIconButton::Start, ""},
    {"<Gamepad>/Select", GamepadIconButton::Back, ""},
    {"<Gamepad>/leftShoulder", GamepadIconButton::LB, "LB"},
    {"<Gamepad>/rightShoulder", GamepadIconButton::RB, "RB"},
    {"<Gamepad>/leftTrigger", GamepadIconButton::LT, "LT"},
    {"<Gamepad>/rightTrigger", GamepadIconButton::RT, "RT"},
    {"<Gamepad>/leftStick", GamepadIconButton::LS, "LS"},
    {"<Gamepad>/rightStick", GamepadIconButton::RS, "RS"},
    {"<Gamepad>/dpad/up", GamepadIconButton::DPadUp, ""},
}};

}  // namespace

bool BindingIconAtlas::KnownPlatform(IconSet platform) const {
    if (platform == IconSet::Xbox || platform == IconSet::PlayStation) return true;
    if (_logger) _logger->LogError("Unsupported platform: {0}", PlatformName(platform));
    return false;
}

std::shared_ptr<engine::Sprite> BindingIconAtlas::GetSprite(IconSet platform,
                                                            GamepadIconButton button) const {
    if (!KnownPlatform(platform)) return nullptr;
    const int index = static_cast<int>(button);
    // Accepts 1 to 14, which keeps the index inside the 15-entry table and shuts out None, whose
    // empty entry would leave only the family prefix as the name.
    if (index < static_cast<int>(GamepadIconButton::A) ||
        index > static_cast<int>(GamepadIconButton::DPadUp)) {
        if (_logger) _logger->LogError("Unsupported button: {0}", NameOf(GamepadNames, button));
        return nullptr;
    }
    // Xbox with A gives "PadRound_South"; PlayStation with the same button gives
    // "PadSquare_South".
    std::string name(platform == IconSet::Xbox ? XboxPrefix : PlayStationPrefix);
    name += GamepadSprites[static_cast<std::size_t>(index)];
    return GetSprite(name);
}

BindingGlyph BindingIconAtlas::GetSpriteAndText(IconSet platform, std::string_view bindingPath) const {
    BindingGlyph glyph;
    // An unknown platform returns before the path is read, so the glyph has neither icon nor text.
    if (!KnownPlatform(platform)) return glyph;
    for (const PathRow& row : GamepadPaths) {
        if (row.path != bindingPath) continue;
        // The icon is null when the atlas lacks the sprite, but the row's text is still set.
        glyph.Icon = GetSprite(platform, row.button);
        glyph.Text = row.text;
        return glyph;
    }
    glyph.Text = engine::InputPathToHumanReadable(bindingPath);
    return glyph;
}

std::shared_ptr<engine::Sprite> BindingIconAtlas::GetSprite(MouseAndKeyboardIconButton button) const {
    const int index = static_cast<int>(button);
    // Accepts 1 to 12, so "None" is never looked up as a sprite name.
    if (index < static_cast<int>(MouseAndKeyboardIconButton::Key) ||
        index > static_cast<int>(MouseAndKeyboardIconButton::DownArrow)) {
        if (_logger) _logger->LogError("Unsupported button: {0}", NameOf(MouseAndKeyboardNames, button));
        return nullptr;
    }
    return GetSprite(MouseAndKeyboardNames[static_cast<std::size_t>(index)]);
}

BindingGlyph BindingIconAtlas::GetSpriteAndText(const BindingKey& key) const {
    using B = MouseAndKeyboardIconButton;
    BindingGlyph glyph;
    const auto code = static_cast<KeyCode>(key.Button);
    // The arrows are taken first because they would otherwise reach the keyboard branch at the end
    // and be shown as text.
    switch (code) {
        case KeyCode::UpArrow:
            glyph.Icon = GetSprite(B::UpArrow);
            return glyph;
        case KeyCode::DownArrow:
            glyph.Icon = GetSprite(B::DownArrow);
            return glyph;
        case KeyCode::RightArrow:
            glyph.Icon = GetSprite(B::RightArrow);
            return glyph;
        case KeyCode::LeftArrow:
            glyph.Icon = GetSprite(B::LeftArrow);
            return glyph;
        default:
            break;
    }
    // Turns the code into a mouse button number: Mouse0 gives 0, Mouse0 + 4 gives 4. Keyboard
    // codes below Mouse0 come out negative and skip the block.
    const int mouse = key.Button - static_cast<int>(KeyCode::Mouse0);
    if (mouse >= 0 && mouse < engine::MouseButtonCount) {
        // Indexed by mouse button number, so 0 is left, 1 right and 2 middle. Numbers 3 and 6 hold
        // None because they have no sprite.
        constexpr std::array<B, engine::MouseButtonCount> buttons = {
            B::MouseLeft, B::MouseRight, B::MouseMiddle, B::None, B::MouseButton4, B::MouseButton5, B::None};
        const B button = buttons[static_cast<std::size_t>(mouse)];
        if (button == B::None && _logger)
            _logger->LogError("Unsupported KeyCode: {0}", std::string(engine::KeyCodeName(code)));
        // For None this call logs as well and returns null, so the glyph stays empty.
        glyph.Icon = GetSprite(button);
        return glyph;
    }
    // The wheel flag counts only when Button is neither an arrow nor a mouse button, since those
    // have already returned.
    if (key.MouseScrollWheel) {
        glyph.Icon = GetSprite(key.MouseScrollUpDirection ? B::MouseScrollUp : B::MouseScrollDown);
        return glyph;
    }
    // Codes past the mouse buttons match no branch and return an empty glyph.
    if (key.Button < static_cast<int>(KeyCode::Mouse0)) {
        glyph.Text = GetHumanReadableTextForKey(key.Button);
        // "Q" gets the blank key cap behind it, while "L-Shift" is too long and stays plain text.
        if (glyph.Text.size() == 1) glyph.Icon = GetSprite(B::Key);
    }
    return glyph;
}

std::string BindingIconAtlas::GetHumanReadableTextForKey(int keyCode) {
    return std::string(engine::KeyDisplayName(static_cast<KeyCode>(keyCode)));
}

}  // namespace skyrend::app
