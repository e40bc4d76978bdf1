/*
 * Picks what the home screen shows next. A run of ProcessHomeTriggeredEvents goes through a fixed
 * order of checks, starts the first thing that is due and stops there; the answer or closing of
 * that thing starts the next run. No list of waiting events is kept, so a run asks the services
 * afresh. The screen id and the menu-change flag, both set by the menu callbacks, decide whether
 * tutorials, closed pop-ups and finished links may start a run. A deep link takes two steps: the
 * run sets a flag, and Tick hands the link to its runner.
 */
#include "ui/overlays/MenuEventController.h"

#include "app/boot/MessageBox.h"
#include "engine/text/TextLayout.h"
#include "foundation/logging/IZarvoLog.h"
#include "localization/catalogue/Loc.h"
#include "ui/overlays/DeepLinks.h"

namespace skyrend::ui {

MenuEventController::MenuEventController(std::shared_ptr<IHomeEvents> events,
                                         std::shared_ptr<app::IMessageBox> messageBox,
                                         std::shared_ptr<DeepLinkContext> deepLinks,
                                         std::shared_ptr<MenuDeepLinks> linkRunner,
                                         std::shared_ptr<zarvo::IZarvoLog> logger,
                                         std::function<void()> eventsFinished)
    : _events(std::move(events)),
      _messageBox(std::move(messageBox)),
      _deepLinks(std::move(deepLinks)),
      _linkRunner(std::move(linkRunner)),
      _logger(std::move(logger)),
      _eventsFinished(std::move(eventsFinished)) {}

// Opens at most one thing per call. While a tutorial runs it does nothing; OnTutorialCompleted
// starts the queue again.
void MenuEventController::ProcessHomeTriggeredEvents() {
    if (!_events || _events->TutorialRunning()) return;

    // The platform account: asked for on every run; it answers once, and marks the prompt when it does.
    const bool firstPrompt = _events->HasAccountService() && !_events->HasPromptedPlatformLogin();
    // firstPrompt is read before this call because the call can mark the prompt as done. Read
    // afterwards, it would be false on the very run that received the account.
    const std::optional<IHomeEvents::PlatformAccount> account =
        _events->HasAccountService() ? _events->PromptPlatformLogin() : std::nullopt;

    // Only the first unpurchased pop-up offer counts. With bundles 7 and 9 both eligible in that
    // order and 7 viewed last, the loop breaks at 7 and 9 is not offered; with 5 viewed last, slot
    // 7 opens and the run ends.
    if (!_events->StoreViewed()) {
        const std::vector<IHomeEvents::OfferSlot> slots = _events->OfferSlots();
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const IHomeEvents::OfferSlot& slot = slots[i];
            if (slot.Purchased || !slot.HasOffer || !slot.IsPopup) continue;
            if (slot.BundleID != _events->LastViewedOfferBundle()) {
                _events->OpenOfferPopup(i);
                return;
            }
            break;
        }
    }
    if (firstPrompt && account && !_events->SignedIn()) {
        AskAboutAccount(*account);
        return;
    }
    // The order of this chain is the priority: with an invite and a reminder both due, this run
    // opens the invite and a later run reaches the reminder. The finished callback fires only when
    // none of the checks holds.
    if (_events->NeedInviteFriends()) {
        _events->OpenInviteFriends();
    } else if (_deepLinks && _deepLinks->HasPendingDeeplink) {
        // Only noted here and carried out by Tick. The run ends without opening anything, and the
        // runner's callback continues the queue.
        _deepLinkDue = true;
    } else if (_events->HasPartyResponse()) {
        _events->OpenPartyResponse();
    } else if (_events->ReminderDue()) {
        _events->ShowReminder();
    } else if (_eventsFinished) {
        _eventsFinished();
    }
}

// Builds one of two questions. An account that requires a player ID leads to verification with
// that ID and its text shows only the level; otherwise the text also names the alias, and
// confirming switches the account directly.
void MenuEventController::AskAboutAccount(const IHomeEvents::PlatformAccount& account) {
    if (!_messageBox) return;
    const std::string level = std::to_string(account.Level);
    std::string text;
    app::MessageCallbackHandler confirm;
    if (account.RequiresPlayerID) {
        text = Loc::Translate("kestroid.loginpopup.description", {TextColor, level}).value_or("");
        confirm = [this, id = account.PlayerID] { _events->OpenAccountVerification(id); };
    } else {
        // The alias is the backend's player text: inert as markup in the box's rich text.
        const std::string alias = account.Alias.empty() ? Loc::TranslateOrKey("kestroid.loginpopup.unnamed")
                                                        : engine::EscapeMarkup(account.Alias);
        text =
            Loc::Translate("kestroid.loginpopup.existingdescription", {TextColor, alias, level}).value_or("");
        // The account is captured by value: the reference belongs to a local of the run that
        // asked, which is gone by the time the player answers.
        confirm = [this, account] {
            _events->SwitchAccount(
                account, [this](std::optional<AccountStatus> status) { OnAccountSwitched(status); });
        };
    }
    // Cancelling resumes the queue, and the prompt already marked as done keeps this question from
    // coming straight back. The handlers hold a plain pointer to this controller, so it must
    // outlive the open box.
    _messageBox->Show(
        Loc::TranslateOrKey("kestroid.loginpopup.title"), text, app::MessageBoxType::ConfirmCancelX,
        Loc::TranslateOrKey("general.yes"), Loc::TranslateOrKey("general.cancel"), std::move(confirm),
        [this] { ProcessHomeTriggeredEvents(); }, false);
}

// Except when a reload starts, the queue goes on from here: directly for a status, or through
// either answer of the error box for a failed switch.
void MenuEventController::OnAccountSwitched(std::optional<AccountStatus> status) {
    if (!status) {
        if (_messageBox) {
            _messageBox->Show(
                "Error", "The account could not be switched.", app::MessageBoxType::Confirm,
                std::string("OK"), std::nullopt, [this] { ProcessHomeTriggeredEvents(); },
                [this] { ProcessHomeTriggeredEvents(); }, false);
        }
        return;
    }
    switch (*status) {
        case AccountStatus::Register:
        case AccountStatus::Consolidated:
        case AccountStatus::Existing:
            // A started reload ends the work here, so no further event opens over it. With no
            // reload to fire, the queue simply continues.
            if (_events->ReloadApplication()) return;
            break;
        case AccountStatus::Current:
            if (_logger)
                _logger->LogError(
                    "Account is current, why are we trying to switch to the account we are already on? "
                    "Current",
                    {});
            break;
        default:
            if (_logger)
                _logger->LogError("Unsupported AccountStatus: {0}",
                                  {std::to_string(static_cast<int>(*status))});
            break;
    }
    ProcessHomeTriggeredEvents();
}

// A tutorial that starts for the current screen takes the place of the queue run. Both checks read
// _currentScreen, so callers must have it up to date.
void MenuEventController::QueueOrTutorial() {
    if (_events && _events->PlayTutorialFor(_currentScreen)) return;
    if (_currentScreen == HomeScreen && _events && !_events->PopupOpen()) ProcessHomeTriggeredEvents();
}

// The flag and the screen are stored first because everything after them reads the new state.
void MenuEventController::OnMenuChanged(const MenuChange& change) {
    _isChangingMenu = false;
    _currentScreen = change.NewScreen;
    QueueOrTutorial();
    ProcessRateBoxEvents(change);
}

// During a menu change the completion is ignored, since OnMenuChanged makes the same check for the
// screen that arrives.
void MenuEventController::OnTutorialCompleted() {
    if (_isChangingMenu) return;
    QueueOrTutorial();
}

void MenuEventController::OnOtherMenuClosed() {
    if (_currentScreen == HomeScreen) ProcessHomeTriggeredEvents();
}

// Stricter than the start of a queue run: a visible message box also blocks the squad pop-up,
// because a request can arrive at any moment, even over an open question.
bool MenuEventController::CanShowPartyInviteResponseMenu() const {
    return _currentScreen == HomeScreen && _events && !_events->PopupOpen() && !_events->MessageBoxVisible();
}

void MenuEventController::OnPartyRequestReceived() {
    if (CanShowPartyInviteResponseMenu()) _events->OpenPartyResponse();
}

void MenuEventController::ProcessRateBoxEvents(const MenuChange& change) {
    if (!_events || _events->PreReleaseBuild()) return;
    if (change.OldScreen == EndRoundRewardsScreen && change.NewScreen == HomeScreen) {
        // A prefix test: "WWWL" asks for a rating, "LWWW" and "WW" do not.
        if (_events->WinLossHistory().rfind("WWW", 0) == 0) _events->ShowRatingPrompt();
        return;
    }
    if (change.MajorItemUnlock) _events->ShowRatingPrompt();
}

void MenuEventController::Tick() {
    if (!_deepLinkDue) return;
    // Cleared before the runner starts, so a queue run from its callback can set the flag again
    // without losing it.
    _deepLinkDue = false;
    // The next event follows once the link is done, unless the link moved the menus away from home.
    if (_linkRunner)
        _linkRunner->ProcessDeepLink([this] {
            if (_currentScreen == HomeScreen && !_isChangingMenu) ProcessHomeTriggeredEvents();
        });
}

}  // namespace skyrend::ui
