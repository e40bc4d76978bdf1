// The resource cache and the resource service in front of a recording bundle service.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "RecordingBundleService.h"
#include "app/content/ResourceService.h"
#include "data/caches/ApplicationSignals.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "foundation/di/Installers.h"
#include "netcode/service/VireoSignals.h"
#include "support/RecordingLog.h"

namespace skyrend::app {
namespace {

using doubles::RecordingBundleService;

// Caching takes the first reference, and asking again for an asset that is held takes one more. An
// entry stays until as many releases have come in.
TEST(ResourceCache, CountsCachedUsersUntilTheLastRelease) {
    ResourceCache cache(std::make_shared<test::RecordingLog>());
    cache.CacheAsset("Rifle", std::make_shared<std::string>("first"));
    // A second insert under a held name neither replaces the asset nor adds a reference: the count
    // stays 1 and the reads below still give "first".
    cache.CacheAsset("Rifle", std::make_shared<std::string>("second"));
    EXPECT_EQ(cache.ReferenceCount("Rifle"), 1);
    EXPECT_EQ(*cache.GetAsset<std::string>("Rifle"), "first");
    EXPECT_EQ(*cache.GetAsset<std::string>("Rifle"), "first");
    EXPECT_EQ(*cache.GetAsset<std::string>("Rifle"), "first");
    // One reference from caching and three from the hits make four. Two releases leave two, and
    // the next two bring the count to zero, which drops the entry.
    cache.ReleaseAsset("Rifle");
    cache.ReleaseAsset("Rifle");
    EXPECT_EQ(cache.ReferenceCount("Rifle"), 2);
    cache.ReleaseAsset("Rifle");
    cache.ReleaseAsset("Rifle");
    EXPECT_FALSE(cache.ContainsAssets("Rifle"));
    cache.ReleaseAsset("Rifle");  // not cached: nothing happens
    EXPECT_FALSE(cache.ContainsAssets("rifle"));
}

TEST(ResourceCache, OnlyReturnedHitsCountAndNullAssetsAreRefused) {
    auto log = std::make_shared<test::RecordingLog>();
    ResourceCache cache(log);
    cache.CacheAsset("Icon", std::make_shared<int>(7));
    // The asset was stored as an int, so asking for it as a string gives null. Had that miss taken
    // a reference, the single release below would leave the entry cached.
    EXPECT_EQ(cache.GetAsset<std::string>("Icon"), nullptr);
    EXPECT_EQ(cache.ReferenceCount("Icon"), 1) << "a miss of the wrong type takes no reference";
    cache.ReleaseAsset("Icon");
    EXPECT_FALSE(cache.ContainsAssets("Icon"));
    // A typed but null pointer is refused: no entry appears under the name, and one error naming
    // the asset is logged.
    cache.CacheAsset("Empty", std::shared_ptr<int>());
    EXPECT_FALSE(cache.ContainsAssets("Empty"));
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error, "Attempting to cache a null asset! AssetName: Empty"), 1);
}

// Wires a service to a real cache and signal, with doubles for the log and the bundles. The bundle
// double knows a single asset, Rifle in weapons_shared, so a request for Pistol is the failing
// case throughout.
class ResourceRig : public ::testing::Test {
protected:
    ResourceRig() {
        auto& holder = engine::GameObject::Create("Routines");
        starter = &holder.AddComponent<zarvo::CoroutineStarter>();
        bundles->assets[{"weapons_shared", "Rifle"}] = {"Rifle", "Prefab", "rifle"};
        service.Logger = log;
        service.AssetBundleService = bundles;
        // The component belongs to its game object, so the shared pointer gets a deleter that does
        // nothing. An ordinary one would delete the component a second time.
        service.CoroutineService =
            std::shared_ptr<zarvo::CoroutineStarter>(starter, [](zarvo::CoroutineStarter*) {});
        service.ResourceCache = cache;
        service.ApplicationReloadSignal = reload;
        // Comes after the assignments above, so that Initialize finds its collaborators in place,
        // the reload signal included.
        service.Initialize();
    }
    // Steps the engine by 0.016 s a time, which lets work spread over frames by coroutines move
    // on.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(0.016f);
    }

    // Declared first, so it exists before the constructor body creates the game object and is
    // destroyed after the service and the other members.
    engine::Engine engine;
    zarvo::CoroutineStarter* starter = nullptr;
    std::shared_ptr<test::RecordingLog> log = std::make_shared<test::RecordingLog>();
    std::shared_ptr<RecordingBundleService> bundles = std::make_shared<RecordingBundleService>();
    // Takes the log in its initializer, so the log has to stay declared above it.
    std::shared_ptr<ResourceCache> cache = std::make_shared<ResourceCache>(log);
    std::shared_ptr<data::ApplicationReloadSignal> reload = std::make_shared<data::ApplicationReloadSignal>();
    ResourceService service;
};

TEST_F(ResourceRig, EmptyNamesCompleteEmptyWithoutAskingForABundle) {
    for (const auto& [bundle, asset] : std::vector<std::pair<std::string, std::string>>{
             {"", "Rifle"}, {"weapons_shared", ""}, {"weapons_shared", "  \t"}}) {
        // A blank name on either side, spaces and tabs counting as blank, gives an operation that
        // is already done and holds no asset. Callers therefore get an object to look at, not
        // null.
        const auto op = service.GetAsset(bundle, asset);
        ASSERT_TRUE(op && op->IsDone());
        EXPECT_FALSE(op->Asset());
    }
    EXPECT_TRUE(bundles->calls.empty());
    // With false only the asset name has to be present; with true the bundle name has to be there
    // too. The unload below is dropped because this reference names no bundle.
    const AssetReference nameOnly("Rifle");
    EXPECT_TRUE(nameOnly.IsValid(false));
    EXPECT_FALSE(nameOnly.IsValid(true));
    service.UnloadAssetBundle(nameOnly, true);
    EXPECT_TRUE(bundles->calls.empty());
    EXPECT_EQ(AssetReference("Rifle", "weapons_shared").ToString(),
              "AssetName: Rifle AssetBundle: weapons_shared");
}

TEST_F(ResourceRig, CachedAssetsAreServedAndCountedWithoutTheBundleService) {
    const auto first = service.GetAsset(AssetReference("Rifle", "weapons_shared"));
    ASSERT_TRUE(first->IsDone() && first->Asset());
    EXPECT_EQ(bundles->calls, (std::vector<std::string>{"GetAssetAsync weapons_shared Rifle tracked"}));
    EXPECT_FALSE(cache->ContainsAssets("Rifle")) << "loaded assets are cached only when asked";
    service.CacheAsset("Rifle", *first->Asset());
    // This hit raises the count from 1 to 2 and leaves the double's call list at its one entry.
    // The two releases that follow, one by reference and one by name, both work on the same cache
    // entry.
    const auto second = service.GetAsset("weapons_shared", "Rifle");
    ASSERT_TRUE(second->Asset());
    EXPECT_EQ(second->Asset()->Bytes, "rifle");
    EXPECT_EQ(bundles->calls.size(), 1u);
    EXPECT_EQ(cache->ReferenceCount("Rifle"), 2);
    service.ReleaseAsset(AssetReference("Rifle", "weapons_shared"));
    service.ReleaseAsset("Rifle");
    EXPECT_FALSE(cache->ContainsAssets("Rifle"));

    // Cached again with one reference outstanding, to show that the reload clears entries still in
    // use.
    service.CacheAsset("Rifle", *first->Asset());
    reload->Fire();
    EXPECT_FALSE(cache->ContainsAssets("Rifle")) << "an application reload empties the cache";
}

TEST_F(ResourceRig, HandlersRunForLoadedAssetsAndFailuresAreLogged) {
    std::vector<std::string> loaded;
    service.GetAsset(AssetReference("Rifle", "weapons_shared"), [&](const BundleAsset& asset, bool full) {
        loaded.push_back(asset.Bytes + (full ? "+" : "-"));
    });
    // The double has no Pistol, so this handler must not run; the failure shows up in the log
    // instead.
    service.GetAsset(AssetReference("Pistol", "weapons_shared"),
                     [&](const BundleAsset& asset, bool) { loaded.push_back(asset.Bytes); });
    std::vector<std::optional<BundleAsset>> batch;
    bool batchDone = false;
    // The answer keeps the order and length of the request: a blank or missing asset leaves an
    // empty slot, so index 0 is Rifle and indexes 1 and 2 are empty.
    service.GetAssets(
        [&](std::vector<std::optional<BundleAsset>> assets) {
            batch = std::move(assets);
            batchDone = true;
        },
        {{"weapons_shared", "Rifle"}, {"", ""}, {"weapons_shared", "Pistol"}});
    // The handlers capture locals by reference, so the frames have to run before the test returns.
    Frames(3);
    EXPECT_EQ(loaded, (std::vector<std::string>{"rifle+"}));
    EXPECT_EQ(
        log->Count(zarvo::LogLevel::Error, "Loading asset is null! AssetName: Pistol Type: BundleAsset"), 1);
    ASSERT_TRUE(batchDone);
    ASSERT_EQ(batch.size(), 3u);
    EXPECT_TRUE(batch[0]);
    EXPECT_FALSE(batch[1]);
    EXPECT_FALSE(batch[2]);
}

TEST_F(ResourceRig, ArenasAtlasLocationsAndUnloads) {
    // The arena name turns into a bundle name, Temple to arenas_temple, while the scene keeps its
    // own spelling.
    ASSERT_TRUE(service.LoadArena("Temple", true, true));
    // The flag picks the call: true unloads the dependencies as well, false the bundle alone.
    // Given a reference, only its bundle name counts, and Sky never reaches the bundle service.
    service.UnloadAssetBundle("arenas_temple", true);
    service.UnloadAssetBundle(AssetReference("Sky", "arenas_temple"), false);
    EXPECT_EQ(bundles->calls,
              (std::vector<std::string>{"GetSceneAsync arenas_temple Temple",
                                        "UnloadWithDependencies arenas_temple", "Unload arenas_temple"}));
    // Entries are pairs of bundle and tag. Badges is listed under store and under vfx, and the
    // first one listed wins.
    service.SetSpriteAtlasMap({{"store", "Badges"}, {"data", "Ranks"}, {"vfx", "Badges"}});
    EXPECT_EQ(service.GetSpriteAssetLocation("Badges").AsssetBundleName, "store");
    // Tags are matched by case, so "badges" is unknown: the result is an empty location and one
    // logged error.
    const SpriteAtlasLocation unknown = service.GetSpriteAssetLocation("badges");
    EXPECT_TRUE(unknown.AsssetBundleName.empty() && unknown.SpriteAtlasTag.empty());
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error, "Unable to find location data from Tag: badges"), 1);
    EXPECT_TRUE(service.AssetExists("weapons_shared", "Rifle"));
    EXPECT_FALSE(service.AssetExists("weapons_shared", "Pistol"));
}

}  // namespace
}  // namespace skyrend::app
