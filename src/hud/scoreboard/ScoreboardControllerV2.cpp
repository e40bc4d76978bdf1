#include "hud/scoreboard/ScoreboardControllerV2.h"

#include "engine/WaitInstructions.h"

namespace skyrend::hud {

using C = ScoreboardControllerV2;

void ScoreboardControllerV2::Initialize() {
    if (ActivateScoreboardSignal) ActivateScoreboardSignal->Register(this, &C::OnActivateScoreboard);
    if (GameEndCompletedSignal) GameEndCompletedSignal->Register(this, &C::OnGameCompleted);
    if (GameStateChangedSignal) GameStateChangedSignal->Register(this, &C::OnGameStateChanged);
    _initialized = true;
}

void ScoreboardControllerV2::Dispose() {
    if (!_initialized) return;
    _initialized = false;
    if (ActivateScoreboardSignal) ActivateScoreboardSignal->UnRegister(this, &C::OnActivateScoreboard);
    if (GameEndCompletedSignal) GameEndCompletedSignal->UnRegister(this, &C::OnGameCompleted);
    if (GameStateChangedSignal) GameStateChangedSignal->UnRegister(this, &C::OnGameStateChanged);
    if (_gameOver) _gameOver->Stop();
    _gameOver.reset();
}

void ScoreboardControllerV2::Refresh() {
    if (!Source) return;
    const ScoreboardSnapshot snapshot = Source->Read();
    _isSurvival = snapshot.IsPvE;
    if (_isSurvival) {
        if (_survivalView != nullptr && engine::IsAlive(_survivalView))
            _survivalView->SetScore(snapshot.SurvivalScore);
        return;
    }
    if (_view != nullptr && engine::IsAlive(_view))
        _view->RefreshScoreboard(snapshot.Players, snapshot.Teams, SortColumn, MaxPlayersPerTeam, true);
}

void ScoreboardControllerV2::Show(bool show) {
    if (show) Refresh();
    if (_isSurvival) {
        if (_survivalView != nullptr && engine::IsAlive(_survivalView)) _survivalView->Display(show);
    } else if (_view != nullptr && engine::IsAlive(_view)) {
        _view->Display(show);
    }
}

void ScoreboardControllerV2::OnActivateScoreboard(bool show) {
    // Past the round the scoreboard stays where the game-over placement put it.
    if (_isRoundOver) return;
    Show(show);
}

void ScoreboardControllerV2::OnGameStateChanged(game::GameState state) {
    if (state == game::GameState::GameOver) _isRoundOver = true;
}

void ScoreboardControllerV2::OnGameCompleted() {
    _isRoundOver = true;
    if (CoroutineStarter == nullptr || !engine::IsAlive(CoroutineStarter)) return;
    const bool delay = !Source || !Source->Read().HasLocalPlayer;
    if (_gameOver) _gameOver->Stop();
    _gameOver.emplace(CoroutineStarter->ZarvoStartCoroutine(InvokeGameOver(delay)));
}

engine::Routine ScoreboardControllerV2::InvokeGameOver(bool delay) {
    const bool anchored = _gameOverLocation != nullptr && engine::IsAlive(_gameOverLocation);
    const auto place = [this, anchored](engine::Component* view) {
        if (!anchored || view == nullptr || !engine::IsAlive(view)) return;
        view->GetTransform().SetParent(_gameOverLocation, false);
        view->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    };
    place(_view);
    place(_survivalView);
    Show(true);
    if (delay) co_yield engine::WaitForSecondsRealtime{GameOverWaitTime};
    if (anchored && engine::IsAlive(_gameOverLocation)) _gameOverLocation->GetGameObject().SetActive(true);
}

}  // namespace skyrend::hud
