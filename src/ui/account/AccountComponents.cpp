/*
 * Describes the account pop-ups to the layout system and binds what opens them. The Describe
 * functions tie layout field names to component members, RegisterAccountComponents declares the
 * components with them, and RegisterAccountPopups makes the pop-up classes known to the menu
 * system. AccountInstaller binds two users of these pop-ups: OverlayAccountPopups opens the upsell
 * on request, and QXIDLoginController is handed a callback that opens the login reminder. Both go
 * through OpenOverlayPopup, which does nothing once the overlay layer is gone.
 */
#include "ui/account/AccountComponents.h"

#include <memory>

#include "app/audio/MusicSignals.h"
#include "app/boot/BootServices.h"
#include "app/boot/MessageBox.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/UserSettingsData.h"
#include "data/webservices/IAPIService.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/di/IContainer.h"
#include "foundation/logging/IZarvoLog.h"
#include "online/client/GameSignals.h"
#include "platform/account/AccountService.h"
#include "ui/account/AccountPopups.h"
#include "ui/account/LoginReminder.h"
#include "ui/account/VerifyCode.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/layout/UiDeclaration.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/overlays/Spinner.h"

namespace skyrend::ui {

namespace {

// Adds a build step that fills a pop-up's service block from the build context. The member pointer
// says where the block sits, so one template serves several pop-up classes; the lambda captures
// just that pointer and is given the pop-up itself when it runs. The assignments replace whatever
// the block held for these services before.
template <class T>
void AccountServices(LayoutOf<T>& t, AccountPopupServices T::*member) {
    t.OnBuild([member](T& popup, UiBuildContext& context) {
        AccountPopupServices& services = popup.*member;
        services.Accounts = context.Injected<platform::AccountService>();
        services.Context = context.Injected<app::QXIDContext>();
        services.MessageBox = context.Injected<app::MessageBox>();
        services.ApplicationReloadSignal = context.Injected<data::ApplicationReloadSignal>();
        services.Logger = context.Injected<zarvo::IZarvoLog>();
        // The spinner and the availability check are not injected as they are: helpers derive them
        // from the overlay layer, and from the API service together with the user settings.
        services.Spinner = OverlaySpinner(context.Injected<OverlayLayer>());
        services.ServiceAvailable = BackendAvailable(context.Injected<data::IAPIService>(),
                                                     context.Injected<data::UserSettingsData>());
    });
}

void DescribeEmailEntry(LayoutOf<EmailEntry>& t) {
    t.Field("Field", &EmailEntry::Field).Required();
    // Not marked Required, unlike the input field, so a layout may leave the check mark out.
    t.Field("CheckMark", &EmailEntry::CheckMark);
}

void DescribeRememberedEntry(LayoutOf<RememberedLoginEntry>& t) {
    t.Field("EntryButton", &RememberedLoginEntry::EntryButton);
    t.Field("XButton", &RememberedLoginEntry::XButton);
    t.Field("Address", &RememberedLoginEntry::Address);
}

void DescribeCodeEntry(LayoutOf<VerifyCodeEntry>& t) {
    t.Field("Label", &VerifyCodeEntry::Label).Required();
    t.Field("Stroke", &VerifyCodeEntry::Stroke);
    t.Field("Button", &VerifyCodeEntry::Button);
}

void DescribeCode(LayoutOf<VerifyCode>& t) {
    t.Field("Entries", &VerifyCode::Entries).Required();
}

void DescribeUpsell(LayoutOf<QXIDUpsell>& t) {
    AccountServices(t, &QXIDUpsell::Services);
    t.Field("LoginButton", &QXIDUpsell::LoginButton);
    t.Field("RegisterButton", &QXIDUpsell::RegisterButton);
    t.Field("XButton", &QXIDUpsell::XButton);
}

void DescribeLoginSelect(LayoutOf<QXIDLoginSelect>& t) {
    AccountServices(t, &QXIDLoginSelect::Services);
    t.Field("XButton", &QXIDLoginSelect::XButton);
    t.Field("LoginButton", &QXIDLoginSelect::LoginButton);
    t.Field("Entries", &QXIDLoginSelect::Entries);
}

void DescribeMenu(LayoutOf<QXIDMenu>& t) {
    AccountServices(t, &QXIDMenu::Services);
    t.Field("XButton", &QXIDMenu::XButton);
    t.Field("Address", &QXIDMenu::AddressText);
    t.Field("LogoutButton", &QXIDMenu::LogoutButton);
}

void DescribeVerification(LayoutOf<QXIDVerification>& t) {
    using V = QXIDVerification;
    AccountServices(t, &V::Services);
    // The one Required field of this pop-up; code that touches the others has to expect some to be
    // absent from the layout.
    t.Field("StatePanels", &V::StatePanels).Required();
    t.Field("BackButton", &V::BackButton);
    t.Field("XButton", &V::XButton);
    t.Field("ProgressSlider", &V::ProgressSlider);
    t.Field("ProgressLabels", &V::ProgressLabels);
    t.Field("LoginEmail", &V::LoginEmail);
    t.Field("RememberMe", &V::RememberMe);
    t.Field("InfoToggle", &V::InfoToggle);
    t.Field("InfoPanel", &V::InfoPanel);
    t.Field("LoginButton", &V::LoginButton);
    t.Field("LoginSpinner", &V::LoginSpinner);
    t.Field("RegisterIntroButton", &V::RegisterIntroButton);
    t.Field("RegisterEmail", &V::RegisterEmail);
    t.Field("RegisterConfirm", &V::RegisterConfirm);
    t.Field("Newsletter", &V::Newsletter);
    t.Field("RegisterButton", &V::RegisterButton);
    t.Field("RegisterSpinner", &V::RegisterSpinner);
    t.Field("VerifyCancel", &V::VerifyCancel);
    t.Field("VerifySubmit", &V::VerifySubmit);
    t.Field("VerifyDescription", &V::VerifyDescription);
    t.Field("Code", &V::Code);
    t.Field("VerifySpinner", &V::VerifySpinner);
    t.Field("LoginConfirmOk", &V::LoginConfirmOk);
    t.Field("RegisterCompleteOk", &V::RegisterCompleteOk);
}

void DescribeReminder(LayoutOf<QXIDLoginReminder>& t) {
    // The reminder takes this single injected member in place of the service block that the other
    // four pop-ups get.
    t.Inject(&QXIDLoginReminder::RequestActiveMenu);
    t.Field("CancelButton", &QXIDLoginReminder::CancelButton);
    t.Field("OkButton", &QXIDLoginReminder::OkButton);
    t.Field("ExitButton", &QXIDLoginReminder::ExitButton);
}

// Adapts the upsell pop-up to the app's IAccountPopups interface. The opener is built once in the
// constructor and holds the overlay layer weakly, so this object does not keep the layer alive,
// and OpenUpsell has no effect after the layer has gone.
class OverlayAccountPopups final : public app::IAccountPopups {
public:
    explicit OverlayAccountPopups(std::weak_ptr<OverlayLayer> overlays)
        : _open(OpenOverlayPopup<QXIDUpsell>(std::move(overlays))) {}
    void OpenUpsell() override { _open(); }

private:
    std::function<void()> _open;
};

}  // namespace

// The component names here and the field names in the Describe functions are plain strings, so the
// compiler cannot catch a mismatch with the layouts: a C++ member can be renamed freely, a string
// only together with the layouts that use it.
void RegisterAccountComponents(UiComponentRegistry& registry) {
    registry.Declare<EmailEntry>("EmailEntry", &DescribeEmailEntry);
    registry.Declare<RememberedLoginEntry>("RememberedLoginEntry", &DescribeRememberedEntry);
    registry.Declare<VerifyCodeEntry>("VerifyCodeEntry", &DescribeCodeEntry);
    registry.Declare<VerifyCode>("VerifyCode", &DescribeCode);
    registry.Declare<QXIDUpsell>("QXIDUpsell", &DescribeUpsell);
    registry.Declare<QXIDLoginSelect>("QXIDLoginSelect", &DescribeLoginSelect);
    registry.Declare<QXIDMenu>("QXIDMenu", &DescribeMenu);
    registry.Declare<QXIDVerification>("QXIDVerification", &DescribeVerification);
    registry.Declare<QXIDLoginReminder>("QXIDLoginReminder", &DescribeReminder);
}

// Covers the five classes that open as menus; the other four declared components, such as
// EmailEntry, have no entry here.
void RegisterAccountPopups(OtherMenuSystem& menus) {
    menus.RegisterMenu<QXIDUpsell>(QXIDUpsell::Layout);
    menus.RegisterMenu<QXIDLoginSelect>(QXIDLoginSelect::Layout);
    menus.RegisterMenu<QXIDMenu>(QXIDMenu::Layout);
    menus.RegisterMenu<QXIDVerification>(QXIDVerification::Layout);
    menus.RegisterMenu<QXIDLoginReminder>(QXIDLoginReminder::Layout);
}

void AccountInstaller::InstallBindings(zarvo::IContainer& container) {
    // Not marked NonLazy, unlike the login controller below, so it can wait until IAccountPopups
    // is asked for.
    zarvo::BindMade<app::IAccountPopups>(
        container, [](zarvo::IContainer& c) -> std::shared_ptr<app::IAccountPopups> {
            return std::make_shared<OverlayAccountPopups>(c.Get<OverlayLayer>());
        });
    // NonLazy, since nothing here asks for the controller, and it has to exist to follow the
    // signals handed to it.
    zarvo::BindMade<QXIDLoginController>(container, [](zarvo::IContainer& c) {
        auto controller = std::make_shared<QXIDLoginController>();
        controller->UserSettingsData = c.Get<data::UserSettingsData>();
        controller->GameStateChanged = c.Get<online::GameStateChangedSignal>();
        controller->AccountService = c.Get<app::IAccountService>();
        controller->ApplicationPausedSignal = c.Get<data::ApplicationPausedSignal>();
        controller->OpenReminder = OpenOverlayPopup<QXIDLoginReminder>(c.Get<OverlayLayer>());
        // Comes last, so that Initialize finds the settings, signals and reminder callback already
        // set.
        controller->Initialize();
        return controller;
    }).NonLazy();
}

}  // namespace skyrend::ui
