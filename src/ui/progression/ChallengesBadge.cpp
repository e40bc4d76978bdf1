/*
 * Drives the home badge from the player cache: Initialize registers the listeners and fills the
 * carousel through Repopulate, and from then on Tick does the work of a frame. Tick follows the
 * squad's ready state, turns the carousel, counts down to the front challenge's expiry and sends
 * the refresh, whose reply returns through OnRefreshed to Repopulate. The two marks take a
 * separate path: SetAlertBadgeState reads the cache directly, not the carousel's list. Both paths
 * need the server time and leave the display as it was while there is none.
 */
#include "ui/progression/ChallengesBadge.h"

#include <algorithm>

#include "app/audio/MusicSignals.h"
#include "data/caches/CacheSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/ClientSignals.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ObjectRef.h"
#include "engine/Time.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/util/ILocalization.h"
#include "foundation/util/UIUtilities.h"
#include "ui/animationevents/AnimationEvents.h"
#include "ui/home/HomeAction.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/progression/ChallengeDescriptionFormatter.h"
#include "ui/progression/ChallengePopups.h"
#include "ui/progression/ValorRoad.h"

namespace skyrend::ui {

using valor_road::SetLabel;

namespace {

// Gives a pointer into the cache rather than a copy, or nullptr while the cache, the user data or
// the list is absent. Callers fetch it again at each use instead of storing it, because the cache
// may replace the list.
const ChallengeList* CachedChallenges(const data::PlayerCache* cache) {
    return cache != nullptr && cache->UserData && cache->UserData->Challenges ? &*cache->UserData->Challenges
                                                                              : nullptr;
}

}  // namespace

void HomeScreenChallengesBadge::Awake() {
    ZarvoBehaviour::Awake();
    Initialize();
}

void HomeScreenChallengesBadge::OnDestroy() {
    Dispose();
    ZarvoBehaviour::OnDestroy();
}

// The carousel and retry deadlines are both compared with this time. Clock therefore has to be set
// before Initialize, which already takes the first deadline from it.
float HomeScreenChallengesBadge::Now() const {
    return Clock ? Clock() : engine::Time::UnscaledTime();
}

// The flag makes a second call harmless; without it the listeners would be registered twice. The
// badge is drawn at the end, so it does not wait for a first signal.
void HomeScreenChallengesBadge::Initialize() {
    if (_initialized) return;
    _initialized = true;
    if (_viewButton != nullptr) _click = _viewButton->onClick.Add([this] { OnBadgePressed(); });
    if (MainMenuActiveSignal)
        MainMenuActiveSignal->Register(this, &HomeScreenChallengesBadge::OnMainMenuActive);
    if (LocalPlayerReadySignal)
        LocalPlayerReadySignal->Register(this, &HomeScreenChallengesBadge::OnLocalPlayerReady);
    if (OtherMenuClosedSignal)
        OtherMenuClosedSignal->Register(this, &HomeScreenChallengesBadge::OnOtherMenuClosed);
    // A skip and a progress change both end in Repopulate, so either one also takes the carousel
    // back to its first challenge.
    if (ClientAPIService)
        ClientAPIService->ChallengeSkippedSignal().Register(this,
                                                            &HomeScreenChallengesBadge::OnChallengesChanged);
    if (ChallengeProgressChangedSignal)
        ChallengeProgressChangedSignal->Register(this, &HomeScreenChallengesBadge::OnChallengesChanged);
    Repopulate();
    SetAlertBadgeState();
}

// Undoes Initialize one registration at a time. Clearing the flag turns the later call from
// OnDestroy into a no-op and lets Initialize run again.
void HomeScreenChallengesBadge::Dispose() {
    if (!_initialized) return;
    _initialized = false;
    // The button is an object of its own and can be destroyed before the badge, so it is tested
    // before its listener is removed.
    if (_viewButton != nullptr && engine::IsAlive(_viewButton)) _viewButton->onClick.Remove(_click);
    if (MainMenuActiveSignal)
        MainMenuActiveSignal->UnRegister(this, &HomeScreenChallengesBadge::OnMainMenuActive);
    if (LocalPlayerReadySignal)
        LocalPlayerReadySignal->UnRegister(this, &HomeScreenChallengesBadge::OnLocalPlayerReady);
    if (OtherMenuClosedSignal)
        OtherMenuClosedSignal->UnRegister(this, &HomeScreenChallengesBadge::OnOtherMenuClosed);
    if (ClientAPIService)
        ClientAPIService->ChallengeSkippedSignal().UnRegister(
            this, &HomeScreenChallengesBadge::OnChallengesChanged);
    if (ChallengeProgressChangedSignal)
        ChallengeProgressChangedSignal->UnRegister(this, &HomeScreenChallengesBadge::OnChallengesChanged);
}

void HomeScreenChallengesBadge::Update() {
    Tick();
}

// Without server time nothing changes. With the time but no cached list, the old challenges stay
// and the carousel just starts over.
void HomeScreenChallengesBadge::Repopulate() {
    std::int64_t now = 0;
    if (!ServerTime || !ServerTime->TryGetServerTime(now)) return;
    if (const ChallengeList* all = CachedChallenges(PlayerCache.get()))
        _challenges = challenges::Carousel(*all, now);
    _currentChallengeIndex = 0;
    _timeNextCarouselMove = Now() + _carouselCycleTime;
    // -1 is not a number of seconds before a reset, so until the reset the next Tick writes the
    // timer again even if the number is the same.
    _lastDisplayedTime = -1;
    ShowCurrentChallenge();
}

// The range test also covers an empty list, which leaves the old texts standing. An open challenge
// gets the arrow, the reward's prefix and its amount after the description; an unknown reward type
// is logged and the text ends at the arrow. A completed challenge gets no suffix.
void HomeScreenChallengesBadge::ShowCurrentChallenge() {
    if (_currentChallengeIndex < 0 || static_cast<std::size_t>(_currentChallengeIndex) >= _challenges.size())
        return;
    const data::Challenge& challenge = *_challenges[_currentChallengeIndex];
    std::string suffix;
    if (!challenge.IsCompleted()) {
        suffix = "  >  ";
        if (const auto prefix = challenges::RewardPrefix(challenge.RewardTypeID))
            suffix += *prefix + std::to_string(challenge.RewardAmount);
        else
            LogError("Invalid reward type for challenge with ID " + std::to_string(challenge.ID) + "!");
    }
    SetLabel(_bodyText, (Formatter ? Formatter->FormatDescription(challenge) : std::string()) + suffix);
    SetLabel(_progressText, challenges::ProgressText(challenge, Localization.get()));
    if (_progressBar != nullptr)
        _progressBar->SetValueWithoutNotify(
            challenges::ProgressRatio(challenge.Progress, challenge.Requirement));
    if (_animator != nullptr && GetGameObject().ActiveInHierarchy())
        _animator->SetBool("Complete", challenge.IsCompleted());
}

void HomeScreenChallengesBadge::Tick() {
    // The state is polled as well as signalled. OnLocalPlayerReady records what it showed, so the
    // button is touched here only when the two differ.
    if (SquadReady) {
        const bool ready = SquadReady();
        if (ready != _squadReadyShown) OnLocalPlayerReady(ready);
    }
    if (!_challenges.empty() && Now() >= _timeNextCarouselMove) {
        _currentChallengeIndex = (_currentChallengeIndex + 1) % static_cast<int>(_challenges.size());
        if (_animator != nullptr && GetGameObject().ActiveInHierarchy()) _animator->SetTrigger("Swap");
        // The content's animators have no clip to wait for: the swap's hidden moment is now.
        ShowCurrentChallenge();
        // The deadline moves on from the old one, not from the current time, so late frames do not
        // add up: with a cycle of 5, a swap due at 10 but made at 10.02 is followed by one at 15.
        _timeNextCarouselMove += _carouselCycleTime;
    }
    std::int64_t now = 0;
    if (_challenges.empty() || !ServerTime || !ServerTime->TryGetServerTime(now)) return;
    const std::int64_t secondsLeft = _challenges.front()->ExpirationTime - now;
    // Lets the rest run only when the number of seconds changes. A retry whose wait ends in
    // between is therefore sent at the next change.
    if (secondsLeft == _lastDisplayedTime) return;
    if (secondsLeft < 1 && !_isRefreshingChallenges && Now() >= _nextRefreshAt && ClientAPIService &&
        (!ServiceAvailable || ServiceAvailable())) {
        // Set before the request, so that a reply delivered within the call can still clear it.
        // The reply holds an ObjectRef because the badge may be destroyed by then.
        _isRefreshingChallenges = true;
        engine::ObjectRef<HomeScreenChallengesBadge> self(this);
        ClientAPIService->RefreshChallenges([self](const auto& reply) {
            if (HomeScreenChallengesBadge* badge = self.Get()) badge->OnRefreshed(reply.Success());
        });
    }
    _lastDisplayedTime = secondsLeft;
    if (Localization)
        SetLabel(_timerText,
                 zarvo::UIUtilities::ToDisplayTime(static_cast<std::int32_t>(secondsLeft), *Localization));
}

void HomeScreenChallengesBadge::OnRefreshed(bool success) {
    _isRefreshingChallenges = false;
    // A failed refresh keeps the old list, so the timer stays at the reset and asks again.
    if (success) {
        if (_animator != nullptr && GetGameObject().ActiveInHierarchy()) _animator->SetTrigger("Reset");
        Repopulate();
    }
    // A refresh that left the list at its reset is asked again later, each time waiting twice as long.
    std::int64_t now = 0;
    const bool stillAtReset = !_challenges.empty() && ServerTime && ServerTime->TryGetServerTime(now) &&
                              _challenges.front()->ExpirationTime - now < 1;
    if (stillAtReset) {
        // Starting from 1, the waits are 1, 2, 4, 8, 16 and 32 seconds; the next would be 64 and
        // is capped at 60. Leaving the reset state sets the wait back to 1.
        _nextRefreshAt = Now() + _refreshRetry;
        _refreshRetry = std::min(_refreshRetry * 2.0f, LastRefreshRetrySeconds);
    } else {
        _nextRefreshAt = 0.0f;
        _refreshRetry = FirstRefreshRetrySeconds;
    }
}

void HomeScreenChallengesBadge::SetAlertBadgeState() {
    std::int64_t now = 0;
    if (!ServerTime || !ServerTime->TryGetServerTime(now)) return;
    const ChallengeList* all = CachedChallenges(PlayerCache.get());
    const auto* preferences =
        PlayerCache && PlayerCache->UserData ? PlayerCache->UserData->Preferences.get() : nullptr;
    // An unseen set takes precedence over a reward to collect, so at most one of the two marks is
    // shown.
    if (all != nullptr && challenges::AnyUnseen(*all, preferences, now)) {
        valor_road::Show(_newChallengesMarker, true);
        valor_road::Show(_unclaimedChallengesMarker, false);
        return;
    }
    valor_road::Show(_newChallengesMarker, false);
    valor_road::Show(_unclaimedChallengesMarker, all != nullptr && challenges::AnyCollectable(*all));
}

void HomeScreenChallengesBadge::OnBadgePressed() {
    if (_buttonSound) _buttonSound();
    const ChallengeList* all = CachedChallenges(PlayerCache.get());
    // The ready state is asked again here, since the button only follows it from one Tick to the
    // next.
    if (all == nullptr || (SquadReady && SquadReady())) return;
    if (challenges::AnyCollectable(*all)) {
        if (RedeemChallengesPopup* redeem = OpenRedeem ? OpenRedeem() : nullptr)
            redeem->RewardsContextHolder = _rewardsContext;
        return;
    }
    ChallengesPopup* popup = OpenChallenges ? OpenChallenges() : nullptr;
    // Without a shown challenge the pop-up still opens and keeps the tab it chose itself.
    if (popup != nullptr && _currentChallengeIndex >= 0 &&
        static_cast<std::size_t>(_currentChallengeIndex) < _challenges.size())
        popup->OpenTab(
            static_cast<int>(challenges::TabOfDuration(_challenges[_currentChallengeIndex]->Duration)));
}

void HomeScreenChallengesBadge::OnLocalPlayerReady(bool ready) {
    _squadReadyShown = ready;
    if (_viewButton != nullptr) _viewButton->SetInteractable(!ready);
}

bool HomeScreenChallengesBadge::NewMarkShown() const {
    return _newChallengesMarker != nullptr && _newChallengesMarker->ActiveSelf();
}

bool HomeScreenChallengesBadge::UnclaimedMarkShown() const {
    return _unclaimedChallengesMarker != nullptr && _unclaimedChallengesMarker->ActiveSelf();
}

}  // namespace skyrend::ui
