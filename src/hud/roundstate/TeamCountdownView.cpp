/*
 * Shows a banner card in two steps: Init sets the texts and style with the card hidden, then Show
 * reveals it and starts animation and sound. Update hides the card when its delay has passed.
 */
#include "hud/roundstate/TeamCountdownView.h"

#include "engine/Time.h"

namespace skyrend::hud {

void TeamCountdownView::Init(std::string title, std::string description, bool isFriendly, bool isBattleBall) {
    _isFriendly = isFriendly;
    _isBattleBall = isBattleBall;
    if (TitleText != nullptr) TitleText->SetText(std::move(title));
    if (DescriptionText != nullptr) DescriptionText->SetText(std::move(description));
    if (Card != nullptr) Card->SetActive(false);
}

void TeamCountdownView::Show() {
    _shown = true;
    _showTime = engine::Time::ScaledTime();
    // Showing again moves the deadline on, so an earlier one can't cut the new banner short.
    _disableTime = _showTime + DisableDelayDuration;
    if (Card != nullptr) Card->SetActive(true);
    if (Animator != nullptr) {
        Animator->SetTrigger(_isBattleBall ? "ShowBattleBall" : "ShowNormal");
        const auto& sound = _isBattleBall ? CountdownIntroBattleBallAudioEvent : CountdownIntroAudioEvent;
        if (AudioService != nullptr && sound) AudioService->Play(sound.get(), nullptr, false);
        Animator->SetBool("TeamBlue", _isFriendly);
    }
}

bool TeamCountdownView::IsPlaying() const {
    return _shown && engine::Time::ScaledTime() < _showTime + Duration;
}

void TeamCountdownView::Update() {
    // Zero means no hide is pending; clearing it makes the card hide once per Show.
    if (_disableTime > 0.0f && engine::Time::ScaledTime() >= _disableTime) {
        _disableTime = 0.0f;
        if (Card != nullptr) Card->SetActive(false);
    }
}

}  // namespace skyrend::hud
