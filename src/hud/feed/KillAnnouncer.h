#pragma once
// The match's voice-over for team scores: on every team score change it announces, by mode, that the
// leading team is three, two or one kills (fuel frenzy: cells) from the goal, each only for a score above
// the highest announced so far, and that the local player's team took or lost the lead, or (goal at most
// 10) that the score is tied. Duel skips the remaining announcement when the lead one played. Sounds only.

#include <memory>
#include <string>

#include "app/audio/AudioEvent.h"
#include "app/audio/AudioService.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "hud/roundstate/FFRoundStateBar.h"
#include "hud/state/HudServices.h"
#include "online/client/GameSignals.h"

namespace skyrend::hud {

class KillAnnouncer final : public zarvo::ZarvoBehaviour, public zarvo::IInitialize {
public:
    static constexpr std::int32_t GoalLimitToAnnounceTies = 10;

    // Designer sounds, each optional.
    std::shared_ptr<const app::AudioEvent> _oneKillRemainingAudio, _twoKillsRemainingAudio,
        _threeKillsRemainingAudio, _oneCellRemainingAudio, _twoCellsRemainingAudio, _threeCellsRemainingAudio,
        _leadTakenAudio, _leadTiedAudio, _leadLostAudio;

    // Injected; any may be missing.
    app::AudioService* AudioService = nullptr;
    std::shared_ptr<online::ISkyrendClientService> Match;
    std::shared_ptr<online::TeamScoreChangedSignal> TeamScoreChangedSignal;
    // Every played sound, for tests and logs; the audio service plays it.
    std::function<void(const app::AudioEvent&)> Played;

    void Initialize() override;
    void OnTeamScoreChanged(const game::GameTeam& team, const std::int32_t& score);
    bool PlayLeadChangedAudio(std::int32_t modeGoal);

    std::int32_t HighestScore() const { return _highestScore; }
    game::GameTeam PreviousWinner() const { return _previousWinner; }

protected:
    void OnDestroy() override;

private:
    void PlayRemaining(std::int32_t score, std::int32_t goal, bool cells);
    void Play(const std::shared_ptr<const app::AudioEvent>& sound);

    std::int32_t _highestScore = 0;
    game::GameTeam _previousWinner = game::GameTeam::None;
    bool _registered = false;
};

}  // namespace skyrend::hud
