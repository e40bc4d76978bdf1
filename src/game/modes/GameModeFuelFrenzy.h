#pragma once
// Fuel frenzy: a spawner throws out a fuel cell every 8 s until the session's cap is out; a team's score is
// the number of cells its pawns carry. A lead at the goal limit starts a silent 22 s hold (Overtime), which
// restarts when the leader changes and falls back to Progress with a fresh time limit when the lead is lost;
// the leader wins when the hold runs out. Once every cell is out without such a win, a 20 s final phase
// (SuddenDeath) ends the match. Server room thread; clients mirror the state.

#include <cstdint>

#include "game/entities/EntityMessages.h"
#include "game/modes/FuelCellSpawnerEntity.h"
#include "game/modes/GameModeTeamBase.h"
#include "netcode/entities/GameEntityReference.h"

namespace skyrend::game {

class SceneAnchor;

class GameModeFuelFrenzy final : public GameModeTeamBase<GameModeFuelFrenzy>,
                                 public IMessageHandler<PlayerGrabbedFuelCellMsg>,
                                 public IMessageHandler<PlayerDroppedFuelCellMsg>,
                                 public IMessageHandler<FuelCellDespawnedMsg> {
public:
    static constexpr double FuelCellSpawnInterval = 8.0;
    static constexpr std::int32_t DefaultNumTotalFuelCells = 25;
    static constexpr std::int32_t CellSpawnCountStart = 2;
    static constexpr float PickupSpawnForceX = 2.0f;
    static constexpr float PickupSpawnForceY = 10.0f;
    static constexpr const char* FuelCellPickupName = "FuelCellPickup";
    static constexpr const char* FuelCellSpawnerName = "FuelCellSpawner";
    static constexpr const char* FuelSpawnTag = "FuelSpawn";
    static constexpr double HoldDuration = 22.0;
    static constexpr double FinalOvertimeDuration = 20.0;

    bool SilentOvertime() const override { return true; }
    bool HasTeamCountdown() const override { return true; }
    std::int32_t CountdownDuration() const override { return 20; }
    double OvertimeDuration() const override { return HoldDuration; }
    bool SuddenDeathIsTieBreaker() const override { return false; }
    bool SuddenDeathPlaysOvertimeSound() const override { return true; }
    bool IsGoalReached() const override { return false; }

    bool FilterSpawnPoint(SkyrendGameCore& core, PlayerEntity& player, const PlayerSpawnAnchor& anchor,
                          double timeInProgress) override;

    void ReceiveMessage(const PlayerGrabbedFuelCellMsg& message) override;
    void ReceiveMessage(const PlayerDroppedFuelCellMsg& message) override;
    void ReceiveMessage(const FuelCellDespawnedMsg& message) override;

    std::int32_t NumFuelCellsSpawned() const noexcept { return _numFuelCellsSpawned; }
    bool DoneSpawningCells() const noexcept { return _doneSpawningCells; }
    // The team holding the lead in the hold phase.
    GameTeam HoldingTeam() const noexcept { return _winningTeam; }
    FuelCellSpawnerEntity* FuelSpawnerEntity() const { return _fuelSpawnerEntity.Get(); }

    void Reset() override;

protected:
    void OnStart() override;
    void OnDestroy() override;
    void OnServerUpdate(float dt) override;
    void OnStateChanged(GameState newState) override;

private:
    void SpawnFuelCell();
    void TickSpawnFuelCells();
    void TickProgress();
    void TickHold();
    // The team at or above the goal limit with the higher score; None when tied or below the limit.
    GameTeam LeaderAtGoal() const;
    void AddToScore(GameTeam team, std::int32_t amount);
    std::int32_t FuelCap() const;

    const SceneAnchor* _fuelSpawner = nullptr;
    std::int32_t _numFuelCellsSpawned = 0;
    double _timeLastFuelSpawned = 0.0;
    GameState _prevState = GameState::Idle;
    GameTeam _winningTeam = GameTeam::None;
    vireo::GameEntityReference<FuelCellSpawnerEntity> _fuelSpawnerEntity;
    bool _doneSpawningCells = false;
};

}  // namespace skyrend::game
