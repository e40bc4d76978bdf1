/*
 * Checks how settings documents in JSON become typed records and how bad ones are refused. Each
 * case feeds a fixture or inline document to a reader, then asks the record's getters what
 * arrived. A value outside its range or of the wrong type must end in a RecordReadError. The
 * device identity is the exception to reading from the document: it comes from the build and
 * changes afterwards through the setter.
 */
#include <gtest/gtest.h>

#include "app/content/ContentSettingsRecords.h"
#include "app/content/TestSettingsRecords.h"
#include "app/content/VisualDataFixtures.h"

namespace skyrend::app {
namespace {

using test::Fixture;

TEST(ContentSettingsRecordsTest, ResourceSettingsDefaultsFixtureAndRanges) {
    const ResourceSettings unset = ReadResourceSettings(nlohmann::json::object());
    EXPECT_TRUE(unset.SimulateAssetBundles());
    EXPECT_FALSE(unset.VerboseLogging().Scenes());
    EXPECT_EQ(unset.MinAssetBundleRequest(), 1);
    EXPECT_EQ(unset.MaxAssetBundleRequest(), 1);
    EXPECT_FALSE(unset.DownloadRemainingAssets());
    EXPECT_FLOAT_EQ(unset.DownloadSpeed(), 27.0f);
    EXPECT_FLOAT_EQ(unset.AverageDownloadSize(), 5.0f);

    // The fixture differs from the defaults above in what is checked here, so a reader that
    // ignored the document would fail: bundle simulation turns from true to false and the request
    // maximum from 1 to 8.
    const ResourceSettings read = ReadResourceSettings(Fixture("resource_settings.json"));
    EXPECT_FALSE(read.SimulateAssetBundles());
    EXPECT_TRUE(read.VerboseLogging().DownloadURL());
    EXPECT_FALSE(read.VerboseLogging().Assets());
    EXPECT_EQ(read.PersistentAssetBundle(), (std::vector<std::int32_t>{0, 4}));
    EXPECT_EQ(read.MaxAssetBundleRequest(), 8);

    // Each document breaks a single rule. 0 and 51 lie one step outside their ranges, and 0.05
    // lies under the lower bound of 0.1. The nested case shows that an inner error is wrapped in
    // the name of the outer field.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"_minAssetBundleRequest": 0})",
         "Bad ResourceSettings field _minAssetBundleRequest: 0 is outside 1 to 10"},
        {R"({"_maxAssetBundleRequest": 51})",
         "Bad ResourceSettings field _maxAssetBundleRequest: 51 is outside 1 to 50"},
        {R"({"_downloadSpeed": 0.05})",
         "Bad ResourceSettings field _downloadSpeed: 0.05 is outside 0.1 to 50"},
        {R"({"_verboseLogging": {"_scenes": "yes"}})",
         "Bad ResourceSettings field _verboseLogging: Bad "
         "Skyrend.VerboseResourceLogging field _scenes: "},
    };
    for (const auto& [text, error] : bad) {
        SCOPED_TRACE(text);
        try {
            ReadResourceSettings(nlohmann::json::parse(text));
            // Reached when the reader did not throw. The failure is not fatal, so the remaining
            // documents are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const RecordReadError& e) {
            // A search from position 0 that must return 0 is a prefix test. The last expected text
            // stops after "_scenes: ", which leaves the rest of that message open.
            EXPECT_EQ(std::string(e.what()).rfind(error, 0), 0u) << e.what();
        }
    }
}

TEST(ContentSettingsRecordsTest, DisableLoggingClearsEveryFlag) {
    VerboseResourceLogging all;
    nlohmann::json j;
    for (const char* key : {"_clientManifest", "_scenes", "_assets", "_dependencies", "_addingAssets",
                            "_removingAssets", "_downloadURL", "_downloadSize"}) {
        j[key] = true;
    }
    j.get_to(all);
    // Proves that the flags were really set. Without it, a key that was not read would leave its
    // flag false and the check after clearing would pass for nothing.
    EXPECT_TRUE(all.ClientManfiest() && all.Scenes() && all.Assets() && all.Dependencies() &&
                all.AddingAssets() && all.RemovingAssets() && all.DownloadURL() && all.DownloadSize());
    all.DisableLogging();
    // Writing the record back to JSON lets the loop visit whatever flags the writer emits, and the
    // key names the one left standing.
    nlohmann::json cleared = all;
    for (const auto& [key, value] : cleared.items()) EXPECT_FALSE(value.get<bool>()) << key;
}

TEST(ContentSettingsRecordsTest, BundleSimulatorEntriesBecomeStoreItems) {
    const BundleSimulatorSettings settings = ReadBundleSimulatorSettings(nlohmann::json::parse(
        R"({"_packType": 2, "_bundleItems": [{"_amount": 500, "_id": 0, "_type": 2}, {"_amount": 1, "_id": 77, "_type": 3}]})"));
    EXPECT_EQ(settings.PackType(), PackDisplaySize::Medium);
    ASSERT_EQ(settings.BundleItems().size(), 2u);
    // Index 1 is the second entry, so amount 1, id 77 and type 3 must come out as one Weapon item.
    const data::StoreBundleItemData weapon = settings.BundleItems()[1].ToBundleItem();
    EXPECT_EQ(weapon.Amount, 1);
    EXPECT_EQ(weapon.ItemID, 77);
    EXPECT_EQ(weapon.ItemType(), data::StoreBundleItemType::Weapon);
    EXPECT_THROW(ReadBundleSimulatorSettings(nlohmann::json::parse(R"({"_packType": 9})")), RecordReadError);
}

TEST(TestSettingsRecordsTest, IdentityComesFromTheBuildNotTheDocument) {
    // This build is configured without test identities: a document naming one changes nothing.
    const TestAccountSettings read = ReadTestAccountSettings(
        nlohmann::json::parse(R"({"_deviceIDType": 2, "_uniqueAccountPrefix": "qa-"})"));
    EXPECT_EQ(BuildDeviceIDType(), DeviceIDType::RealID);
    // The 2 in the document is ignored, while the prefix beside it is still read.
    EXPECT_EQ(read.GetDeviceIDType(), DeviceIDType::RealID);
    EXPECT_FALSE(read.IsTestAccount());
    EXPECT_EQ(read.UniqueAccountPrefix(), "qa-");

    TestAccountSettings changed = read;
    for (const DeviceIDType type : {DeviceIDType::TestUniqueID, DeviceIDType::TestRandomID}) {
        changed.SetDeviceIDType(type);
        EXPECT_TRUE(changed.IsTestAccount()) << ToString(type);
    }
}

}  // namespace
}  // namespace skyrend::app
