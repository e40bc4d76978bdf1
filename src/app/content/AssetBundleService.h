#pragma once
// IAssetBundleService over our bundle files, the hash-versioned cache and the HTTP transport.
//
// Content-server layout: base = (override address, else the content location) + platform + "/"; the
// manifest bundle at base + platform, the sizes at base + "Contents.json", each bundle at base + name.
// Offline the base is the shipped-content folder + "/AssetBundles/" and the manifest and sizes come from
// the application-data files of an earlier online start. Everything runs on the main thread in routines
// on the routine starter; only the transport's completions run on its worker, into the shared requests.
//
// Verification: the manifest bundle must hash to the digest from the authenticated API or the client
// manifest, each bundle to its manifest hash (BundleWebRequest), and every name from the manifest passes
// ContentName before it reaches a path.

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/content/AssetBundle.h"
#include "app/content/AssetBundleCache.h"
#include "app/content/AssetBundleContentSize.h"
#include "app/content/AssetBundleManifest.h"
#include "app/content/AssetBundleType.h"
#include "app/content/BundleWebRequest.h"
#include "app/content/IAssetBundleService.h"
#include "foundation/di/ZarvoCoroutine.h"

namespace zarvo {
class IZarvoLog;
class CoroutineStarter;
}  // namespace zarvo
namespace vireo {
class IReachabilityVerifier;
}
namespace skyrend::data {
class IStorageService;
class HttpTransport;
}  // namespace skyrend::data

namespace skyrend::app {

// What the service reads of the resource settings.
struct AssetBundleServiceSettings {
    bool EnableDownloadSpeed = false;
    float DownloadSpeed = 27;
    float AverageDownloadSize = 5;
    std::vector<AssetBundleType> PersistentAssetBundle;
    int MinAssetBundleRequest = 1;
    int MaxAssetBundleRequest = 1;
    bool DownloadRemainingAssets = false;
    bool ClearCaching = false;
};

struct AssetBundleServiceOptions {
    std::filesystem::path CacheFolder;           // the bundle cache
    std::filesystem::path ShippedContentFolder;  // holds "AssetBundles/<name>" of the installed application
    std::string OverrideCDNURL;                  // build settings' override content address
    std::string CAInfoPath;                      // trusted roots for the transport; empty: the system's
    BundleFetchPolicy Fetch;                     // AllowPlainHttp only in development builds
};

class LoadedAssetBundle {
public:
    explicit LoadedAssetBundle(bool referenceTracking) : _referenceTracking(referenceTracking) {}

    int ReferenceCount() const { return _referenceCount; }
    const std::shared_ptr<AssetBundle>& Bundle() const { return _bundle; }
    void SetBundle(std::shared_ptr<AssetBundle> bundle) { _bundle = std::move(bundle); }
    bool ReferenceTracking() const { return _referenceTracking; }
    void IncreaseReferenceCount() {
        if (_referenceTracking) ++_referenceCount;
    }
    // False, leaving the count at 0, for a release nobody took.
    bool DecreaseReferenceCount();
    bool Contains(const std::string& asset) const { return _bundle && _bundle->Contains(asset); }

private:
    int _referenceCount = 0;
    std::shared_ptr<AssetBundle> _bundle;
    bool _referenceTracking;
};

class AssetBundleService : public AssetBundleServiceFlags {
public:
    static constexpr std::int64_t MinDownloadSize = 104857600;
    static constexpr double DownloadCountInterval = 1.0;

    AssetBundleService(std::shared_ptr<zarvo::IZarvoLog> logger,
                       std::shared_ptr<AssetBundleServiceSettings> settings,
                       AssetBundleServiceOptions options);
    ~AssetBundleService() override;

    // Injected.
    std::shared_ptr<zarvo::CoroutineStarter> CoroutineStarter;
    std::shared_ptr<vireo::IReachabilityVerifier> Reachability;
    std::shared_ptr<data::IStorageService> StorageService;
    // Real seconds since start; the engine's clock unless a test sets one.
    std::function<double()> RealTime;

    bool HasLoaded() const override { return _hasLoaded; }
    bool HasFailed() const override { return _hasFailed; }

    engine::Routine Initialize(std::string platform, std::string contentLocation,
                               std::optional<ClientManifest> clientManifest, bool offlineAssetsOnly,
                               std::optional<ContentHash> manifestDigest) override;
    void Reset() override;
    void StopAllDownloads() override;
    std::shared_ptr<AssetBundleLoadAsyncOperation> GetAssetAsync(const std::string& bundle,
                                                                 const std::string& asset,
                                                                 bool trackReferences) override;
    std::shared_ptr<LoadLevelAsyncOperation> GetSceneAsync(const std::string& bundle,
                                                           const std::string& scene, bool additive,
                                                           bool allowSceneActivation) override;
    void UnloadAssetBundle(const std::string& bundle) override;
    void UnloadAssetBundlesAndDependencies(const std::string& bundle) override;
    bool AssetBundleContains(const std::string& bundle, const std::string& asset) override;
    void GetAllAssets(const std::string& bundle, const std::string& type,
                      AssetsFoundHandler handler) override;
    bool Exist(const std::string& bundle) override;
    std::shared_ptr<AssetBundleLoadAsyncOperation> ReattemptDownload(const std::string& bundle,
                                                                     const std::string& asset) override;
    std::int64_t GetDeltaDownloadSizeFromInstall() override;

    const std::map<std::string, LoadedAssetBundle, std::less<>>& LoadedAssetBundles() const {
        return _loaded;
    }
    const std::optional<AssetBundleManifest>& Manifest() const { return _manifest; }
    float DownloadProgress() const { return _downloadProgress01; }
    AssetBundleCache& Cache() { return _cache; }

private:
    using Handle = std::shared_ptr<zarvo::ZarvoCoroutine>;

    engine::Routine DownloadManifestAndSizes(std::string base);
    engine::Routine DownloadAssetBundles(std::vector<std::string> bundles, bool openBundles);
    Handle DownloadMissingAssetBundles(const std::string& bundle);
    void FindDependencies(const std::string& bundle, std::vector<std::string>& list);
    // Drops the downloading entries a finished routine left (it failed before adding its bundles).
    void ForgetDownload(const Handle& routine);
    LoadedAssetBundle& Entry(const std::string& bundle);
    void AddToLoadedBundles(const std::string& name, std::shared_ptr<AssetBundle> bundle);
    void FailLoading(const std::string& reason);
    bool ShouldTrackReferences(const std::string& bundle) const;
    double Now() const;
    std::string RemoteBase() const;
    std::string LocalBase() const;
    void CopySimulatedValues(AssetBundleAsyncOperation& operation) const;

    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::shared_ptr<AssetBundleServiceSettings> _settings;
    AssetBundleServiceOptions _options;
    AssetBundleCache _cache;
    // After the cache: destroyed first, so no completion runs into a cache that is gone.
    std::unique_ptr<data::HttpTransport> _transport;

    std::optional<AssetBundleManifest> _manifest;
    std::map<std::string, LoadedAssetBundle, std::less<>> _loaded;
    std::map<std::string, Handle, std::less<>> _downloading;
    std::map<std::string, int, std::less<>> _queuedReferences;
    std::optional<ClientManifest> _clientManifest;
    std::optional<AssetBundleContentSize> _sizes;
    std::string _platform;
    std::string _contentLocation;
    bool _offline = false;
    std::deque<double> _completionTimes;
    std::vector<std::shared_ptr<BundleWebRequest>> _webRequests;
    float _downloadProgress01 = 0;
    bool _hasLoaded = false;
    bool _hasFailed = false;
    // Routines hold it weakly and end at their next step once the service is gone.
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

}  // namespace skyrend::app
