/*
 * Runs HTTP exchanges on one worker thread through libcurl's multi interface. Send queues a
 * request under the mutex and wakes the worker; Run takes the queue, Start turns each entry into a
 * curl transfer, and Finish maps curl's result to an HttpResult and hands it to the completion.
 * The mutex guards the queue and the stop flag, while the running transfers belong to the worker
 * alone and need no lock. Completions therefore run on the worker thread, and a transport that is
 * destroyed drops its queued and running requests without calling theirs.
 */
#include "data/webservices/HttpTransport.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

#include <curl/curl.h>

namespace skyrend::data {

namespace {

void EnsureCurlInitialised() {
    // curl_global_init must finish before other curl calls; call_once makes transports built at
    // the same time on several threads wait for the one that runs it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

constexpr long MaxRedirections = 10;

HttpProgress MeasureProgress(CURL* easy, std::size_t bodySize, bool finished) {
    curl_off_t uploaded = 0;
    curl_off_t downloaded = 0;
    curl_off_t announced = -1;
    long requestBytes = 0;
    curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &uploaded);
    curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &downloaded);
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    curl_easy_getinfo(easy, CURLINFO_REQUEST_SIZE, &requestBytes);
    HttpProgress progress;
    progress.UploadedBytes = static_cast<std::uint64_t>(std::max<curl_off_t>(uploaded, 0));
    if (bodySize > 0) {
        // Sending 50 of 200 body bytes gives 0.25.
        progress.Upload =
            std::min(1.0f, static_cast<float>(progress.UploadedBytes) / static_cast<float>(bodySize));
    } else {
        // With no body there is nothing to divide by, so any request bytes sent count as a
        // complete upload.
        progress.Upload = requestBytes > 0 ? 1.0f : 0.0f;
    }
    // curl reports -1 when the reply's length is unknown; then, as for a length of 0, the progress
    // is 1 only if the transfer succeeded.
    if (announced > 0) {
        progress.Download = std::min(
            1.0f, static_cast<float>(std::max<curl_off_t>(downloaded, 0)) / static_cast<float>(announced));
    } else {
        progress.Download = finished ? 1.0f : 0.0f;
    }
    return progress;
}

}  // namespace

struct HttpTransport::MultiHandle {
    MultiHandle() : Handle(curl_multi_init()) {}
    ~MultiHandle() {
        if (Handle != nullptr) curl_multi_cleanup(Handle);
    }
    MultiHandle(const MultiHandle&) = delete;
    MultiHandle& operator=(const MultiHandle&) = delete;
    CURLM* Handle;
};

// Kept on the heap because curl holds raw pointers into it: the write target, the error buffer and
// the body bytes. It must stay in place until its handle leaves the multi handle; moving the
// unique_ptr does not disturb it.
struct HttpTransport::Transfer {
    std::unique_ptr<CURL, EasyDeleter> Easy;
    std::unique_ptr<curl_slist, ListDeleter> Headers;
    HttpRequest Request;
    HttpCompletion Completion;
    std::string Body;
    std::size_t MaxBytes = 0;
    bool Overflow = false;
    char Error[CURL_ERROR_SIZE]{};

    static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        // With MaxBytes 1000 and 900 bytes stored, a piece of 100 fits and one of 101 ends the
        // transfer. Overflow lets Finish tell this from other write errors.
        if (self->Body.size() + bytes > self->MaxBytes) {
            self->Overflow = true;
            return 0;  // makes curl end the transfer with a write error
        }
        self->Body.append(data, bytes);
        return bytes;
    }
};

HttpTransport::HttpTransport(HttpTransportOptions options) : _options(std::move(options)) {
    EnsureCurlInitialised();
    _multi = std::make_unique<MultiHandle>();
    if (_multi->Handle == nullptr) {
        _stopping = true;  // every Send is refused
        return;
    }
    // Started last, once the multi handle that Run uses exists.
    _worker = std::thread([this] { Run(); });
}

HttpTransport::~HttpTransport() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    // The worker may be asleep in curl_multi_poll for up to a second, hence the wakeup.
    // Completions run on that same thread, so the transport must not be destroyed from inside one:
    // the thread would have to join itself.
    if (_worker.joinable()) {
        curl_multi_wakeup(_multi->Handle);
        _worker.join();
    }
}

bool HttpTransport::Send(HttpRequest request, HttpCompletion completion) {
    {
        std::lock_guard lock(_mutex);
        // MaxQueued limits the requests the worker has not picked up yet, not those running. On
        // false the completion is destroyed uncalled, so the caller has to handle the refusal
        // itself.
        if (_stopping || _queued.size() >= _options.MaxQueued) {
            return false;
        }
        _queued.push_back(Pending{std::move(request), std::move(completion)});
    }
    // Reached only with a valid multi handle, since without one the constructor sets _stopping.
    curl_multi_wakeup(_multi->Handle);
    return true;
}

void HttpTransport::Run() {
    for (;;) {
        std::deque<Pending> batch;
        {
            std::lock_guard lock(_mutex);
            if (_stopping) break;
            // Taking the whole queue in one swap leaves the mutex free while curl and the
            // completions run, so a completion may call Send.
            batch.swap(_queued);
        }
        for (Pending& pending : batch) {
            Start(std::move(pending));
        }
        int active = 0;
        curl_multi_perform(_multi->Handle, &active);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(_multi->Handle, &left)) {
            if (message->msg == CURLMSG_DONE) {
                // Both values are copied first because curl's message is no longer valid once
                // Finish removes the handle.
                CURL* easy = message->easy_handle;
                const CURLcode result = message->data.result;
                Finish(easy, result);
            }
        }
        // Sleeps until a socket is active, a curl timer is due, a wakeup arrives or a second has
        // passed. A wakeup sent before the poll begins makes it return at once, so a request
        // queued in the meantime does not wait.
        curl_multi_poll(_multi->Handle, nullptr, 0, 1000, nullptr);
    }
    // The easy handles leave the multi handle before they are freed, and the destructor's join
    // waits for this, so the multi handle is cleaned up last.
    for (const auto& transfer : _running) {
        curl_multi_remove_handle(_multi->Handle, transfer->Easy.get());
    }
    _running.clear();
}

void HttpTransport::Start(Pending pending) {
    auto transfer = std::make_unique<Transfer>();
    transfer->Request = std::move(pending.Request);
    transfer->Completion = std::move(pending.Completion);
    transfer->MaxBytes = _options.MaxReplyBytes;
    transfer->Easy.reset(curl_easy_init());

    // Serves the failures before the transfer joins _running: it answers on the worker thread and
    // leaves Progress unset.
    auto fail = [&transfer](std::string error) {
        HttpResult result;
        result.Outcome = HttpOutcome::OtherFailure;
        result.Error = std::move(error);
        transfer->Completion(std::move(result));
    };
    if (!transfer->Easy) {
        fail("Unable to create an HTTP request");
        return;
    }

    CURL* easy = transfer->Easy.get();
    const HttpRequest& request = transfer->Request;
    for (const auto& [name, value] : request.Headers) {
        const std::string line = name + ": " + value;
        curl_slist* grown = curl_slist_append(transfer->Headers.get(), line.c_str());
        // On failure curl_slist_append leaves the old list as it was, and Headers still owns it.
        if (grown == nullptr) {
            fail("Unable to add the request headers");
            return;
        }
        // A list that already has entries comes back under the same head, so the old pointer is
        // released first; reset alone would free the list it is about to keep.
        transfer->Headers.release();
        transfer->Headers.reset(grown);
    }

    // CURLOPT_TIMEOUT_MS takes 0 as no limit, so 0 and negative values become 1 ms.
    const long timeout = std::max(1, request.TimeoutMS);
    CURLcode status = CURLE_OK;
    // Keeps the first failure while later options are still set, so one test after them covers
    // them all.
    auto set = [&status](CURLcode code) {
        if (status == CURLE_OK) status = code;
    };
    set(curl_easy_setopt(easy, CURLOPT_URL, request.Url.c_str()));
    set(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout));
    set(curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeout));
    set(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L));
    set(curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MaxRedirections));
    set(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
    // A request made over https never follows a redirect down to plain http.
    const bool secure =
        request.Url.size() >= 8 &&
        std::equal(request.Url.begin(), request.Url.begin() + 8, "https://",
                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    set(curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https"));
    set(curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2)));
    set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
    if (!_options.CAInfoPath.empty()) {
        set(curl_easy_setopt(easy, CURLOPT_CAINFO, _options.CAInfoPath.c_str()));
    }
    set(curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->Headers.get()));
    set(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnData));
    set(curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get()));
    set(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->Error));
    // curl does not copy POSTFIELDS, which is why the body lives in the Transfer; the explicit
    // size lets it contain NUL bytes.
    if (request.Body) {
        set(curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(request.Body->size())));
        set(curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.Body->data()));
    }
    // POSTFIELDS has already made the request a POST, so a POST with a body needs nothing more.
    // For PUT, DELETE and a POST without a body only the verb is replaced.
    if (request.Method == "GET") {
        set(curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L));
    } else if (request.Method != "POST" || !request.Body) {
        set(curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.Method.c_str()));
    }
    if (status != CURLE_OK) {
        fail(std::string("Unable to prepare the HTTP request: ") + curl_easy_strerror(status));
        return;
    }
    if (curl_multi_add_handle(_multi->Handle, easy) != CURLM_OK) {
        fail("Unable to start the HTTP request");
        return;
    }
    _running.push_back(std::move(transfer));
}

void HttpTransport::Finish(void* easy, int code) {
    auto it = std::find_if(_running.begin(), _running.end(),
                           [easy](const auto& transfer) { return transfer->Easy.get() == easy; });
    if (it == _running.end()) return;
    // Taken out of the list and then removed from curl before this local frees the handle at the
    // end; until then curl's figures and strings can still be read.
    std::unique_ptr<Transfer> transfer = std::move(*it);
    _running.erase(it);
    curl_multi_remove_handle(_multi->Handle, transfer->Easy.get());

    HttpResult result;
    const auto curlCode = static_cast<CURLcode>(code);
    result.Progress =
        MeasureProgress(transfer->Easy.get(), transfer->Request.Body ? transfer->Request.Body->size() : 0,
                        curlCode == CURLE_OK);
    if (curlCode == CURLE_OK) {
        long status = 0;
        char* contentType = nullptr;
        curl_easy_getinfo(transfer->Easy.get(), CURLINFO_RESPONSE_CODE, &status);
        curl_easy_getinfo(transfer->Easy.get(), CURLINFO_CONTENT_TYPE, &contentType);
        result.StatusCode = static_cast<int>(status);
        result.ContentType = contentType != nullptr ? contentType : "";
        result.Body = std::move(transfer->Body);
        // An HTTP error is still a completed exchange: a 404 keeps its status and body, and Error
        // stays empty.
        result.Outcome = status >= 400 ? HttpOutcome::FailedWithReply : HttpOutcome::Received;
    } else if (curlCode == CURLE_OPERATION_TIMEDOUT) {
        result.Outcome = HttpOutcome::TimedOut;
        result.Error = "The request timed out";
    } else if (curlCode == CURLE_WRITE_ERROR && transfer->Overflow) {
        result.Outcome = HttpOutcome::OtherFailure;
        result.Error = "The reply exceeds " + std::to_string(transfer->MaxBytes) + " bytes";
    } else {
        long osError = 0;
        curl_easy_getinfo(transfer->Easy.get(), CURLINFO_OS_ERRNO, &osError);
        // Only a connection that failed because the network is down or unreachable counts as
        // SocketFailure; a refused one is OtherFailure.
        const bool networkDown =
            curlCode == CURLE_COULDNT_CONNECT && (osError == ENETUNREACH || osError == ENETDOWN);
        result.Outcome = networkDown ? HttpOutcome::SocketFailure : HttpOutcome::OtherFailure;
        result.Error = std::string(curl_easy_strerror(curlCode));
        // The buffer may be empty, and then curl's general text for the code stands alone.
        if (transfer->Error[0] != '\0') {
            result.Error += ": ";
            result.Error += transfer->Error;
        }
    }
    transfer->Completion(std::move(result));
}

}  // namespace skyrend::data
