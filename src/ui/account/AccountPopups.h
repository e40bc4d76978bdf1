#pragma once
// The maker account's pop-ups, opened one at a time through the pop-up layer:
//  - QXIDUpsell: log in (the remembered accounts when there are any) or register;
//  - QXIDLoginSelect: a remembered account to switch to (the application restarts), forgotten with its X;
//  - QXIDVerification: address entry, the e-mailed code and the confirmation, one pop-up with six states
//    for both registration and login; the login path restarts the application when it closes, the
//    registration path only when the boot screen asked for it (QXIDContext);
//  - QXIDMenu: the logged-in address and the log-out, which restarts once the backend confirms it;
//  - QXIDLoginReminder: the reminder for guests, whose OK leads to the upsell over the settings' account tab.
// Backend requests spin the layer's spinner over the pressed control until the answer; every failure shows
// its box. Offline nothing is sent and the failure box shows at once.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "data/settings/UserSettingsRecord.h"
#include "data/webservices/AccountResponses.h"
#include "engine/Event.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "ui/overlays/OtherMenuSystem.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class InputField;
class Slider;
class Text;
class Toggle;
}  // namespace engine::ui
namespace zarvo {
class IZarvoLog;
}
namespace skyrend::app {
class IMessageBox;
class RequestActiveMenuSignal;
struct QXIDContext;
}  // namespace skyrend::app
namespace skyrend::data {
class ApplicationReloadSignal;
}
namespace skyrend::platform {
class AccountService;
}

namespace skyrend::ui {

class SpinnerTarget;
class VerifyCode;

// The pattern of a valid address, matched against the whole text. std::regex reads "-" after a class
// escape as a range, so the hyphen in the character classes is escaped; the classes are the same.
inline constexpr std::string_view EmailPattern =
    R"(^([\w\-\.]+)@((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.)|(([\w\-]+\.)+))([a-zA-Z]{2,4}|[0-9]{1,3})(\]?)$)";
bool IsValidEmail(const std::string& text);

// What the account pop-ups share: the service, the mode between them, the message box, the restart, the
// spinner and whether requests go out.
struct AccountPopupServices {
    std::shared_ptr<platform::AccountService> Accounts;
    std::shared_ptr<app::QXIDContext> Context;
    std::shared_ptr<app::IMessageBox> MessageBox;
    std::shared_ptr<data::ApplicationReloadSignal> ApplicationReloadSignal;
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::function<void(bool spinning, SpinnerTarget* target)> Spinner;
    std::function<bool()> ServiceAvailable;

    bool Online() const { return !ServiceAvailable || ServiceAvailable(); }
    void Spin(bool spinning, SpinnerTarget* target) const {
        if (Spinner) Spinner(spinning, target);
    }
    void Reload() const;
    // A one-button box with the default confirm text.
    void Box(const std::string& title, const std::string& text) const;
    void LogError(const std::string& text) const;
};

// One address field with its check mark.
class EmailEntry final : public zarvo::ZarvoBehaviour {
public:
    engine::ui::InputField* Field = nullptr;
    engine::GameObject* CheckMark = nullptr;

    engine::Event<EmailEntry&> EntrySelected;
    engine::Event<EmailEntry&> EntryDeselected;
    engine::Event<EmailEntry&> EntryChanged;

    std::optional<std::string> Text() const;
    void SetText(const std::string& text);
    bool IsChecked() const { return _checked; }
    void SetChecked(bool checked);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool _checked = false;
    engine::EventToken _select = 0, _deselect = 0, _change = 0;
};

// One remembered account of the login select.
class RememberedLoginEntry final : public zarvo::ZarvoBehaviour {
public:
    engine::ui::Button* EntryButton = nullptr;
    engine::ui::Button* XButton = nullptr;
    engine::ui::Text* Address = nullptr;

    engine::Event<RememberedLoginEntry&> EntryPressed;
    engine::Event<RememberedLoginEntry&> XPressed;

    void Populate(const data::ProfileSettingsData& profile);
    const data::ProfileSettingsData& Profile() const { return _profile; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    data::ProfileSettingsData _profile;
    engine::EventToken _entry = 0, _x = 0;
};

// Button listeners a pop-up adds at Initialize and removes at Dispose.
class ButtonHandlers {
public:
    void Add(engine::ui::Button* button, std::function<void()> handler);
    void RemoveAll();

private:
    std::vector<std::pair<engine::ui::Button*, engine::EventToken>> _added;
};

class QXIDUpsell final : public OtherMenu {
public:
    static constexpr const char* Layout = "QXIDUpsell";

    engine::ui::Button* LoginButton = nullptr;
    engine::ui::Button* RegisterButton = nullptr;
    engine::ui::Button* XButton = nullptr;
    AccountPopupServices Services;

    void Initialize() override;
    void Dispose() override;
    void OnLoginPressed();
    void OnRegisterPressed();

private:
    ButtonHandlers _buttons;
};

class QXIDLoginSelect final : public OtherMenu {
public:
    static constexpr const char* Layout = "QXIDLoginSelect";

    engine::ui::Button* XButton = nullptr;
    engine::ui::Button* LoginButton = nullptr;
    std::vector<RememberedLoginEntry*> Entries;
    AccountPopupServices Services;

    void Initialize() override;
    void Dispose() override;
    void OnEntryPressed(RememberedLoginEntry& entry);
    void OnEntryXPressed(RememberedLoginEntry& entry);
    void OnLoginPressed();

private:
    ButtonHandlers _buttons;
    std::vector<std::pair<RememberedLoginEntry*, std::array<engine::EventToken, 2>>> _entryTokens;
};

class QXIDMenu final : public OtherMenu {
public:
    static constexpr const char* Layout = "QXIDMenu";

    engine::ui::Button* XButton = nullptr;
    engine::ui::Text* AddressText = nullptr;
    engine::ui::Button* LogoutButton = nullptr;
    AccountPopupServices Services;

    void Initialize() override;
    void Dispose() override;
    void OnLogoutPressed();

private:
    ButtonHandlers _buttons;
};

class QXIDVerification final : public OtherMenu {
public:
    static constexpr const char* Layout = "QXIDVerification";
    static constexpr const char* RegisterText = "Register";
    static constexpr const char* LoginText = "Log In";
    static constexpr const char* VerifyText = "Verify";
    static constexpr const char* ConfirmText = "Confirm";
    static constexpr const char* CompleteText = "Complete";
    static constexpr const char* TextColor = "#ffcc33";
    static constexpr std::size_t VerifyCodeLength = 6;

    enum class VerificationState : int {
        RegisterIntro = 0,
        RegisterEmail = 1,
        RegisterComplete = 2,
        Verify = 3,
        LoginEmail = 4,
        LoginConfirm = 5
    };

    // Designer data: a panel per state (in the order of VerificationState) and the controls.
    std::vector<engine::GameObject*> StatePanels;
    engine::ui::Button* BackButton = nullptr;
    engine::ui::Button* XButton = nullptr;
    engine::ui::Slider* ProgressSlider = nullptr;
    std::vector<engine::ui::Text*> ProgressLabels;
    EmailEntry* LoginEmail = nullptr;
    engine::ui::Toggle* RememberMe = nullptr;
    engine::ui::Toggle* InfoToggle = nullptr;
    engine::GameObject* InfoPanel = nullptr;
    engine::ui::Button* LoginButton = nullptr;
    SpinnerTarget* LoginSpinner = nullptr;
    engine::ui::Button* RegisterIntroButton = nullptr;
    EmailEntry* RegisterEmail = nullptr;
    EmailEntry* RegisterConfirm = nullptr;
    engine::ui::Toggle* Newsletter = nullptr;
    engine::ui::Button* RegisterButton = nullptr;
    SpinnerTarget* RegisterSpinner = nullptr;
    engine::ui::Button* VerifyCancel = nullptr;
    engine::ui::Button* VerifySubmit = nullptr;
    engine::ui::Text* VerifyDescription = nullptr;
    VerifyCode* Code = nullptr;
    SpinnerTarget* VerifySpinner = nullptr;
    engine::ui::Button* LoginConfirmOk = nullptr;
    engine::ui::Button* RegisterCompleteOk = nullptr;
    AccountPopupServices Services;

    void Initialize() override;
    void Dispose() override;

    std::optional<VerificationState> State() const;
    const std::vector<VerificationState>& Visited() const { return _states; }
    bool NeedsRestart() const { return _needsRestart; }
    const std::string& ProvidedAddress() const { return _providedAddress; }

    void SetState(VerificationState state);
    void GoBack();
    void OnClosePressed();
    void OnRegisterEmailPressed();
    void OnLoginPressed();
    void OnSubmitPressed();

protected:
    void Awake() override;

private:
    void ValidateLogin();
    void ValidateRegister();
    void OnCodeChanged();
    void OnVerified(const data::AccountVerifyResponse& response);
    std::string Highlighted(const std::string& address) const;

    ButtonHandlers _buttons;
    engine::EventToken _infoToken = 0, _codeToken = 0;
    std::vector<std::pair<EmailEntry*, engine::EventToken>> _entryTokens;
    std::vector<VerificationState> _states;
    std::string _providedAddress;
    bool _needsRestart = false;
    bool _loginMode = false;
    // Replies to a pop-up already closed find it gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class QXIDLoginReminder final : public OtherMenu {
public:
    static constexpr const char* Layout = "QXIDLoginReminder";

    engine::ui::Button* CancelButton = nullptr;
    engine::ui::Button* OkButton = nullptr;
    engine::ui::Button* ExitButton = nullptr;
    std::shared_ptr<app::RequestActiveMenuSignal> RequestActiveMenu;

    void Initialize() override;
    void Dispose() override;
    void OnOkPressed();

private:
    ButtonHandlers _buttons;
};

}  // namespace skyrend::ui
