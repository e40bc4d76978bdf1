/*
 * Runs the arena cache over real files in a temporary folder. A test writes static data naming its
 * maps, stores arena bytes under AppData/Arena, and has the cache load both through a storage
 * service rooted in that folder. It then checks the map the cache hands out, the files left on
 * disk and the recorded log. Loads answer true or false and publish a map from id to arena, which
 * readers hold by shared pointer.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "BuildPaths.h"
#include "online/client/ArenaCache.h"
#include "support/online/LoopbackTestSupport.h"

namespace skyrend::online::test {
namespace {

using zarvo::LogLevel;

// Binary mode keeps the arena's bytes as they are on disk. The stream is not checked, so an asset
// that cannot be opened comes back as an empty string.
std::string ShippedArena(const std::string& asset) {
    std::ifstream in(std::filesystem::path(SKYREND_CONTENT_DIR) / "Arena" / (asset + ".dat"),
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Static data whose maps are exactly the given (id, asset) pairs, over a storage folder of its own.
class ArenaCacheTest : public ::testing::Test {
protected:
    // Replaces just the maps of the shipped static data, so the loader still finds all the other
    // sections. Each call overwrites the same file and loads it at once, which lets one test build
    // several services in turn.
    std::shared_ptr<data::DataService> DataWith(
        const std::vector<std::pair<std::int32_t, std::string>>& maps) {
        nlohmann::json document;
        std::ifstream(std::filesystem::path(SKYREND_CONTENT_DIR) / "StaticData" / "StaticData.json") >>
            document;
        document["maps"] = nlohmann::json::array();
        for (const auto& [id, asset] : maps) document["maps"].push_back({{"id", id}, {"asset", asset}});
        folder.Write("Content/StaticData/StaticData.json", document.dump());
        return game::ServerContent::LoadStaticData(folder.Path() / "Content", log);
    }
    void UseMaps(const std::vector<std::pair<std::int32_t, std::string>>& maps) { data = DataWith(maps); }
    void Store(const std::string& asset, const std::string& bytes) {
        folder.Write("AppData/Arena/" + asset + ".dat", bytes);
    }
    bool StoredExists(const std::string& relative) const {
        return std::filesystem::exists(folder.Path() / relative);
    }

    // Members are built in this order: storage takes its paths from the folder and the cache takes
    // the log, so both must stay below what they use.
    engine::test::TempDir folder;
    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
    std::shared_ptr<data::DataService> data;
    data::StorageService storage{folder.Path(), folder.Path()};
    ArenaCache cache{log};
};

TEST_F(ArenaCacheTest, LoadsTheStoredArenaOfEveryMap) {
    UseMaps({{3, "Skyline"}, {9, "Stadium"}});
    Store("Skyline", ShippedArena("Skyline"));
    Store("Stadium", ShippedArena("Stadium"));
    EXPECT_TRUE(cache.LoadArenas(*data, storage));
    const auto arenas = cache.Cache();
    EXPECT_EQ(arenas->size(), 2u);
    EXPECT_TRUE(arenas->count(3) && arenas->at(3));
    EXPECT_TRUE(arenas->count(9) && arenas->at(9));
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

TEST_F(ArenaCacheTest, NamesOutsideTheAllowedSetAreNeverUsedAsFiles) {
    // The last name is given its length, 5, because a plain literal would end at the zero byte and
    // leave three ordinary letters.
    for (const std::string& asset :
         std::vector<std::string>{"../AppData-escape", "a/b", "..", "", "with space", "x.y", "back\\slash",
                                  std::string("nul\0x", 5)}) {
        // The log keeps its errors across the loop, so each refusal is measured as one more than
        // the count before it.
        const int errors = log->Count(LogLevel::Error);
        EXPECT_FALSE(cache.ArenaFileName(asset, storage)) << asset;
        EXPECT_EQ(log->Count(LogLevel::Error), errors + 1) << asset;
    }
    for (const std::string asset : {"Skyline", "map_2", "A-b-9"})
        EXPECT_EQ(cache.ArenaFileName(asset, storage), "Arena/" + asset + ".dat");

    // Read and delete skip a refused map and go on with the others; nothing outside the folder is touched.
    folder.Write("escape.dat", "keep");
    Store("Skyline", ShippedArena("Skyline"));
    // From AppData/Arena, two steps up plus the added ".dat" lands exactly on the escape.dat
    // written above, so a name that got through would load or delete that file.
    UseMaps({{1, "../../escape"}, {3, "Skyline"}});
    EXPECT_FALSE(cache.LoadArenas(*data, storage));
    EXPECT_EQ(cache.Cache()->size(), 1u);
    cache.DeleteArenas(*data, storage);
    EXPECT_TRUE(StoredExists("escape.dat"));
    EXPECT_FALSE(StoredExists("AppData/Arena/Skyline.dat"));
}

TEST_F(ArenaCacheTest, AnArenaFolderThatLeadsElsewhereIsRefused) {
    folder.Write("elsewhere/Skyline.dat", ShippedArena("Skyline"));
    // Creating the link does not create its parent folder, so AppData has to exist first.
    std::filesystem::create_directories(folder.Path() / "AppData");
    std::filesystem::create_directory_symlink(folder.Path() / "elsewhere",
                                              folder.Path() / "AppData" / "Arena");
    UseMaps({{3, "Skyline"}});
    // The name itself is one the cache accepts elsewhere; the refusal comes from where the folder
    // leads.
    EXPECT_FALSE(cache.ArenaFileName("Skyline", storage));
    EXPECT_FALSE(cache.LoadArenas(*data, storage));
    cache.DeleteArenas(*data, storage);
    EXPECT_TRUE(StoredExists("elsewhere/Skyline.dat"));
    EXPECT_TRUE(log->Contains("would leave the arena folder"));
}

TEST_F(ArenaCacheTest, ACorruptFileLeavesNoArenaOfThatLoadAndAMissingOneKeepsEveryOtherArena) {
    UseMaps({{3, "Skyline"}, {4, "Broken"}, {9, "Stadium"}});
    Store("Skyline", ShippedArena("Skyline"));
    Store("Broken", "not an arena");
    Store("Stadium", ShippedArena("Stadium"));
    EXPECT_FALSE(cache.LoadArenas(*data, storage));
    ASSERT_TRUE(cache.Cache());
    // Skyline is intact and listed before the broken map, yet it is dropped as well: a parse
    // failure empties the whole result, but the map pointer stays non-null.
    EXPECT_TRUE(cache.Cache()->empty());
    EXPECT_TRUE(log->Contains("Could not parse scene Broken: "));

    // A missing file fails the load, and the arenas before and after it stay usable.
    UseMaps({{3, "Skyline"}, {5, "Missing"}, {9, "Stadium"}});
    EXPECT_FALSE(cache.LoadArenas(*data, storage));
    EXPECT_EQ(cache.Cache()->size(), 2u);
    EXPECT_TRUE(cache.Cache()->count(3));
    EXPECT_TRUE(cache.Cache()->count(9));
}

TEST_F(ArenaCacheTest, AReloadReplacesTheMapWhileReadersKeepTheOneTheyHold) {
    UseMaps({{3, "Skyline"}, {9, "Stadium"}});
    Store("Skyline", ShippedArena("Skyline"));
    Store("Stadium", ShippedArena("Stadium"));
    ASSERT_TRUE(cache.LoadArenas(*data, storage));
    const std::shared_ptr<const game::ArenaCache> held = cache.Cache();
    const std::shared_ptr<game::IArena> skyline = held->at(3);

    // A room thread walks the map it was given while the main thread reloads.
    std::atomic<bool> stop{false};
    std::atomic<int> walks{0};
    // The thread has to be joined before the test returns, since destroying a joinable thread ends
    // the program. Keep ASSERT macros, which return early, out of the lines up to the join.
    std::thread room([&] {
        while (!stop) {
            std::size_t seen = 0;
            // The comparison adds 0 or 1, so two arenas that are still present give 2.
            for (const auto& [id, arena] : *held) seen += arena != nullptr;
            if (seen != 2) return;
            ++walks;
        }
    });
    const auto skylineOnly = DataWith({{3, "Skyline"}});
    const auto missing = DataWith({{1, "Gone"}});
    // Even rounds load a map with no stored file and odd rounds load Skyline alone, so the
    // published map keeps changing and the last round, 19, loads Skyline.
    for (int i = 0; i < 20; ++i) cache.LoadArenas(i % 2 ? *skylineOnly : *missing, storage);
    stop = true;
    room.join();
    EXPECT_GT(walks.load(), 0);
    EXPECT_EQ(held->size(), 2u);
    EXPECT_EQ(held->at(3), skyline);
    EXPECT_NE(cache.Cache(), held);
}

TEST_F(ArenaCacheTest, PlaygroundArenasComeFromSubFoldersAsNegativeMaps) {
    UseMaps({{3, "Skyline"}});
    Store("Skyline", ShippedArena("Skyline"));
    ASSERT_TRUE(cache.LoadArenas(*data, storage));
    const std::string arena = ShippedArena("Stadium");
    folder.Write("Playground/A/one.dat", arena);
    folder.Write("Playground/A/two.DAT", arena);
    folder.Write("Playground/A/notes.txt", "x");
    folder.Write("Playground/A/B/three.dat", arena);
    folder.Write("Playground/top.dat", arena);
    cache.LoadPlaygroundArenas(*data, (folder.Path() / "Playground").string());

    const auto arenas = cache.Cache();
    // Map 3 plus one, two and three make 4. The text file and top.dat, which lies directly in the
    // root, are left out, while the upper-case extension is taken.
    EXPECT_EQ(arenas->size(), 4u);
    ASSERT_TRUE(data->GetMap(-1) && data->GetMap(-2) && data->GetMap(-3));
    EXPECT_EQ(data->GetMap(-1)->Name, "one");
    EXPECT_EQ(data->GetMap(-2)->Name, "two");
    EXPECT_EQ(data->GetMap(-3)->Name, "three");
    EXPECT_FALSE(data->GetMap(-4));

    // Clearing is given the static data alone and removes the negative maps from it, leaving map
    // 3.
    ArenaCache::ClearPlaygroundArenas(*data);
    std::vector<std::int32_t> ids;
    for (const auto& map : *data->Maps()) ids.push_back(map->ID);
    EXPECT_EQ(ids, std::vector<std::int32_t>{3});
}

}  // namespace
}  // namespace skyrend::online::test
