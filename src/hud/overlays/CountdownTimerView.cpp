/*
 * Starts the number, overtime and fight animations and notes when each is to be switched off
 * again; Update does the switching. A new show call moves the deadline on, so a running count
 * keeps its animator enabled. Switching off follows scaled time, while the hold after the overtime
 * banner follows unscaled time.
 */
#include "hud/overlays/CountdownTimerView.h"

#include <string>

#include "engine/Time.h"

namespace skyrend::hud {

namespace {
const int CountParam = engine::Animator::StringToHash("Count");
const int OvertimeParam = engine::Animator::StringToHash("Overtime");
const int ShowParam = engine::Animator::StringToHash("Show");
}  // namespace

void CountdownTimerView::ShowCountdown(std::string_view text) {
    // A number that comes too early is dropped, not queued: a banner shown at 20.0 holds back
    // numbers until 21.5.
    if (_overtimeShown && engine::Time::UnscaledTime() - _timeDisplayedOvertime < OvertimeBannerDuration)
        return;
    if (TimerText != nullptr) TimerText->SetText(std::string(text));
    if (CounterAnimator != nullptr) {
        // Update may have disabled the animator since the last number, so it is enabled before the
        // trigger is set.
        CounterAnimator->SetEnabled(true);
        CounterAnimator->SetTrigger(CountParam);
    }
    _disableAnimatorTime = engine::Time::ScaledTime() + DisableDelayDuration;
}

void CountdownTimerView::ShowOvertime() {
    if (CounterAnimator != nullptr) {
        CounterAnimator->SetEnabled(true);
        CounterAnimator->SetTrigger(OvertimeParam);
    }
    _overtimeShown = true;
    _timeDisplayedOvertime = engine::Time::UnscaledTime();
    _disableAnimatorTime = engine::Time::ScaledTime() + DisableDelayDuration;
}

void CountdownTimerView::ShowFightBanner() {
    if (FightBannerRoot != nullptr) FightBannerRoot->SetActive(true);
    if (FightBannerAnimator != nullptr) FightBannerAnimator->SetTrigger(ShowParam);
    _disableFightBannerTime = engine::Time::ScaledTime() + DisableDelayDuration;
}

void CountdownTimerView::Update() {
    const float now = engine::Time::ScaledTime();
    if (_disableAnimatorTime > 0.0f && now > _disableAnimatorTime) {
        // Cleared so that the switch-off happens once for each deadline.
        _disableAnimatorTime = 0.0f;
        if (CounterAnimator != nullptr) CounterAnimator->SetEnabled(false);
    }
    if (_disableFightBannerTime > 0.0f && now > _disableFightBannerTime) {
        _disableFightBannerTime = 0.0f;
        if (FightBannerRoot != nullptr) FightBannerRoot->SetActive(false);
    }
}

void CountdownTimerView::Play(const std::shared_ptr<const app::AudioEvent>& first,
                              const std::shared_ptr<const app::AudioEvent>& second) {
    if (AudioService == nullptr) return;
    if (first) AudioService->Play(first.get(), nullptr, false);
    if (second) AudioService->Play(second.get(), nullptr, false);
}

}  // namespace skyrend::hud
