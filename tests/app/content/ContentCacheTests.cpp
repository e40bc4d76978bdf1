// Safe content names, the hash-versioned bundle cache and the download plan's sums and texts.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>

#include "ContentTestSupport.h"
#include "app/content/AssetBundleCache.h"
#include "app/content/AssetBundleContentSize.h"
#include "app/content/AssetBundleDownloadPlan.h"
#include "app/content/AssetBundleManifest.h"
#include "app/content/ClientManifest.h"
#include "app/content/ContentName.h"

namespace skyrend::app {
namespace {

namespace fs = std::filesystem;

using doubles::TempFolder;

// The length limit is inclusive: 64 characters pass and 65 do not. Dots are refused wherever they
// stand, so "data.bundle" fails as well as "..". The last case passes its length of 5 explicitly,
// because the string would otherwise end at the embedded zero byte and be tested as plain "da".
TEST(ContentName, OnlyPlainShortNamesAreSafe) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"data", true},
        {"arenas_temple", true},
        {"Weapons-Shared_2", true},
        {std::string(64, 'a'), true},
        {std::string(65, 'a'), false},
        {"", false},
        {"../data", false},
        {"..", false},
        {".", false},
        {"a/b", false},
        {"a\\b", false},
        {"data.bundle", false},
        {"with space", false},
        {"caf\xc3\xa9", false},
        {std::string("da\0ta", 5), false},
    };
    for (const auto& [name, safe] : cases) EXPECT_EQ(ContentName::IsSafe(name), safe) << name;
}

TEST(ContentName, PathsStayInsideTheirFolderThroughLinksToo) {
    TempFolder root;
    TempFolder outside;
    const fs::path folder = root.Path() / "Arena";
    fs::create_directories(folder);
    // The result is a resolved path, so the expected value has to be resolved as well, or a linked
    // temp folder would make the two differ. The file itself does not exist, which
    // weakly_canonical allows.
    EXPECT_EQ(ContentName::PathInside(folder, "Temple", ".dat"), fs::weakly_canonical(folder / "Temple.dat"));
    EXPECT_FALSE(ContentName::PathInside(folder, "../Temple", ".dat"));
    // The name is fine here and the suffix does the climbing, so the check has to cover the joined
    // path and not just the name.
    EXPECT_FALSE(ContentName::PathInside(folder, "Temple", "/../../x"));
    // "Escape" passes every rule on names. Only following the link shows that it leads to another
    // folder.
    fs::create_directory_symlink(outside.Path(), folder / "Escape");
    EXPECT_FALSE(ContentName::PathInside(folder, "Escape")) << "a link out of the folder is not inside it";
}

class BundleCache : public ::testing::Test {
protected:
    // Members are built in the order of declaration: the cache takes its path from the temp
    // folder, and the hash is computed from the bytes, so neither pair can be swapped.
    TempFolder temp;
    AssetBundleCache cache{temp.Path() / "Bundles"};
    const std::string bytes = "bundle bytes v1";
    const ContentHash hash = ContentHash::Of(std::string_view(bytes));
};

TEST_F(BundleCache, StoresAndLoadsAVersionOnlyUnderItsOwnHash) {
    EXPECT_FALSE(cache.HasAnyVersion("data"));
    EXPECT_EQ(cache.Store("data", hash, bytes), CacheResult::Stored);
    EXPECT_TRUE(cache.IsVersionCached("data", hash));
    EXPECT_TRUE(cache.HasAnyVersion("data"));
    EXPECT_EQ(cache.Load("data", hash), bytes);
    // Fixes the layout on disk: one folder per bundle name, with one file per version named by its
    // hash. Other tests build this path by hand.
    EXPECT_TRUE(fs::is_regular_file(cache.Root() / "data" / hash.ToString()));

    // The bytes are hashed on the way in, so storing them under a different hash is refused and
    // leaves no version behind.
    const ContentHash other = ContentHash::Of(std::string_view("other"));
    EXPECT_EQ(cache.Store("data", other, bytes), CacheResult::HashMismatch);
    EXPECT_FALSE(cache.IsVersionCached("data", other));
}

TEST_F(BundleCache, ATamperedVersionIsNeverReturnedAndIsRemoved) {
    ASSERT_EQ(cache.Store("data", hash, bytes), CacheResult::Stored);
    // The temporary stream is closed at the end of this statement, so the changed bytes are on
    // disk before Load reads them.
    std::ofstream(cache.Root() / "data" / hash.ToString(), std::ios::binary | std::ios::trunc)
        << "evil bytes";
    EXPECT_FALSE(cache.Load("data", hash));
    // The failed load also deleted the file, so the bundle counts as not cached and can be stored
    // again.
    EXPECT_FALSE(cache.IsVersionCached("data", hash));
}

TEST_F(BundleCache, UnsafeNamesNeverReachTheDiskForReadWriteOrDelete) {
    // The file lies beside the cache root, exactly where "../victim" would lead from it.
    const fs::path victim = temp.Path() / "victim";
    std::ofstream(victim) << "keep me";
    for (const char* name : {"../victim", "..", "a/../../victim", ""}) {
        EXPECT_EQ(cache.Store(name, hash, bytes), CacheResult::UnsafeName) << name;
        EXPECT_FALSE(cache.Load(name, hash)) << name;
        EXPECT_FALSE(cache.IsVersionCached(name, hash)) << name;
        // This call reports nothing, so its effect can only be judged by the victim file still
        // being there after the loop.
        cache.ClearOtherCachedVersions(name, hash);
    }
    EXPECT_TRUE(fs::exists(victim));
    // Storing under ".." would have put the version file here, one level above the cache root.
    EXPECT_FALSE(fs::exists(temp.Path() / hash.ToString()));
}

TEST_F(BundleCache, KeepsOnlyTheWantedVersionAndClears) {
    const std::string newer = "bundle bytes v2";
    const ContentHash newerHash = ContentHash::Of(std::string_view(newer));
    ASSERT_EQ(cache.Store("data", hash, bytes), CacheResult::Stored);
    ASSERT_EQ(cache.Store("data", newerHash, newer), CacheResult::Stored);
    // Stored under the same hash as the old "data" version, to show that clearing old versions
    // goes by bundle name and does not touch an equal hash elsewhere.
    ASSERT_EQ(cache.Store("vfx", hash, bytes), CacheResult::Stored);
    cache.ClearOtherCachedVersions("data", newerHash);
    EXPECT_FALSE(cache.IsVersionCached("data", hash));
    EXPECT_TRUE(cache.IsVersionCached("data", newerHash));
    EXPECT_TRUE(cache.IsVersionCached("vfx", hash));
    EXPECT_TRUE(cache.ClearCache());
    EXPECT_FALSE(cache.HasAnyVersion("data"));
    EXPECT_FALSE(cache.HasAnyVersion("vfx"));
}

TEST(AssetBundleDownloadPlan, OnlyBundlesNeitherShippedNorCachedCountInTheTotal) {
    TempFolder temp;
    AssetBundleCache cache(temp.Path());
    // Hashes the name itself, which gives each bundle a distinct hash and lets "old audio" stand
    // for a different version of audio.
    const auto hash = [](const char* name) { return ContentHash::Of(std::string_view(name)); };
    const AssetBundleManifest manifest = AssetBundleManifest::Build({{"data", hash("data")},
                                                                     {"vfx", hash("vfx")},
                                                                     {"audio", hash("audio")},
                                                                     {"store", hash("store")},
                                                                     {"jettrails", hash("jettrails")}},
                                                                    {});
    // data and vfx ship at the manifest's hash; audio ships an older copy; store is cached.
    const ClientManifest client({}, {{"data", hash("data").ToString()},
                                     {"vfx", hash("vfx").ToString()},
                                     {"audio", hash("old audio").ToString()}});
    // The stored bytes are the bundle's name, because they must match the hash that the manifest
    // gives for it.
    ASSERT_EQ(cache.Store("store", hash("store"), "store"), CacheResult::Stored);
    const auto sizes = AssetBundleContentSize::Parse(
        R"({"data":{"data":1000,"vfx":2000,"audio":3000000000,"store":5000,"jettrails":7}})");
    ASSERT_TRUE(sizes);

    const AssetBundleDownloadPlan plan =
        AssetBundleDownloadPlan::Make(manifest.GetAllAssetBundles(), manifest, client, *sizes, cache,
                                      "/app/AssetBundles/", "https://cdn.test/Linux/");
    // Only audio and jettrails are left to download: 3000000000 + 7. The sum does not fit in 32
    // bits, so a narrower total would fail here.
    EXPECT_EQ(plan.TotalBytes, 3000000007);
    ASSERT_EQ(plan.Requests.size(), 5u);
    // The address and the fetch flag are independent. A bundle shipped at the right hash gets the
    // local address, and any other gets the remote one. The cached store bundle therefore has a
    // remote address but needs no fetch.
    std::map<std::string, std::pair<std::string, bool>> byName;
    for (const BundleRequest& r : plan.Requests) byName[r.Name] = {r.Address, r.NeedsFetch};
    EXPECT_EQ(byName["data"], (std::pair<std::string, bool>{"/app/AssetBundles/data", false}));
    EXPECT_EQ(byName["vfx"], (std::pair<std::string, bool>{"/app/AssetBundles/vfx", false}));
    EXPECT_EQ(byName["audio"], (std::pair<std::string, bool>{"https://cdn.test/Linux/audio", true}));
    EXPECT_EQ(byName["store"], (std::pair<std::string, bool>{"https://cdn.test/Linux/store", false}));
    EXPECT_EQ(byName["jettrails"], (std::pair<std::string, bool>{"https://cdn.test/Linux/jettrails", true}));
}

TEST(AssetBundleDownloadPlan, EmptyOrZeroShippedHashesAndUnlistedNamesAreNotShipped) {
    TempFolder temp;
    AssetBundleCache cache(temp.Path());
    const ContentHash dataHash = ContentHash::Of(std::string_view("data"));
    const AssetBundleManifest manifest =
        AssetBundleManifest::Build({{"data", dataHash}, {"vfx", dataHash}}, {});
    const ClientManifest client({}, {{"data", ""}, {"vfx", std::string(32, '0')}});
    const auto sizes = AssetBundleContentSize::Parse(R"({"data":{"data":10,"vfx":20}})");
    const AssetBundleDownloadPlan plan =
        AssetBundleDownloadPlan::Make({"data", "vfx", "../data", "", "unknown"}, manifest, client, *sizes,
                                      cache, "/local/", "https://cdn/");
    // Neither shipped entry matches the manifest, so both sizes count: 10 + 20.
    EXPECT_EQ(plan.TotalBytes, 30);
    EXPECT_EQ(plan.Requests.size(), 2u);
    // Refused names keep the order in which they were asked for. "unknown" is a well-formed name
    // and is refused only because the manifest does not list it.
    EXPECT_EQ(plan.Refused, (std::vector<std::string>{"../data", "", "unknown"}));
}

// The limit is 100 * 1024 * 1024 = 104857600 bytes, and consent is needed only above it.
TEST(AssetBundleDownloadPlan, AHundredMebibytesStartsAtOnceAndOneByteMoreAsks) {
    AssetBundleDownloadPlan plan;
    plan.TotalBytes = 104857600;
    EXPECT_FALSE(plan.NeedsUserConsent());
    plan.TotalBytes = 104857601;
    EXPECT_TRUE(plan.NeedsUserConsent());
}

TEST(ConcurrentBundleRequests, TargetFollowsTheCompletionsOfTheLastSecond) {
    struct Case {
        int completions;
        int target;
    };
    // Up to two completions keep the minimum of 2. Three give 6 and four give 8, twice the count,
    // and five would give 10 but are held at the maximum of 8.
    for (const Case c : {Case{0, 2}, Case{2, 2}, Case{3, 6}, Case{4, 8}, Case{5, 8}}) {
        std::deque<double> times;
        times.push_back(8.5);  // older than a second: forgotten
        // With the clock at 10.0 these times run from 9.2 to at most 9.6, all within the last
        // second, while 8.5 is outside it.
        for (int i = 0; i < c.completions; ++i) times.push_back(9.2 + 0.1 * i);
        EXPECT_EQ(GetConcurrentBundleRequestsTarget(times, 10.0, 2, 8), c.target) << c.completions;
        // The function trims the caller's queue in place, so only the completions inside the
        // window are left.
        EXPECT_EQ(times.size(), static_cast<std::size_t>(c.completions));
    }
}

TEST(DownloadProgressText, ExactTextOfPercentSizesAndSpeed) {
    struct Case {
        std::int64_t downloaded;
        std::int64_t total;
        std::int64_t speed;
        std::string text;
    };
    // Sizes are in units of 1048576 bytes with at most two decimals and no trailing zeros: 1572864
    // gives 1.5MB. The speed comes in KB/s and changes to MB/s above 1024, so 1025 reads as 1MB/s.
    // A speed of zero leaves the last column blank but keeps its separator.
    const std::vector<Case> cases = {
        {52428800, 104857600, 512, "50%     |     50MB / 100MB     |     512KB/s"},
        {1572864, 3145728, 2048, "50%     |     1.5MB / 3MB     |     2MB/s"},
        {1048576, 3145728, 1536, "33%     |     1MB / 3MB     |     1.5MB/s"},
        {3000000000, 3000000000, 1025, "100%     |     2861.02MB / 2861.02MB     |     1MB/s"},
        // 0.125 of 1 MiB rounds half to even: 0.12.
        {131072, 1048576, 0, "12%     |     0.12MB / 1MB     |     "},
        {1024, 1048576, 10, ""},  // 0 MiB so far: no text
        {0, 0, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DownloadProgressText(c.downloaded, c.total, c.speed), c.text) << c.text;
    // A negative speed gives no text, just as zero does. The switch of units comes after 1024 and
    // not at it: 1024 stays in KB/s, while 1100 / 1024 = 1.07 is shown in MB/s.
    EXPECT_EQ(DownloadSpeedText(-3), "");
    EXPECT_EQ(DownloadSpeedText(1024), "1024KB/s");
    EXPECT_EQ(DownloadSpeedText(1100), "1.07MB/s");
}

}  // namespace
}  // namespace skyrend::app
