/*
 * Pins the key table from three sides: fixed numbers, names, and the mapping to SDL keycodes.
 * Chosen examples come first, then a walk over the codes below KeyCodeLimit sends the valid ones
 * through their conversions and back. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include "engine/input/KeyCode.h"

namespace engine::test {
namespace {

TEST(KeyCodeTest, NumbersMatchTheSettingsFile) {
    struct Case {
        KeyCode key;
        int number;
    };
    const Case cases[] = {
        {KeyCode::A, 97},
        {KeyCode::Z, 122},
        {KeyCode::Alpha0, 48},
        {KeyCode::Alpha9, 57},
        {KeyCode::Keypad0, 256},
        {KeyCode::Keypad9, 265},
        {KeyCode::RightShift, 303},
        {KeyCode::LeftShift, 304},
        {KeyCode::RightControl, 305},
        {KeyCode::LeftControl, 306},
        {KeyCode::RightAlt, 307},
        {KeyCode::LeftAlt, 308},
        {KeyCode::Space, 32},
        {KeyCode::UpArrow, 273},
        {KeyCode::DownArrow, 274},
        {KeyCode::RightArrow, 275},
        {KeyCode::LeftArrow, 276},
        {KeyCode::Tab, 9},
        {KeyCode::Return, 13},
        {KeyCode::Escape, 27},
        {KeyCode::Backspace, 8},
        {KeyCode::Delete, 127},
        {KeyCode::Mouse0, 323},
        {KeyCode::Mouse6, 329},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.key), c.number) << KeyCodeName(c.key);
    }
    // Mouse buttons are numbered consecutively from Mouse0, so button 6 gives 323 + 6 = 329.
    EXPECT_EQ(MouseButtonKey(6), KeyCode::Mouse6);
}

TEST(KeyCodeTest, NamesAndDisplayNames) {
    EXPECT_EQ(KeyCodeName(KeyCode::Alpha7), "Alpha7");
    EXPECT_EQ(KeyDisplayName(KeyCode::Alpha7), "7");
    EXPECT_EQ(KeyDisplayName(KeyCode::Keypad5), "Num5");
    EXPECT_EQ(KeyDisplayName(KeyCode::LeftShift), "L-Shift");
    EXPECT_EQ(KeyDisplayName(KeyCode::RightAlt), "R-Alt");
    // 200 is a gap in the numbering; a code without a key yields an empty name rather than a
    // failure.
    EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(200)), "");
    EXPECT_FALSE(IsKeyCode(200));
    // A known name with an extra digit is rejected, not read as Alpha1.
    EXPECT_FALSE(ParseKeyCode("Alpha10").has_value());
}

// Every key of the table survives code -> name -> code, and every keyboard key
// code -> SDL keycode -> code, with no two keys sharing an SDL keycode.
TEST(KeyCodeTest, TableRoundTrips) {
    int keys = 0;
    for (int n = 1; n < KeyCodeLimit; ++n) {
        const auto key = static_cast<KeyCode>(n);
        if (!IsKeyCode(n)) {
            continue;
        }
        ++keys;
        EXPECT_EQ(ParseKeyCode(KeyCodeName(key)), key) << n;
        const std::int32_t sdl = SdlKeycodeFromKeyCode(key);
        // Codes from Mouse0 upwards have no SDL keycode and map to 0, so the way back is skipped
        // for them.
        if (n >= static_cast<int>(KeyCode::Mouse0)) {
            EXPECT_EQ(sdl, 0) << n;
            continue;
        }
        // 0 means "no keycode", so a keyboard key that yields it stops the test before the reverse
        // lookups.
        ASSERT_NE(sdl, 0) << n;
        EXPECT_EQ(KeyCodeFromSdl(sdl), key) << n;
        EXPECT_EQ(KeyFromKeyboardControlName(KeyboardControlName(key)), key) << n;
    }
    // Keeps the loop from passing emptily if IsKeyCode turned down nearly everything.
    EXPECT_GT(keys, 100);
    EXPECT_EQ(KeyCodeFromSdl(SDLK_KP_ENTER), KeyCode::KeypadEnter);
    EXPECT_EQ(KeyCodeFromSdl(SDLK_BACKQUOTE), KeyCode::BackQuote);
    EXPECT_EQ(KeyCodeFromSdl(SDLK_KP_5), KeyCode::Keypad5);
    EXPECT_FALSE(KeyCodeFromSdl(SDLK_AUDIOPLAY).has_value());
}

}  // namespace
}  // namespace engine::test
