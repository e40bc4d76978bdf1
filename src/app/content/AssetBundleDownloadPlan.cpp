/*
 * Works out where each wanted bundle comes from and how many bytes that costs, and supplies the
 * figures shown while the download runs. Make compares the manifest's hash with the shipped copy
 * first and with the cache second. The remaining functions are plain arithmetic on their
 * arguments, and only the request target changes one of them, by pruning the caller's time stamps.
 */
#include "app/content/AssetBundleDownloadPlan.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/content/AssetBundleCache.h"
#include "app/content/AssetBundleContentSize.h"
#include "app/content/AssetBundleManifest.h"
#include "app/content/ClientManifest.h"
#include "app/content/ContentName.h"

namespace skyrend::app {

namespace {

constexpr double DownloadCountInterval = 1.0;
constexpr double BytesPerMiB = 1048576.0;

// Without a precision, to_chars writes the shortest text that reads back as the same double, so
// 1.50 becomes "1.5" and 2.0 becomes "2". That text fits well within 64 characters.
std::string Shortest(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

}  // namespace

AssetBundleDownloadPlan AssetBundleDownloadPlan::Make(
    const std::vector<std::string>& names, const AssetBundleManifest& manifest, const ClientManifest& client,
    const AssetBundleContentSize& sizes, const AssetBundleCache& cache, std::string_view localBase,
    std::string_view remoteBase) {
    AssetBundleDownloadPlan plan;
    for (const std::string& name : names) {
        const std::optional<ContentHash> hash = manifest.GetAssetBundleHash(name);
        if (!ContentName::IsSafe(name) || !hash) {
            plan.Refused.push_back(name);
            continue;
        }
        BundleRequest request{name, {}, *hash, false, false};
        const ClientLocalBundle* local = client.GetLocalBundle(name);
        const std::optional<ContentHash> shipped =
            local ? ContentHash::Parse(local->LocalHash) : std::nullopt;
        // An outdated shipped copy, or one whose LocalHash does not parse, falls through to the
        // remote branch like a bundle that was never shipped.
        if (shipped && shipped->IsValid() && *shipped == *hash) {
            request.Shipped = true;
            request.Address = std::string(localBase) + name;
        } else {
            request.Address = std::string(remoteBase) + name;
            if (!cache.IsVersionCached(name, *hash)) {
                request.NeedsFetch = true;
                plan.TotalBytes += sizes.SizeOf(name);
            }
        }
        plan.Requests.push_back(std::move(request));
    }
    return plan;
}

// With minimum 2 and maximum 10, two recent completions give 2, three give 6 and six give 10,
// since 12 is capped.
int GetConcurrentBundleRequestsTarget(std::deque<double>& completionTimes, double now, int minimum,
                                      int maximum) {
    std::erase_if(completionTimes, [now](double stamp) { return stamp < now - DownloadCountInterval; });
    const int count = static_cast<int>(completionTimes.size());
    if (count <= minimum) return minimum;
    return std::min(2 * count, maximum);
}

// RoundHalfEven(0.125, 2) scales to 12.5, rounds to 12 and gives 0.12, while 0.375 goes through
// 37.5 and 38 to 0.38.
double RoundHalfEven(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // nearbyint follows the default rounding mode, which rounds halves to even.
    return std::nearbyint(value * scale) / scale;
}

std::string DownloadSpeedText(std::int64_t kibPerSecond) {
    if (kibPerSecond <= 0) return {};
    if (kibPerSecond > 1024) {
        // Rounds in whole hundredths: 1536 KiB/s becomes 150 and prints "1.5MB/s". Exactly 1024
        // still prints as "1024KB/s".
        return Shortest(RoundHalfEven(static_cast<double>(kibPerSecond) * 100.0 / 1024.0, 0) / 100.0) +
               "MB/s";
    }
    return std::to_string(kibPerSecond) + "KB/s";
}

std::string DownloadProgressText(std::int64_t downloadedBytes, std::int64_t totalBytes,
                                 std::int64_t kibPerSecond) {
    const double downloadedMiB = RoundHalfEven(static_cast<double>(downloadedBytes) / BytesPerMiB, 2);
    const double totalMiB = RoundHalfEven(static_cast<double>(totalBytes) / BytesPerMiB, 2);
    // Tests the rounded figures, so 5242 bytes still count as 0 while 5243 show as 0.01. It also
    // keeps a zero total out of the division below.
    if (downloadedMiB <= 0 || totalMiB <= 0) return {};
    const double progress = static_cast<double>(downloadedBytes) / static_cast<double>(totalBytes);
    const auto percent = static_cast<std::int64_t>(RoundHalfEven(progress * 100.0, 0));
    return std::to_string(percent) + "%     |     " + Shortest(downloadedMiB) + "MB / " + Shortest(totalMiB) +
           "MB     |     " + DownloadSpeedText(kibPerSecond);
}

}  // namespace skyrend::app
