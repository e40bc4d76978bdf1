/*
 * Checks how markup text turns into styled runs, how player text is escaped so that its tags stay
 * visible characters, and how it is capped to a number of code points. ExpectRuns feeds one string
 * to RichText::Parse and compares the result with a list of expected runs, field by field. The
 * escaping test goes the other way: Shown parses the escaped text and joins the runs again, and
 * the outcome must equal what was typed. The tests share constants but no changing state, so their
 * order does not matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/TextLayout.h"

namespace engine {
namespace {

using Kind = TextRun::Kind;

// Initialised by position, so a case lists fields up to the last one it sets. A field left out is
// still checked: {Kind::Text, "x"} demands no colour, size or alpha and neither bold nor tint.
struct ExpectedRun {
    Kind kind;
    std::string text;  // text, or the sprite's name
    std::optional<Color> color = std::nullopt;
    std::optional<int> size = std::nullopt;
    std::optional<float> alpha = std::nullopt;
    bool bold = false;
    bool tint = false;
};

struct ParseCase {
    const char* name;
    std::string text;
    std::vector<ExpectedRun> runs;
};

// In #FFAA00 the green byte 0xAA is 170, hence 170/255. In #0000FF80 the alpha byte 0x80 is 128,
// hence 128/255.
constexpr Color kOrange{1.0f, 170.0f / 255.0f, 0.0f, 1.0f};
constexpr Color kHalfBlue{0.0f, 0.0f, 1.0f, 128.0f / 255.0f};

// A failed ASSERT_EQ returns from this helper alone, so a wrong run count ends one case and the
// caller goes on with the next. The count has to be checked before the loop, which uses the index
// of runs on expected as well.
void ExpectRuns(const std::string& text, bool richText, const std::vector<ExpectedRun>& expected) {
    const auto runs = RichText::Parse(text, richText);
    ASSERT_EQ(runs.size(), expected.size()) << text;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        const TextRun& run = runs[i];
        const ExpectedRun& want = expected[i];
        EXPECT_EQ(run.kind, want.kind);
        // Sprite runs carry their name in spriteName, the other kinds their characters in text. A
        // line break must hold "\n", filled in here so that the tables can leave its text empty.
        EXPECT_EQ(want.kind == Kind::Sprite ? run.spriteName : run.text,
                  want.kind == Kind::LineBreak ? "\n" : want.text);
        EXPECT_EQ(run.color, want.color);
        EXPECT_EQ(run.size, want.size);
        EXPECT_EQ(run.alpha, want.alpha);
        EXPECT_EQ(run.bold, want.bold);
        EXPECT_EQ(run.tint, want.tint);
    }
}

TEST(RichTextTest, ParsesEveryTagNestingAndTolerance) {
    // Closing tags undo one level: in the nested case c is orange again and d has no colour. A
    // dropped stray tag still splits the text around it, which is why " " and "12" are two runs,
    // and an opening tag with nothing after it adds no run.
    const std::vector<ParseCase> cases{
        {"plain", "Hello", {{Kind::Text, "Hello"}}},
        {"rgb", "<color=#FFAA00>Gold</color> left", {{Kind::Text, "Gold", kOrange}, {Kind::Text, " left"}}},
        {"rgba and upper-case tag", "<COLOR=#0000FF80>x</COLOR>", {{Kind::Text, "x", kHalfBlue}}},
        {"named colour", "<color=red>x</color>", {{Kind::Text, "x", Color::Red()}}},
        {"nested colours restore the outer one",
         "<color=#FFAA00>a<color=red>b</color>c</color>d",
         {{Kind::Text, "a", kOrange},
          {Kind::Text, "b", Color::Red()},
          {Kind::Text, "c", kOrange},
          {Kind::Text, "d"}}},
        {"size", "<size=20>big</size>small", {{Kind::Text, "big", std::nullopt, 20}, {Kind::Text, "small"}}},
        {"alpha", "<alpha=#80>faded", {{Kind::Text, "faded", std::nullopt, std::nullopt, 128.0f / 255.0f}}},
        {"bold inside colour",
         "<color=red><b>B</b></color>",
         {{Kind::Text, "B", Color::Red(), std::nullopt, std::nullopt, true}}},
        {"line break keeps the style",
         "<b>a\nb",
         {{Kind::Text, "a", std::nullopt, std::nullopt, std::nullopt, true},
          {Kind::LineBreak, "", std::nullopt, std::nullopt, std::nullopt, true},
          {Kind::Text, "b", std::nullopt, std::nullopt, std::nullopt, true}}},
        {"sprite without slash",
         "<sprite name=\"EmojiGold\"> 50",
         {{Kind::Sprite, "EmojiGold"}, {Kind::Text, " 50"}}},
        {"sprite with slash and tint",
         "<color=red><sprite name=\"EmojiValor\" tint=1/></color>",
         {{Kind::Sprite, "EmojiValor", Color::Red(), std::nullopt, std::nullopt, false, true}}},
        {"unclosed colour lasts to the end", "<color=#FFAA00> (+5)", {{Kind::Text, " (+5)", kOrange}}},
        {"stray closing tags are dropped",
         "<sprite name=\"EmojiShards\"/> </color>12<color=#FFAA00>",
         {{Kind::Sprite, "EmojiShards"}, {Kind::Text, " "}, {Kind::Text, "12"}}},
        {"unknown tags and bad values stay literal",
         "a<i>b<color=#12>c<size=x>d",
         {{Kind::Text, "a<i>b<color=#12>c<size=x>d"}}},
        {"a bracket before a tag",
         "1 < 2 <b>x",
         {{Kind::Text, "1 < 2 "}, {Kind::Text, "x", std::nullopt, std::nullopt, std::nullopt, true}}},
        {"unterminated tag", "a <color=red", {{Kind::Text, "a <color=red"}}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRuns(c.text, true, c.runs);
    }
}

TEST(RichTextTest, WithoutRichTextOnlyLineBreaksAreSpecial) {
    ExpectRuns("<b>a</b>\n<color=red>", false,
               {{Kind::Text, "<b>a</b>"}, {Kind::LineBreak, ""}, {Kind::Text, "<color=red>"}});
}

// The 99 closing tags leave one of the 100 sizes open, so y must still have a size. Openings
// beyond a depth limit therefore have to be counted: if they were just ignored, the closings would
// empty the shorter stack and y would lose its size. Which size applies is left unchecked.
TEST(RichTextTest, DeepNestingIsBounded) {
    std::string text;
    for (int i = 0; i < 100; ++i) {
        text += "<size=" + std::to_string(i + 1) + ">";
    }
    text += "x";
    for (int i = 0; i < 99; ++i) {
        text += "</size>";
    }
    text += "y";
    const auto runs = RichText::Parse(text, true);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].size.has_value());
    EXPECT_TRUE(runs[1].size.has_value());
}

// Concatenates what would be drawn: every text run, sprites as "[name]", breaks as '\n', with the
// zero-width spaces of escaping removed.
std::string Shown(std::string_view text, bool richText) {
    std::string shown;
    for (const TextRun& run : RichText::Parse(text, richText)) {
        if (run.kind == Kind::Sprite) {
            shown += "[" + std::string(run.spriteName) + "]";
        } else {
            shown += run.text;
        }
    }
    // The zero-width space U+200B is three bytes in UTF-8, hence the erase of 3. One that stood in
    // the original text would be removed too, so the names tested contain none.
    for (std::size_t at = shown.find("\xE2\x80\x8B"); at != std::string::npos;
         at = shown.find("\xE2\x80\x8B")) {
        shown.erase(at, 3);
    }
    return shown;
}

TEST(RichTextTest, EscapedPlayerTextShowsAsTyped) {
    for (const std::string name :
         {"<color=red>x</color>", "</color><size=300>", "<sprite name=\"EmojiGold\">", "a<b>c", "<<b>>"}) {
        SCOPED_TRACE(name);
        const std::string escaped = EscapeMarkup(name);
        EXPECT_EQ(Shown(escaped, true), name);
        // Pasted into a game text, it neither closes nor opens the text's own tags.
        const std::string pasted = "<color=#FFAA00>" + escaped + "</color>!";
        const auto runs = RichText::Parse(pasted, true);
        ASSERT_GE(runs.size(), 2u);
        // Stops before the last run, the "!" after the text's own closing tag. What comes before
        // it is the name, possibly in several runs, and must keep the outer orange: a live
        // </color> in the name would end it early, a live <size=300> would set a size.
        for (std::size_t i = 0; i + 1 < runs.size(); ++i) {
            EXPECT_EQ(runs[i].kind, Kind::Text);
            EXPECT_EQ(runs[i].color, kOrange);
            EXPECT_FALSE(runs[i].size.has_value());
            EXPECT_FALSE(runs[i].bold);
        }
        EXPECT_EQ(runs.back().text, "!");
        EXPECT_FALSE(runs.back().color.has_value());
    }
    EXPECT_EQ(EscapeMarkup("plain name"), "plain name");
}

TEST(RichTextTest, CapCountsCodePointsAndRepairsBytes) {
    struct Case {
        std::string in;
        std::size_t max;
        std::string out;
    };
    // The limit counts code points of the repaired text, so "a", U+FFFD and "b" just fit in 3.
    // Each bad byte here gets its own replacement, which can lengthen the text: the two bytes E2
    // 82 become six. The split literals keep "b" from being read as another hex digit of the
    // escape before it.
    const std::vector<Case> cases{
        {"abcdef", 3, "abc"},
        {"ab", 10, "ab"},
        {"h\xC3\xA9llo", 2, "h\xC3\xA9"},                             // é is one character of two bytes
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 1, "\xF0\x9F\x98\x80"},  // never half an emoji
        {"a\xFF"
         "b",
         3,
         "a\xEF\xBF\xBD"
         "b"},                                        // invalid byte -> U+FFFD
        {"\xE2\x82", 5, "\xEF\xBF\xBD\xEF\xBF\xBD"},  // truncated sequence
        {"\xC0\xAF", 5, "\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong '/'
        {"abc", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(CapPlayerText(c.in, c.max), c.out);
    }
}

}  // namespace
}  // namespace engine
