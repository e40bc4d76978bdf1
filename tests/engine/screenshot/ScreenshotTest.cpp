// Draws a test scene through the SDL2 + OpenGL backend, reads the screen back and checks colours
// at probe points (within a tolerance: rasterisers differ in the last bits). The picture is
// written as engine_screenshot.png in the working folder for a person to look at. Needs a
// display: skips when none can be made, unless SKYREND_REQUIRE_DISPLAY is set (CI runs it under
// xvfb-run with that set, so there it fails instead).

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/LineRenderer.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/ParticleSystem.h"
#include "engine/Screen.h"
#include "engine/ScreenPasses.h"
#include "engine/SpriteRenderer.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/sdl/SdlBackend.h"

namespace engine {
namespace {

using namespace screenshot;

// Copies the camera's image into its target through a plain blit (a temporary in between).
class CopyEffect : public MonoBehaviour, public IImageEffect {
public:
    void OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                       const std::shared_ptr<RenderTexture>& destination) override {
        Graphics::Blit(source, destination);
    }
};

struct Scene {
    Camera* camera = nullptr;
};

SpriteRenderer& AddSprite(const char* name, const std::shared_ptr<Sprite>& sprite, Vector3 position,
                          Vector3 scale, Color color, const char* layer, int order = 0) {
    GameObject& object = GameObject::Create(name);
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetLocalScale(scale);
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.SetSprite(sprite);
    renderer.color = color;
    renderer.SetSortingLayerName(layer);
    renderer.SetSortingOrder(order);
    return renderer;
}

Camera& BuildScene() {
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.orthographicSize = 4.5f;  // 16 x 9 units on screen
    camera.backgroundColor = {0.1f, 0.1f, 0.2f, 1.0f};
    camera.cullingMask = ~(1 << 8);

    // White 4 px texture at 4 px per unit: a 1-unit sprite, tinted per renderer.
    const auto white = Sprite::Create(Solid(Color::White()), {0, 0, 4, 4}, {0.5f, 0.5f}, 4.0f);

    // Sorting layers: the foreground one is created first and still draws on top.
    AddSprite("front", white, {-5.5f, 2.0f, 0}, {2, 2, 1}, Color::Green(), "Foreground");
    AddSprite("back", white, {-6.5f, 2.0f, 0}, {2, 2, 1}, Color::Red(), "Background");

    // Stencil: an invisible 1x1 mask writes 1; the 2x2 yellow sprite shows only where it is 1.
    auto& mask = AddSprite("mask", white, {-1.0f, 2.0f, 0}, {1, 1, 1}, Color::White(), "Default", 0);
    auto maskMaterial = std::make_shared<Material>("Custom/ColorWithStencil");
    maskMaterial->SetColor("_Color", Color::Clear());
    mask.SetSharedMaterial(maskMaterial);
    auto& masked = AddSprite("masked", white, {-1.0f, 2.0f, 0}, {2, 2, 1}, {1, 1, 0, 1}, "Default", 1);
    masked.GetMaterial().SetFloat("_StencilRefValue", 1.0f);
    masked.GetMaterial().SetFloat("_StencilCompareFunction", 3.0f);

    // Sliced: 12 px texture, 4 px blue border around magenta, stretched to 5 x 2 units.
    auto framed = FramedTexture();
    auto panel = Sprite::Create(framed, {0, 0, 12, 12}, {0.5f, 0.5f}, 12.0f, Vector4{4, 4, 4, 4});
    auto& sliced = AddSprite("sliced", panel, {4.5f, 2.0f, 0}, {1, 1, 1}, Color::White(), "Default");
    sliced.drawMode = SpriteDrawMode::Sliced;
    sliced.size = {5.0f, 2.0f};

    // A line of two points.
    auto& line = GameObject::Create("line").AddComponent<LineRenderer>();
    line.SetPositions(std::vector<Vector3>{{-7, -2, 0}, {-3, -2, 0}});
    line.startWidth = line.endWidth = 0.5f;
    line.startColor = line.endColor = Color{0, 1, 1, 1};

    // A burst of particles that stay where they are born.
    GameObject& burstObject = GameObject::Create("burst");
    burstObject.GetTransform().SetPosition({0, -2, 0});
    auto& burst = burstObject.AddComponent<ParticleSystem>();
    burst.playOnAwake = false;
    burst.useAutoRandomSeed = false;
    burst.randomSeed = 5;
    burst.startSpeedMin = burst.startSpeedMax = 0.0f;
    burst.startSizeMin = burst.startSizeMax = 0.6f;
    burst.radius = 0.6f;
    burst.arcDegrees = 360.0f;
    burst.startColor.colorMax = Color{1, 0.5f, 0, 1};
    burst.Emit(200);

    // Render texture: a second camera draws layer 8 into a target through an image effect (a
    // temporary and a blit), and the main camera shows that target on a quad.
    GameObject& rtCameraObject = GameObject::Create("RT Camera");
    rtCameraObject.GetTransform().SetPosition({100, 0, -10});
    Camera& rtCamera = rtCameraObject.AddComponent<Camera>();
    rtCamera.orthographicSize = 1.0f;
    rtCamera.depth = -10;
    rtCamera.cullingMask = 1 << 8;
    rtCamera.backgroundColor = {0.5f, 0, 0.5f, 1};
    rtCamera.targetTexture = std::make_shared<RenderTexture>(64, 64, 24);
    rtCameraObject.AddComponent<CopyEffect>();
    auto& inRt = AddSprite("in-rt", white, {100, 0, 0}, {1, 1, 1}, Color::White(), "Default");
    inRt.GetGameObject().SetLayer(8);

    GameObject& screen = GameObject::Create("RT Screen");
    screen.GetTransform().SetPosition({4.5f, -2.0f, 0});
    screen.GetTransform().SetLocalScale({2, 2, 1});
    screen.AddComponent<MeshFilter>().mesh = Mesh::Quad();
    auto& screenRenderer = screen.AddComponent<MeshRenderer>();
    auto screenMaterial = std::make_shared<Material>("Unlit/Texture");
    screenMaterial->SetMainTexture(rtCamera.targetTexture);
    screenRenderer.SetSharedMaterial(screenMaterial);
    return camera;
}

struct Probe {
    const char* what;
    Vector3 world;
    Color expected;
};

void ExpectProbes(const std::vector<std::uint8_t>& pixels, const Camera& camera,
                  std::span<const Probe> probes) {
    constexpr float Tolerance = 24.0f / 255.0f;
    for (const Probe& probe : probes) {
        const Color got = PixelAt(pixels, camera, probe.world);
        EXPECT_NEAR(got.r, probe.expected.r, Tolerance) << probe.what;
        EXPECT_NEAR(got.g, probe.expected.g, Tolerance) << probe.what;
        EXPECT_NEAR(got.b, probe.expected.b, Tolerance) << probe.what;
    }
}

TEST(ScreenshotTest, TestSceneMatchesAtProbePoints) {
    OPEN_WINDOW_OR_SKIP(window);
    Camera& camera = BuildScene();
    window.engine->Step(1.0f / 60.0f);
    const std::vector<std::uint8_t> pixels = Capture(window);
    Save(pixels, "engine_screenshot.png");

    const Color background{0.1f, 0.1f, 0.2f, 1.0f};
    const Probe probes[] = {
        {"background", {0.0f, 4.0f, 0}, background},
        {"foreground layer over background layer", {-6.0f, 2.0f, 0}, Color::Green()},
        {"background layer alone", {-7.2f, 2.0f, 0}, Color::Red()},
        {"stencil passes inside the mask", {-1.0f, 2.0f, 0}, {1, 1, 0, 1}},
        {"stencil rejects outside the mask", {-1.8f, 2.8f, 0}, background},
        {"sliced border keeps its width", {2.2f, 2.0f, 0}, Color::Blue()},
        {"sliced centre stretches", {4.5f, 2.0f, 0}, {1, 0, 1, 1}},
        {"sliced right border", {6.8f, 2.0f, 0}, Color::Blue()},
        {"line", {-5.0f, -2.0f, 0}, {0, 1, 1, 1}},
        {"beside the line", {-5.0f, -2.6f, 0}, background},
        {"particle burst", {0.0f, -2.0f, 0}, {1, 0.5f, 0, 1}},
        {"render texture through the blit (camera background)", {3.8f, -1.3f, 0}, {0.5f, 0, 0.5f, 1}},
        {"render texture through the blit (its sprite)", {4.5f, -2.0f, 0}, Color::White()},
    };
    ExpectProbes(pixels, camera, probes);
    EXPECT_GT(window.sdl->Executor().DrawCallsLastFrame(), 0u);
}

// An orthographic camera 4.5 units high on black, and a white sprite one unit wide.
Camera& BlackCamera() {
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.orthographicSize = 4.5f;
    camera.backgroundColor = Color::Black();
    return camera;
}

std::shared_ptr<Sprite> WhiteSprite() {
    return Sprite::Create(Solid(Color::White()), {0, 0, 4, 4}, {0.5f, 0.5f}, 4.0f);
}

// The glow pass as the camera's image effect.
class GlowEffect : public MonoBehaviour, public IImageEffect {
public:
    GlowEffect(Camera& camera, std::vector<GlowTarget> targets)
        : _camera(camera), _glow(Width, Height), targets(std::move(targets)) {
        _glow.addGaussianBlur = true;
    }
    void OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                       const std::shared_ptr<RenderTexture>& destination) override {
        _glow.Render(source, destination, targets, &_camera);
    }

private:
    Camera& _camera;
    GlowPass _glow;

public:
    std::vector<GlowTarget> targets;
};

TEST(ScreenshotTest, GlowLightsAroundItsTargetAndRenderScaleStretches) {
    OPEN_WINDOW_OR_SKIP(window);
    Camera& camera = BlackCamera();
    GameObject& cameraObject = camera.GetGameObject();
    const auto white = WhiteSprite();
    auto& lamp = AddSprite("lamp", white, {0, 0, 0}, {1, 1, 1}, Color::White(), "VisualEffects");
    AddSprite("dull", white, {4, 0, 0}, {1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, "Default");
    auto& effect = cameraObject.AddComponent<GlowEffect>(
        camera, std::vector<GlowTarget>{{&lamp, Color::White(), nullptr}});

    const std::vector<std::uint8_t> glowing = Capture(window);
    Save(glowing, "engine_screenshot_glow.png");
    const Color halo = PixelAt(glowing, camera, {0.75f, 0, 0});
    EXPECT_GT(halo.r, 0.1f) << "the glow spreads past the target's edge";
    EXPECT_LT(PixelAt(glowing, camera, {4.75f, 0, 0}).r, 0.05f) << "only targets glow";
    const Probe lit[] = {{"target", {0, 0, 0}, Color::White()},
                         {"non-target", {4, 0, 0}, {0.5f, 0.5f, 0.5f, 1}},
                         {"far corner", {-7.5f, 4, 0}, Color::Black()}};
    ExpectProbes(glowing, camera, lit);

    // Nothing to glow: the scene is copied through unchanged, never a black frame.
    effect.targets.clear();
    const std::vector<std::uint8_t> plain = Capture(window);
    const Probe unlit[] = {{"target without glow", {0, 0, 0}, Color::White()},
                           {"no halo", {0.75f, 0, 0}, Color::Black()},
                           {"non-target", {4, 0, 0}, {0.5f, 0.5f, 0.5f, 1}}};
    ExpectProbes(plain, camera, unlit);

    // Half-resolution rendering stretched over the screen keeps the picture in place.
    Screen::SetRenderScale(0.5f);
    const std::vector<std::uint8_t> scaled = Capture(window);
    Save(scaled, "engine_screenshot_scaled.png");
    ExpectProbes(scaled, camera, unlit);
}

// A burning body's "_DissolveAmount" eats the sprite away: none at 0, part of it between, all of it at 1.
TEST(ScreenshotTest, SpritesDissolveByTheirBlocksAmount) {
    OPEN_WINDOW_OR_SKIP(window);
    Camera& camera = BlackCamera();
    const auto white = WhiteSprite();
    struct Case {
        float amount;
        float minGone;
        float maxGone;
    };
    const Case cases[] = {{0.0f, 0.0f, 0.0f}, {0.5f, 0.25f, 0.75f}, {1.0f, 1.0f, 1.0f}};
    for (int i = 0; i < 3; ++i) {
        auto& renderer =
            AddSprite("body", white, {-4.0f + 4.0f * float(i), 0, 0}, {2, 2, 1}, Color::White(), "Default");
        MaterialPropertyBlock block;
        block.SetFloat("_DissolveAmount", cases[i].amount);
        renderer.SetPropertyBlock(block);
    }
    const std::vector<std::uint8_t> pixels = Capture(window);
    Save(pixels, "engine_screenshot_dissolve.png");
    constexpr int Samples = 20;
    for (int i = 0; i < 3; ++i) {
        int gone = 0;
        for (int y = 0; y < Samples; ++y) {
            for (int x = 0; x < Samples; ++x) {
                const Vector3 at{-4.8f + 4.0f * float(i) + 1.6f * float(x) / Samples,
                                 -0.8f + 1.6f * float(y) / Samples, 0};
                if (PixelAt(pixels, camera, at).r < 0.1f) ++gone;
            }
        }
        const float share = float(gone) / float(Samples * Samples);
        EXPECT_GE(share, cases[i].minGone) << "amount " << cases[i].amount;
        EXPECT_LE(share, cases[i].maxGone) << "amount " << cases[i].amount;
    }
}

TEST(ScreenshotTest, WindowEventsReachAnAttachedInputSystem) {
    InputSystem input;  // outlives the window's engine
    OPEN_WINDOW_OR_SKIP(window);
    window.sdl->AttachInput(input);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    key.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    wheel.wheel.preciseY = 1.0f;
    ASSERT_EQ(SDL_PushEvent(&wheel), 1);
    window.engine->Step(1.0f / 60.0f);
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));
    EXPECT_EQ(input.MouseScrollDelta().y, 1.0f);
    const auto events = window.engine->FrameEvents();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const PlatformEvent& e) {
        return e.type == PlatformEvent::Type::KeyDown && e.key == KeyCodes::Space;
    })) << "the engine's own events still arrive";
    window.engine->Step(1.0f / 60.0f);
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(input.GetKey(KeyCode::Space));
}

}  // namespace
}  // namespace engine
