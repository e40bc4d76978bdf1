/*
 * Sends account calls to the backend and applies successful replies to the shared user settings,
 * the login-splash flag and the stored platform data. Where a reply changes state and the caller
 * gave a callback, the state is updated first, so the callback sees the result. Replies pass
 * through While, which drops them once the service is disposed or destroyed. The services may be
 * null, so each use is guarded. KestroLoginChanged is raised after a login change has been stored.
 */
#include "platform/account/AccountService.h"

#include <utility>

#include "data/caches/UserSettingsData.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/LogRedaction.h"
#include "foundation/logging/IZarvoLog.h"
#include "platform/account/PlatformService.h"

namespace skyrend::platform {

namespace {

const char* TokenPresence(const data::ProfileSettingsData& profile) {
    return profile.Token.empty() ? "none" : "present";
}

// Guards a reply against a service disposed before it came.
template <class R, class F>
data::ResponseHandler<R> While(const std::shared_ptr<bool>& alive, F handler) {
    // Holding the flag weakly means a pending reply does not keep it alive. A failed lock tells
    // that the service was destroyed, a false flag that it was disposed; either way the handler,
    // which may capture the service's this pointer, is not run.
    return [weak = std::weak_ptr<bool>(alive), handler = std::move(handler)](const R& response) {
        if (const auto held = weak.lock(); held && *held) handler(response);
    };
}

}  // namespace

AccountService::AccountService(std::shared_ptr<zarvo::IZarvoLog> logger,
                               std::shared_ptr<IPlatformService> platform,
                               std::shared_ptr<data::ClientAPIService> client,
                               std::shared_ptr<data::UserSettingsData> userSettings, std::string deviceID)
    : _logger(std::move(logger)),
      _platform(std::move(platform)),
      _client(std::move(client)),
      _userSettings(std::move(userSettings)),
      _deviceID(std::move(deviceID)) {
    if (_logger && !_client) _logger->LogError("_clientAPIService is null!");
    if (_logger && !_userSettings) _logger->LogError("_userSettingsData is null!");
}

// Skipped without a signed-in platform user, so the backend is not asked about an empty user id.
// The reply has no caller's callback; its data is kept for PromptPlatformLogin.
void AccountService::CheckPlatform() {
    if (!_platform || !_client || !_platform->IsAuthenticated() || _platform->UserID().empty()) return;
    _client->CheckPlatform(_deviceID, _platform->UserID(), _platform->PlatformType(),
                           While<data::AccountCheckPlatformResponse>(
                               _alive, [this](const auto& response) { OnPlatformChecked(response); }));
}

// The stored data stays, so a later call answers again; HasPromptedPlatformLogin tells a caller
// that the offer was already made.
std::optional<data::AccountCheckPlatformResponseData> AccountService::PromptPlatformLogin() {
    if (!_platformData || _platformData->AccountStatus.Value != data::AccountStatus::existing)
        return std::nullopt;
    _hasPromptedPlatformLogin = true;
    return _platformData;
}

void AccountService::SwitchAccount(data::ResponseHandler<data::AccountSwitchResponse> callback) {
    if (!_platform || !_client) return;
    _client->Switch(
        _deviceID, _platform->UserID(), _platform->PlatformType(),
        While<data::AccountSwitchResponse>(
            _alive, [this, callback = std::move(callback)](const data::AccountSwitchResponse& response) {
                OnSwitched(response);
                if (callback) callback(response);
            }));
}

void AccountService::LogIn(const std::string& email,
                           data::ResponseHandler<data::AccountLoginResponse> callback) {
    if (!_client) return;
    // No state changes here on this reply; the login is stored when the reply to Verify arrives.
    _client->LogIn(_deviceID, email, While<data::AccountLoginResponse>(_alive, std::move(callback)));
}

void AccountService::Register(const std::string& email, bool newsletter,
                              data::ResponseHandler<data::AccountRegisterResponse> callback) {
    if (!_client) return;
    _client->Register(_deviceID, email, newsletter,
                      While<data::AccountRegisterResponse>(_alive, std::move(callback)));
}

void AccountService::Verify(const std::string& email, const std::string& code, bool rememberMe,
                            data::ResponseHandler<data::AccountVerifyResponse> callback) {
    if (!_client) return;
    _client->Verify(
        _deviceID, email, code, rememberMe,
        While<data::AccountVerifyResponse>(_alive, [this, rememberMe, callback = std::move(callback)](
                                                       const data::AccountVerifyResponse& response) {
            // Also runs for a failed reply or a wrong code, which it ignores; the callback still
            // gets that reply.
            OnVerified(response, rememberMe);
            if (callback) callback(response);
        }));
}

void AccountService::LogOut(const std::string& accountID,
                            data::ResponseHandler<data::AccountLogoutResponse> callback) {
    if (!_client) return;
    _client->LogOut(
        _deviceID, accountID,
        While<data::AccountLogoutResponse>(
            _alive, [this, callback = std::move(callback)](const data::AccountLogoutResponse& response) {
                OnLoggedOut(response);
                if (callback) callback(response);
            }));
}

void AccountService::LogInvalid(std::string_view format, const data::ProfileSettingsData& profile) const {
    if (_logger) _logger->LogError(format, profile.ID, TokenPresence(profile));
}

void AccountService::SetKestroLogin(std::optional<data::ProfileSettingsData> profile) {
    // None is valid and clears the login. A profile with an empty id or token is refused before
    // anything changes, so the current login stays.
    if (profile && (profile->ID.empty() || profile->Token.empty())) {
        LogInvalid("Trying to log into a profile with invalid data, ID: {0}, Token: {1}", *profile);
        return;
    }
    if (_userSettings) {
        _userSettings->LoggedInProfile = std::move(profile);
        KestroLoginChanged.Invoke();
    }
    _showLoginSplash = false;
}

void AccountService::RememberProfile(const std::optional<data::ProfileSettingsData>& profile) {
    if (!profile) {
        if (_logger) _logger->LogError("Trying to remember a null profile");
        return;
    }
    if (profile->ID.empty() || profile->Token.empty()) {
        LogInvalid("Trying to remember a profile with invalid data, ID: {0}, Token: {1}", *profile);
        return;
    }
    if (!_userSettings) return;
    std::vector<data::ProfileSettingsData>& list = _userSettings->RememberedProfiles;
    // Removing the old entry first keeps ids unique and moves a known profile to the front with
    // its new token. With [A, B, C], remembering B gives [B, A, C]; remembering D gives [D, A, B]
    // and drops C.
    std::erase_if(list, [&](const data::ProfileSettingsData& entry) { return entry.ID == profile->ID; });
    list.insert(list.begin(), *profile);
    if (list.size() > MaxRememberedProfiles) list.resize(MaxRememberedProfiles);
}

void AccountService::UnrememberProfile(const std::string& id) {
    if (!_userSettings) return;
    // The logged-in profile is not touched, even when it has this id.
    const std::size_t removed =
        std::erase_if(_userSettings->RememberedProfiles,
                      [&](const data::ProfileSettingsData& entry) { return entry.ID == id; });
    if (removed == 0 && _logger) _logger->LogError("Trying to remove a profile that was not found: {0}", id);
}

bool AccountService::IsKestroLoggedIn() const {
    return _userSettings && _userSettings->LoggedInProfile.has_value();
}

std::optional<data::ProfileSettingsData> AccountService::KestroLogin() const {
    return _userSettings ? _userSettings->LoggedInProfile : std::nullopt;
}

const std::vector<data::ProfileSettingsData>& AccountService::RememberedKestroProfiles() const {
    // A reference is returned, so the empty case needs an object that outlives the call. With
    // settings present the caller sees the live list, which RememberProfile and UnrememberProfile
    // change in place.
    static const std::vector<data::ProfileSettingsData> none;
    return _userSettings ? _userSettings->RememberedProfiles : none;
}

void AccountService::OnPlatformChecked(const data::AccountCheckPlatformResponse& response) {
    if (response.Success() && response.Data) _platformData = *response.Data;
}

void AccountService::OnSwitched(const data::AccountSwitchResponse& response) {
    if (!response.Success() || !response.Data) return;
    // The IsKestroLoggedIn test keeps the change event from being raised when there was no login
    // to clear.
    if (!response.Data->RequiresKestroID && IsKestroLoggedIn()) SetKestroLogin(std::nullopt);
    _showLoginSplash = false;
}

void AccountService::OnVerified(const data::AccountVerifyResponse& response, bool rememberMe) {
    // A successful call can still report an expired or invalid code, so both flags are checked
    // before the login is stored.
    if (!response.Success() || !response.Data || response.Data->CodeExpired || response.Data->CodeInvalid)
        return;
    data::ProfileSettingsData profile{response.Data->KestroID, response.Data->KestroToken};
    if (_userSettings) _userSettings->LoggedInProfile = profile;
    if (rememberMe) RememberProfile(profile);
    _showLoginSplash = false;
    // Raised last, so listeners find the login, the remembered list and the splash flag already
    // updated.
    KestroLoginChanged.Invoke();
}

void AccountService::OnLoggedOut(const data::AccountLogoutResponse& response) {
    if (!response.Success() || !response.Data) return;
    // Success speaks for the call, LoggedOut for its effect; when the latter is false, the login
    // and the splash flag stay as they are.
    if (!response.Data->LoggedOut) {
        if (_logger)
            _logger->LogError("Log out was successful but the user was not logged out: {0}",
                              data::LogRedaction::Redact(response.ToString()));
        return;
    }
    if (_userSettings) _userSettings->LoggedInProfile.reset();
    // The splash is turned on only here; a login, a verified code or a switch turns it off.
    _showLoginSplash = true;
    KestroLoginChanged.Invoke();
}

// The flag is cleared before the services are released, so a reply that arrives during or after
// the release is dropped, the caller's callback included. Later calls then return early through
// their null checks.
void AccountService::Dispose() {
    *_alive = false;
    _logger.reset();
    _platform.reset();
    _client.reset();
    _userSettings.reset();
}

}  // namespace skyrend::platform
