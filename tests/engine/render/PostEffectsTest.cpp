/*
 * Checks the glow pass, the blackout pass and debug lines by what one stepped frame records. A
 * test builds its scene on a RenderFixture, calls Frame() and then reads the passes, blits,
 * commands, items or allocations of the returned frame. The pass tests put their pass inside an
 * EffectProbe on the camera, so it runs while Frame() is stepping and has to be hooked up before
 * that call. The callbacks capture test locals by reference, so no frame may be stepped once those
 * locals are gone.
 */
#include <gtest/gtest.h>

#include "engine/Debug.h"
#include "engine/ScreenPasses.h"
#include "engine/Shader.h"
#include "engine/render/RenderTestSupport.h"

namespace engine {
namespace {

using test::RenderFixture;

// Runs a pass as the camera's image effect.
class EffectProbe : public MonoBehaviour, public IImageEffect {
public:
    // Must be assigned before the first frame with this probe: calling an empty std::function
    // throws std::bad_function_call.
    std::function<void(const std::shared_ptr<RenderTexture>&, const std::shared_ptr<RenderTexture>&)> run;
    void OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                       const std::shared_ptr<RenderTexture>& destination) override {
        run(source, destination);
    }
};

TEST(GlowPassTest, WithNothingToGlowTheImageIsCopied) {
    RenderFixture fixture(1920, 1080);
    Camera& camera = fixture.AddCamera();
    GlowPass glow(1920, 1080);
    // A fifth of the screen each way: 1920 / 5 = 384 and 1080 / 5 = 216.
    EXPECT_EQ(glow.DownsampleWidth(), 384);
    EXPECT_EQ(glow.DownsampleHeight(), 216);
    // Filled in by the callback during Frame(). Afterwards only the address is compared, never
    // dereferenced, because the image has been released by then.
    const RenderTexture* source = nullptr;
    auto& effect = camera.GetGameObject().AddComponent<EffectProbe>();
    effect.run = [&](const auto& src, const auto& dst) {
        source = src.get();
        // The empty braces are the target list: with no targets the pass must skip its own drawing
        // and blurring but still fill the destination.
        glow.Render(src, dst, {}, &camera);
    };
    const RenderFrame& frame = fixture.Frame();
    ASSERT_EQ(frame.passes.size(), 1u);
    EXPECT_EQ(frame.passes[0].target, source);  // the camera drew off-screen for the effect
    ASSERT_EQ(frame.blits.size(), 1u);
    EXPECT_EQ(frame.blits[0].source, source);
    EXPECT_EQ(frame.blits[0].target, nullptr);    // the screen
    EXPECT_EQ(frame.blits[0].material, nullptr);  // a plain copy
    std::vector<RenderCommand::Type> types;
    for (const RenderCommand& c : frame.commands) {
        types.push_back(c.type);
    }
    using T = RenderCommand::Type;
    // The order matters: the off-screen image exists before the camera draws into it and is given
    // back only after the copy has read it.
    EXPECT_EQ(types, (std::vector<T>{T::Allocate, T::Pass, T::Blit, T::Release}));
}

TEST(GlowPassTest, TargetsAreDrawnBlurredAtAFifthAndComposed) {
    RenderFixture fixture(1920, 1080);
    Camera& camera = fixture.AddCamera();
    const auto sprite = RenderFixture::MakeAtlas("a", 1).GetSprite("a0");
    auto& glowing = fixture.AddSprite("rocket", sprite, {});
    fixture.AddSprite("plain", sprite, {});
    GlowPass glow(1920, 1080);
    glow.addGaussianBlur = true;
    glow.bloomIntensity = 2.0f;
    const GlowTarget targets[] = {{&glowing, Color::Red(), nullptr}};
    auto& effect = camera.GetGameObject().AddComponent<EffectProbe>();
    effect.run = [&](const auto& src, const auto& dst) { glow.Render(src, dst, targets, &camera); };

    const RenderFrame& frame = fixture.Frame();
    // Pass 0 is the camera's own drawing of the scene, pass 1 the glow targets drawn again into
    // the glow texture.
    ASSERT_EQ(frame.passes.size(), 2u);
    const PassRecord& glowPass = frame.passes[1];
    EXPECT_EQ(glowPass.target, glow.TargetTexture().get());
    EXPECT_EQ(glowPass.clear, ClearMode::ColorAndDepth);
    // Only the rocket is listed as a target, so the plain sprite must not appear here although it
    // shares the same sprite. firstItem indexes the item list of the whole frame, not of this
    // pass.
    ASSERT_EQ(glowPass.itemCount, 1u);
    EXPECT_EQ(frame.items[glowPass.firstItem].renderer, &glowing);
    // The glow colour travels in the renderer's property block, which still holds it after the
    // frame.
    EXPECT_EQ(AsColor(glowing.PropertyBlock()->Sheet().Find("_GlowColor")), Color::Red());

    // Bright pass twice, horizontal and vertical blur, compose over the scene.
    std::vector<std::string> shaders;
    for (const BlitRecord& blit : frame.blits) {
        // A blit without a material is a plain copy, so the null check has to come before the
        // shader name is read.
        shaders.push_back(blit.material != nullptr ? blit.material->GetShader().Name() : "copy");
    }
    EXPECT_EQ(shaders, (std::vector<std::string>{"Custom/Brightpass", "Custom/Brightpass", "Custom/BlurH",
                                                 "Custom/BlurV", "Custom/Compose"}));
    // The chain starts from the glow texture and not from the scene. The scene comes back in only
    // at the compose step, blit 4, which writes to the screen.
    EXPECT_EQ(frame.blits[0].source, glow.TargetTexture().get());
    EXPECT_EQ(frame.blits[0].width, 384);
    EXPECT_EQ(frame.blits[4].target, nullptr);
    EXPECT_FLOAT_EQ(frame.blits[4].material->GetFloat("_BloomIntensity"), 2.0f);
    // The blurs go through the pass's own two images at a fifth: none is taken from the temporaries.
    ASSERT_NE(frame.blits[0].target, nullptr);
    // The second bright pass reads what the first one wrote and writes to a different image, so no
    // step reads the image it is drawing into.
    EXPECT_EQ(frame.blits[0].target, frame.blits[1].source);
    EXPECT_NE(frame.blits[1].target, frame.blits[0].target);
    EXPECT_EQ(frame.blits[0].target->Width(), 384);
    EXPECT_EQ(frame.blits[0].target->Height(), 216);
    int temporaries = 0;
    for (const AllocationRecord& a : frame.allocations) {
        // Matches on size alone: a temporary of the full 1920x1080 would not be counted, one of
        // 384x216 would.
        temporaries += a.width == 384 && a.height == 216 ? 1 : 0;
    }
    EXPECT_EQ(temporaries, 0);
}

TEST(BlackoutPassTest, MaskAtHalfSizeThenComposeThenCopy) {
    RenderFixture fixture(800, 600);
    Camera& camera = fixture.AddCamera();
    auto mask = std::make_shared<Material>("Unlit/Texture");
    BlackoutPass blackout(mask);
    // Half of the 800x600 screen each way, the same width the first blit is expected to have.
    auto visibility = std::make_shared<RenderTexture>(400, 300, 24);
    auto& effect = camera.GetGameObject().AddComponent<EffectProbe>();
    effect.run = [&](const auto& src, const auto& dst) { blackout.Render(src, dst, visibility); };
    const RenderFrame& frame = fixture.Frame();
    ASSERT_EQ(frame.blits.size(), 3u);
    // Blit 0 uses the caller's material at 400 wide, blit 1 composes at the full 800, and blit 2
    // brings the result to the screen.
    EXPECT_EQ(frame.blits[0].material, mask.get());
    EXPECT_EQ(frame.blits[0].width, 400);
    EXPECT_EQ(frame.blits[1].material->GetShader().Name(), "Custom/Compose");
    EXPECT_EQ(frame.blits[1].width, 800);
    EXPECT_EQ(frame.blits[2].target, nullptr);
    // The visibility texture is bound to the caller's own material and is still bound after the
    // frame.
    EXPECT_EQ(mask->GetTexture("_VisibilityMask"), visibility);
}

TEST(DebugLinesTest, LastTheirDurationInTheDebugLayer) {
    RenderFixture fixture;
    fixture.AddCamera();
    Debug::DrawLine({0, 0, 0}, {1, 1, 0}, Color::White(), 0.1f);
    int framesDrawn = 0;
    // Runs twice as long as the line should last, so the count also shows that it stops: 0.1 /
    // (1/60) = 6 frames with the line, then 6 without.
    for (int i = 0; i < 12; ++i) {
        const RenderFrame& frame = fixture.Frame();
        // The scene holds no sprites, so any item in the frame comes from the line.
        if (!frame.items.empty()) {
            ++framesDrawn;
            EXPECT_EQ(frame.items.back().sortingLayer, SortingLayer::NameToID("Debug"));
            // Four vertices: the line is drawn as a quad.
            EXPECT_EQ(frame.items.back().vertexCount, 4u);
        }
    }
    EXPECT_EQ(framesDrawn, 6);  // 0.1 s at 60 frames a second
}

}  // namespace
}  // namespace engine
