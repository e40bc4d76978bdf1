/*
 * Answers the event queue's questions from optional services and turns the menus' signals into
 * calls on the MenuEventController that runs the queue. ServiceHomeEvents holds no queue state: a
 * service that was not injected gives a fixed answer, such as "already prompted" or "no slots".
 * MenusHomeEvents registers in two steps, ListenForRequests early and Initialize for the rest, and
 * Dispose undoes both. It compares a count of screen changes before and after a request to tell
 * whether the request had any effect.
 */
#include "ui/composition/HomeEvents.h"

#include "app/boot/BootServices.h"
#include "app/boot/MessageBox.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/webservices/UserData.h"
#include "online/party/PartyService.h"
#include "platform/account/AccountService.h"
#include "ui/account/AccountPopups.h"
#include "ui/account/LoginReminder.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/overlays/DeepLinkServices.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/social/FriendInvitePopup.h"
#include "ui/store/OfferPopup.h"
#include "ui/tutorial/MenuTutorial.h"

namespace skyrend::ui {

bool ServiceHomeEvents::TutorialRunning() const {
    return Tutorials && Tutorials->IsActive();
}

// The result is read back from the service after the play call, so a tutorial that was found but
// did not become active still gives false.
bool ServiceHomeEvents::PlayTutorialFor(std::int32_t screen) {
    const MenuTutorial* tutorial = Tutorials ? Tutorials->GetTutorialToPlay(screen) : nullptr;
    if (tutorial == nullptr) return false;
    Tutorials->PlayTutorial(*tutorial);
    return Tutorials->IsActive();
}

// Menus is a plain pointer to an engine object, so it can be non-null after that object is
// destroyed. The IsAlive test has to come before OpenMenu is called.
bool ServiceHomeEvents::PopupOpen() const {
    return Overlays && Overlays->Menus != nullptr && engine::IsAlive(Overlays->Menus) &&
           Overlays->Menus->OpenMenu() != nullptr;
}

bool ServiceHomeEvents::MessageBoxVisible() const {
    return MessageBox && MessageBox->Visible();
}

// With no account service the answer is "already prompted", the value that leaves nothing to ask.
bool ServiceHomeEvents::HasPromptedPlatformLogin() const {
    return !Accounts || Accounts->HasPromptedPlatformLogin();
}

// An empty result covers two cases, no account service and a service with nothing to report; the
// caller cannot tell them apart.
std::optional<IHomeEvents::PlatformAccount> ServiceHomeEvents::PromptPlatformLogin() {
    const auto data = Accounts ? Accounts->PromptPlatformLogin() : std::nullopt;
    if (!data) return std::nullopt;
    return PlatformAccount{.RequiresPlayerID = data->RequiresKestroID,
                           .PlayerID = data->KestroID,
                           .Level = data->LevelID,
                           .Alias = data->Alias};
}

bool ServiceHomeEvents::SignedIn() const {
    return !Accounts || Accounts->IsKestroLoggedIn();
}

// The sign-in mode and the player ID go into the shared context before the pop-up opens, so they
// are already in place while it is being opened.
void ServiceHomeEvents::OpenAccountVerification(const std::string& playerID) {
    if (QXIDContext) {
        QXIDContext->LogIn = true;
        QXIDContext->KestroID = playerID;
    }
    if (Overlays && Overlays->Menus != nullptr && engine::IsAlive(Overlays->Menus))
        Overlays->Menus->Open<QXIDVerification>();
}

// The callback gets an empty status when the switch fails or the response carries no data. With no
// account service it is not called at all; HasAccountService tells a caller that beforehand.
void ServiceHomeEvents::SwitchAccount(const PlatformAccount&,
                                      std::function<void(std::optional<AccountStatus>)> answered) {
    if (!Accounts) return;
    Accounts->SwitchAccount([answered = std::move(answered)](const data::AccountSwitchResponse& response) {
        if (!answered) return;
        if (!response.Success() || !response.Data) {
            answered(std::nullopt);
            return;
        }
        // The cast keeps the number, so AccountStatus must have the same values as the status in
        // the response.
        answered(static_cast<AccountStatus>(response.Data->AccountStatus.Value));
    });
}

// True means the reload signal was fired, not that the reload has finished.
bool ServiceHomeEvents::ReloadApplication() {
    if (!ApplicationReloadSignal) return false;
    ApplicationReloadSignal->Fire();
    return true;
}

bool ServiceHomeEvents::ReminderDue() const {
    return LoginReminder && LoginReminder->ShouldReminderShow();
}

void ServiceHomeEvents::ShowReminder() {
    if (LoginReminder) LoginReminder->ShowReminder();
}

bool ServiceHomeEvents::StoreViewed() const {
    return !PlayerCache || PlayerCache->IsStoreViewed();
}

std::vector<IHomeEvents::OfferSlot> ServiceHomeEvents::OfferSlots() const {
    std::vector<OfferSlot> slots;
    const data::UserData* user = PlayerCache ? PlayerCache->UserData.get() : nullptr;
    if (user == nullptr || !user->DynamicStoreSlots) return slots;
    for (const auto& slot : *user->DynamicStoreSlots) {
        // An empty slot is kept as a purchased one instead of being skipped, so positions in the
        // result match positions in DynamicStoreSlots. Slots A, empty, B give three entries, with
        // B still at index 2, the kind of index OpenOfferPopup takes.
        if (!slot) {
            slots.push_back({.Purchased = true});
            continue;
        }
        slots.push_back({.Purchased = slot->IsPurchased,
                         .BundleID = slot->BundleID,
                         .HasOffer = slot->OfferDetails != nullptr,
                         .IsPopup = slot->OfferDetails != nullptr && slot->OfferDetails->IsPopup});
    }
    return slots;
}

// Gives 0 when the cache, the user or the preferences are absent.
std::int32_t ServiceHomeEvents::LastViewedOfferBundle() const {
    const data::UserData* user = PlayerCache ? PlayerCache->UserData.get() : nullptr;
    return user != nullptr && user->Preferences ? user->Preferences->LastViewedOfferPopupBundleID : 0;
}

void ServiceHomeEvents::OpenOfferPopup(std::size_t slotIndex) {
    ui::OpenOfferPopup(Overlays, static_cast<int>(slotIndex));
}

bool ServiceHomeEvents::NeedInviteFriends() const {
    const auto* user = PlayerCache ? PlayerCache->UserData.get() : nullptr;
    return user != nullptr && user->Profile && user->Profile->NeedInviteFriends;
}

void ServiceHomeEvents::OpenInviteFriends() {
    ui::OpenInviteFriendsPopup(Overlays);
}

MenusHomeEvents::MenusHomeEvents(std::unique_ptr<MenuEventController> controller)
    : _controller(std::move(controller)) {}

MenusHomeEvents::~MenusHomeEvents() {
    Dispose();
}

void MenusHomeEvents::ListenForRequests() {
    // The flag makes a second call harmless, as Initialize calls this again after the installer
    // has. It stays false when there is no signal, which is why Dispose can use the signal without
    // a null test once the flag is set.
    if (_listeningForRequests || !RequestActiveMenuSignal) return;
    _listeningForRequests = true;
    RequestActiveMenuSignal->Register(this, &MenusHomeEvents::OnMenuRequested);
}

void MenusHomeEvents::Initialize() {
    if (_listening) return;
    _listening = true;
    ListenForRequests();
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Register(this, &MenusHomeEvents::OnMenuRequestSettled);
    if (MenuChangedSignal) MenuChangedSignal->Register(this, &MenusHomeEvents::OnMenuChanged);
    if (PopUpClosedSignal) PopUpClosedSignal->Register(this, &MenusHomeEvents::OnOtherMenuClosed);
    if (TutorialCompletedSignal)
        TutorialCompletedSignal->Register(this, &MenusHomeEvents::OnTutorialCompleted);
    if (PartyService) {
        PartyService->PartyInviteReceived.Add(this, &MenusHomeEvents::OnPartyInviteReceived);
        PartyService->AskToJoinReceived.Add(this, &MenusHomeEvents::OnAskToJoinReceived);
    }
    // A link's screen is asked for as any screen is; the controller logs one this build has no screen for.
    if (LinkServices)
        LinkServices->Open = [request = RequestActiveMenuSignal](LinkTransition transition, LinkScreen screen,
                                                                 std::optional<std::int32_t>) {
            // The callback holds the signal itself and not this object. The casts keep the
            // numbers, so the link enums must agree in value with the transition and screen enums.
            if (request)
                request->Fire(static_cast<app::ScreenTransitionType>(transition),
                              static_cast<vireo::ScreenId>(screen), nullptr);
        };
}

void MenusHomeEvents::Dispose() {
    // The request listener has its own flag because it may have been registered without Initialize
    // ever running. Both flags are cleared on the way, so the destructor's call after an explicit
    // Dispose does nothing.
    if (_listeningForRequests) {
        _listeningForRequests = false;
        RequestActiveMenuSignal->UnRegister(this, &MenusHomeEvents::OnMenuRequested);
    }
    if (!_listening) return;
    _listening = false;
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->UnRegister(this, &MenusHomeEvents::OnMenuRequestSettled);
    if (MenuChangedSignal) MenuChangedSignal->UnRegister(this, &MenusHomeEvents::OnMenuChanged);
    if (PopUpClosedSignal) PopUpClosedSignal->UnRegister(this, &MenusHomeEvents::OnOtherMenuClosed);
    if (TutorialCompletedSignal)
        TutorialCompletedSignal->UnRegister(this, &MenusHomeEvents::OnTutorialCompleted);
    if (PartyService) {
        PartyService->PartyInviteReceived.Remove(this, &MenusHomeEvents::OnPartyInviteReceived);
        PartyService->AskToJoinReceived.Remove(this, &MenusHomeEvents::OnAskToJoinReceived);
    }
    // The link services can outlive the scene, so the jump set by Initialize is taken back here.
    if (LinkServices) LinkServices->Open = nullptr;
}

void MenusHomeEvents::Tick() {
    _controller->Tick();
}

void MenusHomeEvents::OnMenuChanged(const app::MenuChangeData& data) {
    ++_changes;
    _controller->OnMenuChanged({.OldScreen = static_cast<std::int32_t>(data.OldScreen),
                                .NewScreen = static_cast<std::int32_t>(data.NewScreen),
                                .MajorItemUnlock = false});
}

void MenusHomeEvents::OnMenuRequested(const app::ScreenTransitionType&, const vireo::ScreenId&,
                                      const void* const&) {
    // Marks the count before the menu controller acts. With _changes at 4, a request that switches
    // the screen raises it to 5, and OnMenuRequestSettled sees 5 against 4 and stays quiet. A
    // request that changes nothing leaves 4 against 4 and is reported as ignored. This works only
    // while the change happens inside the request.
    _changesAtRequest = _changes;
    _controller->OnMenuRequested();
}

void MenusHomeEvents::OnMenuRequestSettled(const app::ScreenTransitionType&, const vireo::ScreenId&,
                                           const void* const&) {
    if (_changes == _changesAtRequest) _controller->OnMenuRequestIgnored();
}

void MenusHomeEvents::OnTutorialCompleted(const MenuTutorial&) {
    _controller->OnTutorialCompleted();
}

void MenusHomeEvents::OnOtherMenuClosed(const std::type_index&) {
    _controller->OnOtherMenuClosed();
}

}  // namespace skyrend::ui
