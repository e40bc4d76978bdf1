// An arena's look and scene in its bundle, from a content folder of the test's own: the platforms are the
// collision polygons placed as the simulation places them, the scene names its builder and record, and the
// surface pieces, placed as the arena view places its layers, cover every platform.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "ArenaArt.h"
#include "VisualData.h"

namespace skyrend::content::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Writes a minimal content tree for one arena called Test and removes it again when the object
// goes out of scope. The path is built from the process id alone, so two folders alive at once in
// one process would share a directory and the second would wipe the first.
class ArenaFolder {
public:
    // A null surface leaves the Surface key out of the look altogether, which is how a test asks
    // for an arena without surface pieces.
    explicit ArenaFolder(const json& shapes, const json& surface = nullptr)
        : root(fs::temp_directory_path() / ("skyrend_arena_" + std::to_string(::getpid()))) {
        // Clears what a run that ended before its destructor may have left under the same process
        // id, so old files cannot mix with this test's.
        fs::remove_all(root);
        // The look carries exactly one layer of its own, Far. The layer counts in the tests below
        // rely on that.
        json look = {{"Background", "#102030"},
                     {"Fill", "#405060"},
                     {"Outline", "#000000"},
                     {"OutlineWidth", 0.25},
                     {"Layers", {{{"Layer", "Far"}, {"Parallax", 0.2}, {"Height", -4}}}}};
        if (!surface.is_null()) look["Surface"] = surface;
        Write("Visual/Arenas.json", {{"Test", look}});
        Write("Arena/Test.json",
              {{"name", "Test"}, {"bounds", {{"min", {-20, -20}}, {"max", {20, 20}}}}, {"shapes", shapes}});
    }
    json Read(const std::string& file) const { return json::parse(std::ifstream(root / file)); }
    ~ArenaFolder() { fs::remove_all(root); }
    // The destructor deletes the directory, so a copy going out of scope would take the files from
    // under the original.
    ArenaFolder(const ArenaFolder&) = delete;
    ArenaFolder& operator=(const ArenaFolder&) = delete;

    fs::path root;

private:
    void Write(const std::string& file, const json& value) const {
        // The parent directory has to exist first, because opening an output stream does not
        // create one.
        fs::create_directories((root / file).parent_path());
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete before anything reads it.
        std::ofstream(root / file) << value.dump();
    }
};

void ExpectPoints(const json& actual, const std::vector<std::array<float, 2>>& expected) {
    // The size is settled before the loop indexes both lists. A failed ASSERT here leaves only
    // this helper, and the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size()) << actual;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // A tolerance is needed because a rotation goes through sine and cosine, so a quarter turn
        // may not land on whole numbers.
        EXPECT_NEAR(actual.at(i).at(0).get<double>(), expected[i][0], 1e-5) << actual;
        EXPECT_NEAR(actual.at(i).at(1).get<double>(), expected[i][1], 1e-5) << actual;
    }
}

TEST(ArenaVisualsTest, PlatformsArePlacedAsTheCollisionAndTheSceneNamesItsBuilderAndRecord) {
    const json square = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
    const ArenaFolder folder(json::array(
        {{{"kind", "StaticPolygons"},
          {"position",
           {100, 100}},  // the set's own placement is not the polygons': the simulation ignores it
          {"polygons",
           {{{"points", square}}, {{"position", {10, 2}}, {"rotation", 90}, {"points", square}}}}},
         {{"kind", "Polygon"}, {"position", {-5, -5}}, {"rotation", 180}, {"points", square}},
         {{"kind", "Circle"}, {"position", {3, 4}}, {"radius", 1.5}}}));
    const std::vector<ArenaVisual> arenas = BuildArenaVisuals(folder.root);
    ASSERT_EQ(arenas.size(), 1u);
    const ArenaVisual& arena = arenas[0];
    EXPECT_EQ(arena.Bundle, "arenas_test");

    EXPECT_EQ(arena.Record.Name, "TestVisuals");
    const json record = json::parse(arena.Record.Bytes);
    const json& platforms = record.at("_platforms");
    // Two polygons of the set and the single Polygon make three, in the order they are written.
    // The circle is not among them and is checked under its own key below.
    ASSERT_EQ(platforms.size(), 3u);
    EXPECT_EQ(platforms.at(0), square) << "an unplaced polygon keeps its points";
    // Rotation is about the polygon's own origin and comes before the move: (2, 1) turned by 90
    // degrees is (-1, 2), and adding (10, 2) gives (9, 4). Moving first would give other points.
    ExpectPoints(platforms.at(1), {{10, 2}, {10, 4}, {9, 4}, {9, 2}});  // turned a quarter, then moved
    // A half turn negates both coordinates, so (2, 1) becomes (-2, -1) and lands on (-7, -6).
    ExpectPoints(platforms.at(2), {{-5, -5}, {-7, -5}, {-7, -6}, {-5, -6}});
    EXPECT_EQ(record.at("_circles"), json::array({{{"_position", {3, 4}}, {"_radius", 1.5}}}));

    EXPECT_EQ(arena.Scene.Name, "Test");
    EXPECT_EQ(arena.Scene.Type, "Scene");
    EXPECT_EQ(json::parse(arena.Scene.Bytes), json({{"_builder", "Test"}, {"_visuals", "TestVisuals"}}));
}

// A surface piece as the arena view places it: its pivot at the arena's centre x and the layer's height.
struct PlacedPiece {
    // Edges in world units with y pointing up, so bottom is less than top.
    double left, bottom, right, top;
};

// Rebuilds each piece's world rectangle from two separate outputs, the sprite sizes and pivots of
// the atlas source and the heights of the layers, then probes the platforms against those
// rectangles. The two outputs must agree on names and cutting for this to pass.
TEST(ArenaVisualsTest, SurfacePiecesFixedToTheWorldCoverEveryPlatformAndFitAPage) {
    const json surface = {
        {"Pattern", "Bricks"},
        {"Tile", {2, 1}},
        {"PixelsPerUnit", 20},
        {"Body", "#B89A72"},
        {"Deep", "#6E5840"},
        {"Top", "#D9C29A"},
        {"Lip", "#F2E3C0"},
        {"Seam", "#4A3A2A"},
        {"Edge", "#2A2018"},
        {"Fleck", "#3A2E22"},
        {"Props", {{"Kind", "Torch"}, {"Every", 9}, {"Post", "#3A2E22"}, {"Glow", "#FFB347"}}}};
    // A floor longer than a page holds at 20 pixels a unit, a tall wall and a turned slab.
    const json shapes = json::array(
        {{{"kind", "StaticPolygons"},
          {"polygons",
           {{{"points", {{-60, -3}, {60, -3}, {60, 0}, {-60, 0}}}},
            {{"points", {{-63, -3}, {-60, -3}, {-60, 50}, {-63, 50}}}},
            {{"position", {12.5, 8}}, {"rotation", 30}, {"points", {{-3, 0}, {3, 0}, {3, 1}, {-3, 1}}}}}}},
         {{"kind", "Circle"}, {"position", {3, 20}}, {"radius", 1.5}}});
    const ArenaFolder folder(shapes, surface);
    const json arena = folder.Read("Arena/Test.json");
    const json look = folder.Read("Visual/Arenas.json").at("Test");
    const json atlas = SurfaceAtlasSource(arena, look);
    EXPECT_EQ(atlas.at("Atlas"), "ArenaTestSurfaces");
    EXPECT_EQ(atlas.at("Bundle"), "arenas_test");
    const double ppu = atlas.at("PixelsPerUnit").get<double>();
    std::map<std::string, json> sprites;
    for (const json& sprite : atlas.at("Sprites")) {
        // Four pixels beyond the sprite's own size must still fit on the page in each direction.
        EXPECT_LE(sprite.at("Size").at(0).get<int>() + 4, atlas.at("PageSize").get<int>())
            << sprite.at("Name");
        EXPECT_LE(sprite.at("Size").at(1).get<int>() + 4, atlas.at("PageSize").get<int>())
            << sprite.at("Name");
        // Sprites are keyed by name, so two with one name would collapse into one entry and upset
        // the count against the layers below.
        sprites[sprite.at("Name").get<std::string>()] = sprite;
    }
    // The 7 is the first sorting order to hand out. The loop expects 7, 8, 9 and so on without
    // gaps.
    const json layers = SurfaceLayers(arena, look, 7);
    ASSERT_EQ(layers.size(), sprites.size());
    std::vector<PlacedPiece> placed;
    int order = 7;
    for (const json& layer : layers) {
        EXPECT_EQ(layer.at("_parallax").get<double>(), 1.0);
        EXPECT_EQ(layer.at("_sortingOrder").get<int>(), order++);
        EXPECT_EQ(layer.at("_atlas").at("_assetName"), "ArenaTestSurfaces");
        const std::string name = layer.at("_sprite").at("_assetName").get<std::string>();
        ASSERT_TRUE(sprites.contains(name)) << name;
        const json& sprite = sprites.at(name);
        const double w = sprite.at("Size").at(0).get<double>() / ppu;
        const double h = sprite.at("Size").at(1).get<double>() / ppu;
        // The pivot is a fraction of the sprite's size and may lie far outside 0 to 1. A piece 40
        // pixels wide is 2 units at 20 pixels a unit, and a pivot x of -6 puts its left edge at 0
        // + 6 * 2 = 12.
        const double left = 0.0 - sprite.at("Pivot").at(0).get<double>() * w;  // the arena's centre x is 0
        const double bottom = layer.at("_height").get<double>() - sprite.at("Pivot").at(1).get<double>() * h;
        placed.push_back({left, bottom, left + w, bottom + h});
    }
    // The arena has four shapes, so one piece for each would give just four.
    EXPECT_GT(placed.size(), 4u) << "the long floor is cut into pieces";
    // Every platform point (corners pulled a little inwards, and the middle) lies on some piece.
    const json record = json::parse(BuildArenaVisuals(folder.root).at(0).Record.Bytes);
    // A copy and not a reference, because the circle's outline is appended to it.
    json outlines = record.at("_platforms");
    // The circle is not in the platform list, so it is probed as a diamond of its four extreme
    // points: centre (3, 20) and radius 1.5 give (3, 18.5), (4.5, 20), (3, 21.5) and (1.5, 20).
    outlines.push_back({{3, 18.5}, {4.5, 20}, {3, 21.5}, {1.5, 20}});
    for (const json& outline : outlines) {
        double cx = 0, cy = 0;
        for (const json& p : outline)
            cx += p.at(0).get<double>() / outline.size(), cy += p.at(1).get<double>() / outline.size();
        std::vector<std::pair<double, double>> probes{{cx, cy}};
        // Moves each corner a twentieth of the way to the middle: the floor's (-60, -3) with its
        // middle at (0, -1.5) becomes (-57, -2.925). Exact corners could fall on a piece's edge.
        for (const json& p : outline)
            probes.push_back(
                {p.at(0).get<double>() * 0.95 + cx * 0.05, p.at(1).get<double>() * 0.95 + cy * 0.05});
        for (const auto& [x, y] : probes) {
            EXPECT_TRUE(std::any_of(placed.begin(), placed.end(),
                                    [&](const PlacedPiece& piece) {
                                        // The comparisons are strict, so a probe has to be inside
                                        // a piece and not merely on its border.
                                        return x > piece.left && x < piece.right && y > piece.bottom &&
                                               y < piece.top;
                                    }))
                << "no piece covers " << x << ", " << y;
        }
    }
    // The pieces are surface layers of the record too, after the look's own layers.
    const json& recorded = record.at("_layers");
    // One for the look's Far layer, then the surface pieces.
    ASSERT_EQ(recorded.size(), 1 + layers.size());
    // Only the sprite is compared, since the sorting order in the other list starts from the 7
    // this test chose.
    EXPECT_EQ(recorded.at(1).at("_sprite"), layers.at(0).at("_sprite"));
}

TEST(ArenaVisualsTest, ALookWithoutASurfaceHasNoPieces) {
    const ArenaFolder folder(json::array({{{"kind", "Polygon"}, {"points", {{0, 0}, {2, 0}, {2, 1}}}}}));
    const json arena = folder.Read("Arena/Test.json");
    EXPECT_TRUE(SurfaceLayers(arena, folder.Read("Visual/Arenas.json").at("Test"), 0).empty());
    EXPECT_TRUE(ArenaSurfaceSources(folder.root).empty());
    // The one layer left is the look's own Far layer.
    EXPECT_EQ(json::parse(BuildArenaVisuals(folder.root).at(0).Record.Bytes).at("_layers").size(), 1u);
}

}  // namespace
}  // namespace skyrend::content::test
