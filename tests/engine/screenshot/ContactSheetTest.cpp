// Contact sheets of the generated art: every atlas page's sprites laid out in a grid, and every pilot
// rig in its idle pose, drawn through the SDL backend and written as contact_*.png for a person to
// look at. Probe points check that each sprite was drawn from its own rectangle of its page: where a
// sprite has a flat patch of colour, the screen shows that colour there. Needs a display, as the other
// screenshot tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/screenshot/ScreenshotSupport.h"

namespace engine {
namespace {

using namespace screenshot;
using nlohmann::json;
namespace fs = std::filesystem;

const fs::path Generated = SKYREND_GENERATED_CONTENT_DIR;
// Magenta: far from every colour the art uses, so a dark or faint sprite still shows.
const Color Background{1.0f, 0.0f, 1.0f, 1.0f};
constexpr float Tolerance = 40.0f / 255.0f;

json Read(const fs::path& path) {
    std::ifstream in(path);
    return json::parse(in);
}

std::vector<std::uint8_t> Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One decoded page and the sprites cut from it.
struct Atlas {
    std::string name;
    float pixelsPerUnit = 100;
    std::vector<std::shared_ptr<Texture2D>> pages;
    std::map<std::string, std::shared_ptr<Sprite>> sprites;
    std::vector<std::string> order;  // as listed in the atlas description
};

Atlas LoadAtlas(const std::string& name) {
    const json description = Read(Generated / "Art" / name / (name + ".json"));
    Atlas atlas;
    atlas.name = name;
    atlas.pixelsPerUnit = description.at("PixelsPerUnit").get<float>();
    for (const json& page : description.at("Pages")) {
        auto texture = std::make_shared<Texture2D>(1, 1);
        const auto bytes = Bytes(Generated / "Art" / name / page.get<std::string>());
        EXPECT_TRUE(texture->LoadImage(bytes)) << page;
        texture->SetFilterMode(FilterMode::Point);
        atlas.pages.push_back(texture);
    }
    for (const json& entry : description.at("Sprites")) {
        const json& r = entry.at("Rect");
        const auto& page = atlas.pages.at(entry.at("Page").get<std::size_t>());
        // Rects are kept from the page's top; the engine counts from the bottom.
        const Rect rect{r[0].get<float>(),
                        static_cast<float>(page->Height()) - r[1].get<float>() - r[3].get<float>(),
                        r[2].get<float>(), r[3].get<float>()};
        auto sprite =
            Sprite::Create(page, rect, {entry.at("Pivot")[0].get<float>(), entry.at("Pivot")[1].get<float>()},
                           atlas.pixelsPerUnit);
        sprite->name = entry.at("Name").get<std::string>();
        atlas.order.push_back(sprite->name);
        atlas.sprites.emplace(sprite->name, std::move(sprite));
    }
    return atlas;
}

Color Texel(const Sprite& sprite, int x, int y) {
    return sprite.GetTexture()->GetPixel(static_cast<int>(sprite.GetRect().x) + x,
                                         static_cast<int>(sprite.GetRect().y) + y);
}

bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) <= Tolerance && std::abs(a.g - b.g) <= Tolerance &&
           std::abs(a.b - b.b) <= Tolerance;
}

// A texel (from the rect's bottom-left) in the middle of a patch of one opaque colour reaching `R` texels
// each way (at least 3; as many as one screen pixel covers when the sprite is drawn small), searched from
// the centre out within the rows [fromRow, toRow); none for sprites of thin strokes only. Wide patches
// are searched on a grid of a third of their reach.
std::optional<std::pair<int, int>> FlatPatch(const Sprite& sprite, int fromRow, int toRow, int R = 3) {
    const int w = static_cast<int>(sprite.GetRect().width);
    const int step = std::max(1, R / 3);
    std::optional<std::pair<int, int>> best;
    int bestDistance = 0;
    for (int y = std::max(R, fromRow); y < std::min(toRow, static_cast<int>(sprite.GetRect().height) - R);
         y += step) {
        for (int x = R; x < w - R; x += step) {
            const Color c = Texel(sprite, x, y);
            bool flat = c.a >= 1.0f;
            for (int dy = -R; flat && dy <= R; ++dy) {
                for (int dx = -R; flat && dx <= R; ++dx) {
                    const Color n = Texel(sprite, x + dx, y + dy);
                    flat = n.a >= 1.0f && Near(n, c);
                }
            }
            const int distance = std::abs(x - w / 2) + std::abs(y - (fromRow + toRow) / 2);
            if (flat && (!best || distance < bestDistance)) {
                best = {{x, y}};
                bestDistance = distance;
            }
        }
    }
    return best;
}

// True when any screen pixel inside the world box differs from the background.
bool Inked(const std::vector<std::uint8_t>& pixels, const Camera& camera, Vector3 low, Vector3 high) {
    const Vector3 a = camera.WorldToViewportPoint(low);
    const Vector3 b = camera.WorldToViewportPoint(high);
    for (int y = std::max(0, static_cast<int>(a.y * Height));
         y < std::min(Height, static_cast<int>(b.y * Height)); ++y) {
        for (int x = std::max(0, static_cast<int>(a.x * Width));
             x < std::min(Width, static_cast<int>(b.x * Width)); ++x) {
            const std::uint8_t* p =
                &pixels[(static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4];
            if (!Near({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1}, Background)) {
                return true;
            }
        }
    }
    return false;
}

Camera& MakeCamera() {
    GameObject& object = GameObject::Create("Contact Camera");
    object.SetTag("MainCamera");
    object.GetTransform().SetPosition({0, 0, -10});
    Camera& camera = object.AddComponent<Camera>();
    camera.orthographicSize = 4.5f;  // 16 x 9 units, 40 px each
    camera.backgroundColor = Background;
    return camera;
}

SpriteRenderer& Place(const std::shared_ptr<Sprite>& sprite, Vector3 position, float scale, int order) {
    GameObject& object = GameObject::Create(sprite->name);
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetLocalScale({scale, scale, 1});
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.SetSprite(sprite);
    renderer.SetSortingOrder(order);
    return renderer;
}

std::string Sheet(const std::string& what) {
    const std::string file = "contact_" + what + ".png";
    return file;
}

TEST(ContactSheetTest, EveryAtlasSpriteIsDrawnFromItsOwnRectangle) {
    OPEN_WINDOW_OR_SKIP(window);
    Camera& camera = MakeCamera();
    constexpr int Columns = 16;
    constexpr int Rows = 9;
    const json map = Read(Generated / "Data" / "SpriteAtlasMap.json");
    int sheets = 0;
    std::vector<std::string> names;
    for (const json& entry : map.at("_atlases"))
        names.push_back(entry.at("_spriteAtlasTag").get<std::string>());
    names.push_back("Skin");  // shipped beside the layouts, not in the map
    for (const std::string& name : names) {
        const Atlas atlas = LoadAtlas(name);
        for (std::size_t first = 0; first < atlas.order.size(); first += Columns * Rows) {
            struct Probe {
                std::string sprite;
                Vector3 low, high;
                std::optional<Vector3> flat;
                Color expected;
            };
            std::vector<Probe> probes;
            std::vector<GameObject*> placed;
            for (std::size_t i = first; i < std::min(atlas.order.size(), first + Columns * Rows); ++i) {
                const auto& sprite = atlas.sprites.at(atlas.order[i]);
                const int cell = static_cast<int>(i - first);
                const Vector3 centre{-7.5f + static_cast<float>(cell % Columns),
                                     4.0f - static_cast<float>(cell / Columns), 0};
                const Vector2 size = sprite->Size();
                const float scale = 0.9f / std::max(size.x, size.y);
                const Vector2 pivot = sprite->GetPivot();
                // Pivot-relative placement that centres the sprite in its cell.
                const Vector3 origin{centre.x + (pivot.x - 0.5f) * size.x * scale,
                                     centre.y + (pivot.y - 0.5f) * size.y * scale, 0};
                placed.push_back(&Place(sprite, origin, scale, 0).GetGameObject());
                Probe probe{sprite->name,
                            {centre.x - 0.5f, centre.y - 0.5f, 0},
                            {centre.x + 0.5f, centre.y + 0.5f, 0},
                            {},
                            {}};
                // A screen pixel (40 a unit) covers this many texels of the shrunk sprite.
                const int reach =
                    std::max(3, static_cast<int>(std::ceil(sprite->PixelsPerUnit() / (40.0f * scale))));
                if (const auto patch =
                        FlatPatch(*sprite, 0, static_cast<int>(sprite->GetRect().height), reach)) {
                    const float ppu = sprite->PixelsPerUnit();
                    probe.flat = Vector3{
                        origin.x +
                            ((static_cast<float>(patch->first) + 0.5f) / ppu - pivot.x * size.x) * scale,
                        origin.y +
                            ((static_cast<float>(patch->second) + 0.5f) / ppu - pivot.y * size.y) * scale,
                        0};
                    probe.expected = Texel(*sprite, patch->first, patch->second);
                }
                probes.push_back(probe);
            }
            window.engine->Step(1.0f / 60.0f);
            const std::vector<std::uint8_t> pixels = Capture(window);
            Save(pixels, Sheet(atlas.name + "_" + std::to_string(first / (Columns * Rows))).c_str());
            int flatProbes = 0;
            for (const Probe& probe : probes) {
                EXPECT_TRUE(Inked(pixels, camera, probe.low, probe.high))
                    << atlas.name << "/" << probe.sprite << " was not drawn";
                if (probe.flat) {
                    ++flatProbes;
                    const Color got = PixelAt(pixels, camera, *probe.flat);
                    EXPECT_TRUE(Near(got, probe.expected))
                        << atlas.name << "/" << probe.sprite << ": screen (" << got.r << ", " << got.g << ", "
                        << got.b << ") where the sprite has (" << probe.expected.r << ", " << probe.expected.g
                        << ", " << probe.expected.b << ")";
                }
            }
            // An arena's surface pieces are textured throughout (no flat patch at this scale): the arena
            // screenshots look at them at full size.
            if (!atlas.name.ends_with("Surfaces")) {
                EXPECT_GT(flatProbes, 0) << atlas.name;
            }
            for (GameObject* object : placed) {
                Object::Destroy(*object);
            }
            ++sheets;
        }
    }
    EXPECT_GE(sheets, 10);
}

TEST(ContactSheetTest, EveryPilotRigStandsInItsIdlePose) {
    OPEN_WINDOW_OR_SKIP(window);
    Camera& camera = MakeCamera();
    const json rigs = Read(Generated / "Art" / "Rigs.json").at("Rigs");
    ASSERT_FALSE(rigs.empty());
    const Atlas atlas = LoadAtlas(rigs[0].at("Atlas").get<std::string>());
    constexpr int Columns = 9;
    struct Probe {
        int avatar;
        Vector3 where;
        Color expected;
    };
    std::vector<Probe> probes;
    for (std::size_t r = 0; r < rigs.size(); ++r) {
        const json& rig = rigs[r];
        const Vector3 feet{-7.2f + 1.8f * static_cast<float>(r % Columns),
                           2.6f - 1.75f * static_cast<float>(r / Columns), 0};
        // Idle pose: every bone at its rest offset from its parent, hips above the feet.
        std::map<std::string, Vector3> world;
        for (const json& bone : rig.at("Bones")) {
            const std::string parent = bone.at("Parent").get<std::string>();
            const Vector3 base = parent.empty() ? Vector3{feet.x, feet.y + 0.75f, 0} : world.at(parent);
            world[bone.at("Name").get<std::string>()] = {base.x + bone.at("Position")[0].get<float>(),
                                                         base.y + bone.at("Position")[1].get<float>(), 0};
        }
        for (const json& part : rig.at("BodyParts")) {
            const Vector3 bone = world.at(part.at("Bone").get<std::string>());
            const Vector3 at{bone.x + part.at("Offset")[0].get<float>(),
                             bone.y + part.at("Offset")[1].get<float>(), 0};
            const auto& sprite = atlas.sprites.at(part.at("Sprite").get<std::string>());
            Place(sprite, at, 1.0f, part.at("Order").get<int>());
            // The helmet's upper half: nothing else of the pilot covers it.
            if (part.at("BodyPart") == "Head") {
                const int h = static_cast<int>(sprite->GetRect().height);
                const auto patch = FlatPatch(*sprite, h / 2, h);
                ASSERT_TRUE(patch.has_value()) << sprite->name;
                const Vector2 size = sprite->Size();
                const float ppu = sprite->PixelsPerUnit();
                probes.push_back(
                    {rig.at("AvatarID").get<int>(),
                     {at.x + (static_cast<float>(patch->first) + 0.5f) / ppu - sprite->GetPivot().x * size.x,
                      at.y + (static_cast<float>(patch->second) + 0.5f) / ppu - sprite->GetPivot().y * size.y,
                      0},
                     Texel(*sprite, patch->first, patch->second)});
            }
        }
        probes.push_back({rig.at("AvatarID").get<int>(), world.at("Torso"), {}});
    }
    window.engine->Step(1.0f / 60.0f);
    const std::vector<std::uint8_t> pixels = Capture(window);
    Save(pixels, Sheet("rigs").c_str());
    for (const Probe& probe : probes) {
        const Color got = PixelAt(pixels, camera, probe.where);
        if (probe.expected.a > 0) {
            EXPECT_TRUE(Near(got, probe.expected))
                << "avatar " << probe.avatar << ": the helmet is not where its rig puts it";
        } else {
            EXPECT_FALSE(Near(got, Background))
                << "avatar " << probe.avatar << ": nothing drawn at the torso";
        }
    }
}

}  // namespace
}  // namespace engine
