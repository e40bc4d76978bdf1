/*
 * Turns the game's calls into backend requests and applies what the replies change to the player
 * cache, the data service and the login state. A method builds a typed body, usually with the
 * stored identity, and posts it through the API service in the legacy, direct or JWT form; the API
 * service hands the request back through the redirect handlers installed in the constructor, and
 * DeviceRequests runs it on the coroutine host. Reply handlers hold the service weakly, apply the
 * reply first and then call the caller's callback. Authenticate or AuthenticateOffline has to
 * succeed first, since the bodies copy the identity they store.
 */
#include "data/webservices/ClientAPIService.h"

#include <chrono>
#include <cstdlib>
#include <utility>

#include "data/webservices/APIConstants.h"

namespace skyrend::data {

namespace {

using Endpoints = ClientEndpoints;

// The default clock for login times. It is the wall clock, so it can step backwards when the
// device's time is set.
std::int64_t SystemUnixTimeMS() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// "en_US.UTF-8" reads as "en-US"; no usable setting gives "en-US".
std::string PlatformLocale() {
    // The order is the precedence: the first variable that is set and not empty decides, and the
    // later ones are not read.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        std::string locale(value);
        // Cuts the character set and the modifier, so "de_DE@euro" becomes "de_DE". With neither
        // present the search gives npos and the whole text is kept.
        locale = locale.substr(0, locale.find_first_of(".@"));
        // Leaves the loop instead of trying the next variable: with LC_ALL=C and LANG=de_DE the
        // result is "en-US". A value that is all suffix, such as ".UTF-8", is empty by now and
        // ends here too.
        if (locale.empty() || locale == "C" || locale == "POSIX") break;
        for (char& c : locale) {
            if (c == '_') c = '-';
        }
        return locale;
    }
    return "en-US";
}

}  // namespace

// Static, so it is shared by all instances and outlives Dispose: a new service still compares
// login replies with the latest login sent by an earlier one.
std::int64_t ClientAPIService::_lastAuthRequestClientTime = 0;

// Replaces the first "{0}" only: "/a/{0}/b" with 42 gives "/a/42/b". A path without the mark comes
// back unchanged and the id is ignored.
std::string ClientEndpoints::Format(std::string_view path, std::int64_t id) {
    std::string formatted(path);
    const std::size_t at = formatted.find("{0}");
    // The 3 is the length of "{0}".
    if (at != std::string::npos) formatted.replace(at, 3, std::to_string(id));
    return formatted;
}

// Stores the collaborators, builds the request routines and hooks this service into the API
// service and the reload signal. An option left empty falls back to the system clock or the
// platform's locale; tests can pass their own.
ClientAPIService::ClientAPIService(std::shared_ptr<zarvo::IZarvoLog> logHandler,
                                   std::shared_ptr<APISettings> settings,
                                   std::shared_ptr<AccountAccessPayload> accountAccessPayload,
                                   std::shared_ptr<data::PlayerCache> playerCache,
                                   std::shared_ptr<data::ServerTime> serverTime,
                                   std::shared_ptr<IAPIService> apiService,
                                   std::shared_ptr<zarvo::CoroutineStarter> coroutineStarter,
                                   std::shared_ptr<ApplicationReloadSignal> applicationReloadedSignal,
                                   std::shared_ptr<IDataService> dataService, ClientAPIServiceOptions options)
    : _logHandler(std::move(logHandler)),
      _settings(std::move(settings)),
      _accountAccessPayload(std::move(accountAccessPayload)),
      _playerCache(std::move(playerCache)),
      _serverTime(std::move(serverTime)),
      _apiService(std::move(apiService)),
      _coroutineStarter(std::move(coroutineStarter)),
      _applicationReloadedSignal(std::move(applicationReloadedSignal)),
      _dataService(std::move(dataService)),
      _unixTimeMS(options.UnixTimeMS ? std::move(options.UnixTimeMS)
                                     : std::function<std::int64_t()>(&SystemUnixTimeMS)),
      _locale(options.Locale.empty() ? PlatformLocale() : std::move(options.Locale)),
      _challengesChangedSignal(std::make_shared<data::ChallengesChangedSignal>()),
      _challengeSkippedSignal(std::make_shared<data::ChallengeSkippedSignal>()) {
    // Reads the members because the parameters have been moved from and are null by now. It is
    // shared because the redirect handlers below keep their own reference to it.
    _device = std::make_shared<DeviceRequests>(_logHandler, _dataService, _apiService,
                                               options.SimultaneousRequestTimeoutSeconds,
                                               std::move(options.Transport));
    // Both are needed: without a host no handler is installed, and the API service keeps its own
    // way of sending.
    if (_coroutineStarter && _apiService) {
        // The handlers reach only the routines' own state and host, never this service.
        _apiService->RedirectPost(
            [device = _device, host = _coroutineStarter](WebRequestMethod method, const std::string& fullURL,
                                                         const std::optional<std::string>& payload,
                                                         GeneralResponseHandler onResponse, int timeoutMS) {
                // The last argument is the authorization header flag. A legacy redirect has no
                // such parameter, so the header is never asked for on this path.
                device->Start(*host, method, fullURL, payload, std::move(onResponse), timeoutMS, false);
            },
            [device = _device, host = _coroutineStarter](WebRequestMethod method, const std::string& fullURL,
                                                         const std::optional<std::string>& payload,
                                                         GeneralResponseHandler handler, int timeOutMS,
                                                         bool includeAuthHeader) {
                // Here the API service decides for each request whether the header is included.
                device->Start(*host, method, fullURL, payload, std::move(handler), timeOutMS,
                              includeAuthHeader);
            });
    }
    if (_applicationReloadedSignal) {
        // The listener holds a plain pointer to this object, so Dispose has to remove it before
        // the object goes away.
        _applicationReloadedSignal->AddListener(
            zarvo::Listener<>(this, &ClientAPIService::OnApplicationReloaded));
    }
}

// Dispose may have run already. The pointers are then null and resetting them does nothing, but
// _device is disposed a second time, which DeviceRequests must tolerate.
ClientAPIService::~ClientAPIService() {
    Dispose();
}

// The constructor's types must follow its parameter order. The options are left out, so an
// instance built from this description gets their default.
void ClientAPIService::Describe(zarvo::TypeBuilder<ClientAPIService>& t) {
    t.Name("ClientAPIService")
        .Constructor<std::shared_ptr<zarvo::IZarvoLog>, std::shared_ptr<APISettings>,
                     std::shared_ptr<AccountAccessPayload>, std::shared_ptr<data::PlayerCache>,
                     std::shared_ptr<data::ServerTime>, std::shared_ptr<IAPIService>,
                     std::shared_ptr<zarvo::CoroutineStarter>, std::shared_ptr<ApplicationReloadSignal>,
                     std::shared_ptr<IDataService>>();
}

// Detaches from the reload signal, stops the request routines and drops the collaborators. Methods
// called afterwards find null pointers and mostly do nothing. The redirect handlers are not
// withdrawn here: while the API service holds them, they keep the routines' state and the host
// alive.
void ClientAPIService::Dispose() {
    if (_applicationReloadedSignal) {
        // Must come before the reset below, which drops the signal. The same object and method as
        // in the constructor identify the listener.
        _applicationReloadedSignal->RemoveListener(
            zarvo::Listener<>(this, &ClientAPIService::OnApplicationReloaded));
    }
    _applicationReloadedSignal.reset();
    // Disposed but not reset: RequestCount and OnApplicationReloaded use _device without a null
    // test.
    if (_device) _device->Dispose();
    _playerCache.reset();
    _accountAccessPayload.reset();
    _logHandler.reset();
    _settings.reset();
    _apiService.reset();
    _coroutineStarter.reset();
    _serverTime.reset();
    _dataService.reset();
}

// Passes the reload to the request routines only; the login identity and the player cache stay as
// they are.
void ClientAPIService::OnApplicationReloaded() {
    _device->Reset();
}

int ClientAPIService::RequestCount() const {
    return _device->RequestCount();
}

// Does what the first handler in the constructor does, but through this service, and so also
// answers when there is no host.
void ClientAPIService::OnWebRequestRedirected(WebRequestMethod method, const std::string& fullURL,
                                              const std::optional<std::string>& payload,
                                              GeneralResponseHandler onResponse, int timeoutMS) {
    InternalWebRequest(method, fullURL, payload, std::move(onResponse), timeoutMS, false);
}

void ClientAPIService::OnAPIWebRequestRedirected(WebRequestMethod method, const std::string& fullURL,
                                                 const std::optional<std::string>& payload,
                                                 GeneralResponseHandler handler, int timeOutMS,
                                                 bool includeAuthHeader) {
    InternalWebRequest(method, fullURL, payload, std::move(handler), timeOutMS, includeAuthHeader);
}

// Starts the request on the coroutine host. Without one the caller still gets an answer, so
// nothing waits for a reply that cannot come.
void ClientAPIService::InternalWebRequest(WebRequestMethod method, const std::string& url,
                                          const std::optional<std::string>& payload,
                                          GeneralResponseHandler onResponse, int timeoutMS,
                                          bool includeAuthHeader) {
    if (!_coroutineStarter) {
        if (_logHandler)
            _logHandler->LogError("Unable to run request {0} to {1}: no routine host",
                                  static_cast<int>(method), url);
        // Called before this method returns, with an empty body and the service-unavailable
        // status, so the caller must be ready for an immediate answer.
        if (onResponse) onResponse(std::string(), APIConstants::ServiceUnavailable);
        return;
    }
    _device->Start(*_coroutineStarter, method, url, payload, std::move(onResponse), timeoutMS,
                   includeAuthHeader);
}

// Empty when there is no API service, as after Dispose.
std::string ClientAPIService::CDNURL() const {
    return _apiService ? _apiService->GetCDNLocation() : std::string();
}

std::string ClientAPIService::PlatformURL() const {
    return _settings ? _settings->APIURL : std::string();
}

void ClientAPIService::ReloadSettings() {
    if (_apiService) _apiService->ReloadSettings();
}

// The two flags ask for an early answer from the stored copy and for the raw compressed form. With
// a stored copy the handler runs once before this returns and again for the backend's reply, so it
// must cope with two calls.
void ClientAPIService::GetStaticData(ResponseHandler<Response> handler) {
    if (_apiService) _apiService->GetStaticData(std::move(handler), true, true);
}

// Falls back to desktop without settings, so a body always has a device type.
data::DeviceType ClientAPIService::DeviceTypeName() const {
    return _settings ? _settings->AuthenticationType : AuthenticationType::desktop;
}

// Does nothing without a player cache. An absent list is passed on as it is, so the cache decides
// what that means.
void ClientAPIService::ApplyInventory(const std::optional<std::vector<InventoryUpdate>>& updates) const {
    if (_playerCache) _playerCache->ProcessInventoryUpdates(updates);
}

// Replaces the whole list rather than merging. An absent list would erase the cached one, so the
// reply handlers test for a list before they call this.
void ClientAPIService::ReplaceChallenges(const std::optional<ChallengeList>& challenges) const {
    if (_playerCache && _playerCache->UserData) _playerCache->UserData->Challenges = challenges;
}

// --- authentication and account -----------------------------------------------------------------------

void ClientAPIService::Authenticate(const std::string& deviceID, const std::string& kestroID,
                                    const std::string& kestroToken,
                                    ResponseHandler<AccountAccessResponse> onAuthenticated) {
    // Tested before any field is written, since the fields below are reached through these
    // pointers. On this path nothing is sent and onAuthenticated is not called.
    if (!_accountAccessPayload || !_accountAccessPayload->Data || !_settings) {
        if (_logHandler)
            _logHandler->LogError("Failed to authenticate user! Invalid account access payload.",
                                  zarvo::LogArgs{});
        return;
    }
    // Writes into the shared record, so other holders of the payload see the latest login's
    // values.
    data::ClientAuthenticationPayload& data = *_accountAccessPayload->Data;
    data.DeviceID = deviceID;
    data.KestroID = kestroID;
    data.KestroToken = kestroToken;
    data.GameVersion = _settings->GameVersion;
    data.Locale = _locale;
    data.ClientRequestTime = _unixTimeMS();
    // Reuses the value just sent instead of reading the clock again. If the request carried 1000
    // and a second reading gave 1001, the echoed 1000 would look outdated and the login would be
    // dropped.
    _lastAuthRequestClientTime = data.ClientRequestTime;
    data.DeviceType = DeviceTypeName();
    LegacyPost<AccountAccessPayload, AccountAccessResponse>(
        Endpoints::AccountEndpoints::Access, *_accountAccessPayload,
        [self = weak_from_this(),
         callback = std::move(onAuthenticated)](const AccountAccessResponse& response) {
            // The weak reference works only if a shared pointer owns the service. If the service
            // is gone, the caller still gets the reply but no login state is stored.
            if (const auto service = self.lock()) {
                service->OnAuthenticationReceived(response, callback);
            } else if (callback) {
                callback(response);
            }
        });
}

// Applies a login reply: drops it if a newer login was sent since, otherwise stores the identity,
// then token and server time, and announces the player. A failed reply skips all that, keeps the
// previous identity and goes straight to the callback.
void ClientAPIService::OnAuthenticationReceived(const AccountAccessResponse& response,
                                                const ResponseHandler<AccountAccessResponse>& callback) {
    // Both tests are needed: the transport can succeed while the backend refuses the login inside
    // the reply.
    if (response.StatusCode == APIConstants::StatusOK && response.APISuccess) {
        // Zero stands for an unknown request time and switches the outdated check off.
        const std::int64_t requestTime = response.Data ? response.Data->ClientRequestTime : 0;
        // With logins sent at 5000 and 7000, the reply echoing 5000 is ignored, while the one
        // echoing 7000 is equal to the latest and passes.
        if (requestTime > 0 && requestTime < _lastAuthRequestClientTime) {
            if (_logHandler) {
                _logHandler->LogWarning("Ignoring old auth response. Received: {0} Latest: {1}", requestTime,
                                        _lastAuthRequestClientTime);
            }
            // The outdated request's callback is not called; the newer login reports through its
            // own.
            return;
        }
        const std::shared_ptr<AuthPayload> auth = response.Data ? response.Data->Auth : nullptr;
        // A success without an identity also counts as not authenticated and clears the stored
        // identity, so later bodies do not carry the old player.
        _hasClientAuthentication = auth != nullptr;
        _clientAuthenticationPayload = auth ? *auth : AuthPayload{};
        // The token and the time need the cache and the clock as well. If one is missing, the
        // identity above is already stored, but no login is announced and the error is logged.
        if (auth && _playerCache && _serverTime) {
            _playerCache->SetUserJWT(response.Data->JWT);
            if (_apiService) _apiService->SetJWTAuthToken(response.Data->JWT);
            // Token and time are set before the event fires, so a listener that sends a request at
            // once already uses the new login's values.
            _serverTime->SetServerTimestamp(response.Data->CurrentTime);
            // Only a login that established who the player is announces it.
            _userAuthenticated.Fire(_clientAuthenticationPayload.UserID);
        } else if (_logHandler) {
            _logHandler->LogError("Unable to authenticate user! StatusCode: {0}", response.StatusCode);
        }
    }
    // Runs for failures too, after the state is stored, so the caller can send requests that
    // depend on the login.
    if (callback) callback(response);
}

// Makes up an identity and a successful reply without sending anything. The event and the callback
// come in the same order as online, but the bearer token and the server time are left alone. Both
// run before this method returns.
void ClientAPIService::AuthenticateOffline(std::int32_t userID,
                                           ResponseHandler<AccountAccessResponse> onAuthenticated) {
    if (_logHandler) _logHandler->Log("Offline Account/Access", zarvo::LogArgs{});
    _clientAuthenticationPayload = AuthPayload{};
    _clientAuthenticationPayload.UserID = userID;
    _clientAuthenticationPayload.UserToken = "offline";
    _hasClientAuthentication = true;
    _userAuthenticated.Fire(userID);
    AccountAccessResponse response;
    response.Data = std::make_shared<AccountAccessData>();
    // A copy, so a caller that changes the reply does not change the stored identity.
    response.Data->Auth = std::make_shared<AuthPayload>(_clientAuthenticationPayload);
    response.Initialize(true, APIConstants::StatusOK);
    // Set by hand because no reply text was read; callers test this flag as they do for a real
    // login.
    response.APISuccess = true;
    if (onAuthenticated) onAuthenticated(response);
}

// Loads the player's full data into the cache. The body holds the identity stored at the moment of
// the call, so call it after the login has been answered; before that it would send an empty
// identity.
void ClientAPIService::Initialize(ResponseHandler<GetUserDataResponse> onInitialized) {
    UserDataPayload body;
    body.AuthPayload = _clientAuthenticationPayload;
    LegacyPost<UserDataPayload, GetUserDataResponse>(
        Endpoints::UserEndpoints::Initialize, std::move(body),
        [self = weak_from_this(), callback = std::move(onInitialized)](const GetUserDataResponse& response) {
            const auto service = self.lock();
            if (service && response.Success()) {
                // Both are needed. A success without data, or with no cache to put it in, goes to
                // the error log instead and fires no event.
                if (response.Data && service->_playerCache) {
                    service->_playerCache->UpdateUserData(response.Data);
                    // Fired after the cache is updated, so listeners read the new data, and before
                    // the caller's callback.
                    service->_userDataReceived.Fire();
                } else if (service->_logHandler) {
                    service->_logHandler->LogError(
                        "Unable to retrieve user data! Error: {0}",
                        response.Error ? response.Error->ToString() : std::string("NULL"));
                }
            }
            if (callback) callback(response);
        });
}

// The user data goes to the caller only; unlike Initialize, this does not write it to the player
// cache.
void ClientAPIService::Resume(APIResponseHandler<data::UserData> onResumed) {
    DirectPost<GenericAuthPayload, data::UserData>(Endpoints::UserEndpoints::Resume, AuthBody(),
                                                   std::move(onResumed));
}

void ClientAPIService::CheckPlatform(const std::string& deviceID, const std::string& platformID,
                                     const std::string& platformType,
                                     ResponseHandler<AccountCheckPlatformResponse> handler) {
    AccountCheckPlatformPayload body;
    // Filled by position in the record's member order. Three of the four values are strings, so a
    // wrong order compiles without complaint.
    body.Data = {deviceID, DeviceTypeName(), platformID, platformType};
    LegacyPost<AccountCheckPlatformPayload, AccountCheckPlatformResponse>(
        Endpoints::AccountEndpoints::CheckPlatform, std::move(body), std::move(handler));
}

// Leaves the stored identity as it is: the switch takes effect here only when the caller logs in
// again.
void ClientAPIService::Switch(const std::string& deviceID, const std::string& platformID,
                              const std::string& platformType,
                              ResponseHandler<AccountSwitchResponse> handler) {
    AccountSwitchPayload body;
    body.Data = {deviceID, DeviceTypeName(), platformID, platformType};
    LegacyPost<AccountSwitchPayload, AccountSwitchResponse>(Endpoints::AccountEndpoints::Switch,
                                                            std::move(body), std::move(handler));
}

// Asks about the account only. The reply says whether the user was found; the login that sets the
// identity is Authenticate.
void ClientAPIService::LogIn(const std::string& deviceID, const std::string& kestroID,
                             ResponseHandler<AccountLoginResponse> handler) {
    AccountLoginPayload body;
    body.Data = {deviceID, DeviceTypeName(), kestroID};
    LegacyPost<AccountLoginPayload, AccountLoginResponse>(Endpoints::AccountEndpoints::Login, std::move(body),
                                                          std::move(handler));
}

void ClientAPIService::Register(const std::string& deviceID, const std::string& kestroID,
                                bool registerNewsletter, ResponseHandler<AccountRegisterResponse> handler) {
    AccountRegisterPayload body;
    body.Data = {deviceID, DeviceTypeName(), kestroID, registerNewsletter};
    LegacyPost<AccountRegisterPayload, AccountRegisterResponse>(Endpoints::AccountEndpoints::Register,
                                                                std::move(body), std::move(handler));
}

// The account token in the reply is not stored here. The caller has to keep it and pass it to
// Authenticate as kestroToken.
void ClientAPIService::Verify(const std::string& deviceID, const std::string& kestroID,
                              const std::string& kestroCode, bool rememberMe,
                              ResponseHandler<AccountVerifyResponse> handler) {
    AccountVerifyPayload body;
    body.Data = {deviceID, DeviceTypeName(), kestroID, kestroCode, rememberMe};
    LegacyPost<AccountVerifyPayload, AccountVerifyResponse>(Endpoints::AccountEndpoints::Verify,
                                                            std::move(body), std::move(handler));
}

// Tells the backend only; the stored identity, the bearer token and the player cache stay until
// another login replaces them.
void ClientAPIService::LogOut(const std::string& deviceID, const std::string& kestroID,
                              ResponseHandler<AccountLogoutResponse> handler) {
    AccountLogoutPayload body;
    body.Data = {deviceID, DeviceTypeName(), kestroID};
    LegacyPost<AccountLogoutPayload, AccountLogoutResponse>(Endpoints::AccountEndpoints::Logout,
                                                            std::move(body), std::move(handler));
}

// --- the player's own state ------------------------------------------------------------------------------

void ClientAPIService::EditLoadout(std::int32_t id, std::int32_t primaryID, std::int32_t secondaryID,
                                   ResponseHandler<EditLoadoutResponse> callback) {
    LegacyPost<EditLoadoutPayload, EditLoadoutResponse>(
        Endpoints::UserEndpoints::EditLoadout, AuthBody(EditLoadoutData{id, primaryID, secondaryID}),
        [self = weak_from_this(), callback = std::move(callback)](const EditLoadoutResponse& response) {
            const auto service = self.lock();
            // The conditional makes a new pointer, not a reference into the service, and the const
            // reference keeps it for the whole handler. It is null when the service is gone, so
            // one test covers both cases.
            const auto& cache = service ? service->_playerCache : nullptr;
            const auto& userData = cache ? cache->UserData : nullptr;
            // Without cached loadouts there is nothing to update, so the cache is left alone and
            // only the callback hears of the change.
            if (response.Success() && response.Data && userData && userData->Loadouts &&
                !userData->Loadouts->empty()) {
                LoadoutData loadout;
                // Taken from the reply, not the request, so that the cache holds what the backend
                // accepted.
                loadout.ID = response.Data->LoadoutID;
                loadout.PrimaryID = response.Data->PrimaryID;
                loadout.SecondaryID = response.Data->SecondaryID;
                // The request does not carry the name, so the cached loadout keeps its own.
                if (const auto cached = cache->GetLoadout(loadout.ID)) loadout.Name = cached->Name;
                cache->SetLoadout(loadout);
            }
            // Called after the cache is written, so it can read the new loadout from there; it
            // also runs on failure.
            if (callback) callback(response);
        });
}

// Sends all three perks together, so a caller that changes one must pass the other two unchanged.
void ClientAPIService::EditPerk(std::int32_t perk1ID, std::int32_t perk2ID, std::int32_t perk3ID,
                                ResponseHandler<EditPerkResponse> callback) {
    LegacyPost<EditPerkPayload, EditPerkResponse>(
        Endpoints::UserEndpoints::EditPerk, AuthBody(EditPerkData{perk1ID, perk2ID, perk3ID}),
        [self = weak_from_this(), callback = std::move(callback)](const EditPerkResponse& response) {
            const auto service = self.lock();
            const auto& userData =
                service && service->_playerCache ? service->_playerCache->UserData : nullptr;
            // The profile is written only on a success with data; otherwise the cached perks stay
            // as they were.
            if (response.Success() && response.Data && userData && userData->Profile) {
                userData->Profile->Perk1ID = response.Data->Perk1ID;
                userData->Profile->Perk2ID = response.Data->Perk2ID;
                userData->Profile->Perk3ID = response.Data->Perk3ID;
            }
            if (callback) callback(response);
        });
}

// Works like EditPerk: the avatar id in the reply goes into the cached profile before the callback
// runs.
void ClientAPIService::EditAvatar(std::int32_t avatarID, ResponseHandler<EditAvatarResponse> callback) {
    LegacyPost<EditAvatarPayload, EditAvatarResponse>(
        Endpoints::UserEndpoints::EditAvatar, AuthBody(EditAvatarData{avatarID}),
        [self = weak_from_this(), callback = std::move(callback)](const EditAvatarResponse& response) {
            const auto service = self.lock();
            const auto& userData =
                service && service->_playerCache ? service->_playerCache->UserData : nullptr;
            if (response.Success() && response.Data && userData && userData->Profile) {
                userData->Profile->AvatarID = response.Data->AvatarID;
            }
            if (callback) callback(response);
        });
}

// Unlike EditAvatar, nothing is written to the cached profile here; the caller has to act on the
// reply.
void ClientAPIService::EditBadge(std::int32_t badgeID, ResponseHandler<EditBadgeResponse> callback) {
    LegacyPost<EditBadgePayload, EditBadgeResponse>(Endpoints::UserEndpoints::EditBadge,
                                                    AuthBody(BadgeData{badgeID}), std::move(callback));
}

// Direct replies go through ApplyingDirectInventory and legacy ones through ApplyingInventory,
// because the two conventions have different handler types. The cached alias is not changed here.
void ClientAPIService::EditPlayerAlias(const std::string& name,
                                       APIResponseHandler<UserEditAliasData> callback) {
    DirectPost<EditAliasPayload, UserEditAliasData>(Endpoints::UserEndpoints::EditAlias,
                                                    AuthBody(EditData{name}),
                                                    ApplyingDirectInventory(std::move(callback)));
}

// Takes the list by value and moves it into the body, so one request can equip several items.
void ClientAPIService::EquipPilotItems(std::vector<EquipPilotItemData> items,
                                       ResponseHandler<EquipPilotItemResponse> callback) {
    LegacyPost<EquipPilotItemPayload, EquipPilotItemResponse>(
        Endpoints::UserEndpoints::Equip, AuthBody(std::move(items)), ApplyingInventory(std::move(callback)));
}

// Only the weapon type is sent, without a target level or price; the outcome comes from the reply.
void ClientAPIService::UpgradeWeapon(std::int32_t weaponTypeID,
                                     APIResponseHandler<UpgradeResponse> callback) {
    DirectPost<UpgradeWeaponPayload, UpgradeResponse>(Endpoints::UserEndpoints::UpgradeWeapon,
                                                      AuthBody(UpgradeWeaponData{weaponTypeID}),
                                                      ApplyingDirectInventory(std::move(callback)));
}

void ClientAPIService::UpgradeAvatar(std::int32_t avatarTypeID,
                                     APIResponseHandler<UpgradeResponse> callback) {
    DirectPost<UpgradeAvatarPayload, UpgradeResponse>(Endpoints::UserEndpoints::UpgradeAvatar,
                                                      AuthBody(UpgradeAvatarData{avatarTypeID}),
                                                      ApplyingDirectInventory(std::move(callback)));
}

// Takes no callback: the empty handler discards the reply, so the caller does not learn of a
// failure.
void ClientAPIService::RegisterNotificationToken(const std::string& playerID) {
    RegisterNotificationPayload body;
    body.Data.NotificationToken = playerID;
    // This body is filled by hand; the identity must be set explicitly here, which AuthBody does
    // for the other bodies.
    body.Auth = _clientAuthenticationPayload;
    LegacyPost<RegisterNotificationPayload, Response>(Endpoints::UserEndpoints::RegisterNotificationToken,
                                                      std::move(body), [](const Response&) {});
}

void ClientAPIService::SaveUserPreferences(const std::shared_ptr<RemoteUserPreferences>& preferences,
                                           ResponseHandler<Response> callback) {
    // Without any alert an entry for None is added, so the map sent is not empty. This happens
    // before the copy, so the entry also stays in the caller's object.
    if (preferences && preferences->Alerts.empty()) preferences->Alerts[AlertType::None] = {};
    // The body is a copy: later changes to the preferences belong to the next save.
    auto copy = preferences ? std::make_shared<RemoteUserPreferences>(*preferences) : nullptr;
    // With null preferences the request is still sent, with a null record.
    LegacyPost<UserPreferencesPayload, Response>(Endpoints::UserEndpoints::SavePreferences,
                                                 AuthBody(std::move(copy)), std::move(callback));
}

void ClientAPIService::RefreshDynamicStore(ResponseHandler<GetDynamicStoreResponse> callback) {
    LegacyPost<GenericAuthPayload, GetDynamicStoreResponse>(Endpoints::UserEndpoints::GetStore, AuthBody(),
                                                            std::move(callback));
}

// The currency travels as a number. The callback is passed on unwrapped, so this method applies no
// inventory change.
void ClientAPIService::PurchaseWithGameCurrency(std::int32_t currency, std::int32_t bundleID,
                                                ResponseHandler<PurchaseWithGameCurrencyResponse> callback) {
    PurchaseWithGameCurrencyPayload body;
    body.Auth = _clientAuthenticationPayload;
    // Both members are integers; keep the order currency, bundle.
    body.Data = {currency, bundleID};
    LegacyPost<PurchaseWithGameCurrencyPayload, PurchaseWithGameCurrencyResponse>(
        Endpoints::UserEndpoints::PurchaseWithGameCurrency, std::move(body), std::move(callback));
}

void ClientAPIService::PurchaseWithGameCurrency(zarvo::CurrencyType currency, std::int32_t bundleID,
                                                ResponseHandler<PurchaseWithGameCurrencyResponse> callback) {
    // The cast selects the integer overload above. Without it the call would match this same
    // function and recurse without end.
    PurchaseWithGameCurrency(static_cast<std::int32_t>(currency), bundleID, std::move(callback));
}

// Sends nothing but the identity, so the request does not name what is collected. The same holds
// for the milestone, stage reward and season reward calls below.
void ClientAPIService::CollectChromaPromotion(ResponseHandler<CollectChromaResponse> callback) {
    LegacyPost<GenericAuthPayload, CollectChromaResponse>(Endpoints::UserEndpoints::Chroma, AuthBody(),
                                                          ApplyingInventory(std::move(callback)));
}

void ClientAPIService::CollectMilestone(ResponseHandler<CollectMilestoneResponse> callback) {
    LegacyPost<GenericAuthPayload, CollectMilestoneResponse>(
        Endpoints::UserEndpoints::CollectMilestone, AuthBody(), ApplyingInventory(std::move(callback)));
}

void ClientAPIService::CollectStageReward(ResponseHandler<CollectStageRewardResponse> callback) {
    LegacyPost<GenericAuthPayload, CollectStageRewardResponse>(
        Endpoints::UserEndpoints::CollectStageReward, AuthBody(), ApplyingInventory(std::move(callback)));
}

// The flag in the body tells the backend whether the pass is to be collected; the body is filled
// by hand because it has this field beside the identity.
void ClientAPIService::CollectSeasonTier(bool collectPass,
                                         ResponseHandler<CollectSeasonTierResponse> callback) {
    CollectSeasonTierPayload body;
    body.CollectPass = collectPass;
    body.Auth = _clientAuthenticationPayload;
    LegacyPost<CollectSeasonTierPayload, CollectSeasonTierResponse>(
        Endpoints::UserEndpoints::CollectSeasonTier, std::move(body), ApplyingInventory(std::move(callback)));
}

void ClientAPIService::CollectSeasonReward(ResponseHandler<CollectSeasonRewardResponse> callback) {
    LegacyPost<GenericAuthPayload, CollectSeasonRewardResponse>(
        Endpoints::UserEndpoints::CollectSeasonReward, AuthBody(), ApplyingInventory(std::move(callback)));
}

void ClientAPIService::SkipSeasonTier(ResponseHandler<SkipSeasonTierResponse> callback) {
    LegacyPost<GenericAuthPayload, SkipSeasonTierResponse>(
        Endpoints::UserEndpoints::SkipSeasonTier, AuthBody(), ApplyingInventory(std::move(callback)));
}

// Sends the cached user id instead of the identity in the body. The id is read at the time of the
// call, so the player data has to be loaded first.
void ClientAPIService::RefreshChallenges(APIResponseHandler<ChallengeList> callback) {
    JwtPost<RefreshChallengesData, ChallengeList>(
        Endpoints::UserEndpoints::RefreshChallenges, RefreshChallengesData{CachedUserID()},
        [self = weak_from_this(),
         callback = std::move(callback)](const APIResponse<ChallengeList>& response) {
            // Besides giving access, this pointer keeps the service alive through the callback, so
            // the signal below can still be fired.
            const auto service = self.lock();
            // A failed refresh keeps the list the player already has.
            if (service && response.Success() && response.Data) service->ReplaceChallenges(*response.Data);
            if (callback) callback(response);
            // Fires after the callback and for failed replies too, so a listener must read the
            // cache and not take the signal as proof of a new list.
            if (service) service->_challengesChangedSignal->Fire();
        });
}

// Names the challenge by its id alone; the rest of the record passed in is not sent.
void ClientAPIService::SkipChallenge(const Challenge& challenge,
                                     APIResponseHandler<SkipChallengeResponse> callback) {
    JwtPost<SkipChallengesPayload, SkipChallengeResponse>(
        Endpoints::UserEndpoints::SkipChallenge, SkipChallengesPayload{challenge.ID},
        [self = weak_from_this(),
         callback = std::move(callback)](const APIResponse<SkipChallengeResponse>& response) {
            const auto service = self.lock();
            // Applied when the reply carries a list. Inventory changes are tied to it: a reply
            // without challenges changes neither.
            if (service && response.Data && response.Data->Challenges) {
                service->ReplaceChallenges(response.Data->Challenges);
                service->ApplyInventory(response.Data->InventoryUpdates);
            }
            if (callback) callback(response);
            // Fired even when nothing was applied, after the callback has run.
            if (service) service->_challengeSkippedSignal->Fire();
        });
}

// Handles the reply as SkipChallenge does, but fires no signal; the callback is the only notice
// that the list changed.
void ClientAPIService::CollectChallenge(const Challenge& challenge,
                                        APIResponseHandler<CollectChallengeResponse> callback) {
    JwtPost<CollectChallengePayload, CollectChallengeResponse>(
        Endpoints::UserEndpoints::CollectChallenge, CollectChallengePayload{challenge.ID},
        [self = weak_from_this(),
         callback = std::move(callback)](const APIResponse<CollectChallengeResponse>& response) {
            const auto service = self.lock();
            if (service && response.Data && response.Data->Challenges) {
                service->ReplaceChallenges(response.Data->Challenges);
                service->ApplyInventory(response.Data->InventoryUpdates);
            }
            if (callback) callback(response);
        });
}

void ClientAPIService::RedeemAd(ResponseHandler<RedeemAdResponse> callback) {
    RedeemAdPayload body;
    body.Auth = _clientAuthenticationPayload;
    LegacyPost<RedeemAdPayload, RedeemAdResponse>(Endpoints::AdEndpoints::Redeem, std::move(body),
                                                  ApplyingInventory(std::move(callback)));
}

// The reply goes straight to the callback, so what the key granted is not put into the cache here.
void ClientAPIService::RedeemKey(const std::string& key,
                                 APIResponseHandler<responses::RedeemKeyData> callback) {
    RedeemKeyPayload body;
    body.Data.Key = key;
    body.Auth = _clientAuthenticationPayload;
    DirectPost<RedeemKeyPayload, responses::RedeemKeyData>(Endpoints::UserEndpoints::RedeemKey,
                                                           std::move(body), std::move(callback));
}

// Stores news and events in the data service rather than the player cache, then calls the
// callback.
void ClientAPIService::GetNews(ResponseHandler<NewsResponse> callback) {
    LegacyPost<GenericAuthPayload, NewsResponse>(
        Endpoints::StaticEndpoints::News, AuthBody(),
        [self = weak_from_this(), callback = std::move(callback)](const NewsResponse& response) {
            const auto service = self.lock();
            if (service && service->_dataService && response.Data) {
                // An absent list is stored as an empty one, which removes the news shown before.
                // Only a reply without any data leaves the stored lists alone.
                service->_dataService->SetNews(response.Data->News.value_or(std::vector<NewsData>{}));
                service->_dataService->SetEvents(
                    response.Data->Events.value_or(std::vector<VersusEventData>{}));
            }
            if (callback) callback(response);
        });
}

void ClientAPIService::GetCurrentSeason(ResponseHandler<CurrentSeasonResponse> callback) {
    LegacyPost<GenericAuthPayload, CurrentSeasonResponse>(Endpoints::UserEndpoints::CurrentSeason, AuthBody(),
                                                          std::move(callback));
}

// The id in the path is the player being looked up; the body still carries the caller's own
// identity.
void ClientAPIService::GetUserData(std::int32_t userID, APIResponseHandler<ProfileData> callback) {
    DirectPost<GenericAuthPayload, ProfileData>(Endpoints::Format(Endpoints::UserEndpoints::UserData, userID),
                                                AuthBody(), std::move(callback));
}

// --- social ----------------------------------------------------------------------------------------------

void ClientAPIService::AddFriend(std::int32_t userID, ResponseHandler<RequestFriendResponse> callback) {
    LegacyPost<GenericAuthPayload, RequestFriendResponse>(
        Endpoints::Format(Endpoints::FriendEndpoints::Add, userID), AuthBody(), std::move(callback));
}

void ClientAPIService::RemoveFriend(std::int32_t userID, ResponseHandler<RequestFriendResponse> callback) {
    LegacyPost<GenericAuthPayload, RequestFriendResponse>(
        Endpoints::Format(Endpoints::FriendEndpoints::Remove, userID), AuthBody(), std::move(callback));
}

void ClientAPIService::AcceptFriend(std::int32_t userID, ResponseHandler<RequestFriendResponse> callback) {
    LegacyPost<GenericAuthPayload, RequestFriendResponse>(
        Endpoints::Format(Endpoints::FriendEndpoints::Accept, userID), AuthBody(), std::move(callback));
}

void ClientAPIService::DenyFriend(std::int32_t userID, ResponseHandler<RequestFriendResponse> callback) {
    LegacyPost<GenericAuthPayload, RequestFriendResponse>(
        Endpoints::Format(Endpoints::FriendEndpoints::Deny, userID), AuthBody(), std::move(callback));
}

// The list is moved into the body; the platform type tells the backend where these ids come from.
void ClientAPIService::UploadFriends(std::vector<std::string> friends, const std::string& platformType,
                                     ResponseHandler<RequestFriendResponse> callback) {
    LegacyPost<UploadFriendsPayload, RequestFriendResponse>(
        Endpoints::FriendEndpoints::Upload, AuthBody(UploadFriendsData{std::move(friends), platformType}),
        std::move(callback));
}

void ClientAPIService::GetSuggestedFriends(ResponseHandler<RequestSuggestedFriendsResponse> callback) {
    LegacyPost<GenericAuthPayload, RequestSuggestedFriendsResponse>(Endpoints::FriendEndpoints::GetSuggested,
                                                                    AuthBody(), std::move(callback));
}

// The record takes the server id first and the users second, the reverse of this method's
// parameters.
void ClientAPIService::GameInvite(std::vector<std::int32_t> userIDs, const std::string& serverID,
                                  ResponseHandler<Response> callback) {
    LegacyPost<GameInvitePayload, Response>(Endpoints::FriendEndpoints::GameInvite,
                                            AuthBody(GameInviteData{serverID, std::move(userIDs)}),
                                            std::move(callback));
}

void ClientAPIService::GameInvite(std::int32_t userID, const std::string& serverID,
                                  ResponseHandler<Response> callback) {
    // The braces matter: for user 7 they make a list holding 7, while parentheses would make a
    // list of seven zeros.
    GameInvite(std::vector<std::int32_t>{userID}, serverID, std::move(callback));
}

void ClientAPIService::CreateFriendLink(ResponseHandler<FriendLinkResponse> callback) {
    LegacyPost<GenericAuthPayload, FriendLinkResponse>(Endpoints::FriendEndpoints::CreateLink, AuthBody(),
                                                       std::move(callback));
}

// The code travels in the body and not in the path, so it needs no escaping.
void ClientAPIService::AcceptFriendLink(const std::string& code, ResponseHandler<Response> callback) {
    LegacyPost<AcceptFriendLinkPayload, Response>(Endpoints::FriendEndpoints::AcceptLink,
                                                  AuthBody(AcceptFriendLinkData{code}), std::move(callback));
}

void ClientAPIService::CollectInstall(ResponseHandler<CollectInstallResponse> callback) {
    LegacyPost<GenericAuthPayload, CollectInstallResponse>(
        Endpoints::FriendEndpoints::CollectInstall, AuthBody(), ApplyingInventory(std::move(callback)));
}

void ClientAPIService::SearchUser(const std::string& alias, APIResponseHandler<SearchUserList> callback) {
    JwtPost<SearchUserPayload, SearchUserList>(
        Endpoints::UserEndpoints::Search, AuthBody(payloads::SearchUserData{alias, 0}), std::move(callback));
}

// Two types share the name: payloads::SearchClanData is the request's record, SearchClanData the
// list of clans in the reply.
void ClientAPIService::SearchClan(const std::string& searchQuery,
                                  APIResponseHandler<SearchClanData> callback) {
    JwtPost<SearchClanPayload, SearchClanData>(Endpoints::ClanEndpoints::Search,
                                               AuthBody(payloads::SearchClanData{searchQuery}),
                                               std::move(callback));
}

void ClientAPIService::CreateClan(const ClanData& clan, APIResponseHandler<CreateClanData> callback) {
    // Filled by position, with runs of integers that the compiler cannot tell apart. The clan type
    // goes out as its number, so InviteOnly is sent as 2. The id, owner, code and valor of the
    // clan passed in are not sent.
    payloads::CreateClanData data{clan.Name,      clan.Motto,      clan.tag,
                                  clan.MinValor,  clan.LocationID, static_cast<std::int32_t>(clan.ClanType),
                                  clan.TagSymbol, clan.TagColor1,  clan.TagColor2};
    DirectPost<CreateClanPayload, CreateClanData>(Endpoints::ClanEndpoints::Create, AuthBody(std::move(data)),
                                                  ApplyingDirectInventory(std::move(callback)));
}

// Leaves out the name and the tag text, which have calls of their own below; changing them in the
// record passed in has no effect here. The tag's symbol and colors are sent.
void ClientAPIService::EditClan(const ClanData& clan, APIResponseHandler<ClanEditData> callback) {
    payloads::EditClanData data{clan.ClanID,
                                clan.Motto,
                                clan.MinValor,
                                clan.LocationID,
                                static_cast<std::int32_t>(clan.ClanType),
                                clan.TagSymbol,
                                clan.TagColor1,
                                clan.TagColor2};
    DirectPost<EditClanPayload, ClanEditData>(Endpoints::ClanEndpoints::Edit, AuthBody(std::move(data)),
                                              std::move(callback));
}

// Uses the inventory wrapper, which EditClan does not, so a rename can change the player's
// inventory.
void ClientAPIService::EditClanName(std::int32_t clanID, const std::string& clanName,
                                    APIResponseHandler<responses::EditClanNameData> callback) {
    DirectPost<EditClanNamePayload, responses::EditClanNameData>(
        Endpoints::ClanEndpoints::EditName, AuthBody(payloads::EditClanNameData{clanID, clanName}),
        ApplyingDirectInventory(std::move(callback)));
}

// Sends text, symbol and both colors together; pass the current values for those that should stay.
void ClientAPIService::EditClanTag(std::int32_t clanID, const std::string& tag, std::int32_t symbol,
                                   std::int32_t color1, std::int32_t color2,
                                   APIResponseHandler<responses::EditClanTagData> callback) {
    DirectPost<EditClanTagPayload, responses::EditClanTagData>(
        Endpoints::ClanEndpoints::EditTag,
        AuthBody(payloads::EditClanTagData{clanID, tag, symbol, color1, color2}),
        ApplyingDirectInventory(std::move(callback)));
}

void ClientAPIService::GetSuggestedClans(APIResponseHandler<SearchClanData> callback) {
    DirectPost<GenericAuthPayload, SearchClanData>(Endpoints::ClanEndpoints::GetSuggested, AuthBody(),
                                                   std::move(callback));
}

// The reply has no data, so the caller learns only whether it worked and has to fetch the clan
// itself.
void ClientAPIService::JoinClan(std::int32_t clanID, APIResponseHandler<NoData> callback) {
    DirectPost<GenericAuthPayload, NoData>(Endpoints::Format(Endpoints::ClanEndpoints::Join, clanID),
                                           AuthBody(), std::move(callback));
}

// Names no clan: the identity in the body is all the backend gets to find it.
void ClientAPIService::LeaveClan(APIResponseHandler<NoData> callback) {
    DirectPost<GenericAuthPayload, NoData>(Endpoints::ClanEndpoints::Leave, AuthBody(), std::move(callback));
}

// The reply type is qualified because inside this class the plain name means the method.
void ClientAPIService::GetClanData(std::int32_t clanID, APIResponseHandler<data::GetClanData> callback) {
    DirectPost<GenericAuthPayload, data::GetClanData>(
        Endpoints::Format(Endpoints::ClanEndpoints::Data, clanID), AuthBody(), std::move(callback));
}

void ClientAPIService::AcceptClanInvite(std::int32_t clanID, APIResponseHandler<NoData> callback) {
    DirectPost<GenericAuthPayload, NoData>(Endpoints::Format(Endpoints::ClanEndpoints::AcceptInvite, clanID),
                                           AuthBody(), std::move(callback));
}

void ClientAPIService::DenyClanInvite(std::int32_t clanID, APIResponseHandler<NoData> callback) {
    DirectPost<GenericAuthPayload, NoData>(Endpoints::Format(Endpoints::ClanEndpoints::DenyInvite, clanID),
                                           AuthBody(), std::move(callback));
}

// Takes a user id, while the two invite calls above take a clan id. Both are plain integers, so a
// mix-up compiles.
void ClientAPIService::AcceptClanMember(std::int32_t userID, APIResponseHandler<NoData> callback) {
    DirectPost<GenericAuthPayload, NoData>(Endpoints::Format(Endpoints::ClanEndpoints::AcceptMember, userID),
                                           AuthBody(), std::move(callback));
}

void ClientAPIService::DenyClanMember(std::int32_t userID, APIResponseHandler<NoData> callback) {
    DirectPost<GenericAuthPayload, NoData>(Endpoints::Format(Endpoints::ClanEndpoints::DenyMember, userID),
                                           AuthBody(), std::move(callback));
}

void ClientAPIService::RemoveClanMember(std::int32_t userID, APIResponseHandler<NoData> callback) {
    DirectPost<GenericAuthPayload, NoData>(Endpoints::Format(Endpoints::ClanEndpoints::RemoveMember, userID),
                                           AuthBody(), std::move(callback));
}

void ClientAPIService::InviteClanMember(std::int32_t userID, APIResponseHandler<NoData> callback) {
    DirectPost<GenericAuthPayload, NoData>(Endpoints::Format(Endpoints::ClanEndpoints::InviteMember, userID),
                                           AuthBody(), std::move(callback));
}

// Clan links reuse the friend link types for the reply here and for the body in AcceptClanLink.
void ClientAPIService::CreateClanLink(APIResponseHandler<FriendLinkData> callback) {
    DirectPost<GenericAuthPayload, FriendLinkData>(Endpoints::ClanEndpoints::CreateLink, AuthBody(),
                                                   std::move(callback));
}

void ClientAPIService::AcceptClanLink(const std::string& code, APIResponseHandler<NoData> callback) {
    DirectPost<AcceptFriendLinkPayload, NoData>(Endpoints::ClanEndpoints::AcceptLink,
                                                AuthBody(AcceptFriendLinkData{code}), std::move(callback));
}

// The player's own id goes into the path and is read from the cache at the time of the call; the
// presence record is sent as given.
void ClientAPIService::SetPresence(const SetUserPresencePayload& presenceData,
                                   APIResponseHandler<NoData> callback) {
    JwtPost<SetUserPresencePayload, NoData>(
        Endpoints::Format(Endpoints::PresenceEndpoints::Update, CachedUserID()), presenceData,
        std::move(callback));
}

// Shares its body with RejectAskToJoin, which puts a user id in the first member. This method
// takes no user, so 0 is sent there.
void ClientAPIService::RejectPartyInvite(bool mute, APIResponseHandler<NoData> callback) {
    JwtPost<RejectPartyInviteData, NoData>(Endpoints::PartyEndpoints::RejectInvite,
                                           RejectPartyInviteData{0, mute}, std::move(callback));
}

void ClientAPIService::AskToJoin(std::int32_t userID, APIResponseHandler<NoData> callback) {
    JwtPost<AskToJoinData, NoData>(Endpoints::PartyEndpoints::AskToJoin, AskToJoinData{userID},
                                   std::move(callback));
}

void ClientAPIService::RejectAskToJoin(std::int32_t userID, bool mute, APIResponseHandler<NoData> callback) {
    JwtPost<RejectPartyInviteData, NoData>(Endpoints::PartyEndpoints::RejectAskToJoin,
                                           RejectPartyInviteData{userID, mute}, std::move(callback));
}

// A DELETE without a body; the request carries no id, so only the token can tell the backend who
// asks.
void ClientAPIService::CancelAskToJoin(APIResponseHandler<NoData> callback) {
    JwtDelete<NoData>(Endpoints::PartyEndpoints::CancelAskToJoin, std::move(callback));
}

void ClientAPIService::DeleteSelfFromMatcherTicket(std::string_view ticketID,
                                                   APIResponseHandler<NoData> callback) {
    // The id is escaped because it becomes one path segment: "a/b" gives
    // "/matcher/tickets/a%2Fb/user", where the bare slash would have added a segment.
    JwtDelete<NoData>("/matcher/tickets/" + EscapeSegment(ticketID) + "/user", std::move(callback));
}

// Percent-encodes the bytes that are not unreserved in a URL. Use it on one segment, not a whole
// path, and only once: "%" is encoded too, so "%2F" would become "%252F".
std::string ClientAPIService::EscapeSegment(std::string_view segment) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : segment) {
        // Plain char may be signed, and a byte above 0x7F would then be negative and index outside
        // the digit table.
        const auto byte = static_cast<unsigned char>(c);
        // Compares ranges directly rather than using the character functions of the C library,
        // whose answers depend on the locale.
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            escaped += c;
        } else {
            escaped += '%';
            // High half first, then the low half: byte 0xC3 gives 12 and 3, written "%C3". A
            // character of several UTF-8 bytes becomes several such groups, so "é" is "%C3%A9".
            escaped += Hex[byte >> 4];
            escaped += Hex[byte & 0x0F];
        }
    }
    return escaped;
}

}  // namespace skyrend::data
