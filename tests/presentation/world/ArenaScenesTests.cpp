// The arena scenes: loaded by name through the game's own bundle service from the published content, drawn
// on the simulation's collision geometry behind the pawns, with parallax layers that follow the camera.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/content/AssetBundleArchive.h"
#include "app/content/AssetBundleType.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/arena/CircleShapeInfo.h"
#include "game/arena/PolygonShapeInfo.h"
#include "game/arena/SceneInfo.h"
#include "game/arena/StaticPolygonShapeInfo.h"
#include "game/core/Matrix2x2.h"
#include "presentation/world/ArenaScenes.h"
#include "support/PublishedContent.h"
#include "support/RecordingBundleService.h"
#include "support/RecordingLog.h"

namespace skyrend::presentation {
namespace {

namespace fs = std::filesystem;

// The tests use the same naming helper as the content code, so the arena's name is enough to find
// its bundle.
std::string Bundle(const std::string& arena) {
    return app::AssetBundleUtility::GetAssetBundleName(app::AssetBundleType::arenas, arena);
}

// The simulation's static collision of an arena file: every polygon in world units, and the circles.
struct Collision {
    // One entry per polygon, already rotated and moved into the world, in the order in which the
    // shapes are read.
    std::vector<std::vector<engine::Vector2>> polygons;
    // Points at shapes owned by info, so the pointers are good only while info keeps those shapes.
    std::vector<const game::CircleShapeInfo*> circles;
    game::SceneInfo info;
};

// Flattens an arena's collision into two lists, polygons and circles. The mesh test numbers its
// platforms polygons first and circles after, so the split into two lists matters as well as the
// order inside each.
Collision ReadCollision(const std::string& arena) {
    std::ifstream file(test::PublishedFolder() / "Arena" / (arena + ".dat"), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    Collision collision;
    collision.info = game::SceneInfo::FromBytes(bytes);
    // Turns a contour from the polygon's own space into world space: rotation first, then the
    // offset. With an angle of 0 and a position of (5, 2), the contour point (1, 0) lands at (6,
    // 2). Adding the position before rotating would swing the whole polygon around the world
    // origin.
    const auto place = [&](const game::PolygonShapeInfo& polygon) {
        const game::Matrix2x2 r = game::Matrix2x2::Rotation(polygon.Angle);
        std::vector<engine::Vector2>& points = collision.polygons.emplace_back();
        for (const game::Vector2D& p : polygon.Contour) {
            const game::Vector2D world = r * p + polygon.Position;
            points.push_back({world.X, world.Y});
        }
    };
    // A set contributes one entry for each polygon inside it, so the number of platforms can
    // exceed the number of shapes. A shape of any other kind than these three is skipped.
    for (const auto& shape : collision.info.StaticCollision) {
        if (const auto* set = dynamic_cast<const game::StaticPolygonShapeInfo*>(shape.get())) {
            for (const game::PolygonShapeInfo& polygon : set->Polygons) place(polygon);
        } else if (const auto* polygon = dynamic_cast<const game::PolygonShapeInfo*>(shape.get())) {
            place(*polygon);
        } else if (const auto* circle = dynamic_cast<const game::CircleShapeInfo*>(shape.get())) {
            collision.circles.push_back(circle);
        }
    }
    return collision;
}

TEST(ArenaSceneNamesTest, EveryShippedArenaHasARegisteredSceneAndRegisteringAgainKeepsThem) {
    engine::Engine engine;
    // Called twice on purpose: the count compared below would come out too high if the second call
    // added the names again.
    RegisterArenaScenes();
    RegisterArenaScenes();
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(test::PublishedFolder() / "Arena")) {
        if (entry.path().extension() == ".dat") files.push_back(entry.path().stem().string());
    }
    ASSERT_FALSE(files.empty());
    // Equal counts together with the lookup of each file's name below rule out both an arena
    // without a scene and a registered name without a file.
    EXPECT_EQ(files.size(), ArenaSceneNames().size());
    for (const std::string& arena : files)
        EXPECT_TRUE(engine::SceneManager::IsSceneRegistered(arena)) << arena;
}

// A published arena loaded by name through the bundle service, beside a main camera that frames it whole
// and a stand-in pawn sprite on the pawns' sorting layer and order.
class ArenaSceneLoadTest : public ::testing::TestWithParam<std::string> {
protected:
    // Brings up the engine, boots the published content, loads the arena's scene by name, then
    // adds a camera and a pawn of its own. The order matters: the content needs frames to boot,
    // and the scene load needs the booted service and the registered scenes. A failed ASSERT
    // leaves SetUp early, and the test body is then not run.
    void SetUp() override {
        auto backend =
            std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{320, 180, true});
        // The raw pointer is taken before ownership moves into the config, because the unique_ptr
        // is empty afterwards.
        _backend = backend.get();
        engine::EngineConfig config;
        config.backend = std::move(backend);
        _engine = std::make_unique<engine::Engine>(std::move(config));
        // Booting and loading progress as the engine steps, so both are handed this function to
        // advance time at 60 steps a second.
        const auto frame = [this] { _engine->Step(1.0f / 60.0f); };
        _bundles = std::make_unique<test::PublishedContent>();
        ASSERT_TRUE(_bundles->Boot(frame)) << ::testing::PrintToString(_bundles->Log->Lines());
        _bundles->BindInProject();
        RegisterArenaScenes();
        const auto operation = _bundles->Service->GetSceneAsync(Bundle(Arena()), Arena(), true, true);
        ASSERT_TRUE(operation);
        // Waits for two things, since a finished operation and a scene that can be found by name
        // are separate conditions.
        ASSERT_TRUE(test::PublishedContent::StepUntil(
            frame, [&] { return operation->IsDone() && engine::SceneManager::GetSceneByName(Arena()); }));
        EXPECT_TRUE(operation->Loaded());
        // The bundle is open now: the record reads at once.
        const auto record = _bundles->Service->GetAssetAsync(Bundle(Arena()), Arena() + "Visuals", false);
        ASSERT_TRUE(record && record->IsDone() && record->Asset());
        _look = ArenaLook::FromJson(nlohmann::json::parse(record->Asset()->Bytes));

        _collision = ReadCollision(Arena());
        const game::Vector2D center = _collision.info.Bounds.Center;
        engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
        // The tag is what marks this camera as the main one.
        cameraObject.SetTag("MainCamera");
        // Set back along z, so that the arena's plane at z = 0 lies in front of the camera.
        cameraObject.GetTransform().SetPosition({center.X, center.Y, -10.0f});
        _camera = &cameraObject.AddComponent<engine::Camera>();
        const game::Vector2D extents = _collision.info.Bounds.Extents;
        // The size is half the height of the view, so the width has to be divided by the aspect
        // before the two are compared. With extents of 40 by 15 and an aspect of 16:9, 40 / 1.78
        // gives 22.5, which beats 15, and the margin makes it 24.5. Taking the height alone would
        // cut off the sides of a wide arena, and its platforms would be missing from the frame.
        _camera->orthographicSize = std::max(extents.Y, extents.X / _camera->Aspect()) + 2.0f;

        auto pixel = std::make_shared<engine::Texture2D>(1, 1);
        engine::GameObject& pawn = engine::GameObject::Create("Pawn");
        pawn.GetTransform().SetPosition({center.X, center.Y, 0.0f});
        // Sorting layer and order are left at their defaults, and one pixel of texture is enough
        // because only the sort key of the draw is looked at.
        pawn.AddComponent<engine::SpriteRenderer>().SetSprite(engine::Sprite::Create(pixel, {0, 0, 1, 1}));
    }

    const std::string& Arena() const { return GetParam(); }

    // Advances one step and returns what that step drew. The reference belongs to the recorder, so
    // values needed after a later step should be copied out first.
    const engine::RenderFrame& Frame() {
        _engine->Step(1.0f / 60.0f);
        return *_backend->Recorder().LastFrame();
    }

    // Returns the first draw item whose object has this name, or null when nothing of that name
    // was drawn. An object that exists but is outside the view therefore counts as not found. The
    // pointer leads into the frame's own list and must not outlive it.
    static const engine::DrawItem* Find(const engine::RenderFrame& frame, const std::string& object) {
        for (const engine::DrawItem& item : frame.items) {
            if (item.object != nullptr && item.object->GetName() == object) return &item;
        }
        return nullptr;
    }

    // Not owned: the engine holds the backend, so this is good only while _engine lives.
    engine::HeadlessBackend* _backend = nullptr;
    std::unique_ptr<engine::Engine> _engine;
    // Declared after _engine and so destroyed before it, which lets the bundles go while the
    // engine still exists.
    std::unique_ptr<test::PublishedContent> _bundles;
    ArenaLook _look;
    Collision _collision;
    engine::Camera* _camera = nullptr;
};

// Compares the drawn meshes with the simulation's own geometry point by point, then checks the
// drawing order through the sort keys, where a smaller key is drawn further back.
TEST_P(ArenaSceneLoadTest, ThePlatformMeshesLieOnTheCollisionPolygonsBehindThePawns) {
    const engine::RenderFrame& frame = Frame();
    // Runs on through the polygons and then the circles, matching the numbering of the Platform
    // objects. Changing the order in ReadCollision would compare meshes with the wrong shapes.
    std::size_t index = 0;
    for (const std::vector<engine::Vector2>& polygon : _collision.polygons) {
        const std::string name = "Platform" + std::to_string(index++);
        const engine::DrawItem* fill = Find(frame, name);
        ASSERT_NE(fill, nullptr) << name;
        EXPECT_EQ(fill->kind, engine::DrawKind::Mesh);
        ASSERT_EQ(fill->vertexCount, polygon.size()) << name;
        if (polygon.size() >= 3) {
            // Cutting a simple polygon of n points into triangles gives n - 2 of them with three
            // indices each: 4 points make 6 indices, 5 points make 9. The guard keeps the unsigned
            // subtraction from wrapping below two points.
            EXPECT_EQ(fill->indexCount, 3 * (polygon.size() - 2)) << name;
        }
        for (std::size_t k = 0; k < polygon.size(); ++k) {
            // All meshes of a frame share one vertex array, so a point is reached from the item's
            // first vertex. The check also demands that the mesh keeps the points in contour
            // order.
            const engine::Vertex& v = frame.vertices[fill->firstVertex + k];
            EXPECT_NEAR(v.x, polygon[k].x, 1e-4f) << name << " point " << k;
            EXPECT_NEAR(v.y, polygon[k].y, 1e-4f) << name << " point " << k;
            // Compared as packed 8-bit colour, the form in which vertices carry it.
            EXPECT_EQ(v.color, _look.Fill.ToRgba8()) << name;
        }
    }
    for (const game::CircleShapeInfo* circle : _collision.circles) {
        const std::string name = "Platform" + std::to_string(index++);
        const engine::DrawItem* fill = Find(frame, name);
        ASSERT_NE(fill, nullptr) << name;
        for (std::uint32_t k = 0; k < fill->vertexCount; ++k) {
            const engine::Vertex& v = frame.vertices[fill->firstVertex + k];
            // Each vertex has to lie on the rim at the circle's radius, so a mesh with a vertex at
            // the centre would fail here. The number of segments is left open.
            EXPECT_NEAR(std::hypot(v.x - circle->Position.X, v.y - circle->Position.Y), circle->Radius,
                        1e-4f);
        }
    }
    // The index is now one past the last shape; a mesh under that name would be one with no
    // collision beneath it.
    EXPECT_EQ(Find(frame, "Platform" + std::to_string(index)), nullptr) << "one mesh per collision shape";

    // Back to front: backdrop, parallax layers, platform fills, outlines, then the pawns.
    const engine::DrawItem* pawn = Find(frame, "Pawn");
    const engine::DrawItem* backdrop = Find(frame, "Backdrop");
    ASSERT_TRUE(pawn && backdrop);
    // Starts at the largest value so that the first platform lowers it. It ends as the key of the
    // rearmost fill, and a layer behind that one is behind them all.
    std::uint64_t fills = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t outlines = 0;
    int outlineCount = 0;
    for (const engine::DrawItem& item : frame.items) {
        if (item.object == nullptr) continue;
        const std::string& name = item.object->GetName();
        // Matches by prefix, since the fills carry a number in their names while the outlines all
        // share one name.
        if (name.starts_with("Platform")) fills = std::min(fills, item.sortKey);
        if (name == "Outline") {
            // Keeps the key of the frontmost outline, so a single comparison with the pawn covers
            // every outline.
            outlines = std::max(outlines, item.sortKey);
            ++outlineCount;
            EXPECT_EQ(item.color, _look.Outline);
        }
    }
    EXPECT_EQ(outlineCount, static_cast<int>(_collision.polygons.size() + _collision.circles.size()));
    // The sky, far, middle and near layers, then the platforms' surface pieces.
    ASSERT_GT(_look.Layers.size(), 4u);
    // Each layer has to fall strictly between the backdrop and the rearmost fill, surface pieces
    // included.
    for (const ArenaLayerLook& layer : _look.Layers) {
        const engine::DrawItem* sprite = Find(frame, layer.Sprite);
        ASSERT_NE(sprite, nullptr) << layer.Sprite;
        EXPECT_LT(backdrop->sortKey, sprite->sortKey) << layer.Sprite;
        EXPECT_LT(sprite->sortKey, fills) << layer.Sprite;
    }
    EXPECT_LT(outlines, pawn->sortKey);
    // The lower left corner of the bounds serves as the sample point for the backdrop reaching the
    // arena's edge.
    const game::Vector2D corner = _collision.info.Bounds.Min();
    EXPECT_TRUE(backdrop->bounds.Contains({corner.X, corner.Y, 0.0f}));
}

// Records where the layers stand, moves the camera and compares the shifts. A factor of 1 means
// fixed to the world, and a factor of 0 would mean travelling along with the camera.
TEST_P(ArenaSceneLoadTest, ParallaxLayersFollowTheCameraByTheRestOfTheirFactor) {
    const engine::RenderFrame& still = Frame();
    std::vector<engine::Vector3> before;
    for (const ArenaLayerLook& layer : _look.Layers) {
        const engine::DrawItem* sprite = Find(still, layer.Sprite);
        ASSERT_NE(sprite, nullptr) << layer.Sprite;
        // Framed on the arena's centre, every layer stands where the record puts it (a surface piece, fixed
        // to the world, lies where its platform is, off the centre).
        if (layer.Parallax < 1.0f) {
            EXPECT_NEAR(sprite->bounds.center.x, _look.Center().x, 1e-3f) << layer.Sprite;
        }
        // The record's height is that of the sprite's bottom edge, not of its centre.
        EXPECT_NEAR(sprite->bounds.Min().y, layer.Height, 1e-3f) << layer.Sprite;
        // Copied by value, one entry per layer in the record's order. The ASSERT above ends the
        // test on a missing sprite, so the indices in the second loop line up.
        before.push_back(sprite->bounds.center);
    }
    // Both axes move, by different amounts and in opposite directions, so swapped axes or a lost
    // sign would show up.
    const engine::Vector3 move{12.0f, -5.0f, 0.0f};
    _camera->GetTransform().SetPosition(_camera->GetTransform().GetPosition() + move);
    const engine::RenderFrame& moved = Frame();  // the layers follow in late update, before the draw
    for (std::size_t i = 0; i < _look.Layers.size(); ++i) {
        const ArenaLayerLook& layer = _look.Layers[i];
        const engine::DrawItem* sprite = Find(moved, layer.Sprite);
        if (sprite == nullptr && layer.Parallax >= 1.0f)
            continue;  // a piece fixed to the world left the view
        ASSERT_NE(sprite, nullptr) << layer.Sprite;
        // This is the shift in the world. For a factor of 0.25 and a camera move of 12 the layer
        // travels 9, and 9 - 12 = -3 is its shift on screen, which equals -12 * 0.25.
        const engine::Vector3 shift = sprite->bounds.center - before[i];
        // On screen the layer moves against the camera by its parallax factor.
        EXPECT_NEAR(shift.x - move.x, -move.x * layer.Parallax, 1e-3f) << layer.Sprite;
        EXPECT_NEAR(shift.y - move.y, -move.y * layer.Parallax, 1e-3f) << layer.Sprite;
    }
    const engine::DrawItem* platform = Find(moved, "Platform0");
    ASSERT_NE(platform, nullptr);
    // The platform's first vertex is compared with the collision again after the camera has moved.
    // at() throws if an arena has no polygon at all, which fails the test instead of reading past
    // the end.
    EXPECT_NEAR(moved.vertices[platform->firstVertex].x, _collision.polygons.at(0).at(0).x, 1e-4f)
        << "the platforms stay on the collision";
}

// The last argument names each instance after its arena. GoogleTest accepts only letters, digits
// and underscores there, so an arena name with a space or a dash would need converting.
INSTANTIATE_TEST_SUITE_P(ShippedArenas, ArenaSceneLoadTest,
                         ::testing::Values("Bastion", "Skyline", "Stadium", "Bunker", "Crater", "Fortress"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The record of a small arena "Test": one platform, no layers.
nlohmann::json TestRecord() {
    // A sound record that the cases below copy and then damage in one place, so a failure points
    // at that one change.
    return {{"_arena", "Test"},
            {"_bounds", {{"min", {-10, -10}}, {"max", {10, 10}}}},
            {"_backgroundColor", "#102030"},
            {"_platformFill", "#405060"},
            {"_platformOutline", "#000000"},
            {"_outlineWidth", 0.25},
            {"_platforms", {{{-5, -1}, {5, -1}, {5, 0}, {-5, 0}}}},
            {"_circles", nlohmann::json::array()},
            {"_layers", nlohmann::json::array()}};
}

// A bundle whose record is missing or unreadable gives no arena, and the log says which record and why.
TEST(ArenaSceneBuildTest, AMissingOrUnreadableRecordBuildsNothingAndSaysWhy) {
    const nlohmann::json good = TestRecord();
    struct Case {
        const char* what;
        // Empty means that the bundle holds no such asset, which is a different failure from an
        // asset that does not parse.
        std::optional<nlohmann::json> record;
        // A part of the expected log line; null marks the case that has to succeed.
        const char* logged;
    };
    nlohmann::json badColour = good;
    badColour["_platformFill"] = "grey";
    nlohmann::json noLayers = good;
    // The key is removed entirely. The sound record has an empty list there, so an arena without
    // layers is fine while a missing key is not.
    noLayers.erase("_layers");
    nlohmann::json badPoint = good;
    badPoint["_platforms"] = {{{1, 2, 3}}};
    const Case cases[] = {
        {"no record", std::nullopt, "unable to load TestVisuals from bundle arenas_test"},
        {"a colour that is no colour", badColour, "TestVisuals does not read"},
        {"no layers", noLayers, "TestVisuals does not read"},
        {"a point of three numbers", badPoint, "TestVisuals does not read"},
        {"a sound record", good, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each case, so that an object built in one case cannot be found by name
        // in the next.
        engine::Engine engine;
        app::doubles::RecordingBundleService bundles;
        if (c.record)
            bundles.assets[{"arenas_test", "TestVisuals"}] = {"TestVisuals", "Json", c.record->dump()};
        test::RecordingLog log;
        ArenaView* view = BuildArenaScene("Test", bundles, &log, nullptr);
        if (c.logged == nullptr) {
            ASSERT_NE(view, nullptr);
            // Compared after packing to 8 bits, so small float differences from the division by
            // 255 do not matter.
            EXPECT_EQ(view->BackgroundColor().ToRgba8(),
                      (engine::Color{0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1}).ToRgba8());
            EXPECT_NE(engine::GameObject::Find("Platform0"), nullptr);
            EXPECT_TRUE(log.Entries().empty()) << ::testing::PrintToString(log.Lines());
            continue;
        }
        EXPECT_EQ(view, nullptr);
        // A null view alone would not show that a half-built arena had been cleaned up, so the
        // root object is looked for too.
        EXPECT_EQ(engine::GameObject::Find("Arena"), nullptr);
        const std::vector<std::string> lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
        // rfind with a start position of 0 can match only at the beginning, so this tests that the
        // line starts with the error prefix.
        EXPECT_EQ(lines[0].rfind("Error: ", 0), 0u) << lines[0];
        // Only the open bundle's asset was read, and no reference was taken on it.
        EXPECT_EQ(bundles.calls, std::vector<std::string>{"GetAssetAsync arenas_test TestVisuals"});
    }
}

// A parallax sprite whose page does not decode is left out of the arena built without it; the log says why.
TEST(ArenaSceneBuildTest, AParallaxSpriteThatDoesNotDecodeIsLeftOutAndTheLogSaysWhy) {
    nlohmann::json record = TestRecord();
    // One layer that names its sprite and its atlas separately; the atlas also names the bundle it
    // comes from.
    record["_layers"] = {{{"_sprite", {{"_assetName", "Cloud"}}},
                          {"_atlas", {{"_assetName", "Sky"}, {"_assetBundle", "arenas_test"}}},
                          {"_parallax", 0.5},
                          {"_height", 2},
                          {"_sortingOrder", 1}}};
    // An atlas is itself an archive: one entry for the page and one for the sprite, which refers
    // to its page by name.
    app::AssetBundleWriter sky;
    // Plain text in place of image bytes. The entry is present and can be found, so the failure
    // comes at decoding and not at lookup.
    sky.Add({"Sky_0", "Texture", "not an image"});
    sky.Add({"Cloud", "Sprite",
             R"({"Texture": "Sky_0", "Rect": [0, 0, 4, 4], "Pivot": [0.5, 0.5], "PixelsPerUnit": 4})"});
    engine::Engine engine;
    app::doubles::RecordingBundleService bundles;
    bundles.assets[{"arenas_test", "TestVisuals"}] = {"TestVisuals", "Json", record.dump()};
    bundles.assets[{"arenas_test", "Sky"}] = {"Sky", "SpriteAtlas", sky.Finish()};
    test::RecordingLog log;
    ASSERT_NE(BuildArenaScene("Test", bundles, &log, nullptr), nullptr);
    // The layer gets no object at all, not even an empty one, while the platforms are built as
    // usual.
    EXPECT_EQ(engine::GameObject::Find("Cloud"), nullptr);
    EXPECT_NE(engine::GameObject::Find("Platform0"), nullptr);
    const std::vector<std::string> lines = log.Lines();
    // A single line has to carry the whole chain: arena, sprite, atlas, bundle and the underlying
    // cause.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Arena Test: unable to load the parallax sprite Cloud of atlas Sky from bundle "
                            "arenas_test (sprite atlas Sky: page Sky_0 does not decode as an image)"),
              std::string::npos)
        << lines[0];
}

}  // namespace
}  // namespace skyrend::presentation
