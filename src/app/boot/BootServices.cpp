/*
 * Connects the boot sequence to the client API service, the matcher and the HTTP transport. The
 * backend and matcher adapters forward their calls and hand the caller's handlers on, keeping no
 * results themselves. Downloads work differently: Get returns a request object at once, the
 * transport's completion fills it later through Complete, and the caller polls it. Since two
 * threads share that object, one lock guards its result, body and error.
 */
#include "app/boot/BootServices.h"

#include <utility>

#include "data/webservices/ClientAPIService.h"
#include "data/webservices/HttpTransport.h"
#include "data/webservices/IAPIService.h"
#include "foundation/logging/IZarvoLog.h"
#include "online/matchmaking/MatcherService.h"

namespace skyrend::app {

// The client must not be null, since the boot calls use it unchecked; a null `api` only leaves
// ContentLocation empty.
ClientBootBackend::ClientBootBackend(std::shared_ptr<data::ClientAPIService> client,
                                     std::shared_ptr<data::IAPIService> api, std::string deviceID)
    : _client(std::move(client)), _api(std::move(api)), _deviceID(std::move(deviceID)) {}

void ClientBootBackend::GetStaticData(data::ResponseHandler<data::Response> handler) {
    _client->GetStaticData(std::move(handler));
}

void ClientBootBackend::Authenticate(const std::string& accountID, const std::string& accountToken,
                                     data::ResponseHandler<data::AccountAccessResponse> handler) {
    _client->Authenticate(_deviceID, accountID, accountToken, std::move(handler));
}

void ClientBootBackend::AuthenticateOffline(std::int32_t userID,
                                            data::ResponseHandler<data::AccountAccessResponse> handler) {
    _client->AuthenticateOffline(userID, std::move(handler));
}

void ClientBootBackend::Initialize(data::ResponseHandler<data::GetUserDataResponse> handler) {
    _client->Initialize(std::move(handler));
}

std::string ClientBootBackend::ContentLocation() const {
    return _api ? _api->GetCDNLocation() : std::string();
}

// Holds no state of its own: CurrentState asks the matcher every time. The matcher must not be
// null.
MatcherBootAdapter::MatcherBootAdapter(std::shared_ptr<online::MatcherService> matcher)
    : _matcher(std::move(matcher)) {}

online::MatcherState MatcherBootAdapter::CurrentState() const {
    return _matcher->CurrentState();
}
void MatcherBootAdapter::RestorePreviousTicket() {
    _matcher->RestorePreviousTicket();
}
void MatcherBootAdapter::RestorePreviousServer() {
    _matcher->RestorePreviousServer();
}
void MatcherBootAdapter::StartMatching(std::int32_t playlist) {
    _matcher->StartMatching(playlist);
}

void AccountService::SetKestroLogin(std::optional<ProfileSettingsData> profile) {
    _login = std::move(profile);
    // Only storing a login clears the flag. Removing the login with nullopt leaves it, so after
    // SetShowLoginSplash(true) a logout still shows the login panel.
    if (_login) _showLoginSplash = false;
}

WebGetRequest::Result WebGetRequest::CurrentResult() const {
    const std::lock_guard lock(_lock);
    return _result;
}

// No partial progress is tracked: 0 while running and after a failure, 1 only after Success.
float WebGetRequest::DownloadProgress() const {
    const std::lock_guard lock(_lock);
    return _result == Result::Success ? 1.0f : 0.0f;
}

std::string WebGetRequest::Error() const {
    const std::lock_guard lock(_lock);
    return _error;
}

// Returns a copy made under the lock, so the caller holds no reference into a string that Complete
// may replace.
std::string WebGetRequest::Body() const {
    const std::lock_guard lock(_lock);
    return _body;
}

// Sets all three under one lock, so a reader that has seen Success finds the body already in
// place.
void WebGetRequest::Complete(Result result, std::string body, std::string error) {
    const std::lock_guard lock(_lock);
    _result = result;
    _body = std::move(body);
    _error = std::move(error);
}

HttpWebRequests::HttpWebRequests(std::shared_ptr<data::HttpTransport> transport, BundleFetchPolicy policy)
    : _transport(std::move(transport)), _policy(policy) {}

std::shared_ptr<WebGetRequest> HttpWebRequests::Get(const std::string& url, const ContentHash& digest) {
    auto request = std::make_shared<WebGetRequest>(url);
    // A refused address never reaches the transport; the caller gets a request that has already
    // failed.
    if (!IsFetchableAddress(url, _policy)) {
        request->Complete(WebGetRequest::Result::ConnectionError, {}, std::string(InsecureAddressError));
        return request;
    }
    data::HttpRequest http;
    http.Method = "GET";
    http.Url = url;
    // The completion runs on the transport's worker; the request is shared with the main thread.
    const bool queued = _transport && _transport->Send(std::move(http), [request,
                                                                         digest](data::HttpResult result) {
        switch (result.Outcome) {
            case data::HttpOutcome::Received:
                // Hashed before the body is moved out; on a mismatch the body is dropped and only
                // the error is kept.
                if (ContentHash::Of(result.Body) != digest) {
                    request->Complete(WebGetRequest::Result::DataProcessingError, {},
                                      std::string(BundleWebRequest::HashMismatchError));
                } else {
                    request->Complete(WebGetRequest::Result::Success, std::move(result.Body), {});
                }
                break;
            case data::HttpOutcome::FailedWithReply:
                // A 404 reply gives the error "HTTP/1.1 404".
                request->Complete(WebGetRequest::Result::ProtocolError, {},
                                  "HTTP/1.1 " + std::to_string(result.StatusCode));
                break;
            default:
                request->Complete(WebGetRequest::Result::ConnectionError, {},
                                  result.Error.empty() ? "Cannot connect to destination host" : result.Error);
                break;
        }
    });
    // Without a transport, or when Send refuses the request, it is ended here; otherwise a polling
    // caller would see InProgress forever.
    if (!queued) request->Complete(WebGetRequest::Result::ConnectionError, {}, "Request queue is full");
    return request;
}

}  // namespace skyrend::app
