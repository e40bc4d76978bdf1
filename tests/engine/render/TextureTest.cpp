/*
 * Checks the path from image bytes to texture to sprite, the lookup of sprites in an atlas, and
 * the pooling of temporary render textures. The first two are read straight from the objects.
 * Pooling is checked twice, by comparing the returned textures and by counting the allocate and
 * release commands in the next recorded frame.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "engine/Texture.h"
#include "engine/render/RenderTestSupport.h"

namespace engine {
namespace {

using test::RenderFixture;

// A 2x2 PNG: top row opaque red, bottom row blue (the right one half transparent).
constexpr std::array<std::uint8_t, 75> TwoByTwo{
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72,
    0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xcf, 0xc0, 0xf0, 0x1f, 0x84, 0x19, 0xa0, 0x74, 0x03, 0x00, 0x43, 0x4f, 0x07, 0x7a, 0x9a,
    0x31, 0xce, 0x98, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

TEST(TextureTest, DownloadedPngBecomesATextureWithRowsFromTheBottom) {
    RenderFixture fixture;
    Texture2D texture(8, 8);
    // Kept from before the load, to show that new pixels change the version.
    const std::uint32_t version = texture.Version();
    ASSERT_TRUE(texture.LoadImage(TwoByTwo));
    EXPECT_EQ(texture.Width(), 2);
    EXPECT_EQ(texture.Height(), 2);
    EXPECT_NE(texture.Version(), version);  // uploaded again
    // Pixel rows count from the bottom, so the image's top row is y = 1 and its bottom row y = 0.
    EXPECT_EQ(texture.GetPixel(0, 1), Color::Red());
    EXPECT_EQ(texture.GetPixel(0, 0), Color::Blue());
    EXPECT_NEAR(texture.GetPixel(1, 0).a, 128.0f / 255.0f, 1e-6f);

    // A sprite cut from it is sized by its pixels per unit.
    auto sprite = Sprite::Create(std::make_shared<Texture2D>(texture.Width(), texture.Height()), {0, 0, 2, 2},
                                 {0.5f, 0.5f}, 4.0f);
    // 2 pixels at 4 pixels per unit give 0.5 units each way.
    EXPECT_EQ(sprite->Size(), (Vector2{0.5f, 0.5f}));

    const std::uint8_t garbage[] = {1, 2, 3, 4, 5};
    // A failed load, from bad or empty data, returns false and leaves the earlier image as it was:
    // still 2 wide, still red at the top.
    EXPECT_FALSE(texture.LoadImage(garbage));
    EXPECT_FALSE(texture.LoadImage({}));
    EXPECT_EQ(texture.Width(), 2);
    EXPECT_EQ(texture.GetPixel(0, 1), Color::Red());
}

TEST(TextureTest, AtlasesFindSpritesByNameAndFrameLists) {
    const SpriteAtlas atlas = RenderFixture::MakeAtlas("run_", 4);
    EXPECT_EQ(atlas.Count(), 4u);
    ASSERT_NE(atlas.GetSprite("run_2"), nullptr);
    // The third cell of a row of 16-pixel cells: 2 * 16 = 32.
    EXPECT_EQ(atlas.GetSprite("run_2")->GetRect().x, 32.0f);
    EXPECT_EQ(atlas.GetSprite("jump_0"), nullptr);
    // Collects the sprites whose names are this prefix and a number, in number order. An unknown
    // prefix gives an empty list, not an error.
    const auto frames = atlas.GetFrames("run_");
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[3]->name, "run_3");
    EXPECT_TRUE(atlas.GetFrames("jump_").empty());
}

TEST(TextureTest, TemporaryRenderTexturesAreReusedAndRecorded) {
    RenderFixture fixture;
    auto first = RenderTexture::GetTemporary(128, 64, 16);
    // Has to come before the next request: only a texture that was given back can be handed out
    // again.
    RenderTexture::ReleaseTemporary(first);
    auto again = RenderTexture::GetTemporary(128, 64, 16);
    EXPECT_EQ(again, first);
    // Same size but another depth, so the pooled texture does not fit and a new one is made.
    auto other = RenderTexture::GetTemporary(128, 64, 24);
    EXPECT_NE(other, first);
    EXPECT_EQ(other->DepthBits(), 24);
    RenderTexture::ReleaseTemporary(again);
    RenderTexture::ReleaseTemporary(other);
    // The requests and releases above happened outside any frame; they appear in the commands of
    // the frame stepped next.
    const RenderFrame& frame = fixture.Frame();
    int allocations = 0;
    int releases = 0;
    for (const RenderCommand& c : frame.commands) {
        allocations += c.type == RenderCommand::Type::Allocate ? 1 : 0;
        releases += c.type == RenderCommand::Type::Release ? 1 : 0;
    }
    // Reuse records no allocation, so only first and other count. Every release is recorded, and
    // the reused texture was released twice: 2 + 1 = 3.
    EXPECT_EQ(allocations, 2);
    EXPECT_EQ(releases, 3);
}

}  // namespace
}  // namespace engine
