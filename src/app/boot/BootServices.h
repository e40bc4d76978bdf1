#pragma once
// What the boot sequence uses of its neighbours, as contracts of its own so that tests answer them by
// hand: the backend's boot calls, the matcher's restore calls, the account's stored login, telemetry
// (Telemetry.h),
// local notifications, the developer console's access check and plain HTTP GETs. Each has its production
// form here: adapters over the client API service, the matcher and the HTTP transport, and least forms
// for the account, telemetry, notification and developer services that are not built yet.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/boot/Telemetry.h"
#include "app/content/BundleWebRequest.h"
#include "app/content/ContentHash.h"
#include "data/settings/UserSettingsRecord.h"
#include "data/webservices/AccountResponses.h"
#include "data/webservices/Response.h"
#include "data/webservices/UserResponses.h"
#include "online/matchmaking/MatcherSignals.h"

namespace zarvo {
class IZarvoLog;
}
namespace skyrend::data {
class ClientAPIService;
class IAPIService;
class HttpTransport;
}  // namespace skyrend::data
namespace skyrend::online {
class MatcherService;
}

namespace skyrend::app {

// The backend calls of the boot; every handler is called once, on the main thread.
class IBootBackend {
public:
    virtual ~IBootBackend() = default;
    // First from the stored copy ("StaticDataLocalCache") when one exists, then with the server's answer.
    virtual void GetStaticData(data::ResponseHandler<data::Response> handler) = 0;
    // With this device's id and the stored account login (empty texts without one).
    virtual void Authenticate(const std::string& accountID, const std::string& accountToken,
                              data::ResponseHandler<data::AccountAccessResponse> handler) = 0;
    virtual void AuthenticateOffline(std::int32_t userID,
                                     data::ResponseHandler<data::AccountAccessResponse> handler) = 0;
    // Stores the user data in the player cache before answering.
    virtual void Initialize(data::ResponseHandler<data::GetUserDataResponse> handler) = 0;
    // The content server's base address; the arena files lie under it.
    virtual std::string ContentLocation() const = 0;
};

class ClientBootBackend : public IBootBackend {
public:
    ClientBootBackend(std::shared_ptr<data::ClientAPIService> client, std::shared_ptr<data::IAPIService> api,
                      std::string deviceID);
    void GetStaticData(data::ResponseHandler<data::Response> handler) override;
    void Authenticate(const std::string& accountID, const std::string& accountToken,
                      data::ResponseHandler<data::AccountAccessResponse> handler) override;
    void AuthenticateOffline(std::int32_t userID,
                             data::ResponseHandler<data::AccountAccessResponse> handler) override;
    void Initialize(data::ResponseHandler<data::GetUserDataResponse> handler) override;
    std::string ContentLocation() const override;
    // The device id it signs in with.
    const std::string& DeviceID() const { return _deviceID; }

private:
    std::shared_ptr<data::ClientAPIService> _client;
    std::shared_ptr<data::IAPIService> _api;
    std::string _deviceID;
};

// The matcher as the boot restores it.
class IBootMatcher {
public:
    virtual ~IBootMatcher() = default;
    virtual online::MatcherState CurrentState() const = 0;
    virtual void RestorePreviousTicket() = 0;
    virtual void RestorePreviousServer() = 0;
    virtual void StartMatching(std::int32_t playlist) = 0;
};

class MatcherBootAdapter : public IBootMatcher {
public:
    explicit MatcherBootAdapter(std::shared_ptr<online::MatcherService> matcher);
    online::MatcherState CurrentState() const override;
    void RestorePreviousTicket() override;
    void RestorePreviousServer() override;
    void StartMatching(std::int32_t playlist) override;

private:
    std::shared_ptr<online::MatcherService> _matcher;
};

// The stored account login (id and token) of the player.
using ProfileSettingsData = data::ProfileSettingsData;

class IAccountService {
public:
    virtual ~IAccountService() = default;
    // True after the player logged out of the account: the next boot shows the login panel.
    virtual bool ShowLoginSplash() const = 0;
    virtual std::optional<ProfileSettingsData> KestroLogin() const = 0;
    virtual bool IsKestroLoggedIn() const = 0;
    virtual void UnrememberProfile(const std::string& id) = 0;
    virtual void SetKestroLogin(std::optional<ProfileSettingsData> profile) = 0;
    virtual void CheckPlatform() = 0;
};

// Least form for the boot's own tests: the login in memory, no remembered profiles and no platform accounts.
// The game binds the full service (platform/account/AccountService.h).
class AccountService : public IAccountService {
public:
    bool ShowLoginSplash() const override { return _showLoginSplash; }
    void SetShowLoginSplash(bool show) { _showLoginSplash = show; }
    std::optional<ProfileSettingsData> KestroLogin() const override { return _login; }
    bool IsKestroLoggedIn() const override { return _login && !_login->ID.empty() && !_login->Token.empty(); }
    void UnrememberProfile(const std::string&) override {}
    void SetKestroLogin(std::optional<ProfileSettingsData> profile) override;
    void CheckPlatform() override {}

private:
    std::optional<ProfileSettingsData> _login;
    bool _showLoginSplash = false;
};

// The mode handed from one account pop-up to the next; one for the run.
struct QXIDContext {
    // The verification pop-up logs in (true) or registers (false).
    bool LogIn = false;
    // The address the login fills in; cleared when used.
    std::string KestroID;
    // A completed registration restarts the application; cleared when used.
    bool ForceRestartWhenRegistered = false;
};

// Opens the account pop-up offering log-in or registration.
class IAccountPopups {
public:
    virtual ~IAccountPopups() = default;
    virtual void OpenUpsell() = 0;
};

class INotificationScheduler {
public:
    virtual ~INotificationScheduler() = default;
    virtual void ScheduleShardFillNotification() = 0;
    virtual void ScheduleFreeStoreItemNotification() = 0;
    virtual void ScheduleChallengeNotifications() = 0;
    virtual void ScheduleNewSeasonNotification() = 0;
};

// Least form: this desktop build has no local notifications, so nothing is scheduled.
class NoNotificationScheduler : public INotificationScheduler {
public:
    void ScheduleShardFillNotification() override {}
    void ScheduleFreeStoreItemNotification() override {}
    void ScheduleChallengeNotifications() override {}
    void ScheduleNewSeasonNotification() override {}
};

class IDebugService {
public:
    virtual ~IDebugService() = default;
    // Opens the developer console to administrators and development builds.
    virtual void ValidateAccess() = 0;
};

// One GET: its fields are filled by the transport and read on the main thread.
class WebGetRequest {
public:
    enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

    explicit WebGetRequest(std::string url) : _url(std::move(url)) {}
    const std::string& Url() const { return _url; }
    Result CurrentResult() const;
    float DownloadProgress() const;
    std::string Error() const;
    // The body once the request succeeded.
    std::string Body() const;
    void Complete(Result result, std::string body, std::string error);

private:
    std::string _url;
    mutable std::mutex _lock;
    Result _result = Result::InProgress;
    std::string _body;
    std::string _error;
};

// Content-server downloads (the arena files) under the bundles' rules: https only unless the policy allows
// plain http, and a body that does not hash to `digest` (the all-zero hash included) is an error, never
// handed on.
class IWebRequests {
public:
    virtual ~IWebRequests() = default;
    virtual std::shared_ptr<WebGetRequest> Get(const std::string& url, const ContentHash& digest) = 0;
};

class HttpWebRequests : public IWebRequests {
public:
    explicit HttpWebRequests(std::shared_ptr<data::HttpTransport> transport, BundleFetchPolicy policy = {});
    std::shared_ptr<WebGetRequest> Get(const std::string& url, const ContentHash& digest) override;

private:
    std::shared_ptr<data::HttpTransport> _transport;
    BundleFetchPolicy _policy;
};

}  // namespace skyrend::app
