#pragma once
// Sends HTTP(S) requests on one worker thread (libcurl's multi interface) and reports each outcome to
// its completion, called on that worker. One deadline covers the whole exchange: connection, TLS,
// request body, reply headers and reply body. TLS is 1.2 or later with peer and host verification;
// redirections are followed over http and https only.
//
// Destroying the transport aborts unfinished requests without calling their completions.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace skyrend::data {

struct HttpRequest {
    std::string Method;  // "POST", "PUT", "GET", "DELETE"
    std::string Url;
    std::vector<std::pair<std::string, std::string>> Headers;
    std::optional<std::string> Body;
    int TimeoutMS = 30000;
};

enum class HttpOutcome {
    Received,         // a final reply below 400
    FailedWithReply,  // a final reply of 400 or above
    SocketFailure,    // the local network is unusable (unreachable or down)
    OtherFailure,     // no reply: refused, unresolved, certificate rejected, broken, too large...
    TimedOut,         // the deadline passed first
};

// How far an exchange had got when it ended.
struct HttpProgress {
    float Download = 0;  // share of the reply body received; 1 for a finished reply of unannounced length
    float Upload = 0;    // share of the request body sent; 1 without a body once the request went out
    std::uint64_t UploadedBytes = 0;
};

struct HttpResult {
    HttpOutcome Outcome = HttpOutcome::OtherFailure;
    int StatusCode = 0;
    std::string ContentType;               // the reply's header value as sent
    std::string Body;                      // raw bytes
    std::string Error;                     // failure description; empty for replies
    std::optional<HttpProgress> Progress;  // none when the request never got a transfer handle
};

using HttpCompletion = std::function<void(HttpResult)>;

struct HttpTransportOptions {
    std::string CAInfoPath;  // PEM bundle of trusted roots; empty: the system's
    std::size_t MaxQueued = 256;
    std::size_t MaxReplyBytes = std::size_t{64} << 20;
};

class HttpTransport {
public:
    explicit HttpTransport(HttpTransportOptions options = {});
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    // Any thread. False, and the completion is never called, when the queue of requests not yet started
    // is full or the transport is shutting down.
    bool Send(HttpRequest request, HttpCompletion completion);

    const HttpTransportOptions& Options() const { return _options; }

private:
    struct Transfer;
    struct Pending {
        HttpRequest Request;
        HttpCompletion Completion;
    };
    struct MultiHandle;

    void Run();
    void Start(Pending pending);
    void Finish(void* easy, int result);

    HttpTransportOptions _options;
    std::unique_ptr<MultiHandle> _multi;
    std::mutex _mutex;
    std::deque<Pending> _queued;
    bool _stopping = false;
    std::vector<std::unique_ptr<Transfer>> _running;  // worker thread only
    std::thread _worker;
};

}  // namespace skyrend::data
