/*
 * Checks what a frame draws, in what order, and through which cameras. Tests set up sprites and
 * cameras, call Frame, and compare the names of its sorted items or the order of its passes.
 * Sprites sort by sorting layer, then order in layer, then render queue, then depth with the
 * farthest first. Frames are also taken repeatedly with changes in between, since the drawn set
 * has to follow the objects' current state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Graphics.h"
#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/render/RenderTestSupport.h"

namespace engine {
namespace {

using test::RenderFixture;

// Items are stored in drawing order, so the list can be compared directly with the expected
// sequence.
std::vector<std::string> DrawnNames(const RenderFrame& frame) {
    std::vector<std::string> names;
    for (const DrawItem& item : frame.items) {
        names.push_back(item.object->GetName());
    }
    return names;
}

TEST(DrawOrderTest, SortingLayerThenOrderThenQueueThenDepth) {
    RenderFixture fixture;
    fixture.AddCamera();
    const SpriteAtlas atlas = RenderFixture::MakeAtlas("s", 1);
    const auto sprite = atlas.GetSprite("s0");
    // Makes a separate material for each call, so a queue set for one sprite does not reach
    // another.
    auto queued = [](int queue) {
        auto material = std::make_shared<Material>("Sprites/Default");
        material->SetRenderQueue(queue);
        return material;
    };
    struct Case {
        const char* name;
        const char* layer;
        int order;
        int queue;  // -1: the shader's 3000
        float z;
    };
    // Created in a shuffled order; expected drawing order is the table sorted by hand below.
    const Case cases[] = {
        {"debug", "Debug", -100, -1, 0.0f},        {"ui", "UI", 0, -1, 0.0f},
        {"landscape", "Landscape", 50, -1, 0.0f},  {"default-near", "Default", 0, -1, -5.0f},
        {"default-far", "Default", 0, -1, 5.0f},   {"default-gibs", "Default", 0, 3569, -5.0f},
        {"default-fog", "Default", 0, 2999, 5.0f}, {"default-order1", "Default", 1, 2000, 9.0f},
        {"avatars", "Avatars", -5, -1, 0.0f},      {"background", "Background", 1000, -1, 0.0f},
        {"jetpack", "JetpackFX", 0, -1, 0.0f},
    };
    for (const Case& c : cases) {
        auto& renderer = fixture.AddSprite(c.name, sprite, {0.0f, 0.0f, c.z}, c.layer, c.order);
        // Rows with -1 keep the sprite's default material and with it the shader's queue.
        if (c.queue >= 0) {
            renderer.SetSharedMaterial(queued(c.queue));
        }
    }
    const RenderFrame& frame = fixture.Frame();
    ASSERT_EQ(frame.passes.size(), 1u);
    // Earlier keys outrank later ones. Background comes before Default despite its order of 1000.
    // Within Default, fog at queue 2999 precedes the 3000s and gibs at 3569 follow them. Order 1
    // comes last there, although its queue of 2000 and its z of 9 would put it first.
    EXPECT_EQ(DrawnNames(frame), (std::vector<std::string>{
                                     "landscape", "background", "default-fog", "default-far", "default-near",
                                     "default-gibs", "default-order1", "avatars", "ui", "jetpack", "debug"}));
    const DrawItem& fog = frame.items[2];
    EXPECT_EQ(fog.renderQueue, 2999);
    EXPECT_EQ(fog.sortingLayer, SortingLayer::NameToID("Default"));
    // Depth is the distance from the camera at z = -10: 5 + 10 = 15.
    EXPECT_FLOAT_EQ(fog.depth, 15.0f);
    EXPECT_EQ(fog.sprite, sprite.get());
    EXPECT_EQ(fog.shader, Shader::Find("Sprites/Default"));
    // This is the GameObject's layer, the one culling masks test, and is separate from the sorting
    // layer.
    EXPECT_EQ(fog.layer, 0);
}

TEST(DrawOrderTest, SortingLayersAreTheProjectsSixteenInOrder) {
    const char* expected[] = {"Landscape",        "Background",
                              "Powerups",         "Default",
                              "BackgroundProp",   "Avatars",
                              "Projectiles",      "ForegroundProp",
                              "ProjectileTrails", "VisualEffects",
                              "Foreground",       "MuzzleFlash",
                              "AvatarUI",         "UI",
                              "JetpackFX",        "Debug"};
    for (int i = 0; i < 16; ++i) {
        // The id is the position in this list, so comparing ids compares drawing order. An unknown
        // name gives -1.
        EXPECT_EQ(SortingLayer::NameToID(expected[i]), i);
        EXPECT_EQ(SortingLayer::IDToName(i), expected[i]);
    }
    EXPECT_EQ(SortingLayer::NameToID("Nope"), -1);
    // Keys compare the same way: a later layer always wins over any order in an earlier one.
    EXPECT_LT(MakeSortKey(3, 32767, 5000, 0.0f, 1000.0f), MakeSortKey(4, -32768, 0, 999.0f, 1000.0f));
    // The greater depth gets the smaller key, so the farther sprite is drawn first and the nearer
    // one covers it.
    EXPECT_LT(MakeSortKey(3, 0, 3000, 50.0f, 1000.0f), MakeSortKey(3, 0, 3000, 10.0f, 1000.0f));
}

TEST(DrawOrderTest, CullingMaskLayersEnabledFlagsAndInactiveObjects) {
    RenderFixture fixture;
    Camera& camera = fixture.AddCamera();
    const auto sprite = RenderFixture::MakeAtlas("s", 1).GetSprite("s0");
    fixture.AddSprite("shown", sprite, {});
    auto& onWater = fixture.AddSprite("water", sprite, {});
    onWater.GetGameObject().SetLayer(4);
    auto& disabled = fixture.AddSprite("disabled", sprite, {});
    disabled.SetEnabled(false);
    auto& inactive = fixture.AddSprite("inactive", sprite, {});
    inactive.GetGameObject().SetActive(false);
    fixture.AddSprite("offscreen", sprite, {100.0f, 0.0f, 0.0f});
    // Clears bit 4 alone, which hides the sprite moved to layer 4.
    camera.cullingMask = ~(1 << 4);
    EXPECT_EQ(DrawnNames(fixture.Frame()), std::vector<std::string>{"shown"});
    // -1 sets every bit, so no layer is masked. The inactive and the offscreen sprite still stay
    // out.
    camera.cullingMask = -1;
    disabled.SetEnabled(true);
    // These sprites share position, layer and order, and the tie is settled by the order in which
    // they were created.
    EXPECT_EQ(DrawnNames(fixture.Frame()), (std::vector<std::string>{"shown", "water", "disabled"}));
    EXPECT_TRUE(onWater.IsVisible());
}

TEST(DrawOrderTest, EachFrameDrawsWhatIsActiveAndEnabledThen) {
    RenderFixture fixture;
    fixture.AddCamera();
    const auto sprite = RenderFixture::MakeAtlas("s", 1).GetSprite("s0");
    // Falling z values, 3, 2, 1 and 0, fix the drawing order by depth, whatever order sprites are
    // added or enabled in.
    auto& shown = fixture.AddSprite("shown", sprite, {0.0f, 0.0f, 3.0f});
    GameObject& pool = GameObject::Create("pool");
    pool.SetActive(false);
    auto& pooled = fixture.AddSprite("pooled", sprite, {0.0f, 0.0f, 2.0f});
    // The sprite's own object stays active; its inactive parent is what hides it.
    pooled.GetTransform().SetParent(&pool.GetTransform());
    auto& off = fixture.AddSprite("off", sprite, {0.0f, 0.0f, 1.0f});
    off.SetEnabled(false);
    using Names = std::vector<std::string>;
    EXPECT_EQ(DrawnNames(fixture.Frame()), Names{"shown"});
    // A second frame without changes must give the same list, with nothing collected twice.
    EXPECT_EQ(DrawnNames(fixture.Frame()), Names{"shown"});
    pool.SetActive(true);
    EXPECT_EQ(DrawnNames(fixture.Frame()), (Names{"shown", "pooled"}));
    shown.GetGameObject().SetActive(false);
    EXPECT_EQ(DrawnNames(fixture.Frame()), Names{"pooled"});
    off.SetEnabled(true);
    EXPECT_EQ(DrawnNames(fixture.Frame()), (Names{"pooled", "off"}));
    Object::DestroyImmediate(pooled.GetGameObject());
    EXPECT_EQ(DrawnNames(fixture.Frame()), Names{"off"});
    fixture.AddSprite("new", sprite, {0.0f, 0.0f, 0.0f});
    shown.GetGameObject().SetActive(true);
    // Shown comes back after new was added but is drawn first, because its depth is greater.
    EXPECT_EQ(DrawnNames(fixture.Frame()), (Names{"shown", "off", "new"}));
}

TEST(DrawOrderTest, VisibleMeansSeenByACameraInTheLatestFrame) {
    RenderFixture fixture;
    Camera& camera = fixture.AddCamera();
    const auto sprite = RenderFixture::MakeAtlas("s", 1).GetSprite("s0");
    auto& seen = fixture.AddSprite("seen", sprite, {});
    // Before the first frame no camera has looked at anything yet.
    EXPECT_FALSE(seen.IsVisible());
    fixture.Frame();
    EXPECT_TRUE(seen.IsVisible());
    seen.GetTransform().SetPosition({100.0f, 0.0f, 0.0f});
    fixture.Frame();
    // Visibility is worked out anew each frame: the sprite is still enabled but now lies outside
    // the view.
    EXPECT_FALSE(seen.IsVisible());
    // Drawn only into an image of a command buffer: no camera saw it.
    CommandBuffer buffer;
    buffer.SetRenderTarget(RenderTexture::GetTemporary(64, 64));
    buffer.DrawRenderer(seen);
    camera.AddCommandBuffer(CameraEvent::BeforeImageEffects, buffer);
    fixture.Frame();
    EXPECT_FALSE(seen.IsVisible());
    // The buffer is a local that is destroyed before the fixture and its camera, so it is taken
    // off the camera first.
    camera.RemoveCommandBuffer(CameraEvent::BeforeImageEffects, buffer);
}

TEST(DrawOrderTest, CamerasDrawByDepthAndDisabledOnesOnlyOnRequest) {
    RenderFixture fixture;
    Camera& main = fixture.AddCamera("Main");
    Camera& overlay = fixture.AddCamera("Overlay");
    overlay.depth = 5.0f;
    // Clearing depth alone keeps the colours that the main camera has already drawn.
    overlay.clearFlags = CameraClearFlags::Depth;
    main.depth = -1.0f;
    Camera& onRequest = fixture.AddCamera("OnRequest");
    onRequest.SetEnabled(false);
    auto target = std::make_shared<RenderTexture>(64, 32, 16);
    onRequest.targetTexture = target;
    const RenderFrame& frame = fixture.Frame();
    // The disabled camera adds no pass by itself; the two enabled ones run from the lower depth,
    // -1, to the higher, 5.
    ASSERT_EQ(frame.passes.size(), 2u);
    EXPECT_EQ(frame.passes[0].camera, &main);
    EXPECT_EQ(frame.passes[1].camera, &overlay);
    EXPECT_EQ(frame.passes[1].clear, ClearMode::DepthOnly);
    EXPECT_EQ(Camera::Main(), &main);

    onRequest.Render();  // between frames: goes into the next frame, before the enabled cameras
    const RenderFrame& next = fixture.Frame();
    ASSERT_EQ(next.passes.size(), 3u);
    EXPECT_EQ(next.passes[0].camera, &onRequest);
    EXPECT_EQ(next.passes[0].target, target.get());
    // The pass takes its size from the 64x32 target and not from the screen.
    EXPECT_EQ(next.passes[0].width, 64);
}

}  // namespace
}  // namespace engine
