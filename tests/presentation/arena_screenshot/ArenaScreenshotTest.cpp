// Every shipped arena drawn through SDL2 + OpenGL from the published content, loaded by name through the
// game's bundle service, with the camera framing the whole arena: the floor shows its own surface art (not
// one flat colour, and not the sky), below the floor the nearest parallax layer shows its own texels, no
// colour covers more than 35 % of the picture, and both team colours stand out in hue from the sky; then
// up close, where the floor shows its grain. Writes arena_<Name>.png and arena_<Name>_close.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/content/AssetBundleType.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "engine/screenshot/LookProbes.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "foundation/util/PaletteJson.h"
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

// The texel of the layer's sprite at a world point, when the layer covers it opaquely.
std::optional<Color> TexelAt(const std::string& layer, Vector2 world) {
    GameObject* object = GameObject::Find(layer);
    if (object == nullptr) return std::nullopt;
    const Sprite& sprite = *object->GetComponent<SpriteRenderer>()->GetSprite();
    const Vector3 origin = object->GetTransform().GetPosition();
    const Rect rect = sprite.GetRect();
    const float x = (world.x - origin.x) * sprite.PixelsPerUnit() + sprite.GetPivot().x * rect.width;
    const float y = (world.y - origin.y) * sprite.PixelsPerUnit() + sprite.GetPivot().y * rect.height;
    if (x < 1 || y < 1 || x >= rect.width - 1 || y >= rect.height - 1) return std::nullopt;
    const Color c = sprite.GetTexture()->GetPixel(static_cast<int>(rect.x + x), static_cast<int>(rect.y + y));
    if (c.a < 1.0f) return std::nullopt;
    return c;
}

Color TeamColour(const char* field) {
    std::ifstream in(test::PublishedFolder() / "Data" / "CustomColors.json");
    const engine::Color c =
        zarvo::PaletteJson::ParseColor(nlohmann::json::parse(in).at(field).get<std::string>());
    return {c.r, c.g, c.b, c.a};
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

    // Across the first platform (the floor of every shipped arena) its surface art: several colours, none of
    // them the sky's.
    const std::vector<Vector2>& floor = look.Platforms.at(0);
    Vector2 lo = floor.front();
    Vector2 hi = floor.front();
    for (const Vector2& p : floor) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    std::vector<Color> surface;
    for (int i = 1; i < 40; ++i) {
        const float x = lo.x + (hi.x - lo.x) * static_cast<float>(i) / 40.0f;
        surface.push_back(PixelAt(pixels, camera, {x, (lo.y + hi.y) * 0.5f, 0}));
    }
    EXPECT_GE(DistinctColours(surface), 4u) << "the floor shows " << DistinctColours(surface) << " colours";
    // Open sky: under the top edge of the bounds, above the ceiling and every layer.
    const Color open = PixelAt(pixels, camera, {center.x - half.x * 0.5f, look.BoundsMax.y - 1.5f, 0});
    for (const Color& c : surface) EXPECT_FALSE(Near(c, open)) << "the floor " << Text(c) << " is the sky";
    // Below the floor every layer's band overlaps; the nearest (drawn last) shows.
    const Vector2 under{center.x, lo.y - 2.0f};
    std::optional<Color> near;
    for (const ArenaLayerLook& layer : look.Layers) {
        if (layer.Parallax >= 1.0f) continue;  // the world-fixed surface pieces lie over the platforms only
        if (const std::optional<Color> texel = TexelAt(layer.Sprite, under)) near = texel;
    }
    ASSERT_TRUE(near) << "no parallax layer covers the ground below the floor";
    const Color below = PixelAt(pixels, camera, {under.x, under.y, 0});
    EXPECT_TRUE(Near(below, *near)) << "below the floor " << Text(below) << " nearest layer " << Text(*near);
    // No colour takes over the picture; the teams read against the backdrop (sky and layers) at every height.
    EXPECT_LE(LargestColourShare(pixels), 0.35);
    for (const char* team : {"_scoreboardTeam1", "_scoreboardTeam2"}) {
        for (float fy : {0.1f, 0.6f, 0.8f, 0.9f}) {
            const Color sky =
                PixelAt(pixels, camera, {center.x - half.x * 0.7f, look.BoundsMin.y + fy * 2 * half.y, 0});
            EXPECT_TRUE(HueStandsOut(TeamColour(team), sky, 30.0))
                << team << " against the backdrop " << Text(sky) << ": " << HueDistance(TeamColour(team), sky)
                << " degrees";
        }
    }
    // Nowhere inside the bounds is the camera's own clear colour left showing.
    for (float fx : {0.05f, 0.5f, 0.95f}) {
        for (float fy : {0.05f, 0.5f, 0.95f}) {
            const Vector3 at{look.BoundsMin.x + fx * 2 * half.x, look.BoundsMin.y + fy * 2 * half.y, 0};
            EXPECT_FALSE(Near(PixelAt(pixels, camera, at), camera.backgroundColor)) << at.x << ", " << at.y;
        }
    }

    // Up close, about as near as a match frames its pilots, on the floor's left half: the surface's
    // joints, flecks and lip show, and still no colour takes the picture over.
    const Vector2 close{lo.x + (hi.x - lo.x) * 0.3f, hi.y + 6.0f};
    cameraObject.GetTransform().SetPosition({close.x, close.y, -10.0f});
    camera.orthographicSize = 9.0f;
    window.engine->Step(1.0f / 60.0f);
    const std::vector<std::uint8_t> closeUp = Capture(window);
    Save(closeUp, ("arena_" + arena + "_close.png").c_str());
    std::vector<Color> grain;
    for (int i = 0; i < 60; ++i) {
        const float x = close.x - 8.0f + 16.0f * static_cast<float>(i) / 60.0f;
        grain.push_back(PixelAt(closeUp, camera, {x, (lo.y + hi.y) * 0.5f, 0}));
    }
    EXPECT_GE(DistinctColours(grain), 4u)
        << "the floor up close shows " << DistinctColours(grain) << " colours";
    EXPECT_LE(LargestColourShare(closeUp), 0.35);
}

INSTANTIATE_TEST_SUITE_P(ShippedArenas, ArenaScreenshotTest,
                         ::testing::Values("Bastion", "Skyline", "Stadium", "Bunker", "Crater", "Fortress"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace skyrend::presentation
