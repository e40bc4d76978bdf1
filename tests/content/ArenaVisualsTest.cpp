// An arena's look and scene in its bundle, from a content folder of the test's own: the platforms are the
// collision polygons placed as the simulation places them, and the scene names its builder and record.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "VisualData.h"

namespace skyrend::content::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class ArenaFolder {
public:
    explicit ArenaFolder(const json& shapes)
        : root(fs::temp_directory_path() / ("skyrend_arena_" + std::to_string(::getpid()))) {
        fs::remove_all(root);
        Write("Visual/Arenas.json",
              {{"Test",
                {{"Background", "#102030"},
                 {"Fill", "#405060"},
                 {"Outline", "#000000"},
                 {"OutlineWidth", 0.25},
                 {"Layers", {{{"Layer", "Far"}, {"Parallax", 0.2}, {"Height", -4}}}}}}});
        Write("Arena/Test.json",
              {{"name", "Test"}, {"bounds", {{"min", {-20, -20}}, {"max", {20, 20}}}}, {"shapes", shapes}});
    }
    ~ArenaFolder() { fs::remove_all(root); }
    ArenaFolder(const ArenaFolder&) = delete;
    ArenaFolder& operator=(const ArenaFolder&) = delete;

    fs::path root;

private:
    void Write(const std::string& file, const json& value) const {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << value.dump();
    }
};

void ExpectPoints(const json& actual, const std::vector<std::array<float, 2>>& expected) {
    ASSERT_EQ(actual.size(), expected.size()) << actual;
    for (std::size_t i = 0; i < expected.size(); ++i) {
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
    ASSERT_EQ(platforms.size(), 3u);
    EXPECT_EQ(platforms.at(0), square) << "an unplaced polygon keeps its points";
    ExpectPoints(platforms.at(1), {{10, 2}, {10, 4}, {9, 4}, {9, 2}});  // turned a quarter, then moved
    ExpectPoints(platforms.at(2), {{-5, -5}, {-7, -5}, {-7, -6}, {-5, -6}});
    EXPECT_EQ(record.at("_circles"), json::array({{{"_position", {3, 4}}, {"_radius", 1.5}}}));

    EXPECT_EQ(arena.Scene.Name, "Test");
    EXPECT_EQ(arena.Scene.Type, "Scene");
    EXPECT_EQ(json::parse(arena.Scene.Bytes), json({{"_builder", "Test"}, {"_visuals", "TestVisuals"}}));
}

}  // namespace
}  // namespace skyrend::content::test
