#pragma once
// Key codes in the numbering the settings file stores (letters 97-122, digits 48-57, keypad
// 256-265, arrows 273-276, modifiers 303-308, mouse buttons 323-329), their names and the
// table that maps SDL keycodes onto them.

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Quote = 39,
    Comma = 44,
    Minus = 45,
    Period = 46,
    Slash = 47,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Semicolon = 59,
    Equals = 61,
    LeftBracket = 91,
    Backslash = 92,
    RightBracket = 93,
    BackQuote = 96,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    Keypad0 = 256,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    KeypadPeriod = 266,
    KeypadDivide = 267,
    KeypadMultiply = 268,
    KeypadMinus = 269,
    KeypadPlus = 270,
    KeypadEnter = 271,
    KeypadEquals = 272,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    Insert = 277,
    Home = 278,
    End = 279,
    PageUp = 280,
    PageDown = 281,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Numlock = 300,
    CapsLock = 301,
    ScrollLock = 302,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    RightAlt = 307,
    LeftAlt = 308,
    Mouse0 = 323,
    Mouse1,
    Mouse2,
    Mouse3,
    Mouse4,
    Mouse5,
    Mouse6,
};

// One past the largest key code.
inline constexpr int KeyCodeLimit = 330;
inline constexpr int MouseButtonCount = 7;

// The code's own name ("Alpha7", "Keypad5", "LeftShift"); empty for a number that is no key.
std::string_view KeyCodeName(KeyCode key);
// The name shown to players: digits without "Alpha" ("7"), keypad keys as "Num" ("Num5"), the modifiers
// short with their side ("L-Shift", "R-Alt"), every other key its code name.
std::string_view KeyDisplayName(KeyCode key);
// Inverse of KeyCodeName.
std::optional<KeyCode> ParseKeyCode(std::string_view name);
// True for a number that names a key.
bool IsKeyCode(int value);

// The control name of a keyboard key in "<Keyboard>/..." paths ("a", "7", "space",
// "leftShift", "numpad5"); empty for mouse buttons and None.
std::string_view KeyboardControlName(KeyCode key);
std::optional<KeyCode> KeyFromKeyboardControlName(std::string_view name);

// SDL keycode (SDL_Keycode values) to key code and back; nullopt / 0 where there is none.
std::optional<KeyCode> KeyCodeFromSdl(std::int32_t sdlKeycode);
std::int32_t SdlKeycodeFromKeyCode(KeyCode key);

// Mouse button 0-6 (left, right, middle, then extra buttons) as its key code.
constexpr KeyCode MouseButtonKey(int button) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

}  // namespace engine
