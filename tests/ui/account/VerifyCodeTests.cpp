// The code field's key script, and the e-mail pattern's table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/account/AccountPopups.h"
#include "ui/account/VerifyCode.h"

namespace skyrend::ui {
namespace {

// A script of presses: digits and letters are typed characters, '<' is Delete (127), '#' is Backspace (8).
struct Outcome {
    std::string text;
    std::string boxes;
    int index;
    bool focused;
};

Outcome RunScript(const std::string& script) {
    VerifyCodeInput input(6);
    input.SetFocused(true);
    for (char c : script) {
        bool changed = false;
        if (c == '<')
            changed = input.Key(VerifyCodeInput::DeleteKey);
        else if (c == '#')
            changed = input.Key(8);
        else
            changed = input.Typed(c);
        // The field gives the input up once the cursor leaves the boxes.
        if (changed && !input.IndexInside()) input.SetFocused(false);
        if (!input.Focused()) break;
    }
    std::string boxes;
    for (std::size_t i = 0; i < input.Boxes(); ++i) boxes.push_back(input.At(i));
    return {input.Text(), boxes, input.Index(), input.Focused()};
}

TEST(VerifyCodeInput, KeyScripts) {
    const struct {
        const char* script;
        Outcome expected;
    } cases[] = {
        {"123456", {"123456", "123456", 6, false}},
        {"1234567", {"123456", "123456", 6, false}},  // the seventh comes after the input was given up
        {"12ab.-3", {"123", "123   ", 3, true}},
        {"123#", {"123", "123   ", 3, true}},  // Backspace is not Delete
        {"123<", {"123", "123   ", 2, true}},  // the first Delete blanks the empty box and steps back
        {"123<<", {"12", "12    ", 1, true}},
        {"1<<", {"", "      ", -1, false}},  // Delete on the first box gives the input up
        {"", {"", "      ", 0, true}},
    };
    for (const auto& c : cases) {
        const Outcome got = RunScript(c.script);
        EXPECT_EQ(got.text, c.expected.text) << c.script;
        EXPECT_EQ(got.boxes, c.expected.boxes) << c.script;
        EXPECT_EQ(got.index, c.expected.index) << c.script;
        EXPECT_EQ(got.focused, c.expected.focused) << c.script;
    }
}

TEST(VerifyCodeInput, ARestartBlanksEveryBoxAndReturnsToTheFirst) {
    VerifyCodeInput input(6);
    for (char c : std::string("1234")) input.Typed(c);
    input.Restart();
    EXPECT_EQ(input.Text(), "");
    EXPECT_EQ(input.Index(), 0);
}

TEST(EmailPattern, AddressesTable) {
    const struct {
        const char* address;
        bool valid;
    } cases[] = {
        {"pilot@example.com", true},
        {"first.last-name_2@mail.example.io", true},
        {"UPPER@EXAMPLE.ORG", true},
        {"x@[10.0.0.1]", true},
        {"x@10.0.0.1", true},
        {"a@b.info", true},
        {"a@b.museum", false},   // a top level of five letters
        {"a@localhost", false},  // no dot after the at-sign
        {"a b@example.com", false},
        {"a@b.c", false},
        {"@example.com", false},
        {"a@@example.com", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidEmail(c.address), c.valid) << c.address;
}

}  // namespace
}  // namespace skyrend::ui
