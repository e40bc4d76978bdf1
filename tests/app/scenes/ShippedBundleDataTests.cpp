// The shipped bundle manifest and content sizes put into application data before the bundle service
// starts: what a fresh install, an update and a current install find there afterwards.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/content/ContentHash.h"
#include "data/storage/StorageService.h"
#include "skyrend/composition/ShippedBundleData.h"
#include "support/EngineTestSupport.h"
#include "support/RecordingLog.h"

namespace skyrend::app::test {
namespace {

using data::LocationDirectory;
using engine::test::TempDir;

constexpr const char* Shipped = "the installed manifest";
constexpr const char* ShippedSizes = R"({"data": 10})";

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
                      StoredCase{"StaleManifest", "an earlier manifest", R"({"data": 3})",
                                 ShippedBundleSeed::ManifestCopied, Shipped, ShippedSizes},
                      // What an online start downloaded for this version stays.
                      StoredCase{"CurrentInstall", Shipped, R"({"data": 12})", ShippedBundleSeed::Kept,
                                 Shipped, R"({"data": 12})"},
                      StoredCase{"SizesMissing", Shipped, std::nullopt, ShippedBundleSeed::SizesCopied,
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

#ifdef __linux__
// The general platform names have none for Linux; the packer publishes the desktop bundles as "Linux".
TEST(ShippedBundleData, ALinuxBuildAsksForTheLinuxBundles) {
    EXPECT_EQ(BundlePlatformName(), "Linux");
}
#endif

}  // namespace
}  // namespace skyrend::app::test
