/*
 * Ties the account tab's widgets to the login service, the user settings, the language package and
 * the injected callbacks that open pop-ups and pages. SetUp attaches the handlers once and fills
 * the name, user id, languages and button states; OnDestroy takes the handlers off again with the
 * stored tokens. Whether the player is signed in is worked out from the user settings at the
 * moment of asking, not stored here. Going offline and confirming a language both end in the
 * application reload signal.
 */
#include "ui/settings/AccountSettings.h"

#include <algorithm>
#include <utility>

#include "app/boot/MessageBox.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/PlayerCacheSignals.h"
#include "data/caches/UserSettingsData.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/logging/IZarvoLog.h"
#include "localization/catalogue/Loc.h"
#include "localization/package/ILocalizationPackage.h"
#include "platform/account/AccountService.h"
#include "ui/menus/ScreenIds.h"

namespace skyrend::ui {

namespace {

void SetLabel(engine::ui::Text* text, const std::string& value) {
    if (text != nullptr) text->SetText(value);
}

// The key stays the same and only the language varies, so a dropdown option shows the term as that
// language's own table has it. A language without the term is shown by its raw identifier, so the
// option is still there to pick.
std::string TermIn(const localization::ILocalizationPackage& package, std::string_view key,
                   const std::string& language) {
    const auto text = package.GetTermText(key, language);
    return text ? std::string(*text) : language;
}

}  // namespace

bool AccountSettingsView::SignedIn() const {
    return UserSettings && UserSettings->LoggedInProfile && !UserSettings->LoggedInProfile->ID.empty() &&
           !UserSettings->LoggedInProfile->Token.empty();
}

// Public as well as called from Start, so the flag makes a second call do nothing; without it the
// handlers would be added twice and one press would act twice.
void AccountSettingsView::SetUp() {
    if (_setUp) return;
    _setUp = true;
    if (UserIdText != nullptr) {
        // Without the player cache the label stands alone, with no number behind it.
        std::string text = Loc::TranslateOrKey("settings.userid");
        if (PlayerCache) text += std::to_string(PlayerCache->UserID());
        UserIdText->SetText(std::move(text));
    }
    // The token is kept beside its button because OnDestroy needs both to take the handler off.
    const auto listen = [this](engine::ui::Button* button, std::function<void()> handler) {
        if (button != nullptr) _buttons.emplace_back(button, button->onClick.Add(std::move(handler)));
    };
    listen(LoginButton, [this] { OnLoginPressed(); });
    listen(LogoutButton, [this] { OnLogoutPressed(); });
    // The pointer leads to the view's own string, so the address is read at the press and not at
    // set-up. An empty address opens nothing, but the sound still plays.
    const auto page = [this](const std::string* address) {
        return [this, address] {
            if (OpenAddress && !address->empty()) OpenAddress(*address);
            Select.Play();
        };
    };
    listen(CommunityButton, page(&CommunityURL));
    listen(TermsButton, page(&TermsURL));
    listen(SupportButton, page(&SupportURL));
    listen(OfflineButton, [this] { OnOfflinePressed(); });
    listen(LanguageOpener, [this] {
        if (LanguageDropdown == nullptr) return;
        if (LanguageDropdown->IsExpanded())
            LanguageDropdown->Hide();
        else
            LanguageDropdown->Show();
    });
    if (AccountService)
        _loginChanged = AccountService->KestroLoginChanged.Add([this] { RefreshLoginButtons(); });
    if (MenuChangedSignal) MenuChangedSignal->Register(this, &AccountSettingsView::OnMenuChanged);
    if (LanguageDropdown != nullptr && Languages) {
        // The options are added in the order of _languages, so an index from the dropdown is also
        // an index into that list. OnLanguageChosen relies on this.
        _languages = Languages->GetLanguages();
        std::vector<std::string> names;
        for (const std::string& language : _languages)
            names.push_back(TermIn(*Languages, "settings.localizedlanguagename", language));
        LanguageDropdown->ClearOptions();
        LanguageDropdown->AddOptions(names);
        const auto current = std::find(_languages.begin(), _languages.end(), Languages->CurrentLanguage());
        // A current language that is not in the list falls back to the first option. With en, de,
        // fr listed and de current, the index is 1.
        _languageIndex = current != _languages.end() ? static_cast<int>(current - _languages.begin()) : 0;
        // The value is set silently and before the listener is added, so filling the dropdown does
        // not count as the player's choice.
        LanguageDropdown->SetValueWithoutNotify(_languageIndex);
        _dropdownToken = LanguageDropdown->onValueChanged.Add([this](int index) { OnLanguageChosen(index); });
    }
    if (NameChangedSignal) NameChangedSignal->Register(this, &AccountSettingsView::OnNameChanged);
    // The tab may first show after the screen arrived: the name is filled now too.
    app::MenuChangeData arrived;
    // OnMenuChanged ignores other screens, so the arrival made up here must name the settings
    // screen.
    arrived.NewScreen = ScreenId::Settings;
    OnMenuChanged(arrived);
    RefreshLoginButtons();
    RefreshOfflineButton();
}

void AccountSettingsView::OnDestroy() {
    // A button may be destroyed before this view, so it is checked before its event is touched.
    for (auto& [button, token] : _buttons)
        if (engine::IsAlive(button)) button->onClick.Remove(token);
    _buttons.clear();
    if (AccountService) AccountService->KestroLoginChanged.Remove(_loginChanged);
    if (MenuChangedSignal) MenuChangedSignal->UnRegister(this, &AccountSettingsView::OnMenuChanged);
    if (NameChangedSignal) NameChangedSignal->UnRegister(this, &AccountSettingsView::OnNameChanged);
    if (LanguageDropdown != nullptr && engine::IsAlive(LanguageDropdown))
        LanguageDropdown->onValueChanged.Remove(_dropdownToken);
    // Released only now, since the removals above still go through them.
    AccountService.reset();
    MenuChangedSignal.reset();
    NameChangedSignal.reset();
    ZarvoBehaviour::OnDestroy();
}

void AccountSettingsView::RefreshLoginButtons() {
    const bool signedIn = SignedIn();
    if (LoginButton != nullptr) LoginButton->GetGameObject().SetActive(!signedIn);
    if (LogoutButton != nullptr) LogoutButton->GetGameObject().SetActive(signedIn);
}

// The label names what a press will do, not the present state: while offline it reads GO ONLINE.
void AccountSettingsView::RefreshOfflineButton() {
    SetLabel(OfflineText, UserSettings && UserSettings->OfflineMode ? GoOnlineText : GoOfflineText);
}

// RefreshLoginButtons hides this button while signed in, so a press in that state means the
// buttons are out of step with the profile. It is logged and opens nothing.
void AccountSettingsView::OnLoginPressed() {
    if (SignedIn()) {
        if (Logger) Logger->LogError("The login button was pressed while signed in");
        return;
    }
    if (OpenUpsell) OpenUpsell();
    Select.Play();
}

void AccountSettingsView::OnLogoutPressed() {
    if (!SignedIn()) {
        if (Logger) Logger->LogError("The logout button was pressed while signed out");
        return;
    }
    if (OpenAccountMenu) OpenAccountMenu();
    Select.Play();
}

void AccountSettingsView::OnOfflinePressed() {
    if (UserSettings) {
        // The new mode is saved before the reload signal goes out, so the restart can read it from
        // the saved settings.
        UserSettings->OfflineMode = !UserSettings->OfflineMode;
        UserSettings->Save();
    }
    RefreshOfflineButton();
    if (ApplicationReloadSignal) ApplicationReloadSignal->Fire();
    Select.Play();
}

// The shown texts are read again only when the package reports that it took the language.
void AccountSettingsView::SwitchLanguage(const std::string& language) {
    if (Languages && Languages->SetCurrentLanguage(language) && LanguageChanged) LanguageChanged();
}

void AccountSettingsView::OnLanguageChosen(int index) {
    if (!Languages || index < 0 || index >= static_cast<int>(_languages.size())) return;
    // Copied before the switch, because the cancel handler runs later and needs the language that
    // was current before it.
    const std::string previous = Languages->CurrentLanguage();
    const std::string chosen = _languages[static_cast<std::size_t>(index)];
    if (chosen == previous) return;
    SwitchLanguage(chosen);
    if (!MessageBox) return;
    // The language is already switched when the box opens, so confirming only has to reload.
    // _languageIndex still holds the place found in SetUp: with en, de, fr and de current,
    // choosing index 2 shows fr, and cancelling goes back to de and index 1.
    MessageBox->Show(
        Loc::TranslateOrKey("settings.changelanguageheader"),
        Loc::TranslateOrKey("settings.changelanguageprompt"), app::MessageBoxType::ConfirmCancel,
        Loc::TranslateOrKey("general.reset"), Loc::TranslateOrKey("general.cancel"),
        [this] {
            if (ApplicationReloadSignal) ApplicationReloadSignal->Fire();
        },
        [this, previous] {
            SwitchLanguage(previous);
            if (LanguageDropdown != nullptr) LanguageDropdown->SetValueWithoutNotify(_languageIndex);
        },
        false);
}

// The name is read from the cache at each arrival on the settings screen; without a loaded profile
// the old text stays.
void AccountSettingsView::OnMenuChanged(const app::MenuChangeData& data) {
    if (data.NewScreen != ScreenId::Settings || NameText == nullptr || !PlayerCache) return;
    if (PlayerCache->UserData && PlayerCache->UserData->Profile)
        NameText->SetText(PlayerCache->UserData->Profile->Alias);
}

void AccountSettingsView::OnNameChanged(const std::string& alias) {
    SetLabel(NameText, alias);
}

}  // namespace skyrend::ui
