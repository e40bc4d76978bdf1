#pragma once
// The scoreboard's controller: every frame it mirrors the match's players and team scores into the shared
// model (built on the first frame that has a configuration), sends changed numbers to the view and
// refreshes it, only while the view shows (the model freezes while it is hidden and catches up when shown);
// from GameOver on no row comes or goes. It shows the scoreboard while the scoreboard key is held (the
// survival panel in a player-versus-environment game), and when the end-of-round banner has finished moves
// both views to the game-over place: at once for a player, GameOverWaitTime of real time later for a
// spectator. The join and spectate buttons follow the custom game's rules.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Transform.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/tickers/ITickable.h"
#include "hud/scoreboard/GameEnd.h"
#include "hud/scoreboard/ScoreboardSource.h"
#include "hud/scoreboard/ScoreboardViewV2.h"
#include "input/DesktopInputDevice.h"
#include "online/client/GameSignals.h"

namespace skyrend::hud {

class ScoreboardControllerV2 final : public zarvo::IInitialize,
                                     public zarvo::ITickable,
                                     public zarvo::IDisposable {
public:
    static constexpr float GameOverWaitTime = 1.3f;

    // Scene objects (not owned); any may be missing.
    ScoreboardControllerV2(engine::Transform* gameOverLocation, SurvivalScoreboardView* survivalView,
                           ScoreboardViewV2* view)
        : _gameOverLocation(gameOverLocation), _survivalView(survivalView), _view(view) {}

    // Injected; any may be missing (no routine runner: the game-over placement is skipped).
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::shared_ptr<online::ISkyrendClientService> Source;
    std::shared_ptr<ScoreboardData> Data;
    std::shared_ptr<hud::GameEndCompletedSignal> GameEndCompletedSignal;
    std::shared_ptr<input::ActivateScoreboardSignal> ActivateScoreboardSignal;
    std::shared_ptr<online::GameStateChangedSignal> GameStateChangedSignal;
    std::shared_ptr<online::WaveChangedSignal> WaveChangedSignal;
    std::shared_ptr<online::GameKillAwardSignal> GameKillAwardSignal;
    zarvo::ZarvoBehaviour* CoroutineStarter = nullptr;

    void Initialize() override;
    void Tick() override;
    void Dispose() override;

    // This match's configuration (the mode's UI set-up gives it): the model takes it, and one built with
    // another configuration is built again. The model outlives the scene, so until a configuration is given
    // the previous match's stays in it unused and no model is built.
    void ApplyConfig(std::shared_ptr<const ScoreboardConfig> config);
    void InitializeTeams();
    void UpdateJoinAndSpectateButtons();
    int GetColumnIndex(ScoreboardColumn column) const;
    std::int32_t GetDataStat(ScoreboardColumn column, const ScoreboardPlayerData& record) const;
    void SetDataStat(ScoreboardColumn column, ScoreboardPlayerData& record, std::int32_t value) const;
    std::int32_t GetPlayerStat(ScoreboardColumn column, const ScoreboardPlayerData& player) const;
    void SetViewStat(ScoreboardColumn column, std::int32_t playerID, std::int32_t value);
    std::int32_t GetTeamScore(game::GameTeam team) const;

    void OnActivateScoreboard(const bool& show);
    void OnGameStateChanged(const game::GameState& state);
    void OnGameCompleted();
    // Survival: a new wave's record and block; the panel's figures.
    void StartWave(std::int32_t wave);
    void UpdateSurvivalViewDisplay();
    void OnWaveChanged(const std::int32_t& wave);
    void OnKillAward(const game::AwardActionType& kind, const std::int32_t& points,
                     const std::int32_t& victim);

    bool IsRoundOver() const { return _isRoundOver; }
    const std::vector<SurvivalScoreboardData>& Waves() const { return _waves; }

private:
    engine::Routine InvokeGameOver(bool delay);
    void Show(bool show);
    void LogError(const std::string& text) const;

    engine::Transform* _gameOverLocation;
    SurvivalScoreboardView* _survivalView;
    ScoreboardViewV2* _view;
    ScoreboardSnapshot _snapshot;  // reused every frame
    std::map<ScoreboardColumn, int> _columnLookup;
    bool _hasColumnLookup = false;
    std::vector<SurvivalScoreboardData> _waves;
    bool _isRoundOver = false;
    bool _configApplied = false;  // by this scene's controller
    bool _initialized = false;
    std::optional<zarvo::ZarvoCoroutine> _gameOver;
};

// The game's configuration of a mode family: the columns, the sort column and the two team colour sets (the
// local player's team first) from the palette.
std::shared_ptr<const ScoreboardConfig> ScoreboardConfigFor(ScoreboardConfigFamily family,
                                                            const zarvo::CustomColors* palette);

}  // namespace skyrend::hud
