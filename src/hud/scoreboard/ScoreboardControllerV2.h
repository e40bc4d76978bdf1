#pragma once
// The in-match scoreboard's controller: shows the scoreboard (refreshed from the match) while the
// scoreboard key is held, and when the end-of-round banner has finished moves it to its game-over place
// and keeps it there: at once for a player, GameOverWaitTime of real time later for a spectator. A
// survival game shows its own scoreboard in place of the team lists.

#include <memory>
#include <optional>

#include "engine/Transform.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "hud/scoreboard/GameEnd.h"
#include "hud/scoreboard/ScoreboardSource.h"
#include "hud/scoreboard/ScoreboardViewV2.h"
#include "input/DesktopInputDevice.h"
#include "online/client/GameSignals.h"

namespace skyrend::hud {

class ScoreboardControllerV2 final : public zarvo::IInitialize, public zarvo::IDisposable {
public:
    static constexpr float GameOverWaitTime = 1.3f;
    static constexpr int DefaultMaxPlayersPerTeam = 8;

    // Scene objects (not owned); any may be missing.
    ScoreboardControllerV2(engine::Transform* gameOverLocation, SurvivalScoreboardView* survivalView,
                           ScoreboardViewV2* view)
        : _gameOverLocation(gameOverLocation), _survivalView(survivalView), _view(view) {}

    // Injected; any may be missing (no routine runner: the game-over placement is skipped).
    std::shared_ptr<input::ActivateScoreboardSignal> ActivateScoreboardSignal;
    std::shared_ptr<hud::GameEndCompletedSignal> GameEndCompletedSignal;
    std::shared_ptr<online::GameStateChangedSignal> GameStateChangedSignal;
    std::shared_ptr<IScoreboardSource> Source;
    zarvo::ZarvoBehaviour* CoroutineStarter = nullptr;
    int SortColumn = static_cast<int>(ScoreboardColumn::Score);
    int MaxPlayersPerTeam = DefaultMaxPlayersPerTeam;

    void Initialize() override;
    void Dispose() override;

    // Reads the match and redraws the shown scoreboard.
    void Refresh();
    void OnActivateScoreboard(bool show);
    void OnGameStateChanged(game::GameState state);
    void OnGameCompleted();
    bool IsRoundOver() const { return _isRoundOver; }

private:
    engine::Routine InvokeGameOver(bool delay);
    void Show(bool show);

    engine::Transform* _gameOverLocation;
    SurvivalScoreboardView* _survivalView;
    ScoreboardViewV2* _view;
    bool _isSurvival = false;
    bool _isRoundOver = false;
    bool _initialized = false;
    std::optional<zarvo::ZarvoCoroutine> _gameOver;
};

}  // namespace skyrend::hud
