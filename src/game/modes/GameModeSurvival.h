#pragma once
// Survival: the humans (Team1) defend a survival base against waves of bots and suicide drones (Team2). A
// pool of bots is made when the match starts; the enemies of a wave are pool bots revived one at a time,
// with health and damage scaled by the wave, the stage difficulty and the number of humans. Between waves
// the base moves, the match slows down for a moment and the wave rewards are paid; the match ends when the
// base falls or, with MaxRounds of at least 2, when the last wave is cleared. The clock counts the survived
// time upwards and stands still between waves. Server room thread; clients mirror the state.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/core/MatchRandom.h"
#include "game/core/StaticRows.h"
#include "game/core/Vector2D.h"
#include "game/entities/SurvivalBaseEntity.h"
#include "game/modes/GameModeTeamBase.h"
#include "game/modes/IWaveMode.h"
#include "game/modes/SurvivalWaves.h"
#include "game/netstate/GameModeSurvivalNetState.h"
#include "netcode/entities/GameEntityReference.h"

namespace skyrend::game {

class PawnEntity;
class SceneAnchor;

class GameModeSurvival final : public GameModeTeamBase<GameModeSurvival, GameModeSurvivalNetState>,
                               public IWaveMode {
public:
    static constexpr double MaxDurationForTimeBonus = 30.0;
    static constexpr double WaveStartDuration = 3.0;
    static constexpr double WaveIntermissionDuration = 4.0;
    static constexpr float MinSpawnDistanceFromBase = 10.0f;
    static constexpr float MaxSpawnDistanceFromBase = 30.0f;
    static constexpr float MinBaseRepositionDistance = 20.0f;
    static constexpr float MaxBaseRepositionDistance = 60.0f;
    static constexpr float MaxBaseDistanceFromCenter = 60.0f;
    static constexpr double PickupDespawnTime = 20.0;
    static constexpr std::int32_t MinXpForPickupSpawn = 400;
    static constexpr std::int32_t MaxXpForPickupSpawn = 1200;
    static constexpr const char* SurvivalBaseName = "SurvivalBase";
    static constexpr const char* SuicideRobotName = "SuicideRobot";
    static constexpr std::int32_t DroneWaveWeaponID = 3;
    static constexpr std::int32_t GooChildWeaponID = 1005;
    static constexpr std::int32_t DroneVisualID = 100;
    static constexpr std::int32_t BotPoolRemoveCount = 100;
    static constexpr std::int32_t PoolBotMaxHealth = 100;
    static constexpr double ReviveDelay = 3.0;
    static constexpr float BaseProbeDepth = 3.0f;
    static constexpr float BaseHeightAboveGround = 1.75f;
    static constexpr float WaveEndTimeScale = 0.2f;

    // ---- mode properties ----
    bool IsPvE() const override { return true; }
    bool CanHealthRecharge() const override { return true; }
    double StartingDuration() const override { return 10.0; }
    std::int32_t PerkChargeTierRequirement() const override { return 6; }
    bool OverridesLoadouts() const override { return _isWeaponOverridden; }
    double TimeElapsed() const override { return SurvivedTime; }
    float GetRespawnTime(const PlayerEntity&) const override { return 3.0f; }
    bool IsGoalReached() const override { return false; }
    bool IsTied() const override { return false; }
    GameTeam GetTeamForPlayer(PlayerEntity& player) override { return player.Team; }

    // ---- derived values ----
    float WaveDifficultyMultiplier() const;
    float HealthMultiplier() const;
    float DamageMultiplier() const;
    bool IsDroneWave() const noexcept { return _currentWave.Type == WaveType::SuicideRobot; }
    double EnemySpawnInterval() const;
    std::int32_t HumanPlayerCount() const;
    // The enemies still to come plus the living Team2 bots.
    std::int32_t GetEnemiesLeft() const;

    // ---- operations of other entities and commands ----
    // A human pawn took a wave-continue pickup: once every human asked, the next wave starts 3 s later.
    void PlayerIsReady(const vireo::GameEntity& pawn) override;
    // `wave` counts from 1; kills every living Team2 pawn first.
    void JumpToWave(std::int32_t wave) override;
    std::int32_t CurrentWaveNumber() const override { return Wave + 1; }

    bool FilterSpawnPoint(SkyrendGameCore& core, PlayerEntity& player, const PlayerSpawnAnchor& anchor,
                          double timeInProgress) override;
    float GetSpawnWeight(SkyrendGameCore& core, PlayerEntity& player,
                         const PlayerSpawnAnchor& anchor) override;
    void OnPlayerDied(const PlayerDeathInfo& death) override;
    void InitLoadouts(PlayerEntity& player) override;

    // ---- state ----
    const struct Wave& CurrentWave() const noexcept { return _currentWave; }
    const std::vector<Vector2D>& BaseSpawnPoints() const noexcept { return _baseSpawnPoints; }
    SurvivalBaseEntity* Base() const { return _survivalBase.Get(); }
    std::int32_t StageDifficulty() const noexcept { return _stageDifficulty; }
    double TimeToAdvanceWave() const noexcept { return _timeToAdvanceWave; }
    std::int32_t XpAccumulation() const noexcept { return _xpAccumulation; }
    bool IsWeaponOverridden() const noexcept { return _isWeaponOverridden; }

    // 0-based.
    std::int32_t Wave = 0;
    std::int32_t EnemiesLeft = 0;
    std::int32_t Variants = 0;
    double SurvivedTime = 0.0;

    void Reset() override;

protected:
    void OnStart() override;
    void OnServerUpdate(float dt) override;
    void OnStateChanged(GameState newState) override;
    vireo::Pooled<GameModeSurvivalNetState> GetEntityState(const vireo::IServerClient* client,
                                                           bool isInitialState) override;
    void SetEntityState(const GameModeSurvivalNetState& state, double timestamp) override;

private:
    void SpawnBotPool();
    void StartWave(std::int32_t wave);
    void MoveBase();
    void SpawnEnemy();
    void SpawnSuicideRobot();
    void ApplyVariants(PawnEntity& pawn) const;
    void ApplyWeaponForWave(std::int32_t weaponID);
    void RevertWeaponForWave();
    void TickWaveAdvance();
    void EndWave();
    // The Medium configuration overwritten by the stage's record of `type`.
    BotConfig StageBotConfig(BotType type) const;
    BotConfig PoolBotConfig(BotType type) const;
    std::int32_t StageID() const;

    std::int32_t _stageDifficulty = 0;
    GameState _prevState = GameState::Idle;
    double _timeToSpawnEnemies = 0.0;
    double _timeToAdvanceWave = 0.0;
    double _waveStartTime = 0.0;
    std::int32_t _lastWaveSpawn = -1;
    std::unique_ptr<MatchRandom> _wavesRandom;
    std::unique_ptr<SurvivalWaves> _waves;
    struct Wave _currentWave;
    std::vector<std::uint32_t> _playersReady;
    const SceneAnchor* _baseSpawner = nullptr;
    std::int32_t _xpAccumulation = 0;
    bool _isWeaponOverridden = false;
    WeaponRef _overrideWeapon;
    std::vector<Vector2D> _baseSpawnPoints;
    std::int32_t _baseHealthAtStartOfWave = 0;
    vireo::GameEntityReference<SurvivalBaseEntity> _survivalBase;
};

}  // namespace skyrend::game
