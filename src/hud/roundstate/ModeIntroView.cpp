/*
 * Fills and plays the match's intro card. Init stores the sounds and writes texts, icon and tint;
 * Show then starts a coroutine that waits, turns the card on and sets _disableOnTime, and Update
 * turns the card off once that time has passed. Init has to come before Show, or the card plays
 * without its sounds and texts.
 */
#include "hud/roundstate/ModeIntroView.h"

#include "engine/Time.h"
#include "engine/WaitInstructions.h"

namespace skyrend::hud {

namespace {
const int ShowParam = engine::Animator::StringToHash("Show");
}

void ModeIntroView::Init(std::shared_ptr<const app::AudioEvent> sfxAudio,
                         std::shared_ptr<const app::AudioEvent> voAudio,
                         std::shared_ptr<engine::Sprite> modeSprite, engine::Color modeColor,
                         std::string title, std::string description, std::string mutator) {
    _sfxAudio = std::move(sfxAudio);
    _voAudio = std::move(voAudio);
    if (TitleText != nullptr) TitleText->SetText(std::move(title));
    if (DescriptionText != nullptr) DescriptionText->SetText(std::move(description));
    if (MutatorText != nullptr && MutatorBackground != nullptr) {
        const bool hasMutator = !mutator.empty();
        // Label and background switch together, so no empty plate is left without a mutator.
        MutatorText->SetEnabled(hasMutator);
        MutatorBackground->SetEnabled(hasMutator);
        MutatorText->SetText(std::move(mutator));
    }
    if (ModeIcon != nullptr) ModeIcon->sprite = std::move(modeSprite);
    for (engine::ui::Graphic* image : TintedImages) {
        if (image == nullptr) continue;
        // Takes the mode's red, green and blue but keeps the image's own alpha, so designed
        // transparency survives.
        image->color = engine::Color{modeColor.r, modeColor.g, modeColor.b, image->color.a};
    }
    if (Card != nullptr) Card->SetActive(false);
}

void ModeIntroView::Show() {
    _showTime = engine::Time::ScaledTime();
    _shown = true;
    // A second Show restarts the wait; without the stop, two routines would run and play the
    // sounds twice.
    if (_coroutine) _coroutine->Stop();
    _coroutine.emplace(ZarvoStartCoroutine(IntroRoutine()));
}

bool ModeIntroView::IsPlaying() const {
    // With the default durations, a Show at 10.0 counts as playing until 14.3.
    return _shown && engine::Time::ScaledTime() < _showTime + IdleDuration + AnimDuration;
}

engine::Routine ModeIntroView::IntroRoutine() {
    if (!SceneLoader) {
        LogError("Showing before injection, sceneloader is null");
        co_return;
    }
    while (SceneLoader->IsLoading()) co_yield engine::WaitForNextFrame{};
    co_yield engine::WaitForSeconds{IdleDuration};
    if (Card != nullptr) Card->SetActive(true);
    if (AudioService != nullptr) {
        if (_sfxAudio) AudioService->Play(_sfxAudio.get(), nullptr, false);
        if (_voAudio) AudioService->Play(_voAudio.get(), nullptr, false);
    } else {
        LogError("AudioService is null!");
    }
    if (Animator != nullptr) Animator->SetTrigger(ShowParam);
    // Counted from the card's appearance, not from Show, so time spent loading does not shorten
    // it.
    _disableOnTime = engine::Time::ScaledTime() + DisableDelayDuration;
}

void ModeIntroView::Update() {
    // Zero means no switch-off is pending, and resetting it makes the switch-off happen once.
    if (_disableOnTime > 0.0f && engine::Time::ScaledTime() > _disableOnTime) {
        _disableOnTime = 0.0f;
        if (Card != nullptr) Card->SetActive(false);
    }
}

void ModeIntroView::OnDestroy() {
    ZarvoBehaviour::OnDestroy();
    if (_coroutine) _coroutine->Stop();
}

}  // namespace skyrend::hud
