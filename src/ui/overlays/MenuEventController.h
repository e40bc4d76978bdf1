#pragma once
// The home screen's queue of waiting events, shown one at a time whenever the player arrives on the home
// screen with no pop-up open and no menu tutorial running, and again whenever a pop-up closes there or one
// of its own questions or requests is answered: the store's offer pop-up, the question about signing in
// with the player account this platform sign-in already has, the invite-friends pop-up, a pending deep link
// (carried out one frame after the queue reaches it), the squad response pop-up and the player-account
// reminder. When nothing is left it reports that the home events are finished. It also asks for an
// app-store rating after good streaks and major unlocks.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zarvo {
class IZarvoLog;
}
namespace skyrend::app {
class IMessageBox;
}

namespace skyrend::ui {

class MenuDeepLinks;
struct DeepLinkContext;

// The answer of an account switch.
enum class AccountStatus : std::int32_t { Register = 0, Consolidated = 1, Existing = 2, Current = 3 };

// What the queue reads and opens; the menus, store, social and account services behind one seam.
class IHomeEvents {
public:
    virtual ~IHomeEvents() = default;

    // Menu tutorials: one runs; play the first whose preconditions hold on `screen` (true when one started).
    virtual bool TutorialRunning() const = 0;
    virtual bool PlayTutorialFor(std::int32_t screen) = 0;
    virtual bool PopupOpen() const = 0;
    virtual bool MessageBoxVisible() const = 0;

    struct OfferSlot {
        bool Purchased = false;
        std::int32_t BundleID = 0;
        bool HasOffer = false;
        bool IsPopup = false;
    };
    virtual bool StoreViewed() const = 0;
    virtual std::vector<OfferSlot> OfferSlots() const = 0;
    virtual std::int32_t LastViewedOfferBundle() const = 0;
    virtual void OpenOfferPopup(std::size_t slotIndex) = 0;

    struct PlatformAccount {
        bool RequiresPlayerID = false;
        std::string PlayerID;
        std::int32_t Level = 0;
        std::string Alias;
    };
    // False without an account service.
    virtual bool HasAccountService() const = 0;
    virtual bool HasPromptedPlatformLogin() const = 0;
    // The platform's existing player account, once; marks the prompt as done when it answers one.
    virtual std::optional<PlatformAccount> PromptPlatformLogin() = 0;
    virtual bool SignedIn() const = 0;
    virtual void OpenAccountVerification(const std::string& playerID) = 0;
    // None: the switch failed.
    virtual void SwitchAccount(const PlatformAccount& account,
                               std::function<void(std::optional<AccountStatus>)> answered) = 0;
    // False when there is no reload to fire.
    virtual bool ReloadApplication() = 0;

    virtual bool NeedInviteFriends() const = 0;
    virtual void OpenInviteFriends() = 0;
    virtual bool HasPartyResponse() const = 0;
    virtual void OpenPartyResponse() = 0;
    virtual bool ReminderDue() const = 0;
    virtual void ShowReminder() = 0;

    virtual bool PreReleaseBuild() const = 0;
    virtual std::string WinLossHistory() const = 0;
    virtual void ShowRatingPrompt() = 0;
};

class MenuEventController {
public:
    static constexpr const char* TextColor = "#ffcc33";
    static constexpr std::int32_t HomeScreen = 1;
    static constexpr std::int32_t EndRoundRewardsScreen = 11;

    struct MenuChange {
        std::int32_t OldScreen = 0;
        std::int32_t NewScreen = 0;
        // The new screen's context is the rewards screen's, with a major item unlock.
        bool MajorItemUnlock = false;
    };

    MenuEventController(std::shared_ptr<IHomeEvents> events, std::shared_ptr<app::IMessageBox> messageBox,
                        std::shared_ptr<DeepLinkContext> deepLinks, std::shared_ptr<MenuDeepLinks> linkRunner,
                        std::shared_ptr<zarvo::IZarvoLog> logger, std::function<void()> eventsFinished);

    void ProcessHomeTriggeredEvents();
    void OnMenuRequested() { _isChangingMenu = true; }
    // The request changed no screen (the screen shown, the root popped, a screen this build has not).
    void OnMenuRequestIgnored() { _isChangingMenu = false; }
    void OnMenuChanged(const MenuChange& change);
    void OnTutorialCompleted();
    void OnOtherMenuClosed();
    // A squad invite or ask-to-join arrived.
    void OnPartyRequestReceived();
    bool CanShowPartyInviteResponseMenu() const;
    void ProcessRateBoxEvents(const MenuChange& change);
    // The frame step: carries out a deep link the queue reached on an earlier frame.
    void Tick();

    std::int32_t CurrentScreen() const { return _currentScreen; }

private:
    void AskAboutAccount(const IHomeEvents::PlatformAccount& account);
    void OnAccountSwitched(std::optional<AccountStatus> status);
    void QueueOrTutorial();

    std::shared_ptr<IHomeEvents> _events;
    std::shared_ptr<app::IMessageBox> _messageBox;
    std::shared_ptr<DeepLinkContext> _deepLinks;
    std::shared_ptr<MenuDeepLinks> _linkRunner;
    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::function<void()> _eventsFinished;
    std::int32_t _currentScreen = 0;
    bool _isChangingMenu = false;
    bool _deepLinkDue = false;
};

}  // namespace skyrend::ui
