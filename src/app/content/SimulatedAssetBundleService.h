#pragma once
// A bundle service without bundles, for builds and test scenes that run without content: loaded at once,
// every load completes at once with no asset, and nothing is ever downloaded.

#include <memory>

#include "app/content/IAssetBundleService.h"

namespace skyrend::app {

struct AssetBundleServiceSettings;

class SimulatedAssetBundleService : public AssetBundleServiceFlags {
public:
    static constexpr std::int64_t SimulatedDeltaDownloadSize = 10260;

    explicit SimulatedAssetBundleService(std::shared_ptr<AssetBundleServiceSettings> settings)
        : _settings(std::move(settings)) {}

    bool HasLoaded() const override { return true; }
    bool HasFailed() const override { return false; }
    // Waits one frame, then reports full progress with the empty text.
    engine::Routine Initialize(std::string platform, std::string contentLocation,
                               std::optional<ClientManifest> clientManifest, bool offlineAssetsOnly,
                               std::optional<ContentHash> manifestDigest) override;
    void Reset() override {}
    void StopAllDownloads() override {}
    std::shared_ptr<AssetBundleLoadAsyncOperation> GetAssetAsync(const std::string& bundle,
                                                                 const std::string& asset,
                                                                 bool trackReferences) override;
    // Completes at once without a scene: there is no bundle to build it from.
    std::shared_ptr<LoadLevelAsyncOperation> GetSceneAsync(const std::string& bundle,
                                                           const std::string& scene, bool additive,
                                                           bool allowSceneActivation) override;
    void UnloadAssetBundle(const std::string&) override {}
    void UnloadAssetBundlesAndDependencies(const std::string&) override {}
    bool AssetBundleContains(const std::string&, const std::string&) override { return false; }
    // Answers at once with no assets, like every other load here: a waiter for records is never left hanging.
    void GetAllAssets(const std::string&, const std::string&, AssetsFoundHandler handler) override {
        if (handler) handler({});
    }
    bool Exist(const std::string&) override { return true; }
    std::shared_ptr<AssetBundleLoadAsyncOperation> ReattemptDownload(const std::string& bundle,
                                                                     const std::string& asset) override {
        return GetAssetAsync(bundle, asset, true);
    }
    std::int64_t GetDeltaDownloadSizeFromInstall() override { return SimulatedDeltaDownloadSize; }
    void Dispose() { _settings.reset(); }

private:
    void CopySimulatedValues(AssetBundleAsyncOperation& operation) const;

    std::shared_ptr<AssetBundleServiceSettings> _settings;
};

}  // namespace skyrend::app
