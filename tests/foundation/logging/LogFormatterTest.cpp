/*
 * Runs two placeholder formatters through tables of cases and checks the text built for an
 * exception. Both tables share one row type, and a loop compares each result with the expected
 * text. The plain formatter replaces exact index placeholders only; the composite one also handles
 * doubled braces, alignment and number formats. In both, an item that cannot be resolved stays as
 * literal text, and inserted argument text is not scanned again.
 */
#include "foundation/logging/LogFormatter.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zarvo {
namespace {

struct FormatCase {
    // Printed on a mismatch, since every row fails at the same source line.
    const char* name;
    const char* format;
    LogArgs args;
    const char* expected;
};

TEST(SubstitutePlaceholdersTest, ReplacesOnlyExactPlaceholdersInOnePass) {
    const FormatCase cases[] = {
        {"positional", "a {0} b {1}", {"x", "y"}, "a x b y"},
        {"repeated and reordered", "{1}{0}{1}", {"a", "b"}, "bab"},
        {"argument text is not substituted again", "{0} then {1}", {"has {1}", "y"}, "has {1} then y"},
        {"JSON braces unchanged", R"({"k": {"n": 1}})", {}, R"({"k": {"n": 1}})"},
        {"format part left literal", "{0:N2} and {0}", {"3.14159"}, "{0:N2} and 3.14159"},
        {"empty argument", "[{0}]", {""}, "[]"},
        {"index without argument", "{0} {2}", {"a"}, "a {2}"},
        {"leading zero is not the index", "{01}", {"a", "b"}, "{01}"},
        {"doubled braces around a placeholder", "{{0}}", {"x"}, "{x}"},
        {"unterminated", "{0", {"x"}, "{0"},
        {"no arguments", "plain {0}", {}, "plain {0}"},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch.
    for (const auto& c : cases) {
        EXPECT_EQ(SubstitutePlaceholders(c.format, c.args), c.expected) << c.name;
    }
}

TEST(FormatCompositeTest, FormatsItemsEscapesAndNumbers) {
    // Rounding has to come before grouping: 999.96 with N1 becomes 1000.0 and only then 1,000.0.
    // It also has to work on the decimal digits of the argument: the double nearest to 1.005 lies
    // slightly below it, so rounding that value would give -1.00 where -1.01 is expected.
    const FormatCase cases[] = {
        {"positional", "a {0} b {1}", {"x", "y"}, "a x b y"},
        {"brace escapes", "{{{0}}}", {"x"}, "{x}"},
        {"argument text is not formatted again", "{0}/{1}", {"{1}", "y"}, "{1}/y"},
        {"N2 groups and rounds", "{0:N2}", {"1234567.891"}, "1,234,567.89"},
        {"N0 on an integer", "{0:N0}", {"-1234"}, "-1,234"},
        {"N default precision", "{0:N}", {"999"}, "999.00"},
        {"F1 rounds half away from zero", "{0:F1}/{1:F2}", {"2.25", "-1.005"}, "2.3/-1.01"},
        {"rounding carries into the integer part", "{0:N1}", {"999.96"}, "1,000.0"},
        {"rounding to zero drops the sign", "{0:F1}", {"-0.04"}, "0.0"},
        {"exponent form", "{0:F0}", {"1e+06"}, "1000000"},
        {"F3 on an integer", "{0:F3}", {"7"}, "7.000"},
        {"D4 pads", "{0:D4}", {"42"}, "0042"},
        {"D4 keeps the sign", "{0:D4}", {"-42"}, "-0042"},
        {"X and x", "{0:X}/{0:x4}", {"255"}, "FF/00ff"},
        {"D on a fraction prints the text", "{0:D2}", {"1.5"}, "1.5"},
        {"format on text prints the text", "{0:N2}", {"abc"}, "abc"},
        {"unknown format prints the text", "{0:0.00}", {"1.5"}, "1.5"},
        {"right alignment", "[{0,5}]", {"ab"}, "[   ab]"},
        {"left alignment with format", "[{0,-6:F1}]", {"1"}, "[1.0   ]"},
        {"index without argument stays literal", "{0} {3}", {"a"}, "a {3}"},
        {"malformed item stays literal", "{x} {0", {"a"}, "{x} {0"},
        {"lone closing brace stays", "a } b", {}, "a } b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatComposite(c.format, c.args), c.expected) << c.name;
    }
}

TEST(ExceptionFullTextTest, NamesTypeAndMessage) {
    // The type must appear in readable form; typeid alone gives a mangled name such as
    // St13runtime_error with GCC and Clang.
    EXPECT_EQ(ExceptionFullText(std::runtime_error("boom")), "std::runtime_error: boom");
}

}  // namespace
}  // namespace zarvo
