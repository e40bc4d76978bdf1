// The game's typeface: a font with a bold face draws its bold atlases from that face, and
// Font::Default opens the faces shipped under the content root, falling back with a warning.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/text/TextLayout.h"
#include "support/EngineTestSupport.h"

namespace engine::test {
namespace {

const std::string kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The glyph's ink size and advance, through the code-point path and the shaped (index) path.
struct Drawn {
    Vector2 size;
    float advance;
    Vector2 shapedSize;
    bool operator==(const Drawn&) const = default;
};

Drawn Draw(GlyphAtlas& atlas, char32_t c) {
    const AtlasGlyph& glyph = atlas.Glyph(c);
    std::vector<ShapedGlyph> shaped;
    const ShapeInput input{c, 0};
    atlas.Shape({&input, 1}, shaped);
    EXPECT_EQ(shaped.size(), 1u);
    const Vector2 shapedSize = shaped.empty() ? Vector2{} : atlas.GlyphByIndex(shaped[0].glyphIndex).size;
    return {glyph.size, glyph.advance, shapedSize};
}

TEST(DefaultFontTest, BoldAtlasDrawsTheBoldFaceNotTheEmboldenedRegular) {
    const auto font = Font::Load(kRegular, kBold);
    const auto boldFace = Font::Load(kBold);
    const auto regularOnly = Font::Load(kRegular);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(boldFace, nullptr);
    ASSERT_NE(regularOnly, nullptr);
    EXPECT_EQ(font->BoldPath(), kBold);
    EXPECT_EQ(regularOnly->BoldPath(), "");
    EXPECT_EQ(Font::Load(kRegular, "/no/such/bold.ttf"), nullptr);

    for (const char32_t c : {U'A', U'g', U'\u05D0'}) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_EQ(Draw(font->Atlas(32, true), c), Draw(boldFace->Atlas(32), c));
        EXPECT_EQ(Draw(font->Atlas(32), c), Draw(regularOnly->Atlas(32), c));
        // Emboldening grows the regular outline, which is not the bold face's drawing.
        EXPECT_NE(Draw(regularOnly->Atlas(32, true), c), Draw(boldFace->Atlas(32), c));
    }
}

TEST(DefaultFontTest, OpensTheShippedFacesOnceAndFallsBackWithAWarning) {
    struct Case {
        const char* what;
        bool regular;
        bool bold;
        std::string path;      // empty: the shipped regular face
        std::string boldPath;  // "bold": the shipped bold face
        const char* warning;   // nullptr: none
    };
    const std::vector<Case> cases = {
        {"both faces shipped", true, true, "", "bold", nullptr},
        {"bold face missing", true, false, "", "", "bold face is missing"},
        {"no face shipped", false, false, Font::FindSystemPath("sans-serif").value_or("?"), "",
         "typeface is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::filesystem::create_directories(dir.Path() / "Fonts");
        if (c.regular) std::filesystem::copy_file(kRegular, dir.Path() / "Fonts" / "Regular.ttf");
        if (c.bold) std::filesystem::copy_file(kBold, dir.Path() / "Fonts" / "Bold.ttf");
        ScopedEnv env{"SKYREND_CONTENT_DIR", dir.Path().string()};
        LogCapture log;
        const auto font = Font::Default();
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->Path(), c.path.empty() ? (dir.Path() / Font::DefaultRegularFile).string() : c.path);
        EXPECT_EQ(font->BoldPath(),
                  c.boldPath == "bold" ? (dir.Path() / Font::DefaultBoldFile).string() : "");
        EXPECT_EQ(log.Count(LogType::Warning), c.warning ? 1u : 0u);
        if (c.warning) {
            EXPECT_TRUE(log.Contains(LogType::Warning, c.warning));
        }
        // Shared: asked again, the same font and no second warning.
        EXPECT_EQ(Font::Default(), font);
        EXPECT_EQ(log.Count(LogType::Warning), c.warning ? 1u : 0u);
    }
}

}  // namespace
}  // namespace engine::test
