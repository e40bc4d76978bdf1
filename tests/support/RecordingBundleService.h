/*
 * Stands in for bundle loading with an in-memory table, so a caller gets its answer within the
 * call itself. A test fills the table and then reads the lines that loads, scene loads, unloads
 * and whole-bundle queries append in call order. State queries, setters and presence checks leave
 * no line. Those answers are fixed, apart from the loaded flag and the table lookup.
 */
#pragma once
// A bundle service double for the services above it: answers loads (and all assets of a type) from a table
// at once and records every call it gets.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/content/IAssetBundleService.h"

namespace skyrend::app::doubles {

class RecordingBundleService : public IAssetBundleService {
public:
    // Keyed by bundle name, then asset name; the sorted keys make GetAllAssets return a bundle's
    // matches in asset name order.
    std::map<std::pair<std::string, std::string>, BundleAsset> assets;
    std::vector<std::string> calls;

    void SetDownloadStart(DownloadStartHandler) override {}
    void SetDownloadProgress(DownloadProgressHandler) override {}
    // Changes only what HasLoaded answers; loads still come from the table while it is false.
    bool loaded = true;
    bool HasLoaded() const override { return loaded; }
    bool HasFailed() const override { return false; }
    bool ReadyToDownload() const override { return true; }
    void SetReadyToDownload(bool) override {}
    bool UserAllowedDownload() const override { return true; }
    void SetUserAllowedDownload(bool) override {}
    engine::Routine Initialize(std::string, std::string, std::optional<ClientManifest>, bool,
                               std::optional<ContentHash>) override {
        co_return;
    }
    void Reset() override {}
    void StopAllDownloads() override {}
    std::shared_ptr<AssetBundleLoadAsyncOperation> GetAssetAsync(const std::string& bundle,
                                                                 const std::string& asset,
                                                                 bool track) override {
        // A tracked load of asset "icon" from bundle "ui" reads "GetAssetAsync ui icon tracked".
        calls.push_back("GetAssetAsync " + bundle + " " + asset + (track ? " tracked" : ""));
        const auto it = assets.find({bundle, asset});
        // An asset not in the table yields an operation holding nullopt, not a null pointer. A
        // found asset is copied, so later table edits don't alter it.
        return std::make_shared<CachedAssetLoadedOperation>(it == assets.end() ? std::nullopt
                                                                               : std::optional(it->second));
    }
    std::shared_ptr<LoadLevelAsyncOperation> GetSceneAsync(const std::string& bundle,
                                                           const std::string& scene, bool, bool) override {
        calls.push_back("GetSceneAsync " + bundle + " " + scene);
        // The scene is not looked up: its operation's callback reports true for any name.
        return std::make_shared<LoadLevelAsyncOperation>([] { return std::optional<bool>(true); });
    }
    void UnloadAssetBundle(const std::string& bundle) override { calls.push_back("Unload " + bundle); }
    void UnloadAssetBundlesAndDependencies(const std::string& bundle) override {
        calls.push_back("UnloadWithDependencies " + bundle);
    }
    bool AssetBundleContains(const std::string& bundle, const std::string& asset) override {
        return assets.contains({bundle, asset});
    }
    void GetAllAssets(const std::string& bundle, const std::string& type,
                      AssetsFoundHandler handler) override {
        calls.push_back("GetAllAssets " + bundle + " " + type);
        std::vector<BundleAsset> found;
        for (const auto& [key, asset] : assets) {
            if (key.first == bundle && asset.Type == type) found.push_back(asset);
        }
        // The handler runs before this method returns, and gets an empty vector when nothing
        // matches.
        if (handler) handler(std::move(found));
    }
    bool Exist(const std::string&) override { return true; }
    std::shared_ptr<AssetBundleLoadAsyncOperation> ReattemptDownload(const std::string& bundle,
                                                                     const std::string& asset) override {
        // Leaves a "GetAssetAsync" line ending in " tracked", with no line of its own for the
        // retry.
        return GetAssetAsync(bundle, asset, true);
    }
    std::int64_t GetDeltaDownloadSizeFromInstall() override { return 0; }
};

}  // namespace skyrend::app::doubles
