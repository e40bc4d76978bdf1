#pragma once
// How one bot plays: its kind, pilot and weapons, its health and size, and the tuning of its aim, aggro and
// rewards. A default record (every field zero, no name) stands for "no configuration".

#include <cstdint>
#include <string>

#include "game/core/GameTeam.h"

namespace skyrend::game {

enum class BotType : std::int32_t {
    Light = 0,
    Closeup = 1,
    Sniper = 2,
    Heavy = 3,
    Boss = 4,
    Dummy = 5,
    SuicideRobot = 6,
};

// Survival stages a record or wave applies to; stage n (1..12) is the flag 1 << (n - 1).
enum class StageType : std::int32_t {
    None = 0,
    Stage1 = 1,
    Stage2 = 2,
    Stage3 = 4,
    Stage4 = 8,
    Stage5 = 16,
    Stage6 = 32,
    Stage7 = 64,
    Stage8 = 128,
    Stage9 = 256,
    Stage10 = 512,
    Stage11 = 1024,
    Stage12 = 2048,
    AllStages = 65535,
};

enum class BotBehavior : std::int32_t {
    Active = 0,
    Still = 1,
    Quiet = 2,
    Jumping = 3,
};

enum class BotDifficulty : std::int32_t {
    Tutorial = 0,
    Easy = 1,
    Medium = 2,
    Hard = 3,
};

constexpr bool ContainsStage(StageType set, StageType stage) noexcept {
    return (static_cast<std::int32_t>(set) & static_cast<std::int32_t>(stage)) ==
           static_cast<std::int32_t>(stage);
}

struct BotConfig {
    BotType Type = BotType::Light;
    StageType Stage = StageType::None;
    GameTeam Team = GameTeam::None;
    std::string Name;
    std::int32_t AvatarID = 0;
    std::int32_t JetID = 0;
    std::int32_t PrimaryWeaponID = 0;
    std::int32_t SecondaryWeaponID = 0;
    float SecondaryUseChance = 0.0f;
    float DodgeUseChance = 0.0f;
    float FiringRangePadding = 0.0f;
    float InaccuracyMaxAngle = 0.0f;
    float SentryAggro = 0.0f;
    float SurvivalBaseAggro = 0.0f;
    float HealthCheckTime = 0.0f;
    float MinAimTime = 0.0f;
    float MinDistance = 0.0f;
    float MaxBombThrowToScoreDistance = 0.0f;
    float SpawnAngle = 0.0f;
    float WeaponDamageScale = 0.0f;
    float WeaponFireRateScale = 0.0f;
    float Weight = 0.0f;
    float XPMultiplier = 0.0f;
    float ShotDelay = 0.0f;
    std::int32_t MaxHealth = 0;
    float Radius = 0.0f;
    bool CanDamageItself = false;
    bool SuppressSpawns = false;
    bool CanHealthRecharge = false;
    bool CanCollectPickups = false;

    bool operator==(const BotConfig&) const = default;

    // A fresh record for a difficulty: scales and XP 1, the three "can" flags set, the difficulty table's
    // column for 0..3 (any other value leaves those fields 0).
    static BotConfig FromDifficulty(BotDifficulty difficulty);
};

// Rewrites `config` in place with the difficulty table (and the scale and flag resets) and returns a copy.
BotConfig ApplyDifficulty(BotConfig& config, BotDifficulty difficulty);
// Rewrites `config` in place with a survival wave row and returns a copy.
BotConfig ApplyWaveConfig(BotConfig& config, const BotConfig& wave);

}  // namespace skyrend::game
