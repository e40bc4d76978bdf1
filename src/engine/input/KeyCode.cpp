/*
 * Translates key codes to and from names, keyboard control names and SDL keycodes, with one
 * constant table behind both directions. Lookups that start from a key code go through Find, which
 * uses an index array built on first use. Lookups that start from a name or an SDL keycode scan
 * the table from the top and return the first match. Failure is reported by value: an empty view,
 * nullopt or 0. A new key therefore needs an enum value below KeyCodeLimit and one row here, and
 * the functions pick it up without further changes.
 */
#include "engine/input/KeyCode.h"

#include <SDL_keycode.h>

#include <array>

namespace engine {
namespace {

// One key in its different spellings. The views point at string literals, so the views handed out
// by the lookup functions stay valid for the whole run. Mouse rows carry 0 as their SDL keycode
// because SDL reports mouse buttons through separate events.
struct KeyRow {
    KeyCode code;
    std::string_view name;
    std::string_view display;
    std::string_view keyboardControl;
    std::int32_t sdl;
};

// The one table: code, code name, display name, keyboard control name, SDL keycode.
constexpr KeyRow Rows[] = {
    {KeyCode::Backspace, "Backspace", "Backspace", "backspace", SDLK_BACKSPACE},
    {KeyCode::Tab, "Tab", "Tab", "tab", SDLK_TAB},
    {KeyCode::Return, "Return", "Return", "enter", SDLK_RETURN},
    {KeyCode::Escape, "Escape", "Escape", "escape", SDLK_ESCAPE},
    {KeyCode::Space, "Space", "Space", "space", SDLK_SPACE},
    {KeyCode::Quote, "Quote", "Quote", "quote", SDLK_QUOTE},
    {KeyCode::Comma, "Comma", "Comma", "comma", SDLK_COMMA},
    {KeyCode::Minus, "Minus", "Minus", "minus", SDLK_MINUS},
    {KeyCode::Period, "Period", "Period", "period", SDLK_PERIOD},
    {KeyCode::Slash, "Slash", "Slash", "slash", SDLK_SLASH},
    {KeyCode::Alpha0, "Alpha0", "0", "0", SDLK_0},
    {KeyCode::Alpha1, "Alpha1", "1", "1", SDLK_1},
    {KeyCode::Alpha2, "Alpha2", "2", "2", SDLK_2},
    {KeyCode::Alpha3, "Alpha3", "3", "3", SDLK_3},
    {KeyCode::Alpha4, "Alpha4", "4", "4", SDLK_4},
    {KeyCode::Alpha5, "Alpha5", "5", "5", SDLK_5},
    {KeyCode::Alpha6, "Alpha6", "6", "6", SDLK_6},
    {KeyCode::Alpha7, "Alpha7", "7", "7", SDLK_7},
    {KeyCode::Alpha8, "Alpha8", "8", "8", SDLK_8},
    {KeyCode::Alpha9, "Alpha9", "9", "9", SDLK_9},
    {KeyCode::Semicolon, "Semicolon", "Semicolon", "semicolon", SDLK_SEMICOLON},
    {KeyCode::Equals, "Equals", "Equals", "equals", SDLK_EQUALS},
    {KeyCode::LeftBracket, "LeftBracket", "LeftBracket", "leftBracket", SDLK_LEFTBRACKET},
    {KeyCode::Backslash, "Backslash", "Backslash", "backslash", SDLK_BACKSLASH},
    {KeyCode::RightBracket, "RightBracket", "RightBracket", "rightBracket", SDLK_RIGHTBRACKET},
    {KeyCode::BackQuote, "BackQuote", "BackQuote", "backquote", SDLK_BACKQUOTE},
    {KeyCode::A, "A", "A", "a", SDLK_a},
    {KeyCode::B, "B", "B", "b", SDLK_b},
    {KeyCode::C, "C", "C", "c", SDLK_c},
    {KeyCode::D, "D", "D", "d", SDLK_d},
    {KeyCode::E, "E", "E", "e", SDLK_e},
    {KeyCode::F, "F", "F", "f", SDLK_f},
    {KeyCode::G, "G", "G", "g", SDLK_g},
    {KeyCode::H, "H", "H", "h", SDLK_h},
    {KeyCode::I, "I", "I", "i", SDLK_i},
    {KeyCode::J, "J", "J", "j", SDLK_j},
    {KeyCode::K, "K", "K", "k", SDLK_k},
    {KeyCode::L, "L", "L", "l", SDLK_l},
    {KeyCode::M, "M", "M", "m", SDLK_m},
    {KeyCode::N, "N", "N", "n", SDLK_n},
    {KeyCode::O, "O", "O", "o", SDLK_o},
    {KeyCode::P, "P", "P", "p", SDLK_p},
    {KeyCode::Q, "Q", "Q", "q", SDLK_q},
    {KeyCode::R, "R", "R", "r", SDLK_r},
    {KeyCode::S, "S", "S", "s", SDLK_s},
    {KeyCode::T, "T", "T", "t", SDLK_t},
    {KeyCode::U, "U", "U", "u", SDLK_u},
    {KeyCode::V, "V", "V", "v", SDLK_v},
    {KeyCode::W, "W", "W", "w", SDLK_w},
    {KeyCode::X, "X", "X", "x", SDLK_x},
    {KeyCode::Y, "Y", "Y", "y", SDLK_y},
    {KeyCode::Z, "Z", "Z", "z", SDLK_z},
    {KeyCode::Delete, "Delete", "Delete", "delete", SDLK_DELETE},
    {KeyCode::Keypad0, "Keypad0", "Num0", "numpad0", SDLK_KP_0},
    {KeyCode::Keypad1, "Keypad1", "Num1", "numpad1", SDLK_KP_1},
    {KeyCode::Keypad2, "Keypad2", "Num2", "numpad2", SDLK_KP_2},
    {KeyCode::Keypad3, "Keypad3", "Num3", "numpad3", SDLK_KP_3},
    {KeyCode::Keypad4, "Keypad4", "Num4", "numpad4", SDLK_KP_4},
    {KeyCode::Keypad5, "Keypad5", "Num5", "numpad5", SDLK_KP_5},
    {KeyCode::Keypad6, "Keypad6", "Num6", "numpad6", SDLK_KP_6},
    {KeyCode::Keypad7, "Keypad7", "Num7", "numpad7", SDLK_KP_7},
    {KeyCode::Keypad8, "Keypad8", "Num8", "numpad8", SDLK_KP_8},
    {KeyCode::Keypad9, "Keypad9", "Num9", "numpad9", SDLK_KP_9},
    {KeyCode::KeypadPeriod, "KeypadPeriod", "NumPeriod", "numpadPeriod", SDLK_KP_PERIOD},
    {KeyCode::KeypadDivide, "KeypadDivide", "NumDivide", "numpadDivide", SDLK_KP_DIVIDE},
    {KeyCode::KeypadMultiply, "KeypadMultiply", "NumMultiply", "numpadMultiply", SDLK_KP_MULTIPLY},
    {KeyCode::KeypadMinus, "KeypadMinus", "NumMinus", "numpadMinus", SDLK_KP_MINUS},
    {KeyCode::KeypadPlus, "KeypadPlus", "NumPlus", "numpadPlus", SDLK_KP_PLUS},
    {KeyCode::KeypadEnter, "KeypadEnter", "NumEnter", "numpadEnter", SDLK_KP_ENTER},
    {KeyCode::KeypadEquals, "KeypadEquals", "NumEquals", "numpadEquals", SDLK_KP_EQUALS},
    {KeyCode::UpArrow, "UpArrow", "UpArrow", "upArrow", SDLK_UP},
    {KeyCode::DownArrow, "DownArrow", "DownArrow", "downArrow", SDLK_DOWN},
    {KeyCode::RightArrow, "RightArrow", "RightArrow", "rightArrow", SDLK_RIGHT},
    {KeyCode::LeftArrow, "LeftArrow", "LeftArrow", "leftArrow", SDLK_LEFT},
    {KeyCode::Insert, "Insert", "Insert", "insert", SDLK_INSERT},
    {KeyCode::Home, "Home", "Home", "home", SDLK_HOME},
    {KeyCode::End, "End", "End", "end", SDLK_END},
    {KeyCode::PageUp, "PageUp", "PageUp", "pageUp", SDLK_PAGEUP},
    {KeyCode::PageDown, "PageDown", "PageDown", "pageDown", SDLK_PAGEDOWN},
    {KeyCode::F1, "F1", "F1", "f1", SDLK_F1},
    {KeyCode::F2, "F2", "F2", "f2", SDLK_F2},
    {KeyCode::F3, "F3", "F3", "f3", SDLK_F3},
    {KeyCode::F4, "F4", "F4", "f4", SDLK_F4},
    {KeyCode::F5, "F5", "F5", "f5", SDLK_F5},
    {KeyCode::F6, "F6", "F6", "f6", SDLK_F6},
    {KeyCode::F7, "F7", "F7", "f7", SDLK_F7},
    {KeyCode::F8, "F8", "F8", "f8", SDLK_F8},
    {KeyCode::F9, "F9", "F9", "f9", SDLK_F9},
    {KeyCode::F10, "F10", "F10", "f10", SDLK_F10},
    {KeyCode::F11, "F11", "F11", "f11", SDLK_F11},
    {KeyCode::F12, "F12", "F12", "f12", SDLK_F12},
    {KeyCode::Numlock, "Numlock", "Numlock", "numLock", SDLK_NUMLOCKCLEAR},
    {KeyCode::CapsLock, "CapsLock", "CapsLock", "capsLock", SDLK_CAPSLOCK},
    {KeyCode::ScrollLock, "ScrollLock", "ScrollLock", "scrollLock", SDLK_SCROLLLOCK},
    {KeyCode::RightShift, "RightShift", "R-Shift", "rightShift", SDLK_RSHIFT},
    {KeyCode::LeftShift, "LeftShift", "L-Shift", "leftShift", SDLK_LSHIFT},
    {KeyCode::RightControl, "RightControl", "R-Control", "rightCtrl", SDLK_RCTRL},
    {KeyCode::LeftControl, "LeftControl", "L-Control", "leftCtrl", SDLK_LCTRL},
    {KeyCode::RightAlt, "RightAlt", "R-Alt", "rightAlt", SDLK_RALT},
    {KeyCode::LeftAlt, "LeftAlt", "L-Alt", "leftAlt", SDLK_LALT},
    {KeyCode::Mouse0, "Mouse0", "Mouse0", "", 0},
    {KeyCode::Mouse1, "Mouse1", "Mouse1", "", 0},
    {KeyCode::Mouse2, "Mouse2", "Mouse2", "", 0},
    {KeyCode::Mouse3, "Mouse3", "Mouse3", "", 0},
    {KeyCode::Mouse4, "Mouse4", "Mouse4", "", 0},
    {KeyCode::Mouse5, "Mouse5", "Mouse5", "", 0},
    {KeyCode::Mouse6, "Mouse6", "Mouse6", "", 0},
};

// Row index by key code, built once; -1 where a number names no key.
const std::array<short, KeyCodeLimit>& RowIndexByCode() {
    // A function-local static is initialised on the first call, and C++ makes that initialisation
    // thread-safe. Later calls just return the finished array.
    static const std::array<short, KeyCodeLimit> index = [] {
        std::array<short, KeyCodeLimit> built{};
        // Value initialisation leaves zeros, and 0 is a real row (Backspace), so the gaps between
        // codes have to be marked with -1 before the rows are entered.
        built.fill(-1);
        for (std::size_t i = 0; i < std::size(Rows); ++i) {
            // The code itself is the array position, so a code of KeyCodeLimit or more would write
            // past the end; raise the limit along with the enum. If two rows shared a code, the
            // later one would win here, while the scanning lookups would still find the earlier
            // one by its name.
            built[static_cast<std::size_t>(Rows[i].code)] = static_cast<short>(i);
        }
        return built;
    }();
    return index;
}

// Turns a code into its table row in constant time, or null if it names no key. For example, A is
// 97, the index holds 26 there, and Rows[26] is the row for A. Code 60 is inside the range but has
// no row, so the index gives -1 and the result is null. None (0) ends the same way.
const KeyRow* Find(KeyCode key) {
    const int value = static_cast<int>(key);
    // The range is checked on the signed value, because a negative number cast to size_t would
    // become a huge index.
    if (value < 0 || value >= KeyCodeLimit) {
        return nullptr;
    }
    const short row = RowIndexByCode()[static_cast<std::size_t>(value)];
    return row < 0 ? nullptr : &Rows[row];
}

}  // namespace

// KeyCode has int as its fixed underlying type, so casting an arbitrary int to it is well defined,
// and Find does the range check. 0 gives false, since None has no row.
bool IsKeyCode(int value) {
    return Find(static_cast<KeyCode>(value)) != nullptr;
}

// Goes through Find, so a number read from elsewhere can be passed in without checking it first.
std::string_view KeyCodeName(KeyCode key) {
    const KeyRow* row = Find(key);
    return row ? row->name : std::string_view{};
}

// Display names are for showing, not for reading back: ParseKeyCode compares with the code name,
// so "L-Shift" does not parse but "LeftShift" does.
std::string_view KeyDisplayName(KeyCode key) {
    const KeyRow* row = Find(key);
    return row ? row->display : std::string_view{};
}

// The match is exact and case-sensitive: "Alpha7" gives key 55, while "alpha7" and "7" give
// nullopt.
std::optional<KeyCode> ParseKeyCode(std::string_view name) {
    for (const KeyRow& row : Rows) {
        if (row.name == name) {
            return row.code;
        }
    }
    return std::nullopt;
}

// Control names are spelled differently from code names in places, such as "enter" for Return and
// "leftCtrl" for LeftControl, so the two cannot be swapped for one another.
std::string_view KeyboardControlName(KeyCode key) {
    const KeyRow* row = Find(key);
    return row ? row->keyboardControl : std::string_view{};
}

std::optional<KeyCode> KeyFromKeyboardControlName(std::string_view name) {
    // Mouse buttons have no control name, so an empty name is turned away before the scan could
    // pair it with a mouse row.
    if (name.empty()) {
        return std::nullopt;
    }
    for (const KeyRow& row : Rows) {
        if (row.keyboardControl == name) {
            return row.code;
        }
    }
    return std::nullopt;
}

// Scans instead of indexing, because SDL sets a high bit in the keycodes of keys without a
// character, such as arrows and function keys, which makes them far too large for a small array.
std::optional<KeyCode> KeyCodeFromSdl(std::int32_t sdlKeycode) {
    // 0 is SDL's unknown key and also the filler in the mouse rows. Without this test an unknown
    // key press would come back as Mouse0.
    if (sdlKeycode == 0) {
        return std::nullopt;
    }
    for (const KeyRow& row : Rows) {
        if (row.sdl == sdlKeycode) {
            return row.code;
        }
    }
    return std::nullopt;
}

// Returns 0 both for a number that is no key and for a mouse button, so a caller cannot tell these
// two apart from the result.
std::int32_t SdlKeycodeFromKeyCode(KeyCode key) {
    const KeyRow* row = Find(key);
    return row ? row->sdl : 0;
}

}  // namespace engine
