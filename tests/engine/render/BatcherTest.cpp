/*
 * Counts the draw calls that a frame needs for scenes of many sprites. Each test fills a
 * RenderFixture, takes one frame, and reads its sorted items together with the calls that cover
 * runs of them. Neighbours in draw order share a call as long as their sorting layer, texture,
 * stencil state and property block agree.
 */
#include <gtest/gtest.h>

#include "engine/Material.h"
#include "engine/render/RenderTestSupport.h"

namespace engine {
namespace {

using test::RenderFixture;

TEST(BatcherTest, ThousandAtlasSpritesInThreeSortingLayersTakeThreeCalls) {
    RenderFixture fixture;
    fixture.AddCamera();
    const SpriteAtlas atlas = RenderFixture::MakeAtlas("frame", 8);
    const char* layers[] = {"Background", "Avatars", "Foreground"};
    // The three layers split the sprites 334, 333 and 333. The eight atlas frames and five orders
    // mix inside a layer without breaking its batch, while a change of layer ends it despite the
    // shared texture.
    for (int i = 0; i < 1000; ++i) {
        fixture.AddSprite("s" + std::to_string(i), atlas.GetSprite("frame" + std::to_string(i % 8)),
                          {static_cast<float>(i % 10) - 5.0f, static_cast<float>(i % 7) - 3.0f, 0.0f},
                          layers[i % 3], i % 5);
    }
    const RenderFrame& frame = fixture.Frame();
    ASSERT_EQ(frame.items.size(), 1000u);
    ASSERT_EQ(frame.calls.size(), 3u);
    std::uint32_t drawn = 0;
    for (const DrawCall& call : frame.calls) {
        drawn += call.itemCount;
        // A sprite is a quad of two triangles: 6 indices here, and 4 vertices in the frame's
        // shared array.
        EXPECT_EQ(call.indexCount, call.itemCount * 6);
    }
    EXPECT_EQ(drawn, 1000u);
    EXPECT_EQ(frame.vertices.size(), 4000u);
}

TEST(BatcherTest, ASecondTextureSplitsBatchesWhereTheOrderInterleavesIt) {
    const auto a = RenderFixture::MakeAtlas("a", 1).GetSprite("a0");
    const auto b = RenderFixture::MakeAtlas("b", 1).GetSprite("b0");
    struct Case {
        int run;  // sprites of one texture in a row, by order in layer
        std::size_t calls;
    };
    // 1,000 sprites in one layer: runs of 500, 100, 2 and 1 of each texture.
    for (const Case c : {Case{500, 2}, Case{100, 10}, Case{2, 500}, Case{1, 1000}}) {
        // A new fixture per case keeps the previous case's sprites out of the count.
        RenderFixture fixture;
        fixture.AddCamera();
        for (int i = 0; i < 1000; ++i) {
            // The order i fixes the drawing sequence, so batches follow the runs: with run 2 the
            // textures go a, a, b, b, and 1000 / 2 gives 500 calls.
            fixture.AddSprite("s" + std::to_string(i), (i / c.run) % 2 == 0 ? a : b, {}, "Default", i);
        }
        EXPECT_EQ(fixture.Frame().calls.size(), c.calls) << "runs of " << c.run;
    }
}

TEST(BatcherTest, StencilBlocksAndOtherKindsDoNotBatch) {
    RenderFixture fixture;
    fixture.AddCamera();
    const auto sprite = RenderFixture::MakeAtlas("a", 1).GetSprite("a0");
    fixture.AddSprite("plain1", sprite, {}, "Default", 0);
    fixture.AddSprite("plain2", sprite, {}, "Default", 1);
    auto& masked = fixture.AddSprite("masked", sprite, {}, "Default", 2);
    // The change stays with this renderer's material; if it reached the plain sprites, they would
    // batch with this one.
    masked.GetMaterial().SetFloat("_StencilRefValue", 1.0f);
    masked.GetMaterial().SetFloat("_StencilCompareFunction", 3.0f);
    auto& tinted = fixture.AddSprite("tinted", sprite, {}, "Default", 3);
    MaterialPropertyBlock block;
    block.SetColor("_Color", Color::Red());
    tinted.SetPropertyBlock(block);
    fixture.AddSprite("plain3", sprite, {}, "Default", 4);
    const RenderFrame& frame = fixture.Frame();
    // The calls are plain1 with plain2, masked, tinted, plain3. The last matches the first two but
    // cannot join them, because two other sprites are drawn in between.
    ASSERT_EQ(frame.calls.size(), 4u);
    EXPECT_EQ(frame.calls[0].itemCount, 2u);
    const DrawItem& maskedItem = frame.items[frame.calls[1].firstItem];
    // The float properties arrive as whole numbers in the item's stencil state.
    EXPECT_EQ(maskedItem.stencil.compare, 3);
    EXPECT_EQ(maskedItem.stencil.reference, 1);
    EXPECT_EQ(frame.items[frame.calls[2].firstItem].block, tinted.PropertyBlock());
}

}  // namespace
}  // namespace engine
