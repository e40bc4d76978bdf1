#pragma once
// Announces the round's phases on screen and by voice: the whole-second countdown with its tick, the
// three-two-one and one-minute voice lines, the starting and fight calls, the overtime and sudden-death
// banners, the team countdown and the round-over call for spectators. Nothing is announced while the
// mode intro or the team countdown plays. Main thread only.

#include <cstdint>
#include <memory>

#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/logging/IZarvoLog.h"
#include "hud/overlays/CountdownTimers.h"
#include "hud/state/HudServices.h"
#include "online/client/GameSignals.h"

namespace skyrend::hud {

class CountdownTimerController final : public zarvo::IInitialize, public zarvo::IDisposable {
public:
    static constexpr int StartingMinimumTimeLeft = 5;  // first round
    static constexpr int RoundMinimumTimeLeft = 3;     // later rounds

    // Injected before Initialize; any may be missing.
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::shared_ptr<ICountdownTimerView> View;
    std::shared_ptr<online::GameTimerChangedSignal> GameTimerChangedSignal;
    std::shared_ptr<online::GameStateChangedSignal> GameStateChanged;
    std::shared_ptr<online::ISkyrendClientService>
        Match;  // the game-mode view and the client service's running core
    std::shared_ptr<ITeamCountdown> TeamCountdownView;
    std::shared_ptr<IModeIntro> ModeIntroView;

    CountdownTimerController() = default;
    ~CountdownTimerController() override;
    CountdownTimerController(const CountdownTimerController&) = delete;
    CountdownTimerController& operator=(const CountdownTimerController&) = delete;

    void Initialize() override;
    void Dispose() override;

    void OnGameStateChanged(game::GameState state);
    void OnTimerChanged(double timeLeft) { HandleCountdown(timeLeft); }
    bool IsAnimationPlaying() const;
    bool IsWinningTeamFriendly() const;

private:
    void HandleCountdown(double timeLeft);
    online::MatchInfo CurrentMatch() const { return Match ? Match->Match() : online::MatchInfo{}; }

    std::int16_t _timeLeft = 0;
    game::GameState _state = game::GameState::Idle;
    bool _initialized = false;
};

}  // namespace skyrend::hud
