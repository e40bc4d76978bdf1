/*
 * Renders small scenes and reads the recorded frame (passes, draw items, blits and allocations) to
 * check the glow effect, the blackout stencil and shadows, and several one-shot set-up components.
 * For the glow, targets listed by EffectTarget are drawn into an image of their own, blurred at a
 * fifth of the screen size and composed over the camera image by the last blit. Visibility is
 * taken from earlier frames, so the glow tests step the fixture before they look at a frame.
 * Components that act on waking get their fields while their object is inactive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "RenderingTestSupport.h"
#include "engine/LayerMask.h"
#include "engine/Shader.h"
#include "rendering/PostEffects.h"

namespace skyrend::presentation {
namespace {

// Passes of the frame drawn by a command buffer (the glow image), with the renderers they drew.
std::vector<const engine::Renderer*> GlowDraws(const engine::RenderFrame& frame,
                                               const engine::RenderTexture* glow) {
    std::vector<const engine::Renderer*> drawn;
    for (const engine::PassRecord& pass : frame.passes) {
        // A null glow matches nothing, so passes that have a null target themselves are not
        // counted as glow.
        if (pass.target == glow && glow != nullptr) {
            // Each pass owns a contiguous run of the frame's item list. With firstItem 5 and
            // itemCount 2 it drew items 5 and 6.
            for (std::uint32_t i = 0; i < pass.itemCount; ++i) {
                drawn.push_back(frame.items[pass.firstItem + i].renderer);
            }
        }
    }
    return drawn;
}

class PostEffectsTest : public ::testing::Test {
protected:
    ComposeEffects& AddGlow() { return camera.GetGameObject().AddComponent<ComposeEffects>(); }
    EffectTarget& AddTarget(engine::SpriteRenderer& renderer, engine::Color color) {
        auto& target = renderer.GetGameObject().AddComponent<EffectTarget>();
        // Set after the component was added, so code running inside AddComponent still sees the
        // default colour. Tests step a frame before they rely on this one.
        target._glowColor = color;
        return target;
    }

    test::RenderingFixture fixture{1920, 1080};
    engine::Camera& camera = fixture.AddCamera();
};

TEST_F(PostEffectsTest, WithNothingToGlowTheCameraImageStillReachesTheScreen) {
    ComposeEffects& glow = AddGlow();
    const engine::RenderFrame& frame = fixture.Frame();
    // Stops the test here when the effect made no camera, since the next lines read through the
    // pointer.
    ASSERT_NE(glow.RenderCamera(), nullptr);
    EXPECT_EQ(glow.RenderCamera()->GetGameObject().GetName(), "PostProcessCamera");
    // 0x20000 is 1 << 17, so this camera sees layer 17 alone.
    EXPECT_EQ(glow.RenderCamera()->cullingMask, 0x20000);
    EXPECT_FALSE(glow.RenderCamera()->IsEnabled());
    // One pass only: the effect's camera is disabled and adds none of its own.
    ASSERT_EQ(frame.passes.size(), 1u);
    ASSERT_EQ(frame.blits.size(), 1u);
    EXPECT_EQ(frame.blits[0].source, frame.passes[0].target);  // the camera's own image
    EXPECT_EQ(frame.blits[0].target, nullptr);                 // onto the screen
    EXPECT_EQ(frame.blits[0].material, nullptr);               // unchanged
}

TEST_F(PostEffectsTest, AFullHdGlowBlursAtAFifthAndComposesOverTheImage) {
    auto& rocket = fixture.AddSprite("rocket", {});
    // A sprite without a target component, there to show that the glow image receives the rocket
    // and nothing else.
    fixture.AddSprite("plain", {1.0f, 0.0f, 0.0f});
    AddTarget(rocket, engine::Color::Red());
    ComposeEffects& glow = AddGlow();
    fixture.Step();  // the target becomes visible
    const engine::RenderFrame& frame = fixture.Frame();
    ASSERT_NE(glow.Pass(), nullptr);
    // 1920 / 5 = 384 and 1080 / 5 = 216.
    EXPECT_EQ(glow.Pass()->DownsampleWidth(), 384);
    EXPECT_EQ(glow.Pass()->DownsampleHeight(), 216);
    const engine::RenderTexture* glowImage = glow.Pass()->TargetTexture().get();
    EXPECT_EQ(GlowDraws(frame, glowImage), (std::vector<const engine::Renderer*>{&rocket}));
    std::vector<std::pair<int, int>> temporaries;
    for (const engine::AllocationRecord& a : frame.allocations) {
        // Full-width temporaries are left out, as only the reduced sizes matter for the check
        // below.
        if (a.temporary && a.texture != nullptr && a.width != 1920) {
            temporaries.emplace_back(a.width, a.height);
        }
    }
    // The blurs go through the pass's own two images at a fifth, none taken from the temporaries.
    EXPECT_EQ(std::count(temporaries.begin(), temporaries.end(), std::make_pair(384, 216)), 0);
    // A set of targets, so repeated blur steps that alternate between the same two images still
    // count as two.
    std::set<const engine::RenderTexture*> fifths;
    for (const engine::BlitRecord& blit : frame.blits) {
        if (blit.width == 384 && blit.height == 216) fifths.insert(blit.target);
    }
    EXPECT_EQ(fifths.size(), 2u);
    // The last blit adds the glow over the camera image onto the screen.
    ASSERT_FALSE(frame.blits.empty());
    const engine::BlitRecord& compose = frame.blits.back();
    EXPECT_EQ(compose.target, nullptr);
    ASSERT_NE(compose.material, nullptr);
    EXPECT_EQ(compose.material->GetShader().Name(), "Custom/Compose");
    // The colour reaches the shader through the renderer's property block, not through its
    // material.
    EXPECT_EQ(AsColor(rocket.PropertyBlock()->Sheet().Find("_GlowColor")), engine::Color::Red());
}

TEST_F(PostEffectsTest, ATargetOutOfViewIsNotDrawnIntoTheGlowAndReturnsOnce) {
    auto& rocket = fixture.AddSprite("rocket", {});
    AddTarget(rocket, engine::Color::White());
    ComposeEffects& glow = AddGlow();
    fixture.Step();
    const engine::RenderTexture* glowImage = nullptr;
    // The image pointer is kept for the later checks, which therefore need the pass to hold on to
    // the same texture. The closing check for one draw would fail if it had been replaced, even
    // though the check for no draws would still pass.
    EXPECT_EQ(GlowDraws(fixture.Frame(), glowImage = glow.Pass()->TargetTexture().get()).size(), 1u);
    rocket.GetTransform().SetPosition({100.0f, 0.0f, 0.0f});
    fixture.Step();
    fixture.Step();  // the frame it was last drawn in has passed
    EXPECT_TRUE(EffectTarget::Targets().empty());
    EXPECT_TRUE(GlowDraws(fixture.Frame(), glowImage).empty());
    rocket.GetTransform().SetPosition({});
    fixture.Step();
    fixture.Step();
    EXPECT_EQ(GlowDraws(fixture.Frame(), glowImage).size(), 1u);
    // Coming back into view must not add a second entry for the same target.
    EXPECT_EQ(EffectTarget::Targets().size(), 1u);
}

// A muzzle flash is listed when enabled, before its renderer ever shows: while the renderer is off it adds no
// glow; once it shows, its glow is drawn as the game camera projects it, over the flash.
TEST_F(PostEffectsTest, ASwitchedOffTargetAddsNoGlowAndAShownOneLiesOverItsRenderer) {
    auto& flash = fixture.AddSprite("flash", {2.0f, 1.0f, 0.0f});
    // Switched off before the target component is added, so the listing cannot come from the
    // renderer having been drawn.
    flash.SetEnabled(false);
    AddTarget(flash, engine::Color::White());
    ComposeEffects& glow = AddGlow();
    fixture.Step();
    fixture.Step();
    ASSERT_EQ(EffectTarget::Targets().size(), 1u) << "listed from its enabling";
    const engine::RenderTexture* glowImage = glow.Pass()->TargetTexture().get();
    EXPECT_TRUE(GlowDraws(fixture.Frame(), glowImage).empty());
    // A listed target is not enough to start the composition: with nothing to draw, the last blit
    // carries no material.
    EXPECT_EQ(fixture.Frame().blits.back().material, nullptr) << "the camera image passes unchanged";

    flash.SetEnabled(true);
    fixture.Step();
    const engine::RenderFrame& frame = fixture.Frame();
    EXPECT_EQ(GlowDraws(frame, glowImage), (std::vector<const engine::Renderer*>{&flash}));
    const engine::PassRecord* glowPass = nullptr;
    for (const engine::PassRecord& pass : frame.passes) {
        if (pass.target == glowImage) glowPass = &pass;
    }
    ASSERT_NE(glowPass, nullptr);
    // The glow pass has to use the game camera's own matrix. With any other projection the glow
    // would land beside the sprite it belongs to.
    const engine::Matrix4x4 seen = camera.ViewProjection();
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_NEAR(glowPass->viewProjection.At(row, column), seen.At(row, column), 1e-5f)
                << row << ", " << column;
        }
    }
}

TEST_F(PostEffectsTest, TheBlackoutStencilLetsEnemiesDrawOnlyInTheVisibleRegion) {
    struct Case {
        const char* name;
        std::string_view compareProperty;
    };
    // The two shaders name their compare property differently, so the same reference and
    // comparison are written under each name and must resolve to the same draw state.
    for (const Case c :
         {Case{"pawn", ShaderIDs::StencilCompareFunction}, Case{"bar", ShaderIDs::CompareFunction}}) {
        auto& enemy = fixture.AddSprite(c.name, {});
        SetStencilInfo(enemy, BlackoutStencil::Reference, BlackoutStencil::Compare, c.compareProperty);
        const engine::RenderFrame& frame = fixture.Frame();
        const auto item = std::find_if(frame.items.begin(), frame.items.end(),
                                       [&](const engine::DrawItem& d) { return d.renderer == &enemy; });
        // The enemy must have been drawn at all before its stencil state can be read from the
        // item.
        ASSERT_NE(item, frame.items.end()) << c.name;
        EXPECT_EQ(item->stencil.reference, 10) << c.name;
        EXPECT_EQ(item->stencil.compare, 3) << c.name;  // equal
        engine::Object::Destroy(enemy.GetGameObject());
    }
}

TEST_F(PostEffectsTest, SceneGlobalsStartWithEveryBodyPartShownAndDarkLights) {
    // Adding the component is enough. The globals are read straight afterwards, without a step.
    engine::GameObject::Create("globals").AddComponent<InitGlobalShaderVariables>();
    const engine::PropertySheet& globals = engine::Shader::Globals();
    EXPECT_EQ(std::get<std::vector<float>>(*globals.Find("_BodyParts")), std::vector<float>(12, 1.0f));
    EXPECT_EQ(std::get<std::vector<engine::Vector4>>(*globals.Find("_InstanceColors")).size(), 8u);
    const auto& colors = std::get<std::vector<engine::Vector4>>(*globals.Find("LightColors"));
    ASSERT_EQ(colors.size(), 18u);
    // The last of the 18 light slots, as many as the light controller uploads at most. Dark means
    // black with an alpha of 1, not four zeros.
    EXPECT_EQ(colors[17], (engine::Vector4{0, 0, 0, 1}));
    EXPECT_TRUE(engine::Shader::IsKeywordEnabled("_NORMALMAP"));
}

TEST_F(PostEffectsTest, OneShotSetUpsSortTileAndSplitTheBackground) {
    engine::GameObject& root = engine::GameObject::Create("prop");
    auto& own = root.AddComponent<engine::SpriteRenderer>();
    auto& child = fixture.AddSprite("child", {});
    child.GetTransform().SetParent(&root.GetTransform());
    auto& sorter = root.AddComponent<SetSortingLayer>();
    // These fields are set after the component was added to an active object, so the sorting is
    // checked only after the step below. It must reach the object's own renderer and its child's.
    sorter._sortingLayer = SortingLayer::ForegroundProp;
    sorter._orderInLayer = 4;
    fixture.Step();
    for (const engine::Renderer* r :
         {static_cast<engine::Renderer*>(&own), static_cast<engine::Renderer*>(&child)}) {
        EXPECT_EQ(r->GetSortingLayerName(), "ForegroundProp");
        EXPECT_EQ(r->GetSortingOrder(), 4);
    }

    engine::GameObject& tiled = engine::GameObject::Create("tiled");
    auto& tiledRenderer = tiled.AddComponent<engine::SpriteRenderer>();
    // Inactive while the references are filled in. Activation alone then writes the property
    // block, as no step comes before the check.
    tiled.SetActive(false);
    auto& rez = tiled.AddComponent<SetGlowShaderRez>();
    rez._renderer = &tiledRenderer;
    rez._defaultMaterialScaling = {2, 3, 0.5f, 0};
    tiled.SetActive(true);
    EXPECT_EQ(AsVector(tiledRenderer.PropertyBlock()->Sheet().Find("_MainTex_ST")),
              (engine::Vector4{2, 3, 0.5f, 0}));

    engine::LayerMask::SetLayerName(8, "Background");
    // The order matters because both rounds share one camera. The first round clears bit 8 (256)
    // of its culling mask, so the second passes only if the disabled case puts that bit back. The
    // clear flags have to switch back in the same way.
    for (const bool enabled : {true, false}) {
        engine::GameObject& dofObject = engine::GameObject::Create("dof");
        engine::Camera& dof = dofObject.AddComponent<engine::Camera>();
        engine::GameObject& toggleObject = engine::GameObject::Create("toggle");
        // Kept inactive until both cameras and the flag are set, because the toggle does its work
        // on activation.
        toggleObject.SetActive(false);
        auto& toggle = toggleObject.AddComponent<ToggleDepthOfField>();
        toggle._mainCamera = &camera;
        toggle._depthOfFieldCamera = &dof;
        toggle._enableDepthOfField = enabled;
        toggleObject.SetActive(true);
        EXPECT_EQ(dofObject.ActiveSelf(), enabled);
        EXPECT_EQ((camera.cullingMask & (1 << 8)) == 0, enabled);
        EXPECT_EQ(camera.clearFlags,
                  enabled ? engine::CameraClearFlags::Depth : engine::CameraClearFlags::SolidColor);
    }
}

TEST_F(PostEffectsTest, WithoutABlackoutMatchTheShadowsStayOff) {
    engine::GameObject& maskObject = engine::GameObject::Create("VisibilityCamera");
    engine::Camera& mask = maskObject.AddComponent<engine::Camera>();
    maskObject.SetActive(false);
    engine::GameObject& shadowsObject = engine::GameObject::Create("Shadows");
    shadowsObject.AddComponent<engine::Camera>().depth = 1.0f;
    auto& shadows = shadowsObject.AddComponent<RenderShadows>();
    shadows._targetCamera = &mask;
    shadows._mainSceneCamera = &camera;
    shadows._shadowMaskShader = engine::Shader::Find("Unlit/Texture");
    // The fields above were set after the component was added to an active object. Switching it
    // off and on runs the enabling again with all of them in place.
    shadowsObject.SetActive(false);
    shadowsObject.SetActive(true);  // enabled again: no client service, so no blackout match
    fixture.Step();
    EXPECT_FALSE(shadows.Active());
    EXPECT_FALSE(maskObject.ActiveSelf());
    // The scene camera has not been redirected into a texture.
    EXPECT_EQ(camera.targetTexture, nullptr);
}

}  // namespace
}  // namespace skyrend::presentation
