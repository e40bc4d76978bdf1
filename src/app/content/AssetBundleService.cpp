/*
 * Brings bundles into memory and answers asset and scene requests from them. Initialize comes
 * first: it stores the manifest and sizes, verifies the manifest against its digest and downloads
 * the start-up list. Later requests use GetAssetAsync or GetSceneAsync, which start a download for
 * whatever is missing and return an operation that polls it. _loaded holds an entry with a
 * reference count per bundle, and _downloading maps each bundle to the routine fetching it. Reset
 * replaces the _life token, by which suspended routines and outstanding operations notice that
 * their run is over.
 */
#include "app/content/AssetBundleService.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "app/content/AssetBundleDownloadPlan.h"
#include "app/content/ContentName.h"
#include "data/storage/IStorageService.h"
#include "data/webservices/HttpTransport.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/WaitInstructions.h"
#include "foundation/di/Installers.h"
#include "foundation/logging/IZarvoLog.h"
#include "netcode/service/IReachabilityVerifier.h"

namespace skyrend::app {

namespace {

using data::LocationDirectory;

// A GET whose result the transport's worker hands over to the routine that polls it.
struct PendingFetch {
    // Guards done and result against the callback. The callback sets result before done under this
    // lock, so once Done() has answered true the polling routine can read result without locking.
    std::mutex mutex;
    bool done = false;
    data::HttpResult result;

    bool Done() {
        const std::lock_guard lock(mutex);
        return done;
    }
};

// Always returns an object: a refused address or a request that could not be queued comes back
// already done, with Error set, so callers have one way to wait and to fail. The callback shares
// ownership, so a routine that ends early does not leave it writing into freed memory.
std::shared_ptr<PendingFetch> Fetch(data::HttpTransport& transport, const std::string& url,
                                    const BundleFetchPolicy& policy) {
    auto pending = std::make_shared<PendingFetch>();
    if (!IsFetchableAddress(url, policy)) {
        pending->done = true;
        pending->result.Error = std::string(InsecureAddressError);
        return pending;
    }
    const bool sent =
        transport.Send({"GET", url, {}, std::nullopt, policy.TimeoutMS}, [pending](data::HttpResult r) {
            const std::lock_guard lock(pending->mutex);
            pending->result = std::move(r);
            pending->done = true;
        });
    if (!sent) {
        pending->done = true;
        pending->result.Error = "Unable to queue the request";
    }
    return pending;
}

bool Failed(const data::HttpResult& result) {
    return result.Outcome != data::HttpOutcome::Received;
}

// Falls back to the status when there is no error text, for example "HTTP 404".
std::string ErrorText(const data::HttpResult& result) {
    return result.Error.empty() ? "HTTP " + std::to_string(result.StatusCode) : result.Error;
}

// A view, not a copy, so the text must outlive the span.
std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

const char* ReachabilityName(vireo::DeviceReachability reachability) {
    switch (reachability) {
        case vireo::DeviceReachability::CarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case vireo::DeviceReachability::LocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
        default:
            return "NotReachable";
    }
}

}  // namespace

// False only when a tracked count is already 0, meaning a release without a matching request. An
// untracked bundle accepts any release and its count does not change.
bool LoadedAssetBundle::DecreaseReferenceCount() {
    if (!_referenceTracking) return true;
    if (_referenceCount <= 0) return false;
    --_referenceCount;
    return true;
}

// _cache and _transport read the member _options, since the parameter has been moved from by then.
// Members are initialized in declaration order, so _options has to stay declared ahead of both.
AssetBundleService::AssetBundleService(std::shared_ptr<zarvo::IZarvoLog> logger,
                                       std::shared_ptr<AssetBundleServiceSettings> settings,
                                       AssetBundleServiceOptions options)
    : _logger(std::move(logger)),
      _settings(std::move(settings)),
      _options(std::move(options)),
      _cache(_options.CacheFolder),
      _transport(std::make_unique<data::HttpTransport>(data::HttpTransportOptions{_options.CAInfoPath})) {}

// Operations handed out earlier may outlive the service. They hold only a weak reference to _life,
// find it expired at their next poll and finish without touching the service.
AssetBundleService::~AssetBundleService() {
    Reset();
}

double AssetBundleService::Now() const {
    return RealTime ? RealTime() : engine::Time::RealtimeSinceStartupAsDouble();
}

// The location and the platform are joined without a separator, so the location must end in a
// slash: "content/" and "win" give "content/win/". Offline, even bundles that are not marked as
// shipped are addressed in the shipped folder.
std::string AssetBundleService::RemoteBase() const {
    if (_offline) return LocalBase();
    const std::string& location =
        _options.OverrideCDNURL.empty() ? _contentLocation : _options.OverrideCDNURL;
    return location + _platform + "/";
}

std::string AssetBundleService::LocalBase() const {
    return (_options.ShippedContentFolder / "AssetBundles").string() + "/";
}

void AssetBundleService::CopySimulatedValues(AssetBundleAsyncOperation& operation) const {
    operation.IsDownloading = _settings && _settings->EnableDownloadSpeed;
    operation.DownloadRate = _settings ? _settings->DownloadSpeed : 0;
    operation.DownloadSize = _settings ? _settings->AverageDownloadSize : 0;
}

// Bundles the settings name as persistent are not counted, so UnloadAssetBundle never drops them.
// Without settings everything is counted.
bool AssetBundleService::ShouldTrackReferences(const std::string& bundle) const {
    if (!_settings) return true;
    for (AssetBundleType type : _settings->PersistentAssetBundle) {
        if (NonAllocToString(type) == bundle) return false;
    }
    return true;
}

// Creates the entry on first use, so an entry may exist, and collect references, before its bundle
// has arrived. Whether it is counted is decided here once and does not follow later changes to the
// settings.
LoadedAssetBundle& AssetBundleService::Entry(const std::string& bundle) {
    auto it = _loaded.find(bundle);
    if (it == _loaded.end())
        it = _loaded.emplace(bundle, LoadedAssetBundle(ShouldTrackReferences(bundle))).first;
    return it->second;
}

// Releases every request in _webRequests, not just those of the routine that failed. The failure
// flag then stays set until the next Initialize, as Reset does not clear it.
void AssetBundleService::FailLoading(const std::string& reason) {
    _logger->LogError(reason);
    _hasFailed = true;
    StopAllDownloads();
}

void AssetBundleService::StopAllDownloads() {
    for (const std::shared_ptr<BundleWebRequest>& request : _webRequests) request->Release();
    _webRequests.clear();
}

// Ends the current run but keeps _manifest and _sizes, which Initialize drops itself.
void AssetBundleService::Reset() {
    StopAllDownloads();
    for (auto& [name, routine] : _downloading) routine->Stop();
    _downloading.clear();
    _loaded.clear();
    _downloadProgress01 = 0;
    _hasLoaded = false;
    _readyToDownload = false;
    _queuedReferences.clear();
    // Routines and operations of the previous run end at their next step.
    _life = std::make_shared<int>(0);
}

// The arguments are taken by value because the routine suspends: references to the caller's
// strings could dangle by the time it resumes.
engine::Routine AssetBundleService::Initialize(std::string platform, std::string contentLocation,
                                               std::optional<ClientManifest> clientManifest,
                                               bool offlineAssetsOnly,
                                               std::optional<ContentHash> manifestDigest) {
    Reset();
    // Taken after Reset, which installs a new token. One taken before would already be expired and
    // would end this routine at its first check.
    const std::weak_ptr<int> life = _life;
    _hasFailed = false;
    _manifest.reset();
    _sizes.reset();
    _platform = platform;
    _contentLocation = contentLocation;
    _offline = offlineAssetsOnly;
    _clientManifest = std::move(clientManifest);

    if (_contentLocation.empty() && _options.OverrideCDNURL.empty() && !_offline) {
        FailLoading("Download failure CDNURL is null");
        co_return;
    }
    _logger->Log("Cache path: {0} Shipped content path: {1} Content location: {2}", _cache.Root().string(),
                 _options.ShippedContentFolder.string(), _contentLocation);
    // Done before any plan is made, so the plan finds nothing cached and counts every remote
    // bundle as a fetch.
    if (_settings && _settings->ClearCaching) _cache.ClearCache();
    // The platform names a file of application data and the manifest's address.
    if (!ContentName::IsSafe(_platform)) {
        _logger->LogError("Platform is invalid! Platform: {0}", _platform);
        _hasFailed = true;
        co_return;
    }
    if (!StorageService) {
        FailLoading("Storage service not injected!");
        co_return;
    }
    if (!_offline) {
        // The nested routine returns no value. Its failure arrives through _hasFailed, and a Reset
        // during the wait through the expired token.
        co_yield DownloadManifestAndSizes(RemoteBase());
        if (life.expired() || _hasFailed) co_return;
    }

    std::optional<std::string> sizesText;
    // Sizes and manifest are read back from storage in both modes. An offline run therefore uses
    // what is already there, and an online run what the routine above has just written.
    const data::StorageResponse sizesRead =
        StorageService->Read(sizesText, LocationDirectory::AppData, AssetBundleContentSize::FileName);
    if (!sizesRead.IsSuccess()) {
        FailLoading("Unable to read bundle content sizes: " + data::ToString(sizesRead.Code()));
    } else if (!(_sizes = AssetBundleContentSize::Parse(*sizesText))) {
        FailLoading("Unable to read bundle content sizes: malformed " +
                    std::string(AssetBundleContentSize::FileName));
    }

    std::optional<std::vector<std::uint8_t>> manifestBytes;
    const data::StorageResponse manifestRead =
        StorageService->ReadBytes(manifestBytes, LocationDirectory::AppData, _platform);
    if (!manifestRead.IsSuccess()) {
        _logger->LogError("Could not read Manifest from storage. Error: {0}", manifestRead.ToString());
    }
    // A sizes failure above only sets the flag, so a manifest that cannot be read is logged as
    // well before the routine leaves here.
    if (_hasFailed) co_return;
    const std::string manifestText =
        manifestBytes ? std::string(manifestBytes->begin(), manifestBytes->end()) : "";
    // The caller's digest takes precedence and the client manifest's is used only when none was
    // passed. A digest that was passed but is invalid is not replaced, and fails below.
    if (!manifestDigest && _clientManifest)
        manifestDigest = ContentHash::Parse(_clientManifest->ManifestHash());
    if (!manifestBytes) {
        FailLoading("Unable to get manifest!");
        co_return;
    }
    // The manifest decides every other hash, so it is trusted only at the digest the API or the installed
    // application vouches for.
    if (!manifestDigest || !manifestDigest->IsValid()) {
        FailLoading("Unable to verify manifest! No digest for platform: " + _platform);
        co_return;
    }
    // Covers the whole stored bundle and runs before it is opened, so unverified bytes reach
    // neither the bundle reader nor the JSON parser.
    if (ContentHash::Of(manifestText) != *manifestDigest) {
        FailLoading("Unable to verify manifest! Hash mismatch for platform: " + _platform);
        co_return;
    }
    _manifest = AssetBundleManifest::FromBundleBytes(manifestText);
    if (!_manifest) {
        FailLoading("Unable to get manifest!");
        co_return;
    }

    const double start = Now();
    if (!_clientManifest) {
        _logger->LogError(
            "Unable to perform Download of ABs! is NULL -> ABManifest: {0} _loadedAssetBundles: {1} "
            "_clientManifest: "
            "{2}",
            "False", "False", "True");
        _hasFailed = true;
        co_return;
    }
    const bool remaining = _settings && _settings->DownloadRemainingAssets;
    _logger->Log("Downloading Remaining Assets: {0}", remaining ? "True" : "False");
    std::vector<std::string> list;
    // The setting chooses between every bundle of the platform and those the client manifest
    // lists. Bundles left out are downloaded when an asset or scene in them is first requested.
    if (remaining) {
        list = _manifest->GetAllAssetBundles();
    } else {
        for (const ClientLocalBundle& local : _clientManifest->LocalAssetBundles())
            list.push_back(local.AssetBundle);
    }
    // With false, only the few bundles named near the end of DownloadAssetBundles are opened. The
    // others are just fetched.
    co_yield DownloadAssetBundles(list, false);
    if (life.expired()) co_return;
    if (_hasFailed) {
        _logger->LogError("Unable to load all Asset Bundles.");
    } else {
        // GetAllAssets holds its callers back until this is set.
        _hasLoaded = true;
        _logger->Log("AssetBundles loaded: {0} - Total time: {1}", list.size(), Now() - start);
    }
}

engine::Routine AssetBundleService::DownloadManifestAndSizes(std::string base) {
    const std::weak_ptr<int> life = _life;
    const std::string manifestUrl = base + _platform;
    const std::string sizesUrl = base + std::string(AssetBundleContentSize::FileName);
    // Both requests go out before either is awaited, so the wait is as long as the slower one and
    // not the sum of the two.
    const std::shared_ptr<PendingFetch> manifest = Fetch(*_transport, manifestUrl, _options.Fetch);
    const std::shared_ptr<PendingFetch> sizes = Fetch(*_transport, sizesUrl, _options.Fetch);
    while (!manifest->Done()) {
        co_yield engine::WaitForNextFrame{};
        // Tested after every wait and before any member is used, because Reset or the destructor
        // may have run meanwhile. The weak pointer is a local of the routine, so the test itself
        // does not need the service.
        if (life.expired()) co_return;
    }
    if (Failed(manifest->result)) {
        FailLoading("Unable to get manifest! Error: " + ErrorText(manifest->result) +
                    " Response: " + std::to_string(manifest->result.StatusCode) + " URL: " + manifestUrl);
        co_return;
    }
    // A failed write is logged but does not stop the run. Initialize then reads whatever the
    // storage holds, and the digest decides whether that is accepted.
    const data::StorageResponse written =
        StorageService->WriteBytes(Bytes(manifest->result.Body), LocationDirectory::AppData, _platform);
    if (!written.IsSuccess())
        _logger->LogError("Could not write manifest to storage. Error: {0}", written.ToString());
    while (!sizes->Done()) {
        co_yield engine::WaitForNextFrame{};
        if (life.expired()) co_return;
    }
    if (Failed(sizes->result)) {
        FailLoading("Unable to get bundle sizes! Error: " + ErrorText(sizes->result) +
                    " Response: " + std::to_string(sizes->result.StatusCode) + " URL: " + sizesUrl);
        co_return;
    }
    // Also only logged on failure, so an older sizes file may be used. Sizes affect the byte
    // totals, and through them the consent question and the progress, but not which bytes are
    // accepted.
    const data::StorageResponse sizesWritten = StorageService->Write(
        sizes->result.Body, LocationDirectory::AppData, AssetBundleContentSize::FileName);
    if (!sizesWritten.IsSuccess()) {
        _logger->LogError("Could not write content size file to storage. Error: {0}",
                          sizesWritten.ToString());
    }
}

// Shared by the start-up download and by later requests. It plans, waits for permission, runs the
// requests frame by frame, and opens bundles only once all of them have completed. It reports
// failure by setting _hasFailed.
engine::Routine AssetBundleService::DownloadAssetBundles(std::vector<std::string> bundles, bool openBundles) {
    const std::weak_ptr<int> life = _life;
    bool valid = true;
    // Logs each missing prerequisite before giving up, instead of stopping at the first.
    const auto require = [&](bool present, const char* error) {
        if (!present) {
            _logger->LogError(error);
            valid = false;
        }
    };
    require(_manifest.has_value(), "_manifest is null!");
    require(_clientManifest.has_value(), "_clientManifest is null!");
    require(_settings != nullptr, "_resourceSettings is null!");
    require(Reachability != nullptr, "_reachabilityVerifier is null!");
    if (!valid) {
        _hasFailed = true;
        StopAllDownloads();
        co_return;
    }
    // Empty names are reported here and skipped in the loop over plan.Refused, so each is logged
    // once.
    for (const std::string& name : bundles) {
        if (name.empty()) _logger->LogError("Skipping download due to null or empty asset bundle name");
    }
    // Stands in when no sizes were read. Every bundle then counts as 0 bytes.
    const AssetBundleContentSize noSizes;
    const AssetBundleDownloadPlan plan = AssetBundleDownloadPlan::Make(
        bundles, *_manifest, *_clientManifest, _sizes ? *_sizes : noSizes, _cache, LocalBase(), RemoteBase());
    for (const std::string& refused : plan.Refused) {
        if (!refused.empty()) _logger->LogError("Refusing bundle name from the manifest: {0}", refused);
    }

    double lastCheckTime = Now();
    std::int64_t lastCheckBytes = 0;
    std::int64_t speed = 0;
    // Reset clears this flag, so a download begun by Initialize holds here until the flag is
    // raised.
    while (!_readyToDownload) {
        co_yield engine::WaitForNextFrame{};
        if (life.expired()) co_return;
    }
    // This is the flag GetAssetAsync tests, so a download small enough to start unasked also opens
    // the way for bundles other than "data".
    if (plan.TotalBytes <= MinDownloadSize) {
        _userAllowedDownload = true;
    } else {
        if (_downloadStart) _downloadStart(plan.TotalBytes);
        // Only the user's answer ends this wait.
        while (!_userAllowedDownload) {
            co_yield engine::WaitForNextFrame{};
            if (life.expired()) co_return;
        }
    }

    const std::size_t required = plan.Requests.size();
    // Slots run parallel to plan.Requests, and a null slot has not been started. The completed
    // flags are needed because a finished request keeps answering IsDone, and would otherwise be
    // counted again every frame.
    std::vector<std::shared_ptr<BundleWebRequest>> requests(required);
    std::vector<bool> completed(required, false);
    std::size_t completedCount = 0;
    int inFlight = 0;
    const vireo::DeviceReachability startingConnection = Reachability->Reachability();
    const std::string localBase = LocalBase();
    while (completedCount < required) {
        std::int64_t downloaded = 0;
        for (std::size_t i = 0; i < required; ++i) {
            const BundleRequest& planned = plan.Requests[i];
            // The target is computed anew for each waiting slot, so recent completions widen the
            // parallelism while the loop runs. The floor of 1 matters: with both settings at 0 the
            // target could be 0, no request would start and the loop would not end.
            if (!requests[i] &&
                inFlight < GetConcurrentBundleRequestsTarget(_completionTimes, Now(),
                                                             std::max(1, _settings->MinAssetBundleRequest),
                                                             std::max(1, _settings->MaxAssetBundleRequest))) {
                ++inFlight;
                requests[i] = BundleWebRequest::Start(planned.Name, planned.Address, planned.Hash,
                                                      planned.Shipped, _cache, *_transport, _options.Fetch);
                _webRequests.push_back(requests[i]);
                if (requests[i]->FailedAtStart()) {
                    FailLoading("Download failure! Error: " + requests[i]->Error() +
                                " URL: " + planned.Address);
                    co_return;
                }
                // Looked at only when a request starts. Moving between the local network and
                // carrier data, in either direction, ends the download, while NotReachable is
                // passed over and left to the requests themselves to report.
                const vireo::DeviceReachability now = Reachability->Reachability();
                if (now != startingConnection && now != vireo::DeviceReachability::NotReachable) {
                    FailLoading(
                        std::string("Network connection changed, failing download Starting network: ") +
                        ReachabilityName(startingConnection) + " New Connection: " + ReachabilityName(now));
                    co_return;
                }
            } else if (requests[i] && !completed[i] && requests[i]->IsDone()) {
                completed[i] = true;
                --inFlight;
                ++completedCount;
                // Feeds the request target: each stamp counts for one second and is then pruned.
                _completionTimes.push_back(Now());
                if (requests[i]->HasError()) {
                    FailLoading("Failed to download asset bundle. Error: " + requests[i]->Error() +
                                " URL: " + planned.Address);
                    co_return;
                }
            }
            // Shipped copies are left out because TotalBytes leaves them out too. Counting them
            // would push the progress beyond the total.
            if (requests[i] && !planned.Shipped) downloaded += requests[i]->DownloadedBytes();
        }
        co_yield engine::WaitForNextFrame{};
        if (life.expired()) co_return;

        const double now = Now();
        // The speed is renewed about once a second and divided by the time that really passed: 3
        // MiB in 1.5 seconds give 2048 KiB/s, shown as "2MB/s". Between renewals the last figure
        // stays.
        if (now - lastCheckTime >= DownloadCountInterval) {
            speed = static_cast<std::int64_t>(RoundHalfEven(
                static_cast<double>(downloaded - lastCheckBytes) / 1024.0 / (now - lastCheckTime), 0));
            lastCheckTime = now;
            lastCheckBytes = downloaded;
        }
        _downloadProgress01 = plan.TotalBytes > 0
                                  ? static_cast<float>(static_cast<double>(downloaded) / plan.TotalBytes)
                                  : 0.0f;
        if (_downloadProgress) {
            const std::string text = DownloadProgressText(downloaded, plan.TotalBytes, speed);
            const float progress =
                plan.TotalBytes != 0 ? _downloadProgress01
                                     : static_cast<float>(completedCount + 1) / static_cast<float>(required);
            _downloadProgress(text, progress);
        }
    }

    // Runs without a wait after every request has completed, so no other routine sees a bundle
    // opened while its dependencies in the same list are still missing.
    for (std::size_t i = 0; i < required; ++i) {
        const std::string& name = plan.Requests[i].Name;
        // The name decides, not the address: a shipped or cached address may contain any of these words.
        const bool open = openBundles || name == "data" || name == "audio" || name == "vfx";
        if (open) {
            // Null means that the bytes arrived but could not be opened as a bundle. Bundles
            // opened earlier in this loop stay in _loaded.
            std::shared_ptr<AssetBundle> bundle = requests[i]->GetAssetBundle();
            if (bundle) {
                AddToLoadedBundles(name, std::move(bundle));
            } else {
                FailLoading("Error while loading Asset Bundle contents: " + name);
                co_return;
            }
        }
        requests[i]->Release();
        // Removed from the shared list so that a later FailLoading or Reset does not release it a
        // second time.
        std::erase(_webRequests, requests[i]);
    }
}

void AssetBundleService::AddToLoadedBundles(const std::string& name, std::shared_ptr<AssetBundle> bundle) {
    if (!bundle) {
        _logger->LogError("Attempting to add a null bundle for: {0}", name);
        return;
    }
    LoadedAssetBundle& entry = Entry(name);
    entry.SetBundle(std::move(bundle));
    // Requests that joined a running download could not be counted directly, so their references
    // are added now. Two such requests raise the count by 2.
    if (const auto queued = _queuedReferences.find(name); queued != _queuedReferences.end()) {
        for (int i = 0; i < queued->second; ++i) entry.IncreaseReferenceCount();
        _queuedReferences.erase(queued);
    }
    if (name.empty()) return;
    // UnloadAssetBundle ignores a bundle while it is listed here, so releases take effect from
    // this point on.
    _downloading.erase(name);
    if (_manifest) {
        // Older versions go only after the new one has been opened. A bundle that was merely
        // fetched keeps its older files until then.
        if (const std::optional<ContentHash> hash = _manifest->GetAssetBundleHash(name)) {
            _cache.ClearOtherCachedVersions(name, *hash);
        }
    }
}

// One routine is registered under every bundle it fetches. Matching by handle and not by name
// removes all of them together.
void AssetBundleService::ForgetDownload(const Handle& routine) {
    std::erase_if(_downloading, [&routine](const auto& entry) { return entry.second == routine; });
}

// Takes a reference on every dependency but lists only those that still need a download. With B
// open and C missing, both counts rise by 1 and only C is listed. The bundle itself is neither
// counted nor listed.
void AssetBundleService::FindDependencies(const std::string& bundle, std::vector<std::string>& list) {
    if (!_manifest) {
        _logger->LogError("Unable to find dependencies! you must run AssetBundleService.Initialize first!");
        return;
    }
    const std::vector<std::string>* dependencies = _manifest->GetAllDependencies(bundle);
    if (!dependencies) return;
    for (const std::string& d : *dependencies) {
        LoadedAssetBundle& entry = Entry(d);
        entry.IncreaseReferenceCount();
        if (std::find(list.begin(), list.end(), d) == list.end() && !_downloading.contains(d) &&
            !entry.Bundle()) {
            list.push_back(d);
        }
    }
}

// Needs _manifest and CoroutineStarter to be set, which both callers test first.
AssetBundleService::Handle AssetBundleService::DownloadMissingAssetBundles(const std::string& bundle) {
    if (const auto running = _downloading.find(bundle); running != _downloading.end()) {
        // Joins the running download instead of starting another. The dependency references are
        // queued by name, and AddToLoadedBundles adds them to the count when the bundle arrives.
        if (const std::vector<std::string>* dependencies = _manifest->GetAllDependencies(bundle)) {
            for (const std::string& d : *dependencies) ++_queuedReferences[d];
        }
        return running->second;
    }
    std::vector<std::string> list;
    FindDependencies(bundle, list);
    // The requested bundle goes last, so its dependencies are requested and opened ahead of it.
    if (std::find(list.begin(), list.end(), bundle) == list.end()) list.push_back(bundle);
    const Handle routine =
        std::make_shared<zarvo::ZarvoCoroutine>(*CoroutineStarter, DownloadAssetBundles(list, true));
    for (const std::string& name : list) {
        if (_downloading.contains(name)) {
            _logger->LogError("You're overriding a routine that is already here! {0}", name);
        } else if (routine->IsRunning()) {
            // A routine that has already ended is not registered, because later requests would
            // join it and wait for a download that no longer runs.
            _downloading.emplace(name, routine);
        }
    }
    return routine;
}

// Callers must expect null, which is returned when settings, manifest, dependency list or the
// user's permission are missing. A refused name gives a finished operation without an asset. An
// open bundle is read at once, and anything else is downloaded and read when the operation is
// polled.
std::shared_ptr<AssetBundleLoadAsyncOperation> AssetBundleService::GetAssetAsync(const std::string& bundle,
                                                                                 const std::string& asset,
                                                                                 bool trackReferences) {
    if (!_settings) {
        _logger->LogError("_resourceSettings is null when loading " + bundle + " " + asset);
        return nullptr;
    }
    if (!_manifest) {
        _logger->LogError("_manifest is null when loading " + bundle + " " + asset);
        return nullptr;
    }
    // "data" is exempt, so its assets can be requested while the user's answer is still pending.
    if (!_userAllowedDownload && bundle != "data") {
        _logger->Log("Skipping asset load because the user has not allowed downloads yet: " + bundle + " " +
                     asset);
        return nullptr;
    }
    std::shared_ptr<AssetBundleLoadAsyncOperation> operation;
    LoadedAssetBundle& entry = Entry(bundle);
    if (entry.Bundle()) {
        const std::vector<std::string>* dependencies = _manifest->GetAllDependencies(bundle);
        if (!dependencies) {
            _logger->LogError("dependencies is null when loading " + bundle + " " + asset);
            return nullptr;
        }
        std::shared_ptr<AssetBundle> opened = entry.Bundle();
        operation = std::make_shared<CachedAssetLoadedOperation>(opened->LoadAsset(asset));
        // Matches what FindDependencies does on the download path, so
        // UnloadAssetBundlesAndDependencies can give back the same references however the asset
        // was obtained.
        for (const std::string& d : *dependencies) Entry(d).IncreaseReferenceCount();
    } else if (!ContentName::IsSafe(bundle) || !CoroutineStarter) {
        _logger->LogError("Refusing to download bundle: {0}", bundle);
        // The lookup above created an entry for this name, which would otherwise remain without a
        // bundle.
        _loaded.erase(bundle);
        return std::make_shared<CachedAssetLoadedOperation>(std::nullopt);
    } else {
        const Handle routine = DownloadMissingAssetBundles(bundle);
        const std::weak_ptr<int> life = _life;
        operation = std::make_shared<PolledAssetLoadOperation>(
            [this, life, routine, bundle, asset](std::optional<BundleAsset>& result) {
                // Comes before any use of the captured service, which may no longer exist. True
                // finishes the operation with no asset, so its waiter is released.
                if (life.expired()) return true;
                if (routine->IsRunning()) return false;
                const auto it = _loaded.find(bundle);
                if (it == _loaded.end() || !it->second.Bundle()) {
                    // A failed download drops its entries, so a later request starts afresh.
                    ForgetDownload(routine);
                    _logger->LogError(
                        "After downloading asset bundles couldn't find the bundle that was loaded! AB: {0}",
                        bundle);
                    return true;
                }
                // The asset is read during the poll that finds the routine finished, on the thread
                // that called IsDone.
                result = it->second.Bundle()->LoadAsset(asset);
                return true;
            });
    }
    CopySimulatedValues(*operation);
    // Governs only the requested bundle. Its dependencies have been counted by now in either case.
    if (trackReferences) Entry(bundle).IncreaseReferenceCount();
    return operation;
}

std::shared_ptr<LoadLevelAsyncOperation> AssetBundleService::GetSceneAsync(const std::string& bundle,
                                                                           const std::string& scene,
                                                                           bool additive,
                                                                           bool allowSceneActivation) {
    (void)allowSceneActivation;  // scenes are built whole by their builder; activation is never held back
    const engine::LoadSceneMode mode =
        additive ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single;
    LoadedAssetBundle& entry = Entry(bundle);
    Handle routine;
    // When the bundle is neither open nor allowed to be downloaded, no routine is started. The
    // operation still exists and answers false at its first poll.
    if (!entry.Bundle() && ContentName::IsSafe(bundle) && _manifest && CoroutineStarter) {
        routine = DownloadMissingAssetBundles(bundle);
    }
    const std::weak_ptr<int> life = _life;
    // The scene is loaded from inside IsDone, so an operation that nobody polls never loads it.
    // The operation keeps the first answer it gets, so further polls do not load the scene again.
    auto operation = std::make_shared<LoadLevelAsyncOperation>([this, life, routine, bundle, scene,
                                                                mode]() -> std::optional<bool> {
        // False and not an empty result, which would mean still waiting and keep the caller
        // polling.
        if (life.expired()) return false;
        if (routine && routine->IsRunning()) return std::nullopt;
        if (routine) ForgetDownload(routine);
        const auto it = _loaded.find(bundle);
        // A scene is stored in its bundle as a "Scene" asset naming the builder registered under that name.
        if (it == _loaded.end() || !it->second.Bundle() || !it->second.Bundle()->LoadAsset(scene, "Scene")) {
            _logger->LogError("Unable to load scene {0} from bundle {1}", scene, bundle);
            return false;
        }
        return engine::SceneManager::LoadScene(scene, mode);
    });
    CopySimulatedValues(*operation);
    Entry(bundle).IncreaseReferenceCount();
    return operation;
}

void AssetBundleService::UnloadAssetBundle(const std::string& bundle) {
    const auto it = _loaded.find(bundle);
    // A release during a download is ignored altogether, and its reference is not given back
    // later.
    if (it == _loaded.end() || _downloading.contains(bundle)) return;
    LoadedAssetBundle& entry = it->second;
    if (!entry.DecreaseReferenceCount()) {
        _logger->LogError("Ignoring release of bundle {0}: its reference count is already 0", bundle);
        return;
    }
    // A count going from 2 to 1 keeps the bundle, from 1 to 0 drops the entry. Code that still
    // shares the AssetBundle keeps it alive.
    if (entry.ReferenceTracking() && entry.ReferenceCount() == 0) _loaded.erase(it);
}

void AssetBundleService::UnloadAssetBundlesAndDependencies(const std::string& bundle) {
    if (!_manifest) {
        _logger->LogError("Aborting Unload. _manifest is null");
        return;
    }
    const std::vector<std::string>* dependencies = _manifest->GetAllDependencies(bundle);
    if (!dependencies) {
        _logger->LogError("Aborting Unload. dependencies is null");
        return;
    }
    // Gives back one reference per dependency and one for the bundle. It therefore pairs with one
    // request for an asset that tracked references.
    for (const std::string& d : *dependencies) UnloadAssetBundle(d);
    UnloadAssetBundle(bundle);
}

bool AssetBundleService::AssetBundleContains(const std::string& bundle, const std::string& asset) {
    return Entry(bundle).Contains(asset);
}

// Does not start a download. It waits until the start-up download has succeeded and the bundle is
// open, which may last until the next Reset, and then calls the handler once.
void AssetBundleService::GetAllAssets(const std::string& bundle, const std::string& type,
                                      AssetsFoundHandler handler) {
    if (!CoroutineStarter) return;
    const std::weak_ptr<int> life = _life;
    // The lambda captures nothing on purpose of lifetime: parameters are copied into the routine's
    // frame, while captures would live in the lambda object, which is gone once this function
    // returns.
    auto routine = [](AssetBundleService* self, std::weak_ptr<int> alive, std::string name, std::string kind,
                      AssetsFoundHandler found) -> engine::Routine {
        const auto open = [self, name] {
            const auto it = self->_loaded.find(name);
            return it != self->_loaded.end() && it->second.Bundle() != nullptr;
        };
        while (!self->_hasLoaded || !open()) {
            co_yield engine::WaitForNextFrame{};
            if (alive.expired()) co_return;
        }
        LoadedAssetBundle& entry = self->Entry(name);
        // The reference is taken on behalf of the caller, who gives it back through
        // UnloadAssetBundle.
        entry.IncreaseReferenceCount();
        std::vector<BundleAsset> assets = entry.Bundle()->LoadAllAssets(kind);
        if (found) found(std::move(assets));
    };
    CoroutineStarter->StartCoroutine(routine(this, life, bundle, type, std::move(handler)));
}

// Looks at the disk cache alone and accepts any version, so true does not mean that the manifest's
// version is present.
bool AssetBundleService::Exist(const std::string& bundle) {
    return _cache.HasAnyVersion(bundle);
}

std::shared_ptr<AssetBundleLoadAsyncOperation> AssetBundleService::ReattemptDownload(
    const std::string& bundle, const std::string& asset) {
    std::vector<std::string> list;
    FindDependencies(bundle, list);
    list.push_back(bundle);
    // Running routines are stopped and unregistered first, because GetAssetAsync would otherwise
    // join the old download of this bundle instead of starting a new one.
    for (const std::string& name : list) {
        if (const auto it = _downloading.find(name); it != _downloading.end()) {
            it->second->Stop();
            _downloading.erase(it);
        }
    }
    return GetAssetAsync(bundle, asset, true);
}

// Measures the manifest against the installed copy and ignores the cache, so unlike a plan's
// TotalBytes it does not shrink as bundles are downloaded. With two bundles of 10 and 20 bytes and
// only the first shipped at the right hash, it gives 20. Without sizes it gives 0.
std::int64_t AssetBundleService::GetDeltaDownloadSizeFromInstall() {
    if (!_manifest) return 0;
    std::int64_t total = 0;
    for (const std::string& name : _manifest->GetAllAssetBundles()) {
        const ClientLocalBundle* local = _clientManifest ? _clientManifest->GetLocalBundle(name) : nullptr;
        const std::optional<ContentHash> shipped =
            local ? ContentHash::Parse(local->LocalHash) : std::nullopt;
        if (!shipped || shipped != _manifest->GetAssetBundleHash(name))
            total += _sizes ? _sizes->SizeOf(name) : 0;
    }
    return total;
}

}  // namespace skyrend::app
