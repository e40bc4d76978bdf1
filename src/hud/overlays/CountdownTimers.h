#pragma once
// What the countdown controller drives: the countdown number and banners with their voice lines, and
// the team countdown card of modes that have one.

#include <string>
#include <string_view>

namespace skyrend::hud {

class ICountdownTimerView {
public:
    virtual ~ICountdownTimerView() = default;
    virtual void ShowCountdown(std::string_view text) = 0;
    virtual void ShowOvertime() = 0;
    virtual void ShowFightBanner() = 0;
    // Hides the whole countdown view (a player sees the end-of-round banner instead).
    virtual void Deactivate() = 0;

    virtual void PlayTickAudio() = 0;
    virtual void PlayThreeAudio() = 0;
    virtual void PlayTwoAudio() = 0;
    virtual void PlayOneAudio() = 0;
    virtual void PlayOneMinuteRemainingAudio() = 0;
    virtual void PlayStartingAudio() = 0;
    virtual void PlayFightAudio() = 0;
    virtual void PlayRoundOverAudio() = 0;
    virtual void PlayOvertimeAudio() = 0;
    virtual void PlaySuddenDeathAudio() = 0;
};

class ITeamCountdown {
public:
    virtual ~ITeamCountdown() = default;
    virtual void Init(std::string title, std::string description, bool isFriendly, bool isBattleBall) = 0;
    virtual void Show() = 0;
    virtual bool IsPlaying() const = 0;
};

}  // namespace skyrend::hud
