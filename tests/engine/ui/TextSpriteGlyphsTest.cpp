#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestSupport.h"

namespace engine::ui {
namespace {

using test::UiFixture;

const char* const TestFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Labels without a lookup of their own draw from the default one, which arrives after they first laid out.
class TextSpriteGlyphsTest : public ::testing::Test {
protected:
    void TearDown() override { SetDefaultSpriteGlyphs(nullptr); }

    // Quads drawn from `sprite`, or from any sprite without one.
    static int SpriteQuads(const Text& label, const Sprite* sprite = nullptr) {
        int count = 0;
        for (const GlyphQuad& quad : label.Layout().quads)
            if (quad.sprite != nullptr && (sprite == nullptr || quad.sprite == sprite)) ++count;
        return count;
    }
};

TEST_F(TextSpriteGlyphsTest, BothTagFormsDrawTheDefaultAtlasSpriteSizedToTheLineOnceItArrives) {
    UiFixture ui;
    Canvas& canvas = ui.MakeCanvas();
    auto font = Font::Load(TestFont);
    ASSERT_NE(font, nullptr);
    // The tile's price form (self-closed, a trailing space) and the confirmation's (open tag).
    const char* const texts[] = {"<sprite name=\"EmojiGold\"/> 250", "<sprite name=\"EmojiGold\">250"};
    Text* labels[2] = {};
    for (int i = 0; i < 2; ++i) {
        labels[i] =
            &UiFixture::MakeGraphic<Text>("price" + std::to_string(i), canvas.GetTransform(), {300, 60});
        labels[i]->settings.font = font;
        labels[i]->settings.fontSize = 30;
        labels[i]->SetText(texts[i]);
    }
    ui.Frame();
    for (const Text* label : labels) EXPECT_EQ(SpriteQuads(*label), 0) << "no sprite yet";

    // The atlas is bound empty and filled in place later, as a published atlas arrives.
    auto atlas = std::make_shared<SpriteAtlas>();
    SetDefaultSpriteGlyphs([atlas](std::string_view name) { return atlas->GetSprite(name); });
    ui.Frame();
    for (const Text* label : labels) EXPECT_EQ(SpriteQuads(*label), 0);

    auto gold = Sprite::Create(std::make_shared<Texture2D>(32, 32), engine::Rect{0, 0, 32, 32});
    gold->name = "EmojiGold";
    atlas->Add(gold);
    MarkDefaultSpriteGlyphsChanged();
    ui.Frame();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(texts[i]);
        const Text& label = *labels[i];
        ASSERT_EQ(SpriteQuads(label, gold.get()), 1);
        const GlyphQuad& coin = label.Layout().quads.front();
        EXPECT_EQ(coin.sprite, gold.get());
        EXPECT_FLOAT_EQ(coin.rect.height, 30.0f);
        EXPECT_FLOAT_EQ(coin.rect.width, 30.0f);
        // The digits follow the coin on its line.
        const auto& characters = label.Layout().characters;
        ASSERT_EQ(characters.size(), i == 0 ? 5u : 4u);
        EXPECT_GE(characters.back().rect.x, coin.rect.x + coin.rect.width + 2.0f * 15.0f);
    }

    // A label's own lookup wins over the default.
    SpriteAtlas own;
    labels[0]->settings.spriteLookup = SpriteGlyphsFrom(own);
    ui.Frame();
    EXPECT_EQ(SpriteQuads(*labels[0], gold.get()), 0);

    SetDefaultSpriteGlyphs(nullptr);
    ui.Frame();
    EXPECT_EQ(SpriteQuads(*labels[1]), 0);
}

}  // namespace
}  // namespace engine::ui
