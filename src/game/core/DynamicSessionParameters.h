#pragma once
// Per-match overrides of the session settings, built by the room from the matchmaking criteria. A Has...
// flag says whether its value overrides the session.

#include <cstdint>

#include "game/core/MutatorType.h"
#include "game/core/PowerupSetting.h"

namespace skyrend::game {

struct DynamicSessionParameters {
    bool HasDurationSeconds = false;
    std::int32_t DurationSeconds = 0;
    bool HasPowerupSetting = false;
    enum PowerupSetting PowerupSetting = ::skyrend::game::PowerupSetting::AllOn;
    bool HasGoalLimit = false;
    std::int32_t GoalLimit = 0;
    bool HasFuelCap = false;
    std::int32_t FuelCap = 0;
    bool HasMutatorType = false;
    enum MutatorType MutatorType = ::skyrend::game::MutatorType::None;
    bool HasFillBots = false;
    bool FillBots = false;
    bool HasMaxRounds = false;
    std::int32_t MaxRounds = 0;
    bool HasPerkChargeMultiplier = false;
    std::int32_t PerkChargeMultiplier = 0;
    bool Skillz = false;
    bool NeverLeaveSkirmish = false;
    bool HasSeed = false;
    std::int32_t Seed = 0;
    bool HasKillScoreMultiplier = false;
    float KillScoreMultiplier = 0.0f;
    bool HasWaveCompleteBonus = false;
    std::int32_t WaveCompleteBonus = 0;
    bool HasWaveDifficulty = false;
    std::int32_t WaveDifficulty = 0;
    bool HasEnemyAmountDifficulty = false;
    std::int32_t EnemyAmountDifficulty = 0;
    bool PauseOnDisconnect = false;
};

}  // namespace skyrend::game
