/*
 * Start picks one source for a bundle and either ends the request at once or queues a fetch whose
 * completion runs on the transport's worker. Both routes store their outcome through Finish, and
 * callers poll IsDone, then read Error or GetAssetBundle. The mutex guards the state that the
 * worker, the polling side and Release share; the name, address and hash are constant and need no
 * lock. Release is final: a completion that comes later is ignored.
 */
#include "app/content/BundleWebRequest.h"

#include <fstream>
#include <iterator>

#include "data/webservices/HttpTransport.h"

namespace skyrend::app {

bool IsFetchableAddress(std::string_view address, const BundleFetchPolicy& policy) {
    return address.starts_with("https://") || (policy.AllowPlainHttp && address.starts_with("http://"));
}

std::shared_ptr<BundleWebRequest> BundleWebRequest::Start(std::string bundle, std::string address,
                                                          ContentHash hash, bool shipped,
                                                          AssetBundleCache& cache,
                                                          data::HttpTransport& transport,
                                                          const BundleFetchPolicy& policy) {
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<BundleWebRequest> request(
        new BundleWebRequest(std::move(bundle), std::move(address), hash));
    const bool url = request->_address.starts_with("http://") || request->_address.starts_with("https://");
    // A shipped copy skips the cache and goes straight to its file.
    if (!shipped) {
        if (std::optional<std::string> cached = cache.Load(request->_bundle, hash))
            return EndAtStart(std::move(request), std::move(cached), {});
    }
    if (shipped || !url) {
        // A file of the installed application: the shipped copy, or any bundle of an offline start.
        std::ifstream in(request->_address, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), {}};
        // A file that did not open reads as an empty string, so this test comes before the hash to
        // report a read error instead of a mismatch.
        if (!in.is_open() || in.bad())
            return EndAtStart(std::move(request), std::nullopt, "Unable to read bundle file");
        if (ContentHash::Of(bytes) != hash)
            return EndAtStart(std::move(request), std::nullopt, std::string(HashMismatchError));
        return EndAtStart(std::move(request), std::move(bytes), {});
    }
    if (!IsFetchableAddress(request->_address, policy))
        return EndAtStart(std::move(request), std::nullopt, std::string(InsecureAddressError));
    data::HttpRequest http{"GET", request->_address, {}, std::nullopt, policy.TimeoutMS};
    // The completion runs on the transport's worker; the weak pointer lets a dropped request go.
    std::weak_ptr<BundleWebRequest> weak = request;
    AssetBundleCache* cachePtr = &cache;
    const bool sent = transport.Send(std::move(http), [weak, cachePtr](data::HttpResult result) {
        // The request is held only for the length of this call. If every owner has let go, the
        // result is dropped without being cached.
        const std::shared_ptr<BundleWebRequest> self = weak.lock();
        if (!self) return;
        // Measured before the body is moved away below, and reported for failures too.
        const auto downloaded = static_cast<std::int64_t>(result.Body.size());
        if (result.Outcome != data::HttpOutcome::Received) {
            // The transport's own error text wins; without one, status 404 reads "HTTP 404".
            self->Finish(std::nullopt,
                         result.Error.empty() ? "HTTP " + std::to_string(result.StatusCode) : result.Error,
                         downloaded);
            return;
        }
        // Checked before the store, so a mismatched download never reaches the cache.
        if (ContentHash::Of(result.Body) != self->_hash) {
            self->Finish(std::nullopt, std::string(HashMismatchError), downloaded);
            return;
        }
        (void)cachePtr->Store(self->_bundle, self->_hash, result.Body);
        // The store's result is ignored, so a failed cache write does not fail the request. The
        // move must come after the store, which still reads the body.
        self->Finish(std::move(result.Body), {}, downloaded);
    });
    if (!sent) return EndAtStart(std::move(request), std::nullopt, "Unable to queue the bundle request");
    return request;
}

std::shared_ptr<BundleWebRequest> BundleWebRequest::EndAtStart(std::shared_ptr<BundleWebRequest> request,
                                                               std::optional<std::string> bytes,
                                                               std::string error) {
    request->Finish(std::move(bytes), std::move(error), 0);
    // Finish has already released the mutex, which is not recursive, so it can be locked again
    // here.
    const std::lock_guard lock(request->_mutex);
    request->_endedAtStart = true;
    return request;
}

void BundleWebRequest::Finish(std::optional<std::string> bytes, std::string error, std::int64_t downloaded) {
    const std::lock_guard lock(_mutex);
    // Keeps a late completion from restoring bytes or replacing the release error.
    if (_released) return;
    _done = true;
    _bytes = std::move(bytes);
    _error = std::move(error);
    _downloaded = downloaded;
}

bool BundleWebRequest::IsDone() const {
    const std::lock_guard lock(_mutex);
    return _done;
}

std::string BundleWebRequest::Error() const {
    const std::lock_guard lock(_mutex);
    return _error;
}

bool BundleWebRequest::FailedAtStart() const {
    const std::lock_guard lock(_mutex);
    return _endedAtStart && !_released && !_error.empty();
}

std::int64_t BundleWebRequest::DownloadedBytes() const {
    const std::lock_guard lock(_mutex);
    return _downloaded;
}

std::shared_ptr<AssetBundle> BundleWebRequest::GetAssetBundle() {
    const std::lock_guard lock(_mutex);
    if (!_opened && _bytes && _error.empty()) {
        // The bytes are moved into the opener and then cleared, so opening is tried once. Later
        // calls return the same bundle, or null again if it could not be opened.
        _opened = AssetBundle::LoadFromMemory(_bundle, std::move(*_bytes));
        _bytes.reset();
    }
    return _opened;
}

void BundleWebRequest::Release() {
    const std::lock_guard lock(_mutex);
    _released = true;
    // Marked done so that a routine still polling stops waiting.
    _done = true;
    _bytes.reset();
    _opened.reset();
    // An earlier error is kept, so the first cause of failure stays readable.
    if (_error.empty()) _error = std::string(ReleasedError);
}

}  // namespace skyrend::app
