/*
 * Checks that the constants used for rendering agree with the engine's own tables: sorting layers,
 * animator parameter hashes, layer numbers and stencil properties. The layer and stencil tests
 * need a running engine and so create a fixture of their own.
 */
#include <gtest/gtest.h>

#include <string>

#include "RenderingTestSupport.h"
#include "engine/LayerMask.h"
#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/animation/Animator.h"
#include "rendering/AnimationIDs.h"
#include "rendering/RenderIds.h"

namespace skyrend::presentation {
namespace {

TEST(RenderIdsTest, TheSortingLayerEnumerationFollowsTheEngineList) {
    for (int i = 0; i <= static_cast<int>(SortingLayer::Debug); ++i) {
        // The round trip holds only if each id has a name of its own. Two ids sharing a name could
        // not both come back. It says nothing about the enumerators' names, which is why single
        // layers are compared by name below.
        EXPECT_EQ(engine::SortingLayer::NameToID(engine::SortingLayer::IDToName(i)), i);
    }
    EXPECT_EQ(engine::SortingLayer::IDToName(static_cast<int>(SortingLayer::Avatars)), "Avatars");
    EXPECT_EQ(engine::SortingLayer::IDToName(static_cast<int>(SortingLayer::JetpackFX)), "JetpackFX");
    EXPECT_EQ(SortingLayerNames::Projectiles(), static_cast<int>(SortingLayer::Projectiles));
    EXPECT_EQ(SortingLayerNames::ProjectileTrails(), static_cast<int>(SortingLayer::ProjectileTrails));
}

TEST(RenderIdsTest, AnimationIdsHashTheirParameterNamesWithTheFiveExceptions) {
    const AnimationIDs& ids = AnimationIDs::Get();
    struct Case {
        int id;
        const char* name;
    };
    // The hashed text is not always the field's name without its suffix: HighlightParam is the
    // hash of "Highlighted".
    for (const Case c :
         {Case{ids.SelectedParam, "Selected"}, Case{ids.HighlightParam, "Highlighted"},
          Case{ids.CommonEffectsAnimationID, "Common"}, Case{ids.LegendaryEffectsAnimationID, "Legendary"},
          Case{ids.ViewModeParam, "ViewMode"}, Case{ids.SingleParam, "Single"}}) {
        EXPECT_EQ(c.id, engine::Animator::StringToHash(c.name)) << c.name;
    }
    EXPECT_NE(ids.IntroParam, ids.OutroParam);
    // Each call returns the same object, so a reference to it can be kept.
    EXPECT_EQ(&ids, &AnimationIDs::Get());
}

TEST(RenderIdsTest, LayerIdsAreReadOncePerEngine) {
    {
        test::RenderingFixture fixture;
        engine::LayerMask::SetLayerName(8, "BackgroundUI");
        engine::LayerMask::SetLayerName(9, "3DUI");
        // The first read fixes the values for this engine, so layer names must be set before it. A
        // name the engine does not know gives -1.
        const LayerMaskIDs ids = LayerMaskIDs::Get();
        EXPECT_EQ(ids.BackgroundUI, 8);
        EXPECT_EQ(ids.ThreeDUI, 9);
        EXPECT_EQ(ids.NewThreeDUI, -1);
        engine::LayerMask::SetLayerName(10, "New3DUI");
        EXPECT_EQ(LayerMaskIDs::Get().NewThreeDUI, -1);  // kept from the first read
    }
    // The first fixture is gone by now, and its cached numbers with it: the layer that was 8 is
    // unknown to the new engine.
    test::RenderingFixture next;
    EXPECT_EQ(LayerMaskIDs::Get().BackgroundUI, -1);
}

TEST(RenderIdsTest, StencilNamesReachTheDrawState) {
    test::RenderingFixture fixture;
    engine::Material material("Sprites/Default");
    // Two families of property names, one for sprites and one for the interface, must end in the
    // same stencil state fields. Equal resolves to 3 and NotEqual to 6.
    material.SetInt(ShaderIDs::StencilRefValue, 10);
    material.SetInt(ShaderIDs::StencilCompareFunction, static_cast<int>(CompareFunction::Equal));
    const engine::StencilState pawn = engine::ResolveStencil(material, nullptr, engine::Shader::Globals());
    EXPECT_EQ(pawn.reference, 10);
    EXPECT_EQ(pawn.compare, 3);
    engine::Material ui("UI/Default");
    ui.SetInt(ShaderStencilPropertyIDs::StencilReferenceValueID, GlobalStencilIDs::CutoutMask);
    ui.SetInt(ShaderStencilPropertyIDs::StencilCompID, static_cast<int>(CompareFunction::NotEqual));
    const engine::StencilState cutout = engine::ResolveStencil(ui, nullptr, engine::Shader::Globals());
    EXPECT_EQ(cutout.reference, 1);
    EXPECT_EQ(cutout.compare, 6);
}

}  // namespace
}  // namespace skyrend::presentation
