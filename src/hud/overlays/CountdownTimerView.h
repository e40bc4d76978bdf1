/*
 * Implements the view that the countdown controller calls. The Show methods start an animation and
 * set a deadline that Update checks each frame, and the audio methods pass one or two sounds to
 * the shared Play helper. The two deadlines are kept apart, so the number and the fight banner run
 * out independently.
 */
#pragma once
// The countdown number, the overtime banner and the fight banner with their voice lines and sounds.
// Every designer reference is optional: a missing one skips its step.

#include <memory>
#include <string_view>

#include "app/audio/AudioEvent.h"
#include "app/audio/AudioService.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Text.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "hud/overlays/CountdownTimers.h"

namespace skyrend::hud {

class CountdownTimerView final : public zarvo::ZarvoBehaviour, public ICountdownTimerView {
public:
    static constexpr float OvertimeBannerDuration = 1.5f;  // no number this long after the overtime banner
    // Counted from the latest show call, in scaled time, for the counter's animator and the fight
    // banner alike.
    static constexpr float DisableDelayDuration = 3.0f;

    engine::ui::Text* TimerText = nullptr;
    engine::Animator* CounterAnimator = nullptr;
    engine::Animator* FightBannerAnimator = nullptr;
    engine::GameObject* FightBannerRoot = nullptr;
    app::AudioService* AudioService = nullptr;
    struct Sounds {
        std::shared_ptr<const app::AudioEvent> Three, Two, One, Starting, Fight, OneMinuteRemaining, Overtime,
            SuddenDeath, RoundOver, CountdownTick, CountdownFightStinger;
    } Audio;

    void ShowCountdown(std::string_view text) override;
    void ShowOvertime() override;
    void ShowFightBanner() override;
    // Nothing in this class activates the object again.
    void Deactivate() override { GetGameObject().SetActive(false); }

    void PlayTickAudio() override { Play(Audio.CountdownTick); }
    void PlayThreeAudio() override { Play(Audio.Three); }
    void PlayTwoAudio() override { Play(Audio.Two); }
    void PlayOneAudio() override { Play(Audio.One); }
    void PlayOneMinuteRemainingAudio() override { Play(Audio.OneMinuteRemaining); }
    void PlayStartingAudio() override { Play(Audio.Starting); }
    // The stinger starts in the same call as the voice line, not after it; overtime and sudden
    // death do the same.
    void PlayFightAudio() override { Play(Audio.Fight, Audio.CountdownFightStinger); }
    void PlayRoundOverAudio() override { Play(Audio.RoundOver); }
    void PlayOvertimeAudio() override { Play(Audio.Overtime, Audio.CountdownFightStinger); }
    void PlaySuddenDeathAudio() override { Play(Audio.SuddenDeath, Audio.CountdownFightStinger); }

protected:
    void Update() override;

private:
    // A null event is skipped, so the default second argument lets single sounds take the same
    // path.
    void Play(const std::shared_ptr<const app::AudioEvent>& first,
              const std::shared_ptr<const app::AudioEvent>& second = nullptr);

    // Stays set after the first banner. It tells "no banner yet" from a banner at time 0, which
    // would otherwise hold back numbers right after the start.
    bool _overtimeShown = false;
    float _timeDisplayedOvertime = 0.0f;  // unscaled
    float _disableAnimatorTime = 0.0f;    // scaled; 0 = none pending
    float _disableFightBannerTime = 0.0f;
};

}  // namespace skyrend::hud
