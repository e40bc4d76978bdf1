#pragma once
// The web transport. Builds each request's address from the API settings ("<base>/v<version><path>"),
// logs requests and replies with credentials masked, and either hands the request to the installed
// redirect handlers (the device, where the typed client runs the HTTP routine) or sends it itself on a
// worker thread (the game-server role) and brings the reply, the error events and the reply log line back
// to the main thread through the callback dispatcher. Also fetches the static data document and keeps its
// file copy, so that the next request can send the copy's hash.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "data/settings/APISettings.h"
#include "data/staticdata/IDataService.h"
#include "data/storage/IStorageService.h"
#include "data/webservices/ConcurrentEvent.h"
#include "data/webservices/HttpTransport.h"
#include "data/webservices/IAPIService.h"
#include "data/webservices/StaticDataResponse.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/CallbackDispatcher.h"
#include "foundation/util/Reflection.h"

namespace skyrend::data {

class APIService final : public IAPIService {
public:
    static constexpr std::string_view JSONContentType = "application/json";
    static constexpr std::string_view AuthorizationHeaderKey = "Authorization";
    static constexpr std::string_view HttpPost = "POST";
    static constexpr std::string_view HttpPut = "PUT";
    static constexpr std::string_view HttpGet = "GET";
    static constexpr std::string_view HttpDelete = "DELETE";
    static constexpr std::size_t MaxLogResponseLength = 10000;
    static constexpr int DebugFailureResponseStatusCode = 404;
    static constexpr int DefaultTimeoutMS = 30000;
    static constexpr std::string_view StaticDataLocalCache = "StaticDataLocalCache";
    static constexpr std::string_view StaticDataNoChanges = "StaticDataNoChanges";
    static constexpr std::string_view StaticDataWasUpdated = "StaticDataWasUpdated";

    // Missing collaborators are logged and tolerated (without a storage service there is no static data
    // copy, which is no error). Reads the static data copy.
    APIService(std::shared_ptr<zarvo::IZarvoLog> logHandler, std::shared_ptr<IStorageService> storageService,
               std::shared_ptr<IDataService> dataService, std::shared_ptr<APISettings> settings,
               std::shared_ptr<zarvo::CallbackDispatcher> callbackDispatcher,
               int defaultTimeout = DefaultTimeoutMS, HttpTransportOptions transportOptions = {});
    ~APIService() override;
    APIService(const APIService&) = delete;
    APIService& operator=(const APIService&) = delete;

    // Drops the collaborators and aborts direct requests in flight (they are then never answered).
    void Dispose() override;

    void AddPostError(const PostErrorHandler& handler) override;
    void RemovePostError(const PostErrorHandler& handler) override;
    void AddAPIRequestError(const APIRequestErrorHandler& handler) override;
    void RemoveAPIRequestError(const APIRequestErrorHandler& handler) override;

    const std::string& JWTAuthToken() const override { return _jwtAuthToken; }
    void SetJWTAuthToken(std::string token) override { _jwtAuthToken = std::move(token); }
    bool DebugFailNextRequest() const override { return _debugFailNextRequest; }
    void SetDebugFailNextRequest(bool fail) override { _debugFailNextRequest = fail; }

    // With a stored document and shouldRespondEarlyIfCached, the handler is first called before this
    // returns, from the copy; each backend reply goes to the handler of the call that asked for it.
    void GetStaticData(ResponseHandler<Response> onStaticDataReceived,
                       bool shouldRespondEarlyIfCached = false, bool requestRawCompressed = false) override;

    void ReloadSettings() override;
    std::string GetCDNLocation() const override;
    void RedirectPost(RedirectHandler redirectHandler, APIRedirectHandler apiRedirectHandler) override;

    void SendLegacy(LegacyRequest request) override;
    void SendAPI(APIRequest request) override;
    void PrepareLegacyReply(LegacyReply& reply, const std::string& responseText, int statusCode) override;

    // The versioned base is used when insertAPIVersion is true; a path without a leading "/" gets one.
    std::string GetFullURL(std::string_view endPoint, bool insertAPIVersion) const;

    static void Describe(zarvo::BuilderOf<APIService> auto& t) {
        t.Name("APIService")
            .template Base<IAPIService>()
            .template Constructor<std::shared_ptr<zarvo::IZarvoLog>, std::shared_ptr<IStorageService>,
                                  std::shared_ptr<IDataService>, std::shared_ptr<APISettings>,
                                  std::shared_ptr<zarvo::CallbackDispatcher>>();
    }

    struct Context;  // what a request carries once it has left the main thread

private:
    using PostErrorEvent = ConcurrentEvent<std::string, std::shared_ptr<const ErrorResponse>>;
    using APIRequestErrorEvent = ConcurrentEvent<std::string, int, std::string, std::string>;

    // One pipeline for both request conventions; a convention says how its replies are read and reported.
    class Convention;
    class LegacyConvention;
    class ApiConvention;
    struct Outgoing;
    void Send(Outgoing request, std::shared_ptr<const Convention> convention);

    std::shared_ptr<const Context> MakeContext() const;
    void LogRequestLine(std::string_view method, const std::string& fullUrl,
                        const std::optional<std::string>& body) const;
    std::optional<std::string> SerializeBody(WebRequestMethod method,
                                             const std::function<nlohmann::json()>& makeBody) const;
    HttpRequest MakeHttpRequest(std::string_view method, const std::string& fullUrl,
                                std::optional<std::string> body, bool includeAuthHeader) const;
    HttpTransport& Transport();
    void ReadStaticDataCopy();
    void OnStaticDataReceived(StaticDataResponse reply, const ResponseHandler<Response>& handler);
    void ConfigureDataService(const std::shared_ptr<StaticData>& document);

    std::shared_ptr<PostErrorEvent> _postError = std::make_shared<PostErrorEvent>();
    std::shared_ptr<APIRequestErrorEvent> _apiRequestError = std::make_shared<APIRequestErrorEvent>();
    std::shared_ptr<zarvo::IZarvoLog> _logHandler;
    std::shared_ptr<IStorageService> _storageService;
    std::shared_ptr<APISettings> _settings;
    std::shared_ptr<StaticData> _cachedStaticData;
    std::string _url;
    std::string _versionedURL;
    NullValueHandling _jsonSerializeSettings = NullValueHandling::Ignore;
    std::shared_ptr<IDataService> _dataService;
    std::shared_ptr<zarvo::CallbackDispatcher> _callbackDispatcher;
    RedirectHandler _redirectHandler;
    APIRedirectHandler _apiRedirectHandler;
    bool _redirect = false;
    int _defaultTimeout;
    std::string _jwtAuthToken;
    bool _debugFailNextRequest = false;
    HttpTransportOptions _transportOptions;
    // Replies that arrive after Dispose find this expired and touch nothing.
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
    // Last, so that it is destroyed first: its worker may still be running completions.
    std::unique_ptr<HttpTransport> _transport;
};

}  // namespace skyrend::data
