/*
 * Draws a glowing white sprite and a plain grey one into a full HD texture, shows that texture in
 * the window through a second camera, and captures the window with the glow target on and then
 * off. Comparing the two pictures at chosen world points shows that the halo appears around the
 * target and nowhere else probed. It needs a real window and skips without one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "rendering/PostEffects.h"

namespace skyrend::presentation {
namespace {

using namespace engine;
using namespace engine::screenshot;

// Shows another camera's image on the screen.
class ShowImage final : public MonoBehaviour, public IImageEffect {
public:
    std::shared_ptr<RenderTexture> image;
    void OnRenderImage(const std::shared_ptr<RenderTexture>&,
                       const std::shared_ptr<RenderTexture>& destination) override {
        Graphics::Blit(image, destination);
    }
};

TEST(GlowScreenshotTest, AFullHdGlowBlursAtAFifthAroundItsTargetOnly) {
    OPEN_WINDOW_OR_SKIP(window);
    GameObject& cameraObject = GameObject::Create("GameplayCamera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.orthographicSize = 4.5f;
    camera.backgroundColor = Color::Black();
    // A fixed target size keeps the blur size checked below independent of the window's.
    camera.targetTexture = std::make_shared<RenderTexture>(1920, 1080, 24);
    GameObject& screenObject = GameObject::Create("Screen");
    Camera& screen = screenObject.AddComponent<Camera>();
    // The greater depth lets this camera draw after the one whose image it shows, and the empty
    // culling mask keeps the sprites out of its own view.
    screen.depth = 1.0f;
    screen.cullingMask = 0;
    screenObject.AddComponent<ShowImage>().image = camera.targetTexture;

    // Four pixels at 4 pixels per unit make a sprite one unit wide, so the centred lamp ends at x
    // = 0.5 and the probe at 0.54 is just outside it.
    const auto white = Sprite::Create(Solid(Color::White()), {0, 0, 4, 4}, {0.5f, 0.5f}, 4.0f);
    GameObject& lampObject = GameObject::Create("lamp");
    lampObject.AddComponent<SpriteRenderer>().SetSprite(white);
    auto& glow = lampObject.AddComponent<EffectTarget>();
    glow._glowColor = Color::White();
    GameObject& dullObject = GameObject::Create("dull");
    dullObject.GetTransform().SetPosition({4, 0, 0});
    auto& dull = dullObject.AddComponent<SpriteRenderer>();
    dull.SetSprite(white);
    dull.color = {0.5f, 0.5f, 0.5f, 1};
    auto& effects = cameraObject.AddComponent<ComposeEffects>();
    effects._addGaussianBlur = true;

    window.engine->Step(1.0f / 60.0f);  // the lamp is seen, then listed
    window.engine->Step(1.0f / 60.0f);
    ASSERT_NE(effects.Pass(), nullptr);
    // A fifth of each side: 1920 / 5 = 384 and 1080 / 5 = 216.
    EXPECT_EQ(effects.Pass()->DownsampleWidth(), 384);
    EXPECT_EQ(effects.Pass()->DownsampleHeight(), 216);
    const std::vector<std::uint8_t> glowing = Capture(window);
    Save(glowing, "rendering_screenshot_glow.png");

    // Only the target is switched off. The effect stays on the camera, so the pictures differ by
    // the target's glow alone.
    glow.SetEnabled(false);
    const std::vector<std::uint8_t> plain = Capture(window);
    Save(plain, "rendering_screenshot_no_glow.png");

    struct Probe {
        const char* what;
        Vector3 world;
        float glowing;  // expected red channel with and without the glow (-1: brighter with)
        float plain;
    };
    const Probe probes[] = {
        {"target", {0, 0, 0}, 1.0f, 1.0f},
        {"just past the target's edge", {0.54f, 0, 0}, -1.0f, 0.0f},
        {"non-target", {4, 0, 0}, 0.5f, 0.5f},
        {"beside the non-target", {4.6f, 0, 0}, 0.0f, 0.0f},
        {"far corner", {-7.5f, 4, 0}, 0.0f, 0.0f},
    };
    constexpr float Tolerance = 24.0f / 255.0f;
    for (const Probe& p : probes) {
        // Everything drawn is black, white or grey, so the red channel is enough to measure
        // brightness.
        const float with = PixelAt(glowing, camera, p.world).r;
        const float without = PixelAt(plain, camera, p.world).r;
        if (p.glowing < 0.0f) {
            // The halo's exact strength is left open; it only has to beat the plain picture by
            // more than 0.05.
            EXPECT_GT(with, without + 0.05f) << p.what;
        } else {
            EXPECT_NEAR(with, p.glowing, Tolerance) << p.what;
        }
        EXPECT_NEAR(without, p.plain, Tolerance) << p.what;
    }
}

}  // namespace
}  // namespace skyrend::presentation
