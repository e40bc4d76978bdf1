#pragma once
// The device's HTTP requests, each a resumable routine on the main thread stepped once per frame by a
// routine host. A request waits while more than the limit are in flight (so at most limit + 1 run: the
// game configuration's MaxClientConcurrentRequests when above 0, else 10) and gives up after the
// throttle time-out with status 503. Its body goes as UTF-8 with "Content-Type: application/json", plus
// "Authorization: jwt <token>" when asked; the time-out is applied in whole seconds (at least one).
//
// Every request is answered exactly once on the main thread with (text, status): the body and status of
// any reply below 500 (a body sent as exactly "application/octet-stream" is gunzipped), 0 and an empty
// text when no reply came, and for a server error (500 and above) a failure body of its own with 503.
// Exceptions: after Dispose, routines still running end without answering.
//
// A soft restart (Reset) zeroes the in-flight count; routines started before it no longer count.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/staticdata/IDataService.h"
#include "data/webservices/HttpTransport.h"
#include "data/webservices/IAPIService.h"
#include "engine/MonoBehaviour.h"
#include "foundation/logging/IZarvoLog.h"

namespace skyrend::data {

class DeviceRequests : public std::enable_shared_from_this<DeviceRequests> {
public:
    static constexpr int DefaultSimultaneousRequestLimit = 10;
    static constexpr std::string_view OctetStreamContentType = "application/octet-stream";

    // The transport is held weakly: it gives the JWT of each request and owns the handlers that hold this.
    DeviceRequests(std::shared_ptr<zarvo::IZarvoLog> logger, std::shared_ptr<IDataService> dataService,
                   const std::shared_ptr<IAPIService>& apiService, float throttleTimeoutSeconds,
                   HttpTransportOptions transportOptions);
    ~DeviceRequests();
    DeviceRequests(const DeviceRequests&) = delete;
    DeviceRequests& operator=(const DeviceRequests&) = delete;

    // Starts the request's routine on the host; answers at once with an empty 503 when the host cannot run
    // it.
    void Start(engine::MonoBehaviour& host, WebRequestMethod method, const std::string& url,
               const std::optional<std::string>& payload, GeneralResponseHandler onResponse, int timeoutMS,
               bool includeAuthHeader);

    int RequestCount() const { return _requestCount; }
    int Limit() const;
    void Reset();
    void Dispose();

    // The failure bodies: {"success": false, "error": {"code": 503}} and, for a server error, code 500 with
    // the failure's text as "message".
    // The whole seconds a request may take: the milliseconds given, truncated, but never none.
    static int TimeoutSecondsFor(int timeoutMS) { return std::max(1, timeoutMS / 1000); }

    static std::string ThrottleBody();
    static std::string ServerErrorBody(const std::string& message);
    // The progress, upload progress and uploaded bytes as the server-error line prints them: "NULL" for
    // the progress of a request that never got a transfer handle.
    static std::array<std::string, 3> ProgressTexts(const std::optional<HttpProgress>& progress);

private:
    struct Call;
    struct Slot;
    static engine::Routine Run(std::shared_ptr<DeviceRequests> self, std::shared_ptr<Call> call);
    HttpTransport& Transport();
    void Error(std::string_view format, const zarvo::LogArgs& args) const;

    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::shared_ptr<IDataService> _dataService;
    std::weak_ptr<IAPIService> _apiService;
    float _throttleTimeoutSeconds;
    HttpTransportOptions _transportOptions;
    int _requestCount = 0;
    std::uint64_t _generation = 0;
    bool _disposed = false;
    std::unique_ptr<HttpTransport> _transport;
};

}  // namespace skyrend::data
