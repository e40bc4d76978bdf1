/*
 * Packs solid-colour textures into one atlas per shader name, then checks the regions, batch
 * materials and sprites that come out of it. An atlas is filled by hand, with BeginPack, a
 * PackTexture call per piece and EndPack, or by one PackTextures call over a list. Lookups then go
 * by shader name, with a texture id added for a region. A sprite shows the right piece only if the
 * atlas pixels, the material's texture and the region agree, so the tests compare them with each
 * other. Solid colours let a single sampled pixel tell which piece landed where.
 */
#include "effects/TexturePacker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture.h"
#include "presentation/projectiles/TrailTestSupport.h"
#include "support/EngineTestSupport.h"

namespace skyrend::effects {
namespace {

using engine::Color;

// The name matters as much as the pixels here: PackTextures is given no separate ids, so its
// regions are looked up by texture name. SetPixels gets exactly width * height entries.
std::shared_ptr<engine::Texture2D> Filled(const char* name, int width, int height, Color colour) {
    auto texture = std::make_shared<engine::Texture2D>(width, height);
    texture->name = name;
    texture->SetPixels(std::vector<Color>(static_cast<std::size_t>(width * height), colour));
    return texture;
}

class TexturePackerTest : public ::testing::Test, public presentation::test::TrailFixture {
protected:
    // GoogleTest builds a new fixture for each test, so atlases packed in one test are not there
    // in the next.
    TexturePacker packer;
};

TEST_F(TexturePackerTest, HandPlacedTexturesFillARowThenStartTheNext) {
    packer.BeginPack(256, 256, "Unlit/Transparent");
    const Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {1, 0, 1, 1}};
    // Four pieces of 64 fill the 256 wide row, so the fifth wraps to x 0, y 64. The textures share
    // the name "piece", which leaves the id passed beside them as the one thing that tells the
    // regions apart.
    for (int i = 0; i < 5; ++i)
        packer.PackTexture(Filled("piece", 64, 64, colours[i]), "r" + std::to_string(i));
    packer.EndPack();
    const float xs[] = {0, 64, 128, 192, 0};
    const float ys[] = {0, 0, 0, 0, 64};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const RegionAtlas region = packer.GetRegion("Unlit/Transparent", "r" + std::to_string(i));
        EXPECT_EQ(region._x, xs[i]);
        EXPECT_EQ(region._y, ys[i]);
        // The right edge is a fraction of the atlas width: the piece at x 192 ends at (192 + 64) /
        // 256 = 1.
        EXPECT_FLOAT_EQ(region._u2, (xs[i] + 64) / 256);
        // Sampling 10 pixels in from the corner stays clear of the borders; the wrapped fifth
        // piece is read at (10, 74).
        EXPECT_EQ(packer.GetAtlas("Unlit/Transparent")
                      ->GetPixel(static_cast<int>(xs[i]) + 10, static_cast<int>(ys[i]) + 10),
                  colours[i]);
    }
    const auto material = packer.GetBatchMaterial("Unlit/Transparent");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetShader().Name(), "Unlit/Transparent");
    // Pointer equality: the material must draw from the packed atlas itself, not from a copy.
    EXPECT_EQ(material->GetMainTexture(), packer.GetAtlas("Unlit/Transparent"));
}

TEST_F(TexturePackerTest, AutomaticAtlasRegionsMapTiledCoordinatesIntoTheirRegion) {
    engine::test::LogCapture console;
    // The null entry takes no space and does not stop the packing: Visor still starts at 128,
    // right after the 128 wide Body.
    packer.PackTextures(
        {Filled("Body", 128, 64, {1, 0, 0, 1}), nullptr, Filled("Visor", 64, 64, {0, 1, 0, 1})},
        "Custom/StandardCharacter", 256, 256);
    // This entry is logged at error level although the regions below are usable, so it does not
    // mean that packing failed.
    EXPECT_TRUE(console.Contains(engine::LogType::Error,
                                 "CREATING TEXTURE ATLAS FOR SHADER Custom/StandardCharacter"));
    const RegionAtlas visor = packer.GetRegion("Custom/StandardCharacter", "Visor");
    EXPECT_EQ(visor._x, 128.0f);
    // u 1.5 keeps its tile: floor 1 plus the mapped middle of the region.
    const float u = 1.5f;
    // The whole part of u selects the tile and the fraction is mapped into the region: half of 64
    // is 32, (128 + 32) / 256 = 0.625, plus tile 1 gives 1.625.
    const float mapped = std::floor(u) + visor.ToRectCoordinates(u - std::floor(u), 0.0f).x;
    EXPECT_FLOAT_EQ(mapped, 1.0f + (128.0f + 32.0f) / 256.0f);
    // The engine lacks the atlas's shader: the atlas still gets a textured material.
    ASSERT_NE(packer.GetBatchMaterial("Custom/StandardCharacter"), nullptr);
    EXPECT_EQ(packer.GetBatchMaterial("Custom/StandardCharacter")->GetMainTexture(),
              packer.GetAtlas("Custom/StandardCharacter"));
    // Unknown ids and names answer empty values.
    EXPECT_EQ(packer.GetRegion("Custom/StandardCharacter", "Gloves")._width, 0.0f);
    EXPECT_EQ(packer.GetAtlas("Other"), nullptr);
    EXPECT_EQ(packer.GetBatchMaterial("Other"), nullptr);
}

TEST_F(TexturePackerTest, SetRegionRepaintsOnlyItsRectangleAndABatchObjectCutsItsSprite) {
    packer.PackTextures({Filled("A", 32, 32, {1, 0, 0, 1}), Filled("B", 32, 32, {0, 1, 0, 1})},
                        "Custom/Batch", 64, 64);
    // The pixel array has to match the region's 32 by 32 size. B lies at x 32 to 63, so (40, 5)
    // must turn blue while (5, 5), inside A, stays red.
    packer.SetRegion("Custom/Batch", "B", std::vector<Color>(32 * 32, Color{0, 0, 1, 1}));
    const auto atlas = packer.GetAtlas("Custom/Batch");
    EXPECT_EQ(atlas->GetPixel(40, 5), (Color{0, 0, 1, 1}));
    EXPECT_EQ(atlas->GetPixel(5, 5), (Color{1, 0, 0, 1}));

    auto& object = engine::GameObject::Create("Piece");
    auto& sprites = object.AddComponent<engine::SpriteRenderer>();
    auto& batch = object.AddComponent<BaseBatchObject>();
    // The sprite is built during this call on the renderer of the same object, so the
    // SpriteRenderer is added beforehand.
    batch.SetBatchInfo(packer.GetBatchMaterial("Custom/Batch"), packer.GetRegion("Custom/Batch", "B"));
    ASSERT_NE(sprites.GetSprite(), nullptr);
    EXPECT_EQ(sprites.GetSprite()->GetRect(), (engine::Rect{32, 0, 32, 32}));
    // 32 pixels at 32 pixels per unit make the piece one world unit across.
    EXPECT_FLOAT_EQ(sprites.GetSprite()->PixelsPerUnit(), 32.0f);

    engine::test::LogCapture console;
    // With no renderer on the object, the call logs the object's name and returns; the null
    // material and empty region do no harm.
    engine::GameObject::Create("Bare").AddComponent<BaseBatchObject>().SetBatchInfo(nullptr, {});
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "Bare does not own a renderer component."));
}

}  // namespace
}  // namespace skyrend::effects
