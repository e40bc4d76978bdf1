#pragma once
// The home screen's challenges badge: cycles through the player's open challenges (daily first, then the
// weekly and longer ones not yet collected) every few seconds with their description, progress and reward,
// counts down to the first one's reset and then asks the backend for the new challenges once; a refresh
// that leaves the list at its reset (refused, dropped, or the same list again) is asked again after a wait
// that doubles each time, up to a minute, so a server that keeps failing is not asked every second. Its
// marks say whether a challenge set is unseen or a challenge waits to be collected. A press opens the redeem
// pop-up when something can be collected, else the challenges pop-up on the tab of the shown challenge; it
// does nothing without challenges or while the player is readied in a squad (the button is then not
// interactable).

#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>

#include "data/webservices/APIResponse.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "ui/progression/ChallengeListEntry.h"
#include "ui/rewards/ItemRewards.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Slider;
class Text;
}  // namespace engine::ui
namespace skyrend::app {
class MainMenuActiveSignal;
}
namespace skyrend::data {
class ChallengeProgressChangedSignal;
class ClientAPIService;
class PlayerCache;
class ServerTime;
}  // namespace skyrend::data
namespace zarvo {
class ILocalization;
}

namespace skyrend::ui {

class ChallengeDescriptionFormatter;
class ChallengesPopup;
class LocalPlayerReadySignal;
class OtherMenuClosedSignal;
class RedeemChallengesPopup;
class UiAnimator;

class HomeScreenChallengesBadge : public zarvo::ZarvoBehaviour {
public:
    static constexpr float FirstRefreshRetrySeconds = 1.0f;
    static constexpr float LastRefreshRetrySeconds = 60.0f;

    // Designer data; any may be missing.
    engine::ui::Text* _bodyText = nullptr;
    engine::ui::Text* _timerText = nullptr;
    engine::ui::Button* _viewButton = nullptr;
    engine::GameObject* _newChallengesMarker = nullptr;
    engine::GameObject* _unclaimedChallengesMarker = nullptr;
    UiAnimator* _animator = nullptr;
    engine::ui::Text* _progressText = nullptr;
    engine::ui::Slider* _progressBar = nullptr;
    std::function<void()> _buttonSound;
    float _carouselCycleTime = 5.0f;
    // Injected; any may be missing.
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::ServerTime> ServerTime;
    std::shared_ptr<data::ClientAPIService> ClientAPIService;
    std::shared_ptr<app::MainMenuActiveSignal> MainMenuActiveSignal;
    std::shared_ptr<ui::LocalPlayerReadySignal> LocalPlayerReadySignal;
    std::shared_ptr<ui::OtherMenuClosedSignal> OtherMenuClosedSignal;
    std::shared_ptr<ChallengeDescriptionFormatter> Formatter;
    std::shared_ptr<data::ChallengeProgressChangedSignal> ChallengeProgressChangedSignal;
    std::shared_ptr<zarvo::ILocalization> Localization;
    // The pop-up layer's openers; the local player is readied in a squad (read every frame: the button is
    // interactable exactly while not); the backend is there; the engine time the carousel and the refresh
    // retries run on. Any may be missing.
    std::function<ChallengesPopup*()> OpenChallenges;
    std::function<RedeemChallengesPopup*()> OpenRedeem;
    std::function<bool()> SquadReady;
    std::function<bool()> ServiceAvailable;
    std::function<float()> Clock;

    void Initialize();
    void Dispose();
    void Tick();
    void Repopulate();
    void ShowCurrentChallenge();
    void SetAlertBadgeState();
    void OnBadgePressed();

    const ChallengeList& Shown() const { return _challenges; }
    int CurrentIndex() const { return _currentChallengeIndex; }
    bool Refreshing() const { return _isRefreshingChallenges; }
    const RewardsMenuContext* RewardsContext() const { return _rewardsContext.get(); }
    float RefreshRetrySeconds() const { return _refreshRetry; }
    bool NewMarkShown() const;
    bool UnclaimedMarkShown() const;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    float Now() const;
    void OnMainMenuActive() { SetAlertBadgeState(); }
    void OnOtherMenuClosed(std::type_index) { SetAlertBadgeState(); }
    void OnLocalPlayerReady(bool ready);
    void OnChallengesChanged() { Repopulate(); }
    void OnRefreshed(bool success);

    ChallengeList _challenges;
    // The redeem pop-up's rewards context: the menus' screen stack reads it after the pop-up closed.
    std::shared_ptr<RewardsMenuContext> _rewardsContext = std::make_shared<RewardsMenuContext>();
    int _currentChallengeIndex = 0;
    float _timeNextCarouselMove = 0.0f;
    std::int64_t _lastDisplayedTime = -1;
    bool _isRefreshingChallenges = false;
    float _refreshRetry = FirstRefreshRetrySeconds;
    float _nextRefreshAt = 0.0f;
    bool _initialized = false;
    bool _squadReadyShown = false;
    std::uint64_t _click = 0;
};

}  // namespace skyrend::ui
