#pragma once
// One bundle request of a download: the shipped copy (a file of the installed application), the cached
// version, or a fetch from the content server. Fetched bytes are checked against the manifest's hash
// before they are cached or opened; a mismatch is an error and the bytes are dropped unopened. Only https
// addresses are fetched unless plain http is allowed (a development setting).
//
// The download routine and the service's request list share each request: StopAllDownloads releases it
// while a routine may still poll it, so a released request stays readable and reports an error.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/content/AssetBundle.h"
#include "app/content/AssetBundleCache.h"
#include "app/content/ContentHash.h"

namespace skyrend::data {
class HttpTransport;
}

namespace skyrend::app {

struct BundleFetchPolicy {
    bool AllowPlainHttp = false;
    int TimeoutMS = 120000;
};

// Whether a content-server address may be fetched: https, or http only where allowed.
bool IsFetchableAddress(std::string_view address, const BundleFetchPolicy& policy);
inline constexpr std::string_view InsecureAddressError = "Refusing to fetch content over an insecure address";

class BundleWebRequest {
public:
    static constexpr std::string_view ReleasedError = "Request released";
    static constexpr std::string_view HashMismatchError = "Content hash does not match the manifest";

    // Starts at once. A shipped copy is read from `address` as a path; otherwise the cache is asked for
    // the version first, then an address that is not http(s) is read as a path and any other is fetched.
    // The transport and cache outlive the request.
    static std::shared_ptr<BundleWebRequest> Start(std::string bundle, std::string address, ContentHash hash,
                                                   bool shipped, AssetBundleCache& cache,
                                                   data::HttpTransport& transport,
                                                   const BundleFetchPolicy& policy);

    const std::string& Address() const { return _address; }
    bool IsDone() const;
    // The error text once done; empty for success.
    std::string Error() const;
    bool HasError() const { return !Error().empty(); }
    // Ended in error before Start returned: an unreadable or mismatched file, a refused address, a full
    // queue. A fetch's outcome comes from the transport's worker and never counts here, however soon it
    // arrives.
    bool FailedAtStart() const;
    std::int64_t DownloadedBytes() const;
    // The verified bundle, opened on first call (main thread); none on error or malformed bytes.
    std::shared_ptr<AssetBundle> GetAssetBundle();
    // Drops the bytes; later questions answer as for a failed request.
    void Release();

private:
    BundleWebRequest(std::string bundle, std::string address, ContentHash hash)
        : _bundle(std::move(bundle)), _address(std::move(address)), _hash(hash) {}
    void Finish(std::optional<std::string> bytes, std::string error, std::int64_t downloaded);
    static std::shared_ptr<BundleWebRequest> EndAtStart(std::shared_ptr<BundleWebRequest> request,
                                                        std::optional<std::string> bytes, std::string error);

    const std::string _bundle;
    const std::string _address;
    const ContentHash _hash;
    mutable std::mutex _mutex;
    bool _done = false;
    bool _released = false;
    bool _endedAtStart = false;
    std::string _error;
    std::int64_t _downloaded = 0;
    std::optional<std::string> _bytes;
    std::shared_ptr<AssetBundle> _opened;
};

}  // namespace skyrend::app
