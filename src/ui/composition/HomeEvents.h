#pragma once
// The home screen's queue of waiting events in the running menus. ServiceHomeEvents answers the queue's
// seam from the services this build has: the menu tutorial service runs the tutorials, the pop-up layer and
// the message box say whether something is open, the player cache holds the store slots whose special
// offer the store's offer pop-up shows, the account service the platform-account question (asked only when a
// platform sign-in is linked to an account) and the guests' login reminder. What has no service or screen
// yet is answered as absent, so the queue passes it by: the invite-friends and squad-response pop-ups and
// the app-store rating prompt. MenusHomeEvents (one per Menus scene) runs the queue: it hears the screen
// changes and requests, the pop-ups closing and the tutorials completing, carries a pending deep link out one
// frame after the queue reaches it, and wires the deep links' screen jumps to the menus' screen requests
// while the scene lives.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "app/audio/MusicSignals.h"
#include "app/scenes/SceneSignals.h"
#include "data/webservices/SquadPayloads.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/tickers/ITickable.h"
#include "ui/overlays/MenuEventController.h"

namespace skyrend::app {
class MessageBox;
struct QXIDContext;
}  // namespace skyrend::app
namespace skyrend::data {
class ApplicationReloadSignal;
class PlayerCache;
}  // namespace skyrend::data
namespace skyrend::platform {
class AccountService;
}
namespace skyrend::online {
class PartyService;
}
namespace skyrend::ui {

class BackendDeepLinkServices;
class OtherMenuClosedSignal;
class QXIDLoginController;
class MenuTutorialService;
class MenuTutorialCompletedSignal;
struct MenuTutorial;
struct OverlayLayer;

class ServiceHomeEvents final : public IHomeEvents {
public:
    std::shared_ptr<OverlayLayer> Overlays;
    std::shared_ptr<app::MessageBox> MessageBox;

    // The menu tutorials; none: no tutorial runs.
    std::shared_ptr<MenuTutorialService> Tutorials;

    bool TutorialRunning() const override;
    bool PlayTutorialFor(std::int32_t screen) override;
    bool PopupOpen() const override;
    bool MessageBoxVisible() const override;
    // The signed-in player's store slots and preferences; none: no offer is shown.
    std::shared_ptr<data::PlayerCache> PlayerCache;

    bool StoreViewed() const override;
    std::vector<OfferSlot> OfferSlots() const override;
    std::int32_t LastViewedOfferBundle() const override;
    void OpenOfferPopup(std::size_t slotIndex) override;
    // The maker account, the mode handed to its pop-ups and the restart; none: no account question.
    std::shared_ptr<platform::AccountService> Accounts;
    std::shared_ptr<app::QXIDContext> QXIDContext;
    std::shared_ptr<data::ApplicationReloadSignal> ApplicationReloadSignal;

    bool HasAccountService() const override { return Accounts != nullptr; }
    bool HasPromptedPlatformLogin() const override;
    std::optional<PlatformAccount> PromptPlatformLogin() override;
    bool SignedIn() const override;
    void OpenAccountVerification(const std::string& playerID) override;
    void SwitchAccount(const PlatformAccount& account,
                       std::function<void(std::optional<AccountStatus>)> answered) override;
    bool ReloadApplication() override;
    bool NeedInviteFriends() const override;
    void OpenInviteFriends() override;
    // The squad service holds a request to answer, and the pop-up that answers it; none: no squad.
    std::function<bool()> PartyResponseWaiting;
    std::function<void()> OpenPartyResponseMenu;
    bool HasPartyResponse() const override { return PartyResponseWaiting && PartyResponseWaiting(); }
    void OpenPartyResponse() override {
        if (OpenPartyResponseMenu) OpenPartyResponseMenu();
    }
    // The guests' login reminder; none: never due.
    std::shared_ptr<QXIDLoginController> LoginReminder;

    bool ReminderDue() const override;
    void ShowReminder() override;
    // Held off: a desktop has no store rating to ask for.
    bool PreReleaseBuild() const override { return true; }
    std::string WinLossHistory() const override { return {}; }
    void ShowRatingPrompt() override {}
};

class MenusHomeEvents final : public zarvo::IInitialize, public zarvo::ITickable, public zarvo::IDisposable {
public:
    // Injected.
    std::shared_ptr<app::MenuChangedSignal> MenuChangedSignal;
    std::shared_ptr<app::RequestActiveMenuSignal> RequestActiveMenuSignal;
    std::shared_ptr<ui::OtherMenuClosedSignal> PopUpClosedSignal;
    std::shared_ptr<BackendDeepLinkServices> LinkServices;
    std::shared_ptr<MenuTutorialCompletedSignal> TutorialCompletedSignal;
    // Its invites and asks to join open the response pop-up on the home screen.
    std::shared_ptr<online::PartyService> PartyService;

    explicit MenusHomeEvents(std::unique_ptr<MenuEventController> controller);
    ~MenusHomeEvents() override;

    // Hears screen requests from now on. Called when it is made, ahead of the menu controller's own
    // listening: the controller changes the screen within the request, and that change must find the
    // request already marked. A second listener, after the controller's, clears the mark of a request
    // that changed nothing, or the queue would wait for a change that never comes.
    void ListenForRequests();
    void Initialize() override;
    void Tick() override;
    void Dispose() override;

    const MenuEventController& Controller() const { return *_controller; }

private:
    void OnMenuChanged(const app::MenuChangeData& data);
    void OnMenuRequested(const app::ScreenTransitionType&, const vireo::ScreenId&, const void* const&);
    void OnMenuRequestSettled(const app::ScreenTransitionType&, const vireo::ScreenId&, const void* const&);
    void OnOtherMenuClosed(const std::type_index&);
    void OnTutorialCompleted(const MenuTutorial&);
    void OnPartyInviteReceived(data::PartyInviteData) { _controller->OnPartyRequestReceived(); }
    void OnAskToJoinReceived(data::AskToJoinReceivedData) { _controller->OnPartyRequestReceived(); }

    std::unique_ptr<MenuEventController> _controller;
    bool _listening = false;
    bool _listeningForRequests = false;
    std::uint64_t _changes = 0;
    std::uint64_t _changesAtRequest = 0;
};

}  // namespace skyrend::ui
