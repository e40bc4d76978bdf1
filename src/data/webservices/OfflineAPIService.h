#pragma once
// The transport for play without a network. At construction it configures the static data service from
// the file copy an earlier online run stored, with an empty content-server address; afterwards it answers
// the static data request with "no changes" and drops every other request unanswered. Without a storage
// service (the dedicated server's) the data service is left as it was given.

#include <memory>
#include <string>

#include "data/settings/APISettings.h"
#include "data/staticdata/IDataService.h"
#include "data/storage/IStorageService.h"
#include "data/webservices/ConcurrentEvent.h"
#include "data/webservices/IAPIService.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/CallbackDispatcher.h"
#include "foundation/util/Reflection.h"

namespace skyrend::data {

class OfflineAPIService final : public IAPIService {
public:
    OfflineAPIService(std::shared_ptr<zarvo::IZarvoLog> logHandler,
                      std::shared_ptr<IStorageService> storageService,
                      std::shared_ptr<IDataService> dataService, std::shared_ptr<APISettings> settings,
                      std::shared_ptr<zarvo::CallbackDispatcher> callbackDispatcher);

    void Dispose() override;

    // Handlers are kept; the events are never raised.
    void AddPostError(const PostErrorHandler& handler) override { _postError.Add(handler); }
    void RemovePostError(const PostErrorHandler& handler) override { _postError.Remove(handler); }
    void AddAPIRequestError(const APIRequestErrorHandler& handler) override { _apiRequestError.Add(handler); }
    void RemoveAPIRequestError(const APIRequestErrorHandler& handler) override {
        _apiRequestError.Remove(handler);
    }

    const std::string& JWTAuthToken() const override { return _jwtAuthToken; }
    void SetJWTAuthToken(std::string token) override { _jwtAuthToken = std::move(token); }
    bool DebugFailNextRequest() const override { return _debugFailNextRequest; }
    bool IsOffline() const override { return true; }
    void SetDebugFailNextRequest(bool fail) override { _debugFailNextRequest = fail; }

    // Answers at once, on the calling thread, with success, "StaticDataNoChanges" and no document.
    void GetStaticData(ResponseHandler<Response> onStaticDataReceived,
                       bool shouldRespondEarlyIfCached = false, bool requestRawCompressed = false) override;

    void ReloadSettings() override {}
    std::string GetCDNLocation() const override { return {}; }
    void RedirectPost(RedirectHandler, APIRedirectHandler) override {}

    void SendLegacy(LegacyRequest) override {}
    void SendAPI(APIRequest) override {}
    // The text read as the reply type; nothing else is set.
    void PrepareLegacyReply(LegacyReply& reply, const std::string& responseText, int statusCode) override;

    static void Describe(zarvo::BuilderOf<OfflineAPIService> auto& t) {
        t.Name("OfflineAPIService")
            .template Base<IAPIService>()
            .template Constructor<std::shared_ptr<zarvo::IZarvoLog>, std::shared_ptr<IStorageService>,
                                  std::shared_ptr<IDataService>, std::shared_ptr<APISettings>,
                                  std::shared_ptr<zarvo::CallbackDispatcher>>();
    }

private:
    void LoadStoredDocument();

    ConcurrentEvent<std::string, std::shared_ptr<const ErrorResponse>> _postError;
    ConcurrentEvent<std::string, int, std::string, std::string> _apiRequestError;
    std::shared_ptr<zarvo::IZarvoLog> _logHandler;
    std::shared_ptr<IStorageService> _storageService;
    std::shared_ptr<APISettings> _settings;
    std::shared_ptr<IDataService> _dataService;
    std::shared_ptr<zarvo::CallbackDispatcher> _callbackDispatcher;
    std::string _jwtAuthToken;
    bool _debugFailNextRequest = false;
};

}  // namespace skyrend::data
