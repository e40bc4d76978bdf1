/*
 * Runs the account pop-ups: choosing between log-in and registration, picking a remembered
 * account, entering an address and its e-mailed code, logging out and reminding guests. The
 * pop-ups pass control by opening one another, and the LogIn flag in the shared Services.Context
 * tells QXIDVerification which path to take, so it is set before Open. Listeners added in
 * Initialize are taken off in Dispose through stored tokens. Replies to requests arrive later in
 * callbacks, which either hold their own copy of the services or check a liveness flag before
 * touching the pop-up.
 */
#include "ui/account/AccountPopups.h"

#include <utility>

#include "app/audio/MusicSignals.h"
#include "app/boot/BootServices.h"
#include "app/boot/MessageBox.h"
#include "data/caches/ApplicationSignals.h"
#include "data/webservices/LogRedaction.h"
#include "engine/GameObject.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/logging/IZarvoLog.h"
#include "localization/catalogue/Loc.h"
#include "platform/account/AccountService.h"
#include "ui/account/VerifyCode.h"
#include "ui/menus/ScreenIds.h"
#include "ui/settings/SettingsViews.h"

namespace skyrend::ui {

namespace {

// These helpers skip null pointers, so a control the layout leaves unset is ignored and callers
// need no check of their own.
void Show(engine::GameObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}
void Show(engine::ui::Button* button, bool shown) {
    if (button != nullptr) button->GetGameObject().SetActive(shown);
}
void Interactable(engine::ui::Button* button, bool interactable) {
    if (button != nullptr) button->SetInteractable(interactable);
}
void SetLabel(engine::ui::Text* text, const std::string& value) {
    if (text != nullptr) text->SetText(value);
}

constexpr const char* ErrorTitle = "Error";

}  // namespace

bool IsValidEmail(const std::string& text) {
    // Static, so the costly compilation of the pattern happens once and not on each keystroke that
    // validates a field.
    static const std::regex pattern{std::string(EmailPattern)};
    return std::regex_match(text, pattern);
}

// ---- shared ----

void AccountPopupServices::Reload() const {
    if (ApplicationReloadSignal) ApplicationReloadSignal->Fire();
}

// Both callbacks are left empty, so callers can't react to the box being dismissed. Without a
// message box the text is dropped silently.
void AccountPopupServices::Box(const std::string& title, const std::string& text) const {
    if (MessageBox)
        MessageBox->Show(title, text, app::MessageBoxType::Confirm, std::nullopt, std::nullopt, {}, {},
                         false);
}

void AccountPopupServices::LogError(const std::string& text) const {
    // The text is passed as an argument and not as the format, so braces inside it aren't taken
    // for placeholders.
    if (Logger) Logger->LogError("{0}", text);
}

// Keeps the token next to its button, because the token is what RemoveAll needs to detach this
// handler and leave other listeners alone.
void ButtonHandlers::Add(engine::ui::Button* button, std::function<void()> handler) {
    if (button == nullptr) return;
    _added.emplace_back(button, button->onClick.Add(std::move(handler)));
}

void ButtonHandlers::RemoveAll() {
    // A button may have been destroyed before its pop-up is disposed, so the liveness check comes
    // before onClick is touched. Clearing the list makes a second call harmless.
    for (auto& [button, token] : _added)
        if (engine::IsAlive(button)) button->onClick.Remove(token);
    _added.clear();
}

// ---- EmailEntry ----

void EmailEntry::Awake() {
    // The field's own events carry only text; they are raised again with the entry itself, so a
    // listener serving several entries knows which one changed. Without a field nothing is
    // subscribed, and OnDestroy tests the same pointer.
    ZarvoBehaviour::Awake();
    if (Field == nullptr) return;
    _select = Field->onSelect.Add([this](const std::string&) { EntrySelected.Invoke(*this); });
    _deselect = Field->onDeselect.Add([this](const std::string&) { EntryDeselected.Invoke(*this); });
    _change = Field->onValueChanged.Add([this](const std::string&) { EntryChanged.Invoke(*this); });
    SetChecked(false);
}

void EmailEntry::OnDestroy() {
    if (Field != nullptr && engine::IsAlive(Field)) {
        Field->onSelect.Remove(_select);
        Field->onDeselect.Remove(_deselect);
        Field->onValueChanged.Remove(_change);
    }
    ZarvoBehaviour::OnDestroy();
}

// Empty optional means there is no field, as opposed to a field with no text. The validators turn
// both into an empty string, which fails the address pattern.
std::optional<std::string> EmailEntry::Text() const {
    if (Field == nullptr) return std::nullopt;
    return Field->text();
}

void EmailEntry::SetText(const std::string& text) {
    if (Field != nullptr) Field->SetText(text);
}

// Only records and shows the verdict; deciding whether the address is valid is up to the owning
// pop-up.
void EmailEntry::SetChecked(bool checked) {
    _checked = checked;
    Show(CheckMark, checked);
}

// ---- RememberedLoginEntry ----

void RememberedLoginEntry::Awake() {
    ZarvoBehaviour::Awake();
    if (EntryButton != nullptr) _entry = EntryButton->onClick.Add([this] { EntryPressed.Invoke(*this); });
    if (XButton != nullptr) _x = XButton->onClick.Add([this] { XPressed.Invoke(*this); });
}

void RememberedLoginEntry::OnDestroy() {
    if (EntryButton != nullptr && engine::IsAlive(EntryButton)) EntryButton->onClick.Remove(_entry);
    if (XButton != nullptr && engine::IsAlive(XButton)) XButton->onClick.Remove(_x);
    ZarvoBehaviour::OnDestroy();
}

// Keeps a copy of the profile, so Profile() stays usable after the account service drops that
// account from its list.
void RememberedLoginEntry::Populate(const data::ProfileSettingsData& profile) {
    _profile = profile;
    SetLabel(Address, profile.ID);
}

// ---- QXIDUpsell ----

void QXIDUpsell::Initialize() {
    OtherMenu::Initialize();
    _buttons.Add(LoginButton, [this] { OnLoginPressed(); });
    _buttons.Add(RegisterButton, [this] { OnRegisterPressed(); });
    _buttons.Add(XButton, [this] { Close(); });
}

void QXIDUpsell::Dispose() {
    _buttons.RemoveAll();
    OtherMenu::Dispose();
}

void QXIDUpsell::OnLoginPressed() {
    // With remembered accounts LogIn isn't set here: QXIDLoginSelect sets it if the user goes on
    // to type an address instead of picking an entry.
    if (Services.Accounts && !Services.Accounts->RememberedKestroProfiles().empty()) {
        Open<QXIDLoginSelect>();
        return;
    }
    if (Services.Context) Services.Context->LogIn = true;
    Open<QXIDVerification>();
}

void QXIDUpsell::OnRegisterPressed() {
    // Must precede Open, since QXIDVerification reads the flag in Initialize to choose its labels
    // and first state.
    if (Services.Context) Services.Context->LogIn = false;
    Open<QXIDVerification>();
}

// ---- QXIDLoginSelect ----

void QXIDLoginSelect::Initialize() {
    OtherMenu::Initialize();
    _buttons.Add(XButton, [this] { Close(); });
    _buttons.Add(LoginButton, [this] { OnLoginPressed(); });
    static const std::vector<data::ProfileSettingsData> none;
    // Without an account service the list is empty and the entries are all hidden.
    const auto& profiles = Services.Accounts ? Services.Accounts->RememberedKestroProfiles() : none;
    for (std::size_t i = 0; i < Entries.size(); ++i) {
        RememberedLoginEntry* entry = Entries[i];
        if (entry == nullptr) continue;
        // Slots are filled in list order. With four slots and two profiles, slots 0 and 1 are
        // shown and 2 and 3 hidden; with six profiles the last two get no slot. Hidden slots get
        // no listeners.
        const bool shown = i < profiles.size();
        entry->GetGameObject().SetActive(shown);
        if (!shown) continue;
        entry->Populate(profiles[i]);
        _entryTokens.push_back(
            {entry,
             {entry->EntryPressed.Add([this](RememberedLoginEntry& e) { OnEntryPressed(e); }),
              entry->XPressed.Add([this](RememberedLoginEntry& e) { OnEntryXPressed(e); })}});
    }
}

void QXIDLoginSelect::Dispose() {
    _buttons.RemoveAll();
    // The token order is the one set up in Initialize: index 0 belongs to EntryPressed, index 1 to
    // XPressed.
    for (auto& [entry, tokens] : _entryTokens) {
        if (!engine::IsAlive(entry)) continue;
        entry->EntryPressed.Remove(tokens[0]);
        entry->XPressed.Remove(tokens[1]);
    }
    _entryTokens.clear();
    OtherMenu::Dispose();
}

void QXIDLoginSelect::OnEntryPressed(RememberedLoginEntry& entry) {
    // Profile() returns a reference into the entry, and Services is a member of this pop-up, so
    // both are copied before Close and only the copies are used afterwards.
    const data::ProfileSettingsData profile = entry.Profile();
    const AccountPopupServices services = Services;
    Close();
    // The chosen login is stored before the reload signal fires, so whoever handles the signal
    // finds the new account already set.
    if (services.Accounts) services.Accounts->SetKestroLogin(profile);
    services.Reload();
}

// Hides the slot at once and leaves the others where they are; the list isn't laid out again.
void QXIDLoginSelect::OnEntryXPressed(RememberedLoginEntry& entry) {
    entry.GetGameObject().SetActive(false);
    if (!Services.Accounts) return;
    Services.Accounts->UnrememberProfile(entry.Profile().ID);
    // Once the last remembered account is gone there is nothing left to select, so the user moves
    // straight on to typing an address.
    if (Services.Accounts->RememberedKestroProfiles().empty()) OnLoginPressed();
}

void QXIDLoginSelect::OnLoginPressed() {
    if (Services.Context) Services.Context->LogIn = true;
    Open<QXIDVerification>();
}

// ---- QXIDMenu ----

void QXIDMenu::Initialize() {
    OtherMenu::Initialize();
    _buttons.Add(XButton, [this] { Close(); });
    _buttons.Add(LogoutButton, [this] { OnLogoutPressed(); });
    // A missing service and a missing login are treated alike: the address label is left as it was
    // and the mistake is logged.
    const auto login = Services.Accounts ? Services.Accounts->KestroLogin() : std::nullopt;
    if (login)
        SetLabel(AddressText, login->ID);
    else
        Services.LogError("The logout menu was opened but the user isn't logged in!");
}

void QXIDMenu::Dispose() {
    _buttons.RemoveAll();
    OtherMenu::Dispose();
}

// Asks first, and the work happens in the confirm callback. Without a message box there is no way
// to confirm, so the press does nothing.
void QXIDMenu::OnLogoutPressed() {
    if (!Services.MessageBox) return;
    Services.MessageBox->Show(
        "LOGGING OUT", "Do you want to log out of your KESTRO ID?  Game progress will be saved.",
        app::MessageBoxType::ConfirmCancel, std::string("CONFIRM"), std::nullopt,
        [this] {
            // Close comes before the request, so the rest of this callback and the reply below use
            // this copy instead of the pop-up's members.
            const AccountPopupServices services = Services;
            Close();
            // The login is read again on confirmation, as it may have changed since the pop-up
            // showed its address.
            const auto login = services.Accounts ? services.Accounts->KestroLogin() : std::nullopt;
            if (!services.Accounts || !login) return;
            if (!services.Online()) {
                services.Box(ErrorTitle, "Log out failed, please try again.");
                return;
            }
            services.Accounts->LogOut(login->ID, [services](const data::AccountLogoutResponse& response) {
                // A successful response isn't enough: the data must be present and say LoggedOut.
                // Otherwise the application isn't reloaded and a box is shown.
                if (response.Success() && response.Data && response.Data->LoggedOut) {
                    services.Reload();
                    return;
                }
                std::string text = "Log out failed, please try again.";
                // A message sent by the backend replaces the general text, translated if it is a
                // known key.
                if (response.Error && !response.Error->Message.empty())
                    text = Loc::TranslateOrKey(response.Error->Message);
                services.Box(ErrorTitle, text);
            });
        },
        {}, false);
}

// ---- QXIDVerification ----

void QXIDVerification::Awake() {
    // The submit buttons start disabled; ValidateLogin, ValidateRegister and OnCodeChanged enable
    // them once their input is acceptable.
    OtherMenu::Awake();
    Interactable(RegisterButton, false);
    Interactable(LoginButton, false);
    Interactable(VerifySubmit, false);
}

// Empty until the first SetState, which Initialize skips when required parts of the layout or the
// context are missing.
std::optional<QXIDVerification::VerificationState> QXIDVerification::State() const {
    if (_states.empty()) return std::nullopt;
    return _states.back();
}

// Escapes the typed address before wrapping it in the colour tag, so markup characters in it are
// shown as text and can't alter the description's formatting.
std::string QXIDVerification::Highlighted(const std::string& address) const {
    return std::string("<color=") + TextColor + ">" + engine::EscapeMarkup(address) + "</color>";
}

void QXIDVerification::Initialize() {
    OtherMenu::Initialize();
    _buttons.Add(BackButton, [this] { GoBack(); });
    _buttons.Add(VerifyCancel, [this] { GoBack(); });
    _buttons.Add(XButton, [this] { OnClosePressed(); });
    _buttons.Add(LoginConfirmOk, [this] { OnClosePressed(); });
    _buttons.Add(RegisterCompleteOk, [this] { OnClosePressed(); });
    _buttons.Add(RegisterIntroButton, [this] { SetState(VerificationState::RegisterEmail); });
    _buttons.Add(RegisterButton, [this] { OnRegisterEmailPressed(); });
    _buttons.Add(LoginButton, [this] { OnLoginPressed(); });
    _buttons.Add(VerifySubmit, [this] { OnSubmitPressed(); });
    if (InfoToggle != nullptr)
        _infoToken = InfoToggle->onValueChanged.Add([this](bool on) { Show(InfoPanel, on); });
    // Ties an entry's change event to a check method. Both registration fields share
    // ValidateRegister, because editing either one can make or break the match between them.
    const auto validate = [this](EmailEntry* entry, void (QXIDVerification::*check)()) {
        if (entry != nullptr)
            _entryTokens.emplace_back(
                entry, entry->EntryChanged.Add([this, check](EmailEntry&) { (this->*check)(); }));
    };
    validate(LoginEmail, &QXIDVerification::ValidateLogin);
    validate(RegisterEmail, &QXIDVerification::ValidateRegister);
    validate(RegisterConfirm, &QXIDVerification::ValidateRegister);
    if (Code != nullptr) _codeToken = Code->Changed.Add([this] { OnCodeChanged(); });
    // The toggle's listener reacts to changes only, so the panel is brought in line with the
    // toggle's starting value here.
    Show(InfoPanel, InfoToggle != nullptr && InfoToggle->isOn());

    // The labels at 0, 1 and 2 are written below, so all of them must exist. On failure the
    // listeners stay attached, but no state is entered.
    if (!Services.Context || LoginEmail == nullptr || ProgressLabels.size() < 3 ||
        std::find(ProgressLabels.begin(), ProgressLabels.end(), nullptr) != ProgressLabels.end())
        return;
    _loginMode = Services.Context->LogIn;
    if (_loginMode) {
        SetLabel(ProgressLabels[0], LoginText);
        SetLabel(ProgressLabels[1], VerifyText);
        SetLabel(ProgressLabels[2], ConfirmText);
        // A prefilled address is used once: it is cleared from the shared context so that a later
        // opening starts blank. ValidateLogin is called directly, so the button's state doesn't
        // depend on SetText raising a change event.
        if (!Services.Context->KestroID.empty()) {
            LoginEmail->SetText(Services.Context->KestroID);
            Services.Context->KestroID.clear();
            ValidateLogin();
        }
        SetState(VerificationState::LoginEmail);
    } else {
        SetLabel(ProgressLabels[0], RegisterText);
        SetLabel(ProgressLabels[1], VerifyText);
        SetLabel(ProgressLabels[2], CompleteText);
        SetState(VerificationState::RegisterIntro);
    }
}

// The liveness flag is lowered first, so a reply still on its way returns before it uses
// listeners, services or controls that are being let go.
void QXIDVerification::Dispose() {
    *_alive = false;
    _buttons.RemoveAll();
    if (InfoToggle != nullptr && engine::IsAlive(InfoToggle)) InfoToggle->onValueChanged.Remove(_infoToken);
    for (auto& [entry, token] : _entryTokens)
        if (engine::IsAlive(entry)) entry->EntryChanged.Remove(token);
    _entryTokens.clear();
    if (Code != nullptr && engine::IsAlive(Code)) Code->Changed.Remove(_codeToken);
    // Releases the shared services and the callbacks; code that needs them after closing has to
    // copy them beforehand, as OnClosePressed does.
    Services = {};
    OtherMenu::Dispose();
}

// Appends to the history as well as switching the view, so calling it twice with one state records
// two steps. Back is hidden on Verify, where VerifyCancel does the same job, and on the two final
// states, which have nothing to go back to.
void QXIDVerification::SetState(VerificationState state) {
    const bool backShown = state != VerificationState::RegisterComplete &&
                           state != VerificationState::Verify && state != VerificationState::LoginConfirm;
    Show(BackButton, backShown);
    float slider = 0.0f;
    switch (state) {
        case VerificationState::RegisterIntro:
        case VerificationState::RegisterEmail:
        case VerificationState::LoginEmail:
            slider = 0.0f;
            break;
        case VerificationState::Verify:
            slider = 0.5f;
            break;
        case VerificationState::RegisterComplete:
        case VerificationState::LoginConfirm:
            slider = 1.0f;
            break;
        default:
            Services.LogError("Unsupported VerificationState: " + std::to_string(static_cast<int>(state)));
            break;
    }
    if (ProgressSlider != nullptr) ProgressSlider->SetValue(slider);
    _states.push_back(state);
    // The enum value doubles as the panel index: Verify is 3, so StatePanels[3] is shown and the
    // others are hidden. Reordering either one breaks the pairing.
    for (std::size_t i = 0; i < StatePanels.size(); ++i)
        Show(StatePanels[i], static_cast<int>(i) == static_cast<int>(state));
}

// With a single state in the history there is no earlier step, so the upsell opens instead.
void QXIDVerification::GoBack() {
    if (_states.size() < 2) {
        Open<QXIDUpsell>();
        return;
    }
    // The previous state is popped too, because SetState pushes it again. From RegisterIntro,
    // RegisterEmail, Verify, both pops leave RegisterIntro, and SetState(RegisterEmail) makes the
    // history RegisterIntro, RegisterEmail.
    _states.pop_back();
    const VerificationState previous = _states.back();
    _states.pop_back();
    SetState(previous);
}

void QXIDVerification::OnClosePressed() {
    // Dispose empties Services, so the flag and the services are taken before Close. The restart
    // waits until here so that the user sees the final panel first.
    const bool restart = _needsRestart;
    const AccountPopupServices services = Services;
    Close();
    if (restart) services.Reload();
}

void QXIDVerification::ValidateLogin() {
    if (LoginEmail == nullptr) return;
    LoginEmail->SetChecked(IsValidEmail(LoginEmail->Text().value_or("")));
    Interactable(LoginButton, LoginEmail->IsChecked());
}

void QXIDVerification::ValidateRegister() {
    if (RegisterEmail == nullptr || RegisterConfirm == nullptr) return;
    const std::string first = RegisterEmail->Text().value_or("");
    const std::string second = RegisterConfirm->Text().value_or("");
    RegisterEmail->SetChecked(IsValidEmail(first));
    // The confirmation is checked only if it is valid and equal to the first address, character by
    // character. Its check mark therefore implies a valid first address too, and it alone can
    // decide the button.
    RegisterConfirm->SetChecked(IsValidEmail(second) && second == first);
    Interactable(RegisterButton, RegisterConfirm->IsChecked());
}

void QXIDVerification::OnCodeChanged() {
    // Compares length only: five characters keep the button disabled and six enable it. Whether
    // the code is right is for the backend to say.
    Interactable(VerifySubmit, Code != nullptr && Code->Text().size() == VerifyCodeLength);
}

void QXIDVerification::OnRegisterEmailPressed() {
    if (RegisterEmail == nullptr || RegisterConfirm == nullptr || Newsletter == nullptr) return;
    // Validated again on the press, so the request relies on the fields' present contents and not
    // on the button having been disabled in time.
    ValidateRegister();
    if (!RegisterConfirm->IsChecked()) {
        Services.LogError("The user was able to submit registration with an invalid email");
        return;
    }
    // Kept as a member because the reply's description and the later Verify request must use the
    // address that was submitted, even if the field is edited meanwhile.
    _providedAddress = RegisterEmail->Text().value_or("");
    if (!Services.Accounts || !Services.Online()) {
        Services.Box(ErrorTitle, "Registration failed, please try again.");
        return;
    }
    Services.Spin(true, RegisterSpinner);
    Services.Accounts->Register(
        _providedAddress, Newsletter->isOn(),
        [this, alive = std::weak_ptr<bool>(_alive)](const data::AccountRegisterResponse& response) {
            // The weak pointer fails to lock once the pop-up is destroyed, and the flag reads
            // false once it is disposed. Either way the reply must return before reaching a member
            // through this.
            if (const auto held = alive.lock(); !held || !*held) return;
            Services.Spin(false, RegisterSpinner);
            if (!response.Success() || !response.Data) {
                Services.Box(ErrorTitle, "Registration failed, please try again.");
            } else if (response.Data->UserFound) {
                // A known address isn't registered twice; the state stays at RegisterEmail, so the
                // user can correct the address or go back.
                Services.Box(
                    ErrorTitle,
                    "This email is already associated with a different kestro ID, please try logging in.");
            } else {
                SetLabel(VerifyDescription, "A verification code has been sent to your email at\n" +
                                                Highlighted(_providedAddress) +
                                                "\nPlease enter the verification code below.");
                SetState(VerificationState::Verify);
            }
        });
}

void QXIDVerification::OnLoginPressed() {
    if (LoginEmail == nullptr) return;
    const std::string address = LoginEmail->Text().value_or("");
    if (!IsValidEmail(address)) {
        Services.LogError("The user was able to submit login with an invalid email");
        return;
    }
    _providedAddress = address;
    if (!Services.Accounts || !Services.Online()) {
        Services.Box(ErrorTitle, "Login failed, please try again.");
        return;
    }
    Services.Spin(true, LoginSpinner);
    // The reply has three outcomes: a failure shows a box, a known address moves on to the code,
    // and an unknown one leads to an offer to register.
    Services.Accounts->LogIn(_providedAddress, [this, alive = std::weak_ptr<bool>(_alive)](
                                                   const data::AccountLoginResponse& response) {
        if (const auto held = alive.lock(); !held || !*held) return;
        Services.Spin(false, LoginSpinner);
        if (!response.Success() || !response.Data) {
            Services.Box(ErrorTitle, "Login failed, please try again.");
        } else if (response.Data->UserFound) {
            // If the translation is missing, the highlighted address alone is shown, so the user
            // still sees where the code went.
            SetLabel(VerifyDescription,
                     Loc::Translate("qxid.verificationsent", {Highlighted(_providedAddress)})
                         .value_or(Highlighted(_providedAddress)));
            SetState(VerificationState::Verify);
        } else if (Services.MessageBox) {
            Services.MessageBox->Show(
                Loc::TranslateOrKey("qxid.registerheader"), Loc::TranslateOrKey("qxid.notfound"),
                app::MessageBoxType::ConfirmCancelX, Loc::TranslateOrKey("qxid.registernow"), std::nullopt,
                [this, alive] {
                    // Checked a second time, since the pop-up may be closed between the reply and
                    // the user's answer to this box.
                    if (const auto held = alive.lock(); held && *held)
                        SetState(VerificationState::RegisterEmail);
                },
                {}, false);
        }
    });
}

void QXIDVerification::OnSubmitPressed() {
    if (Code == nullptr || RememberMe == nullptr) return;
    const std::string code = Code->Text();
    // The same length test that enables the button, repeated so that a short code isn't sent when
    // this method is reached another way.
    if (code.size() != VerifyCodeLength) {
        Services.LogError("The user was able to press submit with an invalid code");
        return;
    }
    if (!Services.Accounts || !Services.Online()) {
        Services.Box(ErrorTitle, "Verification failed, please try again.");
        return;
    }
    Services.Spin(true, VerifySpinner);
    Services.Accounts->Verify(
        _providedAddress, code, RememberMe->isOn(),
        [this, alive = std::weak_ptr<bool>(_alive)](const data::AccountVerifyResponse& response) {
            if (const auto held = alive.lock(); !held || !*held) return;
            OnVerified(response);
        });
}

// Runs after the caller's liveness check. The spinner stops before the outcome is examined, so no
// early return leaves it turning.
void QXIDVerification::OnVerified(const data::AccountVerifyResponse& response) {
    Services.Spin(false, VerifySpinner);
    if (!response.Success() || !response.Data) {
        Services.Box(ErrorTitle, "Verification failed, please try again.");
        return;
    }
    const data::AccountVerifyResponseData& reply = *response.Data;
    // The state remains Verify, so the user can type a newer code without starting over.
    if (reply.CodeInvalid || reply.CodeExpired) {
        Services.Box("Incorrect Code", "Please use the most recent code sent to your email.");
        return;
    }
    // A reply that claims success without an id or a token is handled as a failure. It is redacted
    // before logging because it can carry the account token.
    if (reply.KestroID.empty() || reply.KestroToken.empty()) {
        Services.LogError("Verification succeeded but there is a null kestro id or token: " +
                          data::LogRedaction::Redact(response.ToString()));
        Services.Box(ErrorTitle, "Verification failed, please try again.");
        return;
    }
    if (!Services.Context) return;
    // The mode was fixed in Initialize and decides the final panel. Setting _needsRestart here
    // only marks the restart; OnClosePressed carries it out.
    if (_loginMode) {
        _needsRestart = true;
        SetState(VerificationState::LoginConfirm);
        return;
    }
    // The request for a restart is cleared as it is taken over, so it applies to one registration
    // and not to later ones.
    if (Services.Context->ForceRestartWhenRegistered) {
        Services.Context->ForceRestartWhenRegistered = false;
        _needsRestart = true;
    }
    SetState(VerificationState::RegisterComplete);
}

// ---- QXIDLoginReminder ----

void QXIDLoginReminder::Initialize() {
    OtherMenu::Initialize();
    _buttons.Add(CancelButton, [this] { Close(); });
    _buttons.Add(ExitButton, [this] { Close(); });
    _buttons.Add(OkButton, [this] { OnOkPressed(); });
}

void QXIDLoginReminder::Dispose() {
    _buttons.RemoveAll();
    OtherMenu::Dispose();
}

void QXIDLoginReminder::OnOkPressed() {
    // Static because its address is handed to the signal: the pointer stays valid after this
    // method returns.
    static constexpr SettingTabType AccountTab = SettingTabType::Account;
    // The settings screen is requested before the upsell opens, so the account tab lies beneath
    // the pop-up.
    if (RequestActiveMenu)
        RequestActiveMenu->Fire(app::ScreenTransitionType::PopToRoot, ScreenId::Settings, &AccountTab);
    Open<QXIDUpsell>();
}

}  // namespace skyrend::ui
