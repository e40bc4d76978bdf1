#pragma once
// The asset bundle service: the content server's bundles, their start-up download, reference-counted
// loaded bundles with their dependencies, and asynchronous asset and scene loads from them.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/content/AssetBundleAsyncOperation.h"
#include "app/content/ClientManifest.h"
#include "app/content/ContentHash.h"
#include "engine/Routine.h"

namespace skyrend::app {

using DownloadStartHandler = std::function<void(std::int64_t totalBytes)>;
using DownloadProgressHandler = std::function<void(const std::string& text, float progress)>;
using AssetsFoundHandler = std::function<void(std::vector<BundleAsset> assets)>;

class IAssetBundleService {
public:
    virtual ~IAssetBundleService() = default;

    // One handler each; an empty function removes it.
    virtual void SetDownloadStart(DownloadStartHandler handler) = 0;
    virtual void SetDownloadProgress(DownloadProgressHandler handler) = 0;

    virtual bool HasLoaded() const = 0;
    virtual bool HasFailed() const = 0;
    virtual bool ReadyToDownload() const = 0;
    virtual void SetReadyToDownload(bool ready) = 0;
    virtual bool UserAllowedDownload() const = 0;
    virtual void SetUserAllowedDownload(bool allowed) = 0;

    // manifestDigest: the hash of the manifest bundle as the authenticated API gives it; without one the
    // client manifest's must serve.
    virtual engine::Routine Initialize(std::string platform, std::string contentLocation,
                                       std::optional<ClientManifest> clientManifest, bool offlineAssetsOnly,
                                       std::optional<ContentHash> manifestDigest) = 0;
    virtual void Reset() = 0;
    virtual void StopAllDownloads() = 0;

    // None before the service can load (no manifest, downloads not allowed for a bundle other than "data").
    virtual std::shared_ptr<AssetBundleLoadAsyncOperation> GetAssetAsync(const std::string& bundle,
                                                                         const std::string& asset,
                                                                         bool trackReferences) = 0;
    virtual std::shared_ptr<LoadLevelAsyncOperation> GetSceneAsync(const std::string& bundle,
                                                                   const std::string& scene, bool additive,
                                                                   bool allowSceneActivation) = 0;
    virtual void UnloadAssetBundle(const std::string& bundle) = 0;
    virtual void UnloadAssetBundlesAndDependencies(const std::string& bundle) = 0;
    virtual bool AssetBundleContains(const std::string& bundle, const std::string& asset) = 0;
    virtual void GetAllAssets(const std::string& bundle, const std::string& type,
                              AssetsFoundHandler handler) = 0;
    virtual bool Exist(const std::string& bundle) = 0;
    virtual std::shared_ptr<AssetBundleLoadAsyncOperation> ReattemptDownload(const std::string& bundle,
                                                                             const std::string& asset) = 0;
    virtual std::int64_t GetDeltaDownloadSizeFromInstall() = 0;
};

// The event handlers and the two flags the boot sets, as both bundle services keep them.
class AssetBundleServiceFlags : public IAssetBundleService {
public:
    void SetDownloadStart(DownloadStartHandler handler) override { _downloadStart = std::move(handler); }
    void SetDownloadProgress(DownloadProgressHandler handler) override {
        _downloadProgress = std::move(handler);
    }
    bool ReadyToDownload() const override { return _readyToDownload; }
    void SetReadyToDownload(bool ready) override { _readyToDownload = ready; }
    bool UserAllowedDownload() const override { return _userAllowedDownload; }
    void SetUserAllowedDownload(bool allowed) override { _userAllowedDownload = allowed; }

protected:
    DownloadStartHandler _downloadStart;
    DownloadProgressHandler _downloadProgress;
    bool _readyToDownload = false;
    bool _userAllowedDownload = false;
};

}  // namespace skyrend::app
