#pragma once
// The home screen's queue of waiting events in the running menus. ServiceHomeEvents answers the queue's
// seam from the services this build has: the menu tutorial service runs the tutorials, the pop-up layer and
// the message box say whether something is open, the player cache holds the store slots whose special
// offer the store's offer pop-up shows. What has no service or screen yet is answered as absent, so the
// queue passes it by: the platform-account question (a desktop has no
// platform sign-in), the invite-friends and squad-response pop-ups, the player-account reminder and the
// app-store rating prompt. MenusHomeEvents (one per Menus scene) runs the queue: it hears the screen changes
// and requests, the pop-ups closing and the tutorials completing, carries a pending deep link out one frame
// after the queue reaches it, and wires the deep links' screen jumps to the menus' screen requests while
// the scene lives.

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
}
namespace skyrend::data {
class PlayerCache;
}
namespace skyrend::online {
class PartyService;
}
namespace skyrend::ui {

class BackendDeepLinkServices;
class OtherMenuClosedSignal;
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
    bool HasAccountService() const override { return false; }
    bool HasPromptedPlatformLogin() const override { return true; }
    std::optional<PlatformAccount> PromptPlatformLogin() override { return std::nullopt; }
    bool SignedIn() const override { return true; }
    void OpenAccountVerification(const std::string&) override {}
    void SwitchAccount(const PlatformAccount&, std::function<void(std::optional<AccountStatus>)>) override {}
    bool ReloadApplication() override { return false; }
    bool NeedInviteFriends() const override { return false; }
    void OpenInviteFriends() override {}
    // The squad service holds a request to answer, and the pop-up that answers it; none: no squad.
    std::function<bool()> PartyResponseWaiting;
    std::function<void()> OpenPartyResponseMenu;
    bool HasPartyResponse() const override { return PartyResponseWaiting && PartyResponseWaiting(); }
    void OpenPartyResponse() override {
        if (OpenPartyResponseMenu) OpenPartyResponseMenu();
    }
    bool ReminderDue() const override { return false; }
    void ShowReminder() override {}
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
