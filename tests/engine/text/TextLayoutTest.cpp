/*
 * Pins font loading, glyph atlases and text layout to exact pixel values of one known font. The
 * fixture loads it and keeps the TextSettings, which the tests change before passing them with a
 * text and a rectangle to LayoutText or PreferredSize. The result is then checked as quads (ink to
 * draw), characters (cells for carets) and lines. Coordinates start at the rectangle's bottom-left
 * corner with y upwards, so lines further down have smaller values.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/text/TextLayout.h"

namespace engine {
namespace {

// The fixed test font. At 32 px: ascent 30, descent -7, line height 38; 'A' advances 22 and its
// ink is 22 x 23 px sitting on the baseline; 'B' advances 22 with no kerning against itself or a
// space; ' ' advances 10.
const std::string kTestFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// GoogleTest builds a new fixture for each test, so changed settings do not reach the next one.
// Within a test they last until set back, and later layouts there see them.
class TextLayoutTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so a missing font file is reported
    // once and no test goes on with a null font.
    void SetUp() override {
        font = Font::Load(kTestFont);
        ASSERT_NE(font, nullptr);
        settings.font = font;
        settings.fontSize = 32;
    }

    // With the default 500 x 100 rectangle the first line has its top at 100, its baseline at 100
    // - 30 = 70 and its bottom at 100 - 38 = 62. Many expected values below come from these.
    TextLayoutResult Layout(std::string_view text, Vector2 rect = {500, 100}) const {
        return LayoutText(settings, text, rect);
    }

    std::shared_ptr<Font> font;
    TextSettings settings;
};

TEST_F(TextLayoutTest, LoadsFontsByPathAndThroughFontconfig) {
    EXPECT_EQ(Font::Load("/no/such/font.ttf"), nullptr);
    const auto notAFont = std::filesystem::temp_directory_path() / "skyrend-text-not-a-font.ttf";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Font::Load reads it.
    std::ofstream(notAFont) << "plain text, not a font";
    EXPECT_EQ(Font::Load(notAFont.string()), nullptr);
    std::filesystem::remove(notAFont);

    const auto path = Font::FindSystemPath("DejaVu Sans");
    ASSERT_TRUE(path.has_value());
    // Fontconfig answers an unknown family with a substitute, so having a path proves little; its
    // name shows that the right family was found.
    EXPECT_NE(path->find("DejaVuSans"), std::string::npos);
    const auto found = Font::FindSystem("DejaVu Sans");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Path(), *path);
}

TEST_F(TextLayoutTest, AtlasHoldsGlyphInkWithStableEntries) {
    GlyphAtlas& atlas = font->Atlas(32);
    // Size and boldness together select an atlas: the same pair gives the same object, the bold
    // flag another one.
    EXPECT_EQ(&atlas, &font->Atlas(32));
    EXPECT_NE(&atlas, &font->Atlas(32, true));
    const FontMetrics m = atlas.Metrics();
    EXPECT_EQ(m.ascent, 30.0f);
    EXPECT_EQ(m.descent, -7.0f);
    EXPECT_EQ(m.lineHeight, 38.0f);

    // Held by reference on purpose: its address is compared again after many more glyphs have been
    // added.
    const AtlasGlyph& a = atlas.Glyph(U'A');
    EXPECT_EQ(a.advance, 22.0f);
    EXPECT_EQ(a.offset, (Vector2{0, 0}));
    EXPECT_EQ(a.size, (Vector2{22, 23}));
    EXPECT_EQ(atlas.Glyph(U' ').size, (Vector2{0, 0}));
    EXPECT_LT(atlas.Glyph(U'j').offset.y, 0.0f);  // the descender reaches below the baseline
    EXPECT_LT(atlas.Kerning(U'A', U'V'), 0.0f);
    EXPECT_GT(font->Atlas(32, true).Glyph(U'A').advance, a.advance);

    // The ink is white with coverage in alpha; the padding around it is clear.
    const Texture2D& page = *atlas.Pages()[static_cast<std::size_t>(a.page)];
    // The uv rectangle is a fraction of the page, so multiplying by the page size gives back the
    // pixel of the ink's bottom-left corner.
    const int x0 = static_cast<int>(a.uv.x * static_cast<float>(page.Width()));
    const int y0 = static_cast<int>(a.uv.y * static_cast<float>(page.Height()));
    float inkAlpha = 0.0f;
    for (int x = x0; x < x0 + 22; ++x) {
        inkAlpha = std::max(inkAlpha, page.GetPixel(x, y0).a);  // bottom row: the feet of the A
    }
    EXPECT_GT(inkAlpha, 0.9f);
    // Column 11 lies midway between the feet of the A, so colour is checked away from the strokes.
    // Column 22 in the next check is the first one past the 22 px of ink and must be clear.
    EXPECT_EQ(page.GetPixel(x0 + 11, y0).r, 1.0f);
    EXPECT_EQ(page.GetPixel(x0 + 22, y0 + 10).a, 0.0f);

    // Adds several hundred glyphs to make the atlas storage grow. Code that keeps a reference to
    // an entry relies on it not moving.
    for (char32_t c = 0x21; c < 0x250; ++c) {
        atlas.Glyph(c);
    }
    EXPECT_EQ(&a, &atlas.Glyph(U'A'));
}

TEST_F(TextLayoutTest, FullPagesOpenNewOnesAndKeepEarlierGlyphs) {
    GlyphAtlas& big = font->Atlas(300);
    // A copy, unlike the reference in the test above: the uv and page must be compared with the
    // values from before the other letters were added.
    const AtlasGlyph first = big.Glyph(U'W');
    // The capitals at 300 px are too large to share one 512 px page, so this loop forces a second
    // one. New pages must not move W, since quads already laid out use its old uv.
    for (char32_t c = U'A'; c <= U'Z'; ++c) {
        big.Glyph(c);
    }
    EXPECT_GE(big.Pages().size(), 2u);
    EXPECT_EQ(big.Glyph(U'W').uv, first.uv);
    EXPECT_EQ(big.Glyph(U'W').page, first.page);
    for (const auto& page : big.Pages()) {
        EXPECT_EQ(page->Width(), 512);
    }
}

TEST_F(TextLayoutTest, PlacesGlyphsOnTheBaselineFromTheTopLeft) {
    const auto r = Layout("BBB");
    ASSERT_EQ(r.quads.size(), 3u);
    EXPECT_EQ(r.lineCount, 1);
    EXPECT_EQ(r.fontSize, 32);
    EXPECT_EQ(r.preferredWidth, 66.0f);
    EXPECT_EQ(r.preferredHeight, 38.0f);
    const AtlasGlyph& b = font->Atlas(32).Glyph(U'B');
    for (int i = 0; i < 3; ++i) {
        // A character's rectangle is its advance by the line height, starting at the line's
        // bottom, 62. The quad is only the ink, placed from the baseline at 70 plus the glyph's
        // offset. For i = 2 both start from x = 44.
        EXPECT_EQ(r.characters[i].rect, (Rect{22.0f * static_cast<float>(i), 62, 22, 38}));
        EXPECT_EQ(r.quads[i].rect,
                  (Rect{22.0f * static_cast<float>(i) + b.offset.x, 70 + b.offset.y, b.size.x, b.size.y}));
        EXPECT_EQ(r.quads[i].uv, b.uv);
        EXPECT_EQ(r.quads[i].color, Color::White());
        ASSERT_EQ(r.quads[i].texture, 0);
    }
    EXPECT_EQ(Layout("A").quads[0].rect, (Rect{0, 70, 22, 23}));
    // The three quads share one page, so it is listed once and their texture value 0 is an index
    // into this list.
    ASSERT_EQ(r.textures.size(), 1u);
    EXPECT_EQ(r.textures[0], font->Atlas(32).Pages()[0]);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0].top, 100.0f);
    EXPECT_EQ(r.lines[0].baseline, 70.0f);
    EXPECT_EQ(r.lines[0].bottom, 62.0f);
}

// The free space is 200 - 44 = 156 wide and 100 - 38 = 62 high. Centring takes half of each: x is
// 78 and the top is 100 - 31 = 69. At the lower anchors the top equals the line height, 38.
TEST_F(TextLayoutTest, AlignsToTheNineAnchors) {
    struct Case {
        TextAnchor anchor;
        float x;    // of the line's left edge
        float top;  // of the line
    };
    // "BB" is 44 x 38 in a 200 x 100 rectangle.
    const std::vector<Case> cases{
        {TextAnchor::UpperLeft, 0, 100},    {TextAnchor::UpperCenter, 78, 100},
        {TextAnchor::UpperRight, 156, 100}, {TextAnchor::MiddleLeft, 0, 69},
        {TextAnchor::MiddleCenter, 78, 69}, {TextAnchor::MiddleRight, 156, 69},
        {TextAnchor::LowerLeft, 0, 38},     {TextAnchor::LowerCenter, 78, 38},
        {TextAnchor::LowerRight, 156, 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        settings.alignment = c.anchor;
        const auto r = Layout("BB", {200, 100});
        ASSERT_EQ(r.quads.size(), 2u);
        EXPECT_FLOAT_EQ(r.characters[0].rect.x, c.x);
        EXPECT_FLOAT_EQ(r.lines[0].top, c.top);
        // The baseline keeps its distance of one ascent, 30, from the top at each anchor.
        EXPECT_FLOAT_EQ(r.lines[0].baseline, c.top - 30.0f);
    }
}

TEST_F(TextLayoutTest, WrapsAtSpacesThenInsideLongWords) {
    // "BB" is 44 wide and "BB BB" is 44 + 10 + 44 = 98, over 70, so each pair gets its own line.
    auto r = Layout("BB BB BB", {70, 200});
    ASSERT_EQ(r.lineCount, 3);
    for (const TextLine& line : r.lines) {
        EXPECT_EQ(line.width, 44.0f);  // the space that broke the line does not count
    }
    EXPECT_EQ(r.lines[1].top, r.lines[0].bottom);

    // Without a space the break falls between letters: three Bs take 66, a fourth would make 88.
    r = Layout("BBBBBB", {70, 200});
    ASSERT_EQ(r.lineCount, 2);
    EXPECT_EQ(r.lines[0].characterCount, 3);
    EXPECT_EQ(r.lines[0].width, 66.0f);

    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    r = Layout("BB BB BB", {70, 200});
    EXPECT_EQ(r.lineCount, 1);
    // Six Bs and two spaces: 6 * 22 + 2 * 10 = 152, wider than the rectangle because nothing
    // wraps.
    EXPECT_EQ(r.preferredWidth, 152.0f);
}

TEST_F(TextLayoutTest, TruncatesLinesThatDoNotFitUnlessOverflowing) {
    // Two lines need 76 of the 80 px and a third would need 114, so it is left out of lineCount
    // and quads. The preferred height still counts it, so a caller can learn the height to ask
    // for.
    auto r = Layout("B\nB\nB", {100, 80});
    EXPECT_EQ(r.lineCount, 2);
    EXPECT_EQ(r.quads.size(), 2u);
    EXPECT_EQ(r.preferredHeight, 114.0f);  // what the whole text would need
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    r = Layout("B\nB\nB", {100, 80});
    EXPECT_EQ(r.lineCount, 3);
    EXPECT_EQ(r.quads.size(), 3u);
    // The third baseline is two line heights and an ascent below the top: 80 - 76 - 30 = -26.
    EXPECT_EQ(r.quads[2].rect.y, 80.0f - 2 * 38.0f - 30.0f);  // below the rectangle
}

TEST_F(TextLayoutTest, AutoSizePicksTheLargestSizeThatFits) {
    settings.autoSize = true;
    settings.minSize = 10;
    settings.maxSize = 40;
    // Keeps the four Bs on one line, so a size that is too large shows as a width over 100 and not
    // as a second line.
    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    const auto r = Layout("BBBB", {100, 50});
    EXPECT_GT(r.fontSize, 10);
    EXPECT_LT(r.fontSize, 40);
    EXPECT_LE(r.preferredWidth, 100.0f);
    EXPECT_LE(r.preferredHeight, 50.0f);
    // Proves that the chosen size is the largest: one step more must break the width or the height
    // limit.
    TextSettings bigger = settings;
    bigger.fontSize = r.fontSize + 1;
    const Vector2 next = PreferredSize(bigger, "BBBB");
    EXPECT_TRUE(next.x > 100.0f || next.y > 50.0f);

    // The range bounds the result both ways: a roomy rectangle stops at 40, and one too small for
    // any size still gets 10. With autoSize off, fontSize is used as it is.
    EXPECT_EQ(Layout("BBBB", {500, 500}).fontSize, 40);
    EXPECT_EQ(Layout("BBBB", {5, 5}).fontSize, 10);
    settings.autoSize = false;
    EXPECT_EQ(Layout("BBBB", {5, 5}).fontSize, 32);
}

TEST_F(TextLayoutTest, MeasuringRendersNoGlyphs) {
    // Sizes tried by auto-size and preferred sizes only read advances: no atlas pages for them.
    settings.autoSize = true;
    settings.minSize = 10;
    settings.maxSize = 40;
    const auto r = Layout("BBBB", {100, 50});
    // Pages must be empty for each size except the chosen one. This only holds while nothing else
    // in the test has drawn glyphs from these atlases.
    for (int size = 10; size <= 40; ++size) {
        EXPECT_EQ(font->Atlas(size).Pages().empty(), size != r.fontSize) << size;
    }
    // Size 50 lies outside the 10 to 40 range tried above, so its atlas is still untouched.
    settings.fontSize = 50;
    EXPECT_GT(PreferredSize(settings, "BBBB").x, 0.0f);
    EXPECT_TRUE(font->Atlas(50).Pages().empty());
}

TEST_F(TextLayoutTest, SpacingsWidenCharactersWordsLinesAndParagraphs) {
    // Spacing follows each character, the last one included: 3 * (22 + 3) = 75. Each setting is
    // put back before the next, so that the expected numbers do not add up.
    settings.characterSpacing = 3;
    EXPECT_EQ(PreferredSize(settings, "BBB").x, 75.0f);
    settings.characterSpacing = 0;
    settings.wordSpacing = 5;
    // The word spacing is added to the space: 22 + 10 + 5 + 22 = 59.
    EXPECT_EQ(PreferredSize(settings, "B B").x, 59.0f);
    settings.wordSpacing = 0;

    settings.lineSpacing = 2.0f;
    auto r = Layout("B\nB", {100, 200});
    ASSERT_EQ(r.lines.size(), 2u);
    // Line spacing multiplies the step between lines: 2 * 38 = 76.
    EXPECT_EQ(r.lines[1].top, 200.0f - 76.0f);
    settings.lineSpacing = 1.0f;

    // A line break in the text ends a paragraph and adds the 10 once, between the lines: 38 + 10 +
    // 38 = 86.
    settings.paragraphSpacing = 10;
    r = Layout("B\nB", {100, 200});
    EXPECT_EQ(r.lines[1].top, 200.0f - 38.0f - 10.0f);
    EXPECT_EQ(r.preferredHeight, 86.0f);
    // Wrapped lines are not paragraphs.
    r = Layout("BB BB", {70, 200});
    EXPECT_EQ(r.lines[1].top, 200.0f - 38.0f);
}

// The accented letters show that case mapping works on code points beyond ASCII: the bytes C3 A9
// must give the same glyph as C3 89.
TEST_F(TextLayoutTest, CaseStylesChangeOnlyTheGlyphs) {
    const auto upper = Layout("HELLO \xC3\x89T\xC3\x89");
    settings.caseStyle = TextCase::Upper;
    const auto fromLower = Layout("hello \xC3\xA9t\xC3\xA9");
    ASSERT_EQ(upper.quads.size(), fromLower.quads.size());
    for (std::size_t i = 0; i < upper.quads.size(); ++i) {
        EXPECT_EQ(upper.quads[i].rect, fromLower.quads[i].rect);
        EXPECT_EQ(upper.quads[i].uv, fromLower.quads[i].uv);
    }
    settings.caseStyle = TextCase::Lower;
    const auto lowered = Layout("<COLOR=#FF0000>ABC</COLOR>");
    settings.caseStyle = TextCase::None;
    const auto lower = Layout("abc");
    ASSERT_EQ(lowered.quads.size(), 3u);
    EXPECT_EQ(lowered.quads[2].uv, lower.quads[2].uv);
    EXPECT_EQ(lowered.quads[0].color, Color::Red());  // tags are not case-styled away
}

TEST_F(TextLayoutTest, RichRunsSetColourAlphaSizeAndBold) {
    // The half-transparent base shows how alphas combine. A colour tag without alpha keeps 0.5,
    // and <alpha=#80> multiplies: 128/255 * 0.5, about 0.25. The last B, after the closing tags,
    // must be back to the base colour.
    settings.color = Color{1, 1, 1, 0.5f};
    const auto r = Layout("<color=#FF0000>B</color><alpha=#80>B</alpha><size=16>B</size><b>B</b>B");
    ASSERT_EQ(r.quads.size(), 5u);
    EXPECT_EQ(r.quads[0].color, (Color{1, 0, 0, 0.5f}));
    EXPECT_FLOAT_EQ(r.quads[1].color.a, 128.0f / 255.0f * 0.5f);
    EXPECT_LT(r.quads[2].rect.height, 23.0f);
    // Smaller glyphs share the line's baseline.
    EXPECT_EQ(r.quads[2].rect.y, 70.0f + font->Atlas(16).Glyph(U'B').offset.y);
    EXPECT_GT(r.characters[3].rect.width, 22.0f);
    EXPECT_EQ(r.quads[4].color, settings.color);

    settings.richText = false;
    // With markup off each character of "<b>B</b>" is drawn: three, one and four make 8.
    EXPECT_EQ(Layout("<b>B</b>").quads.size(), 8u);
}

TEST_F(TextLayoutTest, SpriteGlyphsComeFromTheLookup) {
    SpriteAtlas atlas;
    auto texture = std::make_shared<Texture2D>(128, 64);
    // Twice as wide as high, so at the 32 px font size the sprite must come out 64 x 32.
    auto gold = Sprite::Create(texture, Rect{0, 0, 64, 32});
    gold->name = "EmojiGold";
    atlas.Add(gold);
    settings.spriteLookup = SpriteGlyphsFrom(atlas);

    auto r = Layout(
        "<color=red>B<sprite name=\"EmojiGold\"/><sprite name=\"EmojiGold\" tint=1>"
        "<sprite name=\"NoSuchEmoji\">B</color>");
    ASSERT_EQ(r.quads.size(), 4u);
    EXPECT_EQ(r.quads[1].sprite, gold.get());
    // A sprite quad has no font page, so its texture is -1 and its image comes from the sprite
    // field. Code that indexes textures has to test for this first.
    EXPECT_EQ(r.quads[1].texture, -1);
    EXPECT_EQ(r.quads[1].rect.x, 22.0f);
    EXPECT_EQ(r.quads[1].rect.width, 64.0f);  // 32 px high, the sprite's aspect kept
    EXPECT_EQ(r.quads[1].rect.height, 32.0f);
    EXPECT_EQ(r.quads[1].uv, gold->UvRect());
    EXPECT_EQ(r.quads[1].color, Color::White());  // untinted sprites keep their own colours
    EXPECT_EQ(r.quads[2].color, Color::Red());
    // The unknown sprite keeps its character entry but gets no quad, hence 5 characters and 4
    // quads. The last B starts after one B and two sprites: 22 + 64 + 64 = 150.
    ASSERT_EQ(r.characters.size(), 5u);
    EXPECT_EQ(r.characters[4].rect.x, 22.0f + 128.0f);  // the unknown sprite takes no room
    // Listed once although two quads use it.
    ASSERT_EQ(r.sprites.size(), 1u);
    EXPECT_EQ(r.sprites[0], gold);

    // With no lookup set, a sprite is treated like an unknown name: no quad, no width, and B
    // starts at 0.
    settings.spriteLookup = nullptr;
    r = Layout("<sprite name=\"EmojiGold\">B");
    ASSERT_EQ(r.quads.size(), 1u);
    EXPECT_EQ(r.characters[1].rect.x, 0.0f);
}

TEST_F(TextLayoutTest, EscapedPlayerTextLaysOutLikeTheRawText) {
    const std::string name = "<color=red>x</color>";
    const auto escaped = Layout(EscapeMarkup(name));
    settings.richText = false;
    const auto raw = Layout(name);
    // Equal counts and rectangles show that what escaping inserts neither draws a quad nor shifts
    // the characters after it.
    ASSERT_EQ(escaped.quads.size(), raw.quads.size());
    for (std::size_t i = 0; i < raw.quads.size(); ++i) {
        EXPECT_EQ(escaped.quads[i].rect, raw.quads[i].rect);
        EXPECT_EQ(escaped.quads[i].color, Color::White());
    }
}

TEST_F(TextLayoutTest, PreferredSizeMeasuresWhatLayoutDraws) {
    // Without a width the text stays on one line. With 70 it wraps as Layout does, to three lines:
    // 44 wide and 3 * 38 = 114 high. An empty text measures 0 x 0, without a line's height.
    EXPECT_EQ(PreferredSize(settings, "BBB"), (Vector2{66, 38}));
    EXPECT_EQ(PreferredSize(settings, "BB BB BB", 70), (Vector2{44, 114}));
    EXPECT_EQ(PreferredSize(settings, ""), (Vector2{0, 0}));
    // A label sized to its preferred size shows the text on one line, unclipped.
    const std::string kill = "<color=#FFAA00>Pilot</color> [Clan]";
    const Vector2 size = PreferredSize(settings, kill);
    // The rectangle is exactly as wide as the text, so measuring and layout must agree to the last
    // fraction or the line would wrap. "Pilot [Clan]" has 12 visible characters and 11 quads,
    // since the space has no ink.
    const auto r = Layout(kill, size);
    EXPECT_EQ(r.lineCount, 1);
    EXPECT_EQ(r.quads.size(), 11u);
    // A missing font is allowed: it measures as zero and gives no quads.
    settings.font = nullptr;
    EXPECT_EQ(PreferredSize(settings, "BBB"), (Vector2{0, 0}));
    EXPECT_TRUE(Layout("BBB").quads.empty());
}

TEST_F(TextLayoutTest, CharactersMapCaretsToBytes) {
    // Offsets count bytes of the source text: B is at 0, the two-byte letter at 1, the line break
    // at 3 and the second B at 4. The break itself gets no character entry.
    const auto r = Layout("B\xC3\xB9\nB");
    ASSERT_EQ(r.characters.size(), 3u);
    EXPECT_EQ(r.characters[0].byteOffset, 0u);
    EXPECT_EQ(r.characters[1].byteOffset, 1u);
    EXPECT_EQ(r.characters[2].byteOffset, 4u);
    EXPECT_EQ(r.characters[1].rect.x, 22.0f);
    EXPECT_EQ(r.characters[2].line, 1);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[1].firstCharacter, 2);
    EXPECT_EQ(r.lines[1].characterCount, 1);
    // A trailing line break opens an empty line for the caret.
    EXPECT_EQ(Layout("B\n").lineCount, 2);
}

TEST_F(TextLayoutTest, TheEngineReusesItsBuffers) {
    TextLayoutEngine engine;
    const std::string text = "<color=#FFAA00>Some text</color> that wraps <b>over</b> lines";
    // The result is a reference to the engine's own buffers, which the second call writes again.
    // The quads are therefore copied first, or the comparison would test the new result against
    // itself.
    const auto& first = engine.Layout(settings, text, {150, 300});
    const auto quads = first.quads;
    const auto* data = first.quads.data();
    const auto& second = engine.Layout(settings, text, {150, 300});
    // The same address means that the second layout filled the existing storage without a new
    // allocation.
    EXPECT_EQ(second.quads.data(), data);
    ASSERT_EQ(second.quads.size(), quads.size());
    for (std::size_t i = 0; i < quads.size(); ++i) {
        EXPECT_EQ(second.quads[i].rect, quads[i].rect);
    }
}

TEST_F(TextLayoutTest, ShapingPlacesMarksAndComposes) {
    // q has no precomposed form with an acute: the mark is positioned over it, taking no room.
    const auto marked = Layout("q\xCC\x81");
    ASSERT_EQ(marked.quads.size(), 2u);
    const float qAdvance = font->Atlas(32).Glyph(U'q').advance;
    EXPECT_FLOAT_EQ(marked.lines[0].width, qAdvance);
    const Rect q = marked.quads[0].rect;
    const Rect acute = marked.quads[1].rect;
    const float acuteCentre = acute.x + acute.width * 0.5f;
    EXPECT_GT(acuteCentre, q.x);
    EXPECT_LT(acuteCentre, q.XMax());
    EXPECT_GT(acute.y, marked.lines[0].baseline + 15.0f);  // above the x-height
    ASSERT_EQ(marked.characters.size(), 2u);
    EXPECT_EQ(marked.characters[1].byteOffset, 0u);  // a mark belongs to its base's cluster

    // Too narrow even for the base: the mark still stays on its base's line.
    const auto narrow = Layout("q\xCC\x81q\xCC\x81", {5, 200});
    ASSERT_EQ(narrow.lineCount, 2);
    EXPECT_EQ(narrow.lines[0].characterCount, 2);
    EXPECT_EQ(narrow.lines[1].characterCount, 2);

    // e + combining acute becomes the font's precomposed glyph.
    const auto composed = Layout("e\xCC\x81");
    const auto precomposed = Layout("\xC3\xA9");
    ASSERT_EQ(composed.quads.size(), 1u);
    EXPECT_EQ(composed.quads[0].rect, precomposed.quads[0].rect);
    EXPECT_EQ(composed.lines[0].width, precomposed.lines[0].width);
}

TEST_F(TextLayoutTest, RightToLeftTextsAreDrawnInTheGivenOrder) {
    // Display-ordered texts as the localisation layer hands them over: Hebrew with a vowel point
    // (shaped) and Arabic presentation forms (one glyph per code point).
    for (const std::string text :
         {"\xD7\xA9\xD6\xB8\xD7\x9C\xD7\x95\xD7\x9D", "\xEF\xBB\xA3\xEF\xBA\xAE\xEF\xBA\x8E"}) {
        const auto r = Layout(text);
        ASSERT_GE(r.characters.size(), 3u);
        // Position and byte offset must rise together, which shows that layout does not reorder
        // the text. Equal neighbours are allowed, because a mark shares its base's byte offset;
        // the checks after the loop then demand real progress from first to last.
        for (std::size_t i = 1; i < r.characters.size(); ++i) {
            EXPECT_GE(r.characters[i].byteOffset, r.characters[i - 1].byteOffset);
            EXPECT_GE(r.characters[i].rect.x, r.characters[i - 1].rect.x);
        }
        EXPECT_GT(r.characters.back().rect.x, r.characters.front().rect.x);
        EXPECT_GT(r.characters.back().byteOffset, r.characters.front().byteOffset);
    }
}

TEST_F(TextLayoutTest, FontMaterialIsSharedAndCopiesAreIndependent) {
    const auto& material = font->GetMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetShader().Name(), "UI/Default");
    EXPECT_EQ(material, font->GetMaterial());
    // The font hands out one shared material, so per-use stencil settings go on a copy. The last
    // check shows that setting them left the shared one without a stencil.
    Material stencil(*material);
    stencil.SetFloat("_Stencil", 1.0f);
    stencil.SetFloat("_StencilComp", 3.0f);
    EXPECT_TRUE(ResolveStencil(stencil, nullptr, PropertySheet{}).Enabled());
    EXPECT_FALSE(ResolveStencil(*material, nullptr, PropertySheet{}).Enabled());
}

}  // namespace
}  // namespace engine
