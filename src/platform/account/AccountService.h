#pragma once
// The one place that talks to the backend's account calls and changes which maker account (an e-mail id
// and its token) this device is logged in to: registration and login (both finished by Verify with the
// e-mailed code), log-out, up to three remembered profiles for switching without a new code, and the
// platform user's linked account (checked once after login, offered once a run, switched to). The logged-in
// and remembered profiles live in the user-settings record; a change takes effect at the next boot, which
// sends the logged-in profile with its authentication.
//
// Every call answers on the main thread. Each call keeps its own callback (and, for Verify, its own
// remember-me choice), so a second call before the first reply never takes the first one's answer. A token
// is a credential: log lines say only whether one is present.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/boot/BootServices.h"
#include "data/webservices/AccountResponses.h"
#include "data/webservices/Response.h"
#include "engine/Event.h"

namespace zarvo {
class IZarvoLog;
}
namespace skyrend::data {
class ClientAPIService;
class UserSettingsData;
}  // namespace skyrend::data

namespace skyrend::platform {

class IPlatformService;

class AccountService final : public app::IAccountService {
public:
    static constexpr std::size_t MaxRememberedProfiles = 3;

    // Raised after the logged-in profile was set, replaced or cleared.
    engine::Event<> KestroLoginChanged;

    AccountService(std::shared_ptr<zarvo::IZarvoLog> logger, std::shared_ptr<IPlatformService> platform,
                   std::shared_ptr<data::ClientAPIService> client,
                   std::shared_ptr<data::UserSettingsData> userSettings, std::string deviceID);

    // Asks whether the signed-in platform user is linked to an account; nothing without one.
    void CheckPlatform() override;
    // The last good check's account when its status is existing (and marks it offered); else none.
    std::optional<data::AccountCheckPlatformResponseData> PromptPlatformLogin();
    void SwitchAccount(data::ResponseHandler<data::AccountSwitchResponse> callback);
    void LogIn(const std::string& email, data::ResponseHandler<data::AccountLoginResponse> callback);
    void Register(const std::string& email, bool newsletter,
                  data::ResponseHandler<data::AccountRegisterResponse> callback);
    void Verify(const std::string& email, const std::string& code, bool rememberMe,
                data::ResponseHandler<data::AccountVerifyResponse> callback);
    void LogOut(const std::string& accountID, data::ResponseHandler<data::AccountLogoutResponse> callback);

    void SetKestroLogin(std::optional<data::ProfileSettingsData> profile) override;
    void RememberProfile(const std::optional<data::ProfileSettingsData>& profile);
    void UnrememberProfile(const std::string& id) override;

    // A logged-in profile's id and token are texts the record always holds, so any logged-in profile
    // counts, empty texts included.
    bool IsKestroLoggedIn() const override;
    std::optional<data::ProfileSettingsData> KestroLogin() const override;
    const std::vector<data::ProfileSettingsData>& RememberedKestroProfiles() const;
    bool ShowLoginSplash() const override { return _showLoginSplash; }
    bool HasPromptedPlatformLogin() const { return _hasPromptedPlatformLogin; }

    void Dispose();

private:
    void OnPlatformChecked(const data::AccountCheckPlatformResponse& response);
    void OnSwitched(const data::AccountSwitchResponse& response);
    void OnVerified(const data::AccountVerifyResponse& response, bool rememberMe);
    void OnLoggedOut(const data::AccountLogoutResponse& response);
    void LogInvalid(std::string_view format, const data::ProfileSettingsData& profile) const;

    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::shared_ptr<IPlatformService> _platform;
    std::shared_ptr<data::ClientAPIService> _client;
    std::shared_ptr<data::UserSettingsData> _userSettings;
    std::string _deviceID;
    bool _hasPromptedPlatformLogin = false;
    bool _showLoginSplash = false;
    std::optional<data::AccountCheckPlatformResponseData> _platformData;
    // Alive until Dispose; replies that arrive later find it gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace skyrend::platform
