#pragma once
// The settings' account tab: the player's name and user id, the maker account's log-in (the upsell pop-up)
// or log-out (the account menu), offline play (flipped, written at once, then the application restarts),
// the interface language and the community, terms and support pages. A language chosen switches every
// text at once behind a box that asks to restart in it; cancelling switches back.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes/SceneSignals.h"
#include "engine/Event.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "ui/settings/SettingsViews.h"

namespace engine::ui {
class Button;
class Dropdown;
class Text;
}  // namespace engine::ui
namespace zarvo {
class IZarvoLog;
}
namespace skyrend::app {
class IMessageBox;
}
namespace skyrend::data {
class ApplicationReloadSignal;
class NameChangedSignal;
class PlayerCache;
class UserSettingsData;
}  // namespace skyrend::data
namespace skyrend::localization {
class ILocalizationPackage;
}
namespace skyrend::platform {
class AccountService;
}

namespace skyrend::ui {

class AccountSettingsView final : public zarvo::ZarvoBehaviour {
public:
    static constexpr const char* GoOnlineText = "GO ONLINE";
    static constexpr const char* GoOfflineText = "GO OFFLINE";

    // Designer data; any part may be missing.
    engine::ui::Text* NameText = nullptr;
    engine::ui::Text* UserIdText = nullptr;
    engine::ui::Button* LoginButton = nullptr;
    engine::ui::Button* LogoutButton = nullptr;
    engine::ui::Button* CommunityButton = nullptr;
    engine::ui::Button* TermsButton = nullptr;
    engine::ui::Button* SupportButton = nullptr;
    engine::ui::Button* OfflineButton = nullptr;
    engine::ui::Text* OfflineText = nullptr;
    engine::ui::Button* LanguageOpener = nullptr;
    engine::ui::Dropdown* LanguageDropdown = nullptr;
    std::string CommunityURL;
    std::string TermsURL;
    std::string SupportURL;
    SelectSound Select;

    // Injected; any may be missing.
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<app::IMessageBox> MessageBox;
    std::shared_ptr<platform::AccountService> AccountService;
    std::shared_ptr<data::UserSettingsData> UserSettings;
    std::shared_ptr<data::ApplicationReloadSignal> ApplicationReloadSignal;
    std::shared_ptr<data::NameChangedSignal> NameChangedSignal;
    std::shared_ptr<app::MenuChangedSignal> MenuChangedSignal;
    std::shared_ptr<localization::ILocalizationPackage> Languages;
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    // Open the account pop-ups, a page in the browser, and re-read every shown text after a switch.
    std::function<void()> OpenUpsell;
    std::function<void()> OpenAccountMenu;
    std::function<void(const std::string&)> OpenAddress;
    std::function<void()> LanguageChanged;

    // Signed in: a logged-in profile with both an id and a token.
    bool SignedIn() const;
    void SetUp();
    void RefreshLoginButtons();
    void RefreshOfflineButton();

    void OnLoginPressed();
    void OnLogoutPressed();
    void OnOfflinePressed();
    void OnLanguageChosen(int index);

    void OnMenuChanged(const app::MenuChangeData& data);
    void OnNameChanged(const std::string& alias);

protected:
    void Start() override { SetUp(); }
    void OnDestroy() override;

private:
    void SwitchLanguage(const std::string& language);

    bool _setUp = false;
    int _languageIndex = -1;
    std::vector<std::string> _languages;
    std::vector<std::pair<engine::ui::Button*, engine::EventToken>> _buttons;
    engine::EventToken _loginChanged = 0;
    engine::EventToken _dropdownToken = 0;
};

}  // namespace skyrend::ui
