/*
 * Turns each call to Start into a coroutine that waits for a free slot, sends through
 * HttpTransport and answers the caller's handler. The request's state lives in a shared Call, its
 * place in the in-flight count in a Slot, and its reply in a ReplyBox that the worker thread
 * fills. Run goes in order: throttle, slot, build, send, look into the box once a frame, then turn
 * the result into text and status. The count, the generation and the disposed flag have no lock,
 * so they belong to the main thread.
 */
#include "data/webservices/DeviceRequests.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <utility>

#include <nlohmann/json.hpp>

#include "data/webservices/APIConstants.h"
#include "data/webservices/Gzip.h"
#include "data/webservices/LogRedaction.h"
#include "engine/Time.h"

namespace skyrend::data {

namespace {

// Filled on the transport's worker thread, read by the routine on the main thread.
class ReplyBox {
public:
    void Put(HttpResult result) {
        const std::lock_guard lock(_mutex);
        _result = std::move(result);
    }
    bool Done() const {
        const std::lock_guard lock(_mutex);
        return _result.has_value();
    }
    // Call it once and only after Done has returned true: the optional is dereferenced unchecked,
    // and a moved-from result still counts as present.
    HttpResult Take() {
        const std::lock_guard lock(_mutex);
        return std::move(*_result);
    }

private:
    mutable std::mutex _mutex;
    std::optional<HttpResult> _result;
};

std::optional<std::string> HttpMethodOf(WebRequestMethod method) {
    switch (method) {
        case WebRequestMethod::Post:
            return "POST";
        case WebRequestMethod::Put:
            return "PUT";
        case WebRequestMethod::Get:
            return "GET";
        case WebRequestMethod::Delete:
            return "DELETE";
    }
    // Reached by a value cast from outside the enumeration; Run then answers 503 without sending.
    return std::nullopt;
}

std::string MethodText(WebRequestMethod method) {
    // A value without a name prints as its number, so the log line still tells which one came in.
    return HttpMethodOf(method).value_or(std::to_string(static_cast<int>(method)));
}

double Now() {
    return engine::Time::RealtimeSinceStartupAsDouble();
}

}  // namespace

// Shared by Start and the routine, so Start can still read Started and answer when the routine
// never ran.
struct DeviceRequests::Call {
    WebRequestMethod Method = WebRequestMethod::Post;
    std::string Url;
    std::optional<std::string> Payload;
    GeneralResponseHandler OnResponse;
    int TimeoutMS = 0;
    bool IncludeAuthHeader = false;
    bool Started = false;

    void Answer(const std::string& text, int status) {
        // The handler is taken out before it is called, so a second Answer, even one made from
        // inside the handler, finds nothing to call.
        GeneralResponseHandler handler = std::exchange(OnResponse, nullptr);
        if (handler) handler(text, status);
    }
};

// One request in flight. Released however its routine ends, and only against the count it was taken from.
struct DeviceRequests::Slot {
    explicit Slot(DeviceRequests& owner) : Owner(owner), Generation(owner._generation) {
        ++Owner._requestCount;
    }
    ~Slot() {
        // Two requests in flight and a Reset give count 0 and generation 1; the old slots still
        // hold generation 0 and leave the count alone, where a plain decrement would take it to
        // -2.
        if (Owner._generation == Generation) --Owner._requestCount;
    }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    DeviceRequests& Owner;
    std::uint64_t Generation;
};

DeviceRequests::DeviceRequests(std::shared_ptr<zarvo::IZarvoLog> logger,
                               std::shared_ptr<IDataService> dataService,
                               const std::shared_ptr<IAPIService>& apiService, float throttleTimeoutSeconds,
                               HttpTransportOptions transportOptions)
    : _logger(std::move(logger)),
      _dataService(std::move(dataService)),
      _apiService(apiService),
      _throttleTimeoutSeconds(throttleTimeoutSeconds),
      _transportOptions(std::move(transportOptions)) {}

DeviceRequests::~DeviceRequests() = default;

int DeviceRequests::Limit() const {
    const auto config = _dataService ? _dataService->GameConfig() : nullptr;
    return config && config->MaxClientConcurrentRequests > 0 ? config->MaxClientConcurrentRequests
                                                             : DefaultSimultaneousRequestLimit;
}

// A routine still waiting for its slot takes it later, and so counts under the new generation.
void DeviceRequests::Reset() {
    _requestCount = 0;
    ++_generation;
}

void DeviceRequests::Dispose() {
    // The flag goes up before the transport is destroyed, which blocks until its worker thread has
    // ended. Run tests the flag after each wait, before it can reach Transport() and build a new
    // one.
    _disposed = true;
    // Aborts the exchanges in flight; their routines see the flag and end.
    _transport.reset();
}

HttpTransport& DeviceRequests::Transport() {
    if (!_transport) _transport = std::make_unique<HttpTransport>(_transportOptions);
    return *_transport;
}

void DeviceRequests::Error(std::string_view format, const zarvo::LogArgs& args) const {
    if (!_logger) return;
    zarvo::LogArgs safe = args;
    // Only the arguments are redacted, on a copy; the format goes out as written, so URLs and
    // error texts belong in the arguments.
    for (std::string& arg : safe) arg = LogRedaction::Redact(arg);
    _logger->LogError(format, safe);
}

std::string DeviceRequests::ThrottleBody() {
    return nlohmann::json{{"success", false}, {"error", {{"code", APIConstants::ServiceUnavailable}}}}.dump();
}

std::string DeviceRequests::ServerErrorBody(const std::string& message) {
    // Written with the JSON writer, so any message text survives; invalid UTF-8 is replaced.
    return nlohmann::json{{"success", false},
                          {"error", {{"code", APIConstants::InternalError}, {"message", message}}}}
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void DeviceRequests::Start(engine::MonoBehaviour& host, WebRequestMethod method, const std::string& url,
                           const std::optional<std::string>& payload, GeneralResponseHandler onResponse,
                           int timeoutMS, bool includeAuthHeader) {
    if (_disposed) return;
    auto call = std::make_shared<Call>();
    call->Method = method;
    call->Url = url;
    call->Payload = payload;
    call->OnResponse = std::move(onResponse);
    call->TimeoutMS = timeoutMS;
    call->IncludeAuthHeader = includeAuthHeader;
    // The host has to step the routine once inside StartCoroutine, since Started is read right
    // after it. shared_from_this needs this object to be owned by a shared_ptr; the routine's own
    // reference then keeps it alive between frames.
    host.StartCoroutine(Run(shared_from_this(), call));
    if (!call->Started) {
        Error("Unable to start the request routine for {0} to {1}", {MethodText(method), url});
        call->Answer(std::string(), APIConstants::ServiceUnavailable);
    }
}

std::array<std::string, 3> DeviceRequests::ProgressTexts(const std::optional<HttpProgress>& progress) {
    if (!progress) return {"NULL", "0", "0"};
    return {zarvo::ToLogText(progress->Download), zarvo::ToLogText(progress->Upload),
            std::to_string(progress->UploadedBytes)};
}

engine::Routine DeviceRequests::Run(std::shared_ptr<DeviceRequests> self, std::shared_ptr<Call> call) {
    call->Started = true;
    const double start = Now();
    // Read once per request: a configuration that changes during the wait does not move this
    // request's limit.
    const int limit = self->Limit();
    // With a limit of 10, a count of 10 lets this request in as the eleventh, and the next one
    // sees 11 and waits.
    while (self->_requestCount > limit) {
        if (self->_disposed) co_return;
        if (Now() - start > self->_throttleTimeoutSeconds) {
            // The request never took a slot, so the count is left as it is.
            self->Error("Network throttle timout during {0} to {1}, waiting on {2} request(s)",
                        {MethodText(call->Method), call->Url, std::to_string(self->_requestCount)});
            call->Answer(ThrottleBody(), APIConstants::ServiceUnavailable);
            co_return;
        }
        co_yield engine::WaitForNextFrame{};
    }
    if (self->_disposed) co_return;
    // No yield lies between the last test of the count and this line, so no other routine can slip
    // in. Being a local, the slot is given back at each co_return and also when a suspended
    // routine is destroyed.
    const Slot slot(*self);
    const std::optional<std::string> method = HttpMethodOf(call->Method);
    if (!method) {
        self->Error("Unhandled request method: {0}", {MethodText(call->Method)});
        call->Answer(std::string(), APIConstants::ServiceUnavailable);
        co_return;
    }

    const double requestStart = Now();
    HttpRequest request;
    request.Method = *method;
    request.Url = call->Url;
    // A payload given with GET or DELETE is not sent; POST and PUT without one send an empty body.
    const bool hasBody = call->Method == WebRequestMethod::Post || call->Method == WebRequestMethod::Put;
    if (hasBody) request.Body = call->Payload.value_or(std::string());  // UTF-8 bytes as they are
    request.Headers.emplace_back("Content-Type", "application/json");
    if (call->IncludeAuthHeader) {
        // The token is read after the wait for a slot, not when Start was called. If the service
        // is gone, the header carries an empty token.
        const auto api = self->_apiService.lock();
        request.Headers.emplace_back("Authorization", "jwt " + (api ? api->JWTAuthToken() : std::string()));
    }
    // Whole seconds; never none, so no request can hold its slot for ever.
    request.TimeoutMS = TimeoutSecondsFor(call->TimeoutMS) * 1000;

    // The completion captures the box alone, so the worker thread touches no member of this class,
    // and the box outlives whichever side finishes first.
    auto box = std::make_shared<ReplyBox>();
    if (!self->Transport().Send(std::move(request),
                                [box](HttpResult result) { box->Put(std::move(result)); })) {
        // A refused Send leaves its completion uncalled, so waiting on the box would never end.
        call->Answer(std::string(), APIConstants::ServiceUnavailable);
        co_return;
    }
    // At least one frame passes: a reply that is already there (a busy main thread, a fast peer) is never
    // handed to the caller inside the call that asked for it.
    do {
        co_yield engine::WaitForNextFrame{};
        if (self->_disposed) co_return;
    } while (!box->Done());
    HttpResult result = box->Take();

    const bool replied =
        result.Outcome == HttpOutcome::Received || result.Outcome == HttpOutcome::FailedWithReply;
    // Without a reply the code is 0, which takes the branch below 500: a timed-out request is
    // answered with its empty body and 0, a 404 with its own body and 404.
    const int responseCode = replied ? result.StatusCode : 0;
    if (responseCode < 500) {
        std::string text = std::move(result.Body);
        // An empty body is passed on as it is, since Gzip::Decompress would throw for it as
        // truncated.
        if (result.ContentType == OctetStreamContentType && !text.empty()) {
            try {
                text = Gzip::Decompress(text, self->_transportOptions.MaxReplyBytes);
            } catch (const std::exception& e) {
                self->Error("Unable to decompress the reply of {0} to {1}: {2}",
                            {MethodText(call->Method), call->Url, e.what()});
                call->Answer(std::string(), APIConstants::InternalError);
                co_return;
            }
        }
        // The slot is still held while the handler runs, so a request started from inside it finds
        // this one still in the count.
        call->Answer(text, responseCode);
        co_return;
    }
    // Error is empty for a completed exchange, so a 502 reads "HTTP/1.1 502" here.
    const std::string error =
        result.Error.empty() ? "HTTP/1.1 " + std::to_string(responseCode) : result.Error;
    const std::array<std::string, 3> progress = ProgressTexts(result.Progress);
    self->Error(
        "Network error for {0} to {1}, duration = {2}s, simultaneous requests = {3}, response code = {4}, "
        "error = {5}, "
        "progress = {6}, uploadedProgress = {7}, uploadedBytes = {8}",
        {MethodText(call->Method), call->Url, std::to_string(Now() - requestStart),
         std::to_string(self->_requestCount), std::to_string(responseCode), error, progress[0], progress[1],
         progress[2]});
    // The server's own body is dropped: a 502 reaches the caller as status 503, with code 500
    // inside the body.
    call->Answer(ServerErrorBody(error), APIConstants::ServiceUnavailable);
}

}  // namespace skyrend::data
