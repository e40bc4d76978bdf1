/*
 * Checks how shader properties are stored and looked up: the precedence between property block,
 * material, globals and shader defaults, the copy a renderer makes of a shared material, and the
 * fixed length of global arrays. The tests set values through Material, MaterialPropertyBlock and
 * the static Shader calls, then read them from a recorded frame or straight from the property
 * sheets. The last test covers the stencil state worked out from the same properties.
 */
#include <gtest/gtest.h>

#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/render/RenderTestSupport.h"

namespace engine {
namespace {

using test::RenderFixture;

TEST(MaterialTest, PropertiesResolveBlockOverMaterialOverGlobalOverShaderDefault) {
    RenderFixture fixture;
    fixture.AddCamera();
    const auto sprite = RenderFixture::MakeAtlas("a", 1).GetSprite("a0");
    auto& renderer = fixture.AddSprite("s", sprite, {});
    auto shared = std::make_shared<Material>("Sprites/Default");
    renderer.SetSharedMaterial(shared);

    // "_Wipe" is set as a global, on the material and in the block, "_Magnitude" at the first two
    // and "_GlowColor" only as a global. Each value differs, so the number read back tells which
    // level won.
    Shader::SetGlobalFloat("_Wipe", 0.25f);
    Shader::SetGlobalColor("_GlowColor", Color::Green());
    Shader::SetGlobalFloat("_Magnitude", 1.0f);
    shared->SetFloat("_Wipe", 0.5f);
    shared->SetFloat("_Magnitude", 2.0f);
    MaterialPropertyBlock block;
    block.SetFloat("_Wipe", 0.75f);
    renderer.SetPropertyBlock(block);

    const RenderFrame& frame = fixture.Frame();
    ASSERT_EQ(frame.items.size(), 1u);
    const DrawItem& item = frame.items[0];
    // Looks a name up with what the draw item and frame recorded, not with the renderer's current
    // state.
    auto resolve = [&](const char* name) {
        return ResolveProperty(name, *item.material, item.block, *frame.globals);
    };
    EXPECT_EQ(AsFloat(resolve("_Wipe")), 0.75f);                // block
    EXPECT_EQ(AsFloat(resolve("_Magnitude")), 2.0f);            // material
    EXPECT_EQ(AsColor(resolve("_GlowColor")), Color::Green());  // global
    EXPECT_EQ(AsColor(resolve("_Color")), Color::White());      // shader default
    // A name that no level knows gives a null pointer, not a zero value.
    EXPECT_EQ(resolve("_Nothing"), nullptr);

    // An empty block removes it.
    renderer.SetPropertyBlock(MaterialPropertyBlock{});
    const RenderFrame& next = fixture.Frame();
    // With the block gone the lookup falls to the material's 0.5, not to the global 0.25.
    EXPECT_EQ(AsFloat(ResolveProperty("_Wipe", *next.items[0].material, next.items[0].block, *next.globals)),
              0.5f);
}

// The renderer keeps its block's storage from one block to the next: none of a larger block's values stay.
TEST(MaterialTest, ABlockSetOverALargerOneKeepsOnlyItsOwnValues) {
    RenderFixture fixture;
    fixture.AddCamera();
    const auto sprite = RenderFixture::MakeAtlas("a", 1).GetSprite("a0");
    auto& renderer = fixture.AddSprite("s", sprite, {});
    MaterialPropertyBlock large;
    large.SetFloat("_Wipe", 0.75f);
    large.SetFloat("_Magnitude", 3.0f);
    large.SetColor("_GlowColor", Color::Green());
    renderer.SetPropertyBlock(large);
    MaterialPropertyBlock small;
    // Shares one name with the larger block, so this test covers both a value that is replaced and
    // two that have to disappear.
    small.SetColor("_GlowColor", Color::Red());
    renderer.SetPropertyBlock(small);

    ASSERT_NE(renderer.PropertyBlock(), nullptr);
    EXPECT_EQ(renderer.PropertyBlock()->Sheet().Size(), 1u);
    const RenderFrame& frame = fixture.Frame();
    ASSERT_EQ(frame.items.size(), 1u);
    const DrawItem& item = frame.items[0];
    EXPECT_EQ(AsColor(ResolveProperty("_GlowColor", *item.material, item.block, *frame.globals)),
              Color::Red());
    // Searches the block's own sheet. ResolveProperty would go on to the material, the globals and
    // the shader default, so its result could not show by itself whether the block still held the
    // name.
    EXPECT_EQ(item.block->Sheet().Find("_Wipe"), nullptr);
    EXPECT_EQ(item.block->Sheet().Find("_Magnitude"), nullptr);
    MaterialPropertyBlock read;
    // Puts a value in the receiving block first: a size of 1 afterwards means GetPropertyBlock
    // replaces the contents, where merging would give 2.
    read.SetFloat("_Left", 1.0f);
    renderer.GetPropertyBlock(read);
    EXPECT_EQ(read.Sheet().Size(), 1u);
}

TEST(MaterialTest, SharedMaterialAndPerRendererCopy) {
    RenderFixture fixture;
    const auto sprite = RenderFixture::MakeAtlas("a", 1).GetSprite("a0");
    auto& first = fixture.AddSprite("first", sprite, {});
    auto& second = fixture.AddSprite("second", sprite, {});
    auto shared = std::make_shared<Material>("Custom/ColorWithStencil");
    first.SetSharedMaterial(shared);
    second.SetSharedMaterial(shared);
    // The first GetMaterial call gives this renderer its own copy and makes it the renderer's
    // shared material too. The red therefore reaches neither the second renderer nor the original.
    first.GetMaterial().SetColor("_Color", Color::Red());
    EXPECT_NE(first.GetSharedMaterial(), shared);
    EXPECT_EQ(second.GetSharedMaterial(), shared);
    EXPECT_EQ(shared->GetColor("_Color"), Color::White());
    EXPECT_EQ(first.GetSharedMaterial()->GetColor("_Color"), Color::Red());
    // A second call returns the same copy, so references obtained earlier still name the material
    // in use.
    EXPECT_EQ(&first.GetMaterial(), first.GetSharedMaterial().get());  // made once
    // A property counts as present when the shader declares it, even if it was never set. "_Flare"
    // is not declared and appears only once it has been set.
    EXPECT_TRUE(shared->HasProperty("_StencilRefValue"));
    EXPECT_FALSE(shared->HasProperty("_Flare"));
    shared->SetFloat("_Flare", 1.0f);
    EXPECT_TRUE(shared->HasProperty("_Flare"));
}

TEST(MaterialTest, ArraysKeepTheirFirstLengthAndKeywordsToggle) {
    RenderFixture fixture;
    // The first call fixes the array's length, here MaxLights, which the size check below shows to
    // be 18.
    Shader::SetGlobalVectorArray("LightColors", std::vector<Vector4>(Shader::MaxLights, Vector4{0, 0, 0, 1}));
    // Of these 30 values only the first 18 are stored. The last stored element comes from this
    // call, so the array was overwritten and not merely left alone.
    Shader::SetGlobalVectorArray("LightColors", std::vector<Vector4>(30, Vector4{1, 1, 1, 1}));
    // std::get_if gives null both when the name is missing and when it holds another type, so the
    // assertion below covers both.
    const auto* lights = std::get_if<std::vector<Vector4>>(Shader::Globals().Find("LightColors"));
    ASSERT_NE(lights, nullptr);
    EXPECT_EQ(lights->size(), 18u);
    EXPECT_EQ(lights->back(), (Vector4{1, 1, 1, 1}));
    Shader::SetGlobalFloatArray("_BodyParts", std::vector<float>(12, 1.0f));
    // Two values for an array of twelve: the other ten become 0 and do not keep their earlier 1.
    Shader::SetGlobalFloatArray("_BodyParts", {0.0f, 0.0f});
    const auto* parts = std::get_if<std::vector<float>>(Shader::Globals().Find("_BodyParts"));
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(*parts, (std::vector<float>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    Shader::EnableKeyword("_NORMALMAP");
    EXPECT_TRUE(Shader::IsKeywordEnabled("_NORMALMAP"));
    Shader::DisableKeyword("_NORMALMAP");
    EXPECT_FALSE(Shader::IsKeywordEnabled("_NORMALMAP"));
    Material material("Unlit/Texture");
    material.EnableKeyword("_ANIMATE");
    EXPECT_TRUE(material.IsKeywordEnabled("_ANIMATE"));
}

TEST(MaterialTest, ArraysWrittenFromSpansReuseTheirStorage) {
    RenderFixture fixture;
    const std::vector<Vector4> four(4, Vector4{1, 2, 3, 4});
    Shader::SetGlobalVectorArray("LightPositions", std::span<const Vector4>(four));  // first: sets
    const auto* positions = std::get_if<std::vector<Vector4>>(Shader::Globals().Find("LightPositions"));
    ASSERT_NE(positions, nullptr);
    // The address and version are noted before the second write, which has to keep the first and
    // change the second.
    const Vector4* storage = positions->data();
    const std::uint32_t version = Shader::Globals().Version();
    const std::vector<Vector4> two(2, Vector4{5, 5, 5, 5});
    Shader::SetGlobalVectorArray("LightPositions", std::span<const Vector4>(two));
    positions = std::get_if<std::vector<Vector4>>(Shader::Globals().Find("LightPositions"));
    EXPECT_EQ(positions->data(), storage);
    // The storage address is the same after a write in place, so the version is what shows that
    // the contents changed.
    EXPECT_NE(Shader::Globals().Version(), version);
    // The length stays at four: two new values, then two default elements in place of the old
    // ones.
    EXPECT_EQ(*positions, (std::vector<Vector4>{{5, 5, 5, 5}, {5, 5, 5, 5}, {}, {}}));

    Shader::SetGlobalFloatArray("LightRanges", std::vector<float>(3, 0.0f));
    const float longer[] = {1, 2, 3, 4, 5};
    // Five values meet a length of three, so 4 and 5 are dropped.
    Shader::SetGlobalFloatArray("LightRanges", std::span<const float>(longer));
    const auto* ranges = std::get_if<std::vector<float>>(Shader::Globals().Find("LightRanges"));
    ASSERT_NE(ranges, nullptr);
    EXPECT_EQ(*ranges, (std::vector<float>{1, 2, 3}));
}

TEST(MaterialTest, StencilStateFromMaterialAndUiNames) {
    RenderFixture fixture;
    const PropertySheet& globals = Shader::Globals();
    Material plain("Sprites/Default");
    EXPECT_FALSE(ResolveStencil(plain, nullptr, globals).Enabled());
    Material fog("Custom/ColorWithStencil");  // writes its reference where it draws
    // Nothing is set on this material, so the state comes from its shader's own defaults.
    const StencilState writes = ResolveStencil(fog, nullptr, globals);
    EXPECT_EQ(writes.compare, 8);
    EXPECT_EQ(writes.passOperation, 2);
    EXPECT_EQ(writes.reference, 1);
    Material masked("UI/Default");
    // The UI shader uses different property names from the shader above, and ResolveStencil has to
    // read both sets into the same state.
    masked.SetInt("_Stencil", 4);
    masked.SetInt("_StencilComp", 3);
    masked.SetInt("_StencilReadMask", 15);
    const StencilState ui = ResolveStencil(masked, nullptr, globals);
    EXPECT_EQ(ui.reference, 4);
    EXPECT_EQ(ui.compare, 3);
    EXPECT_EQ(ui.readMask, 15);
    // No pass operation was set on this material, and it resolves to 0.
    EXPECT_EQ(ui.passOperation, 0);
    // An unknown shader name gives null from Find, while constructing a Material with it throws.
    EXPECT_EQ(Shader::Find("Nope"), nullptr);
    EXPECT_THROW(Material("Nope"), std::invalid_argument);
    for (const char* name : {"Custom/ColorWithStencil", "Custom/Compose", "Custom/Brightpass", "Custom/BlurH",
                             "Custom/BlurV", "Unlit/Texture"}) {
        // The streamed name tells which shader is missing when one of the loop's checks fails.
        EXPECT_NE(Shader::Find(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace engine
