#pragma once
// Everything a game mode does that does not depend on its entity class: the round state machine with its
// timers, pauses, rounds and team scores, the results, the submerged water cycle, and the base values of
// the mode properties. GameModeBase binds it to a mode entity; concrete modes override the properties and
// hooks. The state machine runs on the server only; a client stores the replicated state without events.
//
// Timers are network-time seconds: the phase timer counts down by the scaled step, the reconnect pause by
// the unscaled one (the match time scale is 0 while paused).

#include <cstdint>
#include <memory>
#include <vector>

#include "game/modes/IGameMode.h"
#include "game/modes/ModeSpawnRules.h"
#include "game/netstate/GameModeNetState.h"

namespace vireo {
class GameEngine;
}
namespace zarvo {
class IZarvoLog;
}

namespace skyrend::game {

class SkyrendGameCore;

class GameModeLogic : public IGameMode {
public:
    static constexpr double DefaultOvertimeDuration = 30.0;
    static constexpr double DefaultStartingDuration = 10.0;
    static constexpr double MatchedGameOverDuration = 300.0;
    static constexpr double CustomGameOverDuration = 10.0;
    static constexpr double MapVoteDuration = 7.0;
    static constexpr float SubmergedMaxHeight = 20.0f;
    static constexpr double ReconnectPauseSeconds = 30.0;
    static constexpr double ReconnectPauseStepSeconds = 5.0;
    static constexpr double ReconnectResumeSeconds = 5.0;

    GameStateSignal& GameStateChanged() override { return *_gameStateChanged; }
    TeamAdvantageSignal& TeamAdvantageChanged() override { return *_teamAdvantageChanged; }

    GameState State() const override { return _gameState; }
    void SetState(GameState state) override { _gameState = state; }
    ModePauseState PauseState() const override { return _pauseState; }
    std::int32_t Round() const override { return _round; }
    double GameTimer() const override;
    double PauseTimer() const override;
    bool TimerStopped() const override { return _timerStopped; }
    void SetTimerStopped(bool stopped) noexcept { _timerStopped = stopped; }
    double TimerDelay() const override { return _timerDelay; }
    double TimeElapsed() const override;
    double TimePhaseStarted() const override { return _timePhaseStarted; }
    double TimeInProgress() const override;
    double TimeGameStarted() const override { return _timeGameStarted; }

    bool IsTeamBased() const override { return false; }
    bool OverridesLoadouts() const override { return false; }
    bool IsPvE() const override { return false; }
    bool AutoSpawnBots() const override { return true; }
    bool CanHealthRecharge() const override { return true; }
    bool SingleUseLoadouts() const override { return false; }
    bool DropHealthPickupOnDeath() const override { return false; }
    bool SupportsPerks() const override { return true; }
    float SecondaryRechargeMultiplier() const override { return 1.0f; }
    std::int32_t HealthPickupAmount() const override { return 1000000; }
    std::int32_t ShieldPickupAmount() const override { return 1000000; }

    std::int32_t Team1Score() const override { return _team1Score; }
    void SetTeam1Score(std::int32_t score) override { _team1Score = score; }
    std::int32_t Team2Score() const override { return _team2Score; }
    void SetTeam2Score(std::int32_t score) override { _team2Score = score; }

    bool SuddenDeathIsTieBreaker() const override { return true; }
    bool SilentOvertime() const override { return false; }
    bool SuddenDeathPlaysOvertimeSound() const override { return false; }
    bool HasTeamCountdown() const override { return false; }
    std::int32_t CountdownDuration() const override { return 10; }
    double StartingDuration() const override { return DefaultStartingDuration; }
    float SubmergedHeight() const override { return _submergedHeight; }
    std::int32_t PerkChargeTierRequirement() const override { return 3; }

    virtual bool AutoStartFromSkirmish() const { return true; }
    virtual double OvertimeDuration() const { return DefaultOvertimeDuration; }
    virtual bool OvertimeIsSuddenDeath() const { return false; }

    void Initialize() override;
    void OnPlayerAdded(PlayerEntity&) override {}
    void OnPlayerRemoved(PlayerEntity&) override {}
    void OnPlayerPawnCreated(PlayerEntity&, IPlayableEntity&) override {}
    void EnableAITasks(PlayerEntity&) override {}
    void OnPlayerDied(const PlayerDeathInfo&) override {}
    const PlayerSpawnAnchor* GetSpawnPoint(PlayerEntity& player) override;
    float GetRespawnTime(const PlayerEntity& player) const override;
    void InitLoadouts(PlayerEntity&) override {}
    bool IsGoalReached() const override { return false; }
    virtual bool IsFinalRound() const { return true; }

    void BeginMapVote() override;
    void BeginSkirmish() override;
    void BeginStarting() override;
    void BeginProgress() override;
    void BeginOvertime() override;
    void BeginSuddenDeath() override;
    void EndGame() override;
    void BeginIdle() override;
    void EndRound();
    void BeginManualPause() override;
    void BeginManualResume() override;
    void BeginReconnectPaused(std::int32_t disconnectCount) override;
    void BeginReconnectResume() override;
    void AddGameTime(double seconds) override;
    void AddTimerDelay(double seconds) override { _timerDelay += seconds; }
    void Teardown() override;
    bool CanPauseGameMode() const;
    // The arena's item spawners with their schedules (server).
    const std::vector<ModeSpawnRules::ItemSpawner>& ItemSpawners() const noexcept {
        return _spawnRules.ItemSpawners();
    }
    void ForfeitGame();

    // Team 1 or 2 only; None is logged and ignored.
    void AddScore(GameTeam team);
    void RemoveScore(GameTeam team);
    void FireTeamAdvantageEvent();

    BotAdvantage GetTeamAdvantage(GameTeam team) const override;
    GameTeam GetWinningTeam() const override;
    bool IsPlayerWinning(const PlayerEntity& player) const override;
    std::int32_t GetPlayerPlacement(const PlayerEntity& player) const override;
    bool IsTied() const override { return false; }

protected:
    virtual SkyrendGameCore* ModeCore() const = 0;
    virtual vireo::GameEngine* ModeEngine() const = 0;
    zarvo::IZarvoLog* ModeLogger() const;
    double Now() const;

    // Mode hooks.
    virtual void GameTick(float) {}
    virtual void OnStateChanged(GameState) {}
    // Pickups, item spawners and arena props belong to the spawning rules of the mode.
    virtual void DespawnPickups();
    virtual void DespawnProps();
    virtual void TickItemSpawners(float dt);

    // Entity glue, called by GameModeBase.
    void StartMode();
    // Drops every listener of the mode's events.
    void StopMode();
    // Back to the values of a new mode (the entity returns to its pool).
    void ResetModeState();
    void ServerTick(float dt);
    void WriteState(GameModeNetState& state) const;
    void ApplyState(const GameModeNetState& state);

    void NotifyGameStateChange(GameState newState);
    // Sets the phase timer and stamps the phase start (modes with their own transitions use it).
    void StartPhase(double timer);
    void TickSubmergedHeight();

    ModeSpawnRules _spawnRules;
    GameTeam _advantageTeam = GameTeam::None;
    GameTeam _disadvantageTeam = GameTeam::None;

private:
    void ServerUpdateRunning(float dt);
    void EndRoundAndMaybeGame();
    void ResetAllStats();
    bool RoomHasClients() const;

    // Replaced (not destroyed) when the mode stops: it may stop from inside one of their Fire calls.
    std::unique_ptr<GameStateSignal> _gameStateChanged = std::make_unique<GameStateSignal>();
    std::unique_ptr<TeamAdvantageSignal> _teamAdvantageChanged = std::make_unique<TeamAdvantageSignal>();
    std::vector<std::unique_ptr<zarvo::IDisposable>> _retiredSignals;
    GameState _gameState = GameState::Idle;
    double _gameTimer = 0.0;
    double _timePhaseStarted = 0.0;
    double _pauseTimeLeft = 0.0;
    mutable double _cachedGameTimer = 0.0;
    double _timerDelay = 0.0;
    double _timeGameStarted = 0.0;
    ModePauseState _pauseState = ModePauseState::Running;
    std::int32_t _round = 0;
    std::int32_t _team1Score = 0;
    std::int32_t _team2Score = 0;
    float _submergedHeight = 0.0f;
    bool _timerStopped = false;
};

}  // namespace skyrend::game
