#pragma once
// What a bundle download needs before it starts and while it runs, free of any I/O: the requests (shipped
// copy or content server) and the bytes to fetch, the parallel request target and the progress text.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/content/ContentHash.h"

namespace skyrend::app {

class AssetBundleManifest;
class AssetBundleContentSize;
class AssetBundleCache;
class ClientManifest;

struct BundleRequest {
    std::string Name;
    std::string Address;
    ContentHash Hash;
    bool Shipped = false;     // the copy inside the installed application
    bool NeedsFetch = false;  // neither shipped nor cached at the manifest's hash
};

struct AssetBundleDownloadPlan {
    // A start-up download larger than this asks the user first; exactly this much starts at once.
    static constexpr std::int64_t MinDownloadSize = 104857600;

    std::vector<BundleRequest> Requests;
    std::vector<std::string> Refused;  // empty, unsafe or unknown bundle names, skipped
    std::int64_t TotalBytes = 0;

    // One request per safe name the manifest lists, in order. A shipped copy is used when its LocalHash
    // parses to a valid hash equal to the manifest's; other bundles come from remoteBase + name and count
    // their "Contents.json" size unless the cache holds the manifest's version.
    static AssetBundleDownloadPlan Make(const std::vector<std::string>& names,
                                        const AssetBundleManifest& manifest, const ClientManifest& client,
                                        const AssetBundleContentSize& sizes, const AssetBundleCache& cache,
                                        std::string_view localBase, std::string_view remoteBase);

    bool NeedsUserConsent() const { return TotalBytes > MinDownloadSize; }
};

// Bundle requests run at once: the minimum while at most `minimum` requests finished in the last
// second (real time), else twice that count capped at `maximum`. Drops stamps older than a second.
int GetConcurrentBundleRequestsTarget(std::deque<double>& completionTimes, double now, int minimum,
                                      int maximum);

// Halves to even, as the progress figures round.
double RoundHalfEven(double value, int decimals);

// "" for a speed of 0 or less; above 1024 KiB/s "<MiB/s to hundredths>MB/s", else "<KiB/s>KB/s".
std::string DownloadSpeedText(std::int64_t kibPerSecond);
// "<percent>%     |     <MiB>MB / <MiB>MB     |     <speed>", or "" while either size is 0 MiB.
std::string DownloadProgressText(std::int64_t downloadedBytes, std::int64_t totalBytes,
                                 std::int64_t kibPerSecond);

}  // namespace skyrend::app
