// Every shipped arena drawn through SDL2 + OpenGL from the published content, loaded by name through the
// game's bundle service, with the camera framing the whole arena: probe points inside a platform show the
// fill, open sky the background, below the floor the nearest parallax layer. Writes arena_<Name>.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/content/AssetBundleType.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "presentation/world/ArenaScenes.h"
#include "support/PublishedContent.h"

namespace skyrend::presentation {
namespace {

using namespace engine;
using namespace engine::screenshot;

constexpr float Tolerance = 24.0f / 255.0f;

bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) <= Tolerance && std::abs(a.g - b.g) <= Tolerance &&
           std::abs(a.b - b.b) <= Tolerance;
}

std::string Text(Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// The flat colour of a layer's solid band, taken from its own sprite just above its bottom edge.
Color BandColour(const std::string& layer) {
    GameObject* object = GameObject::Find(layer);
    if (object == nullptr) return Color::Clear();
    const SpriteRenderer* renderer = object->GetComponent<SpriteRenderer>();
    const Sprite& sprite = *renderer->GetSprite();
    const Rect rect = sprite.GetRect();
    return sprite.GetTexture()->GetPixel(static_cast<int>(rect.x + rect.width / 2),
                                         static_cast<int>(rect.y + 12));
}

class ArenaScreenshotTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ArenaScreenshotTest, TheWholeArenaShowsItsPlatformsSkyAndParallax) {
    OPEN_WINDOW_OR_SKIP(window);
    const std::string arena = GetParam();
    const auto frame = [&] { window.engine->Step(1.0f / 60.0f); };
    test::PublishedContent bundles;
    ASSERT_TRUE(bundles.Boot(frame)) << ::testing::PrintToString(bundles.Log->Lines());
    bundles.BindInProject();
    RegisterArenaScenes();
    const std::string bundle =
        app::AssetBundleUtility::GetAssetBundleName(app::AssetBundleType::arenas, arena);
    const auto operation = bundles.Service->GetSceneAsync(bundle, arena, true, true);
    ASSERT_TRUE(operation);
    ASSERT_TRUE(test::PublishedContent::StepUntil(
        frame, [&] { return operation->IsDone() && SceneManager::GetSceneByName(arena); }));
    const auto record = bundles.Service->GetAssetAsync(bundle, arena + "Visuals", false);
    ASSERT_TRUE(record && record->IsDone() && record->Asset());
    const ArenaLook look = ArenaLook::FromJson(nlohmann::json::parse(record->Asset()->Bytes));

    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    const Vector2 center = look.Center();
    cameraObject.GetTransform().SetPosition({center.x, center.y, -10.0f});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.backgroundColor = {1, 0, 1, 1};  // magenta shows wherever the arena leaves the screen undrawn
    const Vector2 half = (look.BoundsMax - look.BoundsMin) * 0.5f;
    camera.orthographicSize = std::max(half.y, half.x * Height / Width);

    window.engine->Step(1.0f / 60.0f);  // the arena's components start
    const std::vector<std::uint8_t> pixels = Capture(window);
    Save(pixels, ("arena_" + arena + ".png").c_str());

    // Inside the first platform (the floor of every shipped arena), at its box's centre.
    const std::vector<Vector2>& floor = look.Platforms.at(0);
    Vector2 lo = floor.front();
    Vector2 hi = floor.front();
    for (const Vector2& p : floor) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const Vector2 inside = (lo + hi) * 0.5f;
    const Color fill = PixelAt(pixels, camera, {inside.x, inside.y, 0});
    EXPECT_TRUE(Near(fill, look.Fill)) << "platform " << Text(fill) << " fill " << Text(look.Fill);

    std::vector<Color> sky{look.Background};
    for (const ArenaLayerLook& layer : look.Layers) sky.push_back(BandColour(layer.Sprite));
    // Open sky: under the top edge of the bounds, above the ceiling and every layer.
    const Color open = PixelAt(pixels, camera, {center.x - half.x * 0.5f, look.BoundsMax.y - 1.5f, 0});
    EXPECT_TRUE(std::any_of(sky.begin(), sky.end(), [&](Color c) { return Near(open, c); }))
        << "open sky " << Text(open) << " background " << Text(look.Background);
    EXPECT_TRUE(Near(open, look.Background)) << "open sky " << Text(open);
    // Below the floor every layer's band overlaps; the nearest (drawn last) shows.
    const Color below = PixelAt(pixels, camera, {center.x, lo.y - 2.0f, 0});
    EXPECT_TRUE(Near(below, sky.back()))
        << "below the floor " << Text(below) << " near layer " << Text(sky.back());
    // Nowhere inside the bounds is the camera's own clear colour left showing.
    for (float fx : {0.05f, 0.5f, 0.95f}) {
        for (float fy : {0.05f, 0.5f, 0.95f}) {
            const Vector3 at{look.BoundsMin.x + fx * 2 * half.x, look.BoundsMin.y + fy * 2 * half.y, 0};
            EXPECT_FALSE(Near(PixelAt(pixels, camera, at), camera.backgroundColor)) << at.x << ", " << at.y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedArenas, ArenaScreenshotTest,
                         ::testing::Values("Bastion", "Skyline", "Stadium"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace skyrend::presentation
