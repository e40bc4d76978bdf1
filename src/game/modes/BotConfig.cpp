/*
 * Builds and rewrites the tuning records that bots play by. A difficulty picks one column of a
 * shared table, and the same helpers fill a fresh record or overwrite an existing one. A survival
 * wave row is laid over a record afterwards and replaces part of what the difficulty set.
 */
#include "game/modes/BotConfig.h"

#include <array>

namespace skyrend::game {
namespace {

// One column per difficulty: Tutorial, Easy, Medium, Hard.
struct DifficultyRow {
    // A pointer to member lets one loop write any float field, so a new tuned field needs only a
    // new row and a matching array size.
    float BotConfig::*Field;
    std::array<float, 4> Values;
};

constexpr std::array<DifficultyRow, 9> DifficultyTable{{
    {&BotConfig::DodgeUseChance, {0.0f, 0.05f, 0.2f, 0.5f}},
    {&BotConfig::SecondaryUseChance, {0.0f, 0.0f, 0.1f, 0.1f}},
    {&BotConfig::FiringRangePadding, {-3.0f, -1.0f, 2.0f, 4.0f}},
    {&BotConfig::InaccuracyMaxAngle, {30.0f, 25.0f, 20.0f, 10.0f}},
    {&BotConfig::SentryAggro, {1.0f, 1.0f, 2.0f, 3.0f}},
    {&BotConfig::HealthCheckTime, {4.0f, 3.0f, 2.0f, 1.0f}},
    {&BotConfig::MinAimTime, {2.0f, 2.0f, 1.5f, 1.0f}},
    {&BotConfig::MinDistance, {2.0f, 0.0f, 0.0f, 0.0f}},
    {&BotConfig::MaxBombThrowToScoreDistance, {10.0f, 20.0f, 25.0f, 30.0f}},
}};

void ApplyTable(BotConfig& config, BotDifficulty difficulty) {
    const auto column = static_cast<std::int32_t>(difficulty);
    // An unlisted value leaves the nine table fields as they were: zero in a fresh record, the
    // earlier tuning in ApplyDifficulty.
    if (column < 0 || column >= 4) return;
    for (const DifficultyRow& row : DifficultyTable)
        config.*row.Field = row.Values[static_cast<std::size_t>(column)];
}

void ResetScalesAndFlags(BotConfig& config) {
    config.XPMultiplier = 1.0f;
    config.WeaponDamageScale = 1.0f;
    config.WeaponFireRateScale = 1.0f;
    config.CanDamageItself = true;
    config.CanHealthRecharge = true;
    config.CanCollectPickups = true;
}

}  // namespace

BotConfig BotConfig::FromDifficulty(BotDifficulty difficulty) {
    BotConfig config;
    ResetScalesAndFlags(config);
    config.SuppressSpawns = false;
    config.SurvivalBaseAggro = 0.0f;
    ApplyTable(config, difficulty);
    return config;
}

// Pilot, weapons, health, SuppressSpawns and SurvivalBaseAggro keep their values here.
BotConfig ApplyDifficulty(BotConfig& config, BotDifficulty difficulty) {
    ResetScalesAndFlags(config);
    ApplyTable(config, difficulty);
    return config;
}

// Call this after ApplyDifficulty: the other order would put the wave's damage, fire rate and XP
// scales back to 1. Name, Team, Stage and the aim times stay as they are in `config`.
BotConfig ApplyWaveConfig(BotConfig& config, const BotConfig& wave) {
    config.DodgeUseChance = 0.0f;
    config.HealthCheckTime = 0.0f;
    config.InaccuracyMaxAngle = 10.0f;
    config.Type = wave.Type;
    config.AvatarID = wave.AvatarID;
    config.JetID = wave.JetID;
    config.PrimaryWeaponID = wave.PrimaryWeaponID;
    config.SecondaryWeaponID = wave.SecondaryWeaponID;
    config.MaxHealth = wave.MaxHealth;
    config.SurvivalBaseAggro = wave.SurvivalBaseAggro;
    config.WeaponDamageScale = wave.WeaponDamageScale;
    config.WeaponFireRateScale = wave.WeaponFireRateScale;
    config.SecondaryUseChance = wave.SecondaryUseChance;
    config.XPMultiplier = wave.XPMultiplier;
    config.Weight = wave.Weight;
    config.ShotDelay = wave.ShotDelay;
    config.Radius = wave.Radius;
    return config;
}

}  // namespace skyrend::game
