// The shipped bundle manifest and content sizes put into application data before the bundle service
// starts: what a fresh install, an update and a current install find there afterwards.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/content/ContentHash.h"
#include "data/storage/StorageService.h"
#include "engine/Application.h"
#include "skyrend/composition/ShippedBundleData.h"
#include "support/EngineTestSupport.h"
#include "support/RecordingLog.h"

namespace skyrend::app::test {
namespace {

using data::LocationDirectory;
using engine::test::TempDir;

constexpr const char* Shipped = "the installed manifest";
constexpr const char* ShippedSizes = R"({"data": {"core": 10}})";

// An installed content folder whose client manifest vouches for its manifest, and a data folder.
class ShippedBundleRig : public ::testing::Test {
protected:
    ShippedBundleRig() {
        content.Write("AssetBundles/Linux", Shipped);
        content.Write("AssetBundles/Contents.json", ShippedSizes);
        manifest.SetManifestHash(ContentHash::Of(std::string_view(Shipped)).ToString());
    }
    void Store(const std::string& name, const std::string& text) { data.Write("AppData/" + name, text); }
    std::optional<std::string> Stored(const std::string& name) {
        std::optional<std::vector<std::uint8_t>> bytes;
        if (!storage.ReadBytes(bytes, LocationDirectory::AppData, name).IsSuccess() || !bytes)
            return std::nullopt;
        return std::string(bytes->begin(), bytes->end());
    }
    ShippedBundleSeed Seed() {
        return SeedShippedBundleManifest(storage, content.Path(), "Linux", manifest, log);
    }

    TempDir content;
    TempDir data;
    data::StorageService storage{data.Path(), content.Path()};
    ClientManifest manifest;
    skyrend::test::RecordingLog log;
};

struct StoredCase {
    const char* name;
    std::optional<std::string> manifest;  // stored before the start; none: no file
    std::optional<std::string> sizes;
    ShippedBundleSeed seed;
    std::string manifestAfter;
    std::string sizesAfter;
};

class SeedCaseTest : public ShippedBundleRig, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(SeedCaseTest, ApplicationDataEndsWithTheInstalledManifestAndSizes) {
    const StoredCase& c = GetParam();
    if (c.manifest) Store("Linux", *c.manifest);
    if (c.sizes) Store("Contents.json", *c.sizes);
    EXPECT_EQ(Seed(), c.seed);
    EXPECT_EQ(Stored("Linux"), c.manifestAfter);
    EXPECT_EQ(Stored("Contents.json"), c.sizesAfter);
    EXPECT_EQ(log.Count(zarvo::LogLevel::Error), 0) << ::testing::PrintToString(log.Lines());
}

INSTANTIATE_TEST_SUITE_P(
    ShippedBundleData, SeedCaseTest,
    ::testing::Values(StoredCase{"FreshInstall", std::nullopt, std::nullopt,
                                 ShippedBundleSeed::ManifestCopied, Shipped, ShippedSizes},
                      // An update: the sizes of the earlier version go with its manifest.
                      StoredCase{"StaleManifest", "an earlier manifest", R"({"data": {"core": 3}})",
                                 ShippedBundleSeed::ManifestCopied, Shipped, ShippedSizes},
                      // What an online start downloaded for this version stays.
                      StoredCase{"CurrentInstall", Shipped, R"({"data": {"core": 12}})",
                                 ShippedBundleSeed::Kept, Shipped, R"({"data": {"core": 12}})"},
                      StoredCase{"SizesMissing", Shipped, std::nullopt, ShippedBundleSeed::SizesCopied,
                                 Shipped, ShippedSizes},
                      // A cut copy would stop every later start.
                      StoredCase{"SizesUnreadable", Shipped, R"({"da)", ShippedBundleSeed::SizesCopied,
                                 Shipped, ShippedSizes}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShippedBundleRig, AMissingShippedFileFailsAndLeavesTheStoredCopiesAlone) {
    Store("Linux", "an earlier manifest");
    std::filesystem::remove(content.Path() / "AssetBundles" / "Linux");
    EXPECT_EQ(Seed(), ShippedBundleSeed::Failed);
    EXPECT_EQ(Stored("Linux"), "an earlier manifest");
    EXPECT_EQ(log.CountContaining("Cannot read the shipped bundle manifest"), 1);

    std::filesystem::remove(content.Path() / "AssetBundles" / "Contents.json");
    Store("Linux", Shipped);
    EXPECT_EQ(Seed(), ShippedBundleSeed::Failed);
    EXPECT_FALSE(Stored("Contents.json"));
    EXPECT_EQ(log.CountContaining("Cannot read the shipped bundle content sizes"), 1);
}

// An offline start's static data and arenas: a stored copy that does not read is taken again from the
// shipped content; one that reads stays, as an online start may have left a later one.
class ShippedStaticDataTest : public ShippedBundleRig {
protected:
    ShippedStaticDataTest() {
        for (const char* asset : {"Bastion", "Skyline"}) {
            arena[asset] = ReadShipped(asset);
            content.Write(std::string("Arena/") + asset + ".dat", arena[asset]);
        }
    }
    static std::string ReadShipped(const std::string& asset) {
        std::ifstream file(engine::Application::ContentPath() / "Arena" / (asset + ".dat"), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    bool Seed() {
        return SeedShippedStaticData(storage, "StaticData.json",
                                     nlohmann::json{{"maps", nlohmann::json::array()}},
                                     content.Path() / "Arena", arenas, log);
    }

    std::map<std::string, std::string> arena;
    online::ArenaCache arenas{std::make_shared<skyrend::test::RecordingLog>()};
};

TEST_F(ShippedStaticDataTest, CopiesThatDoNotReadAreReplacedAndNamedAndReadableOnesStay) {
    const std::string shippedReply = R"({"data":{"maps":[]}})";
    struct Case {
        const char* name;
        std::optional<std::string> staticData;  // stored before the start; none: no file
        std::optional<std::string> bastion;
        std::string staticDataAfter;
        std::string bastionAfter;
        int warnings;
    };
    const std::string later = R"({"success":true,"data":{"maps":[]}})";
    for (const Case& c : {
             Case{"fresh install", std::nullopt, std::nullopt, shippedReply, arena["Bastion"], 0},
             Case{"cut copies", R"({"data":{"ma)", "damaged", shippedReply, arena["Bastion"], 2},
             // Another arena's bytes read: a stored copy that reads is never second-guessed.
             Case{"readable copies", later, arena["Skyline"], later, arena["Skyline"], 0},
         }) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(data.Path() / "AppData");
        if (c.staticData) Store("StaticData.json", *c.staticData);
        if (c.bastion) Store("Arena/Bastion.dat", *c.bastion);
        log.Clear();
        EXPECT_TRUE(Seed());
        EXPECT_EQ(Stored("StaticData.json"), c.staticDataAfter);
        EXPECT_EQ(Stored("Arena/Bastion.dat"), c.bastionAfter);
        EXPECT_EQ(Stored("Arena/Skyline.dat"), arena["Skyline"]);
        EXPECT_EQ(log.CountContaining("does not read; the shipped copy replaces it"), c.warnings);
        EXPECT_EQ(log.Count(zarvo::LogLevel::Error), 0) << ::testing::PrintToString(log.Lines());
    }
}

TEST_F(ShippedStaticDataTest, ACopyThatCannotBeStoredIsLoggedAndReported) {
    // The arena folder's place is taken by a file: nothing can be written under it.
    Store("Arena", "not a folder");
    EXPECT_FALSE(Seed());
    EXPECT_EQ(log.CountContaining("Cannot store the shipped Arena/"), 2);
    EXPECT_EQ(Stored("StaticData.json"), R"({"data":{"maps":[]}})");
}

#ifdef __linux__
// The general platform names have none for Linux; the packer publishes the desktop bundles as "Linux".
TEST(ShippedBundleData, ALinuxBuildAsksForTheLinuxBundles) {
    EXPECT_EQ(BundlePlatformName(), "Linux");
}
#endif

}  // namespace
}  // namespace skyrend::app::test
