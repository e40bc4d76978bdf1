/*
 * Copies match settings from several sources into one SessionEntity, where a later write replaces
 * an earlier one. When the session spawns, the core applies the room parameters, the room
 * configuration and the playlist. For a game mode it applies the configuration again, then the
 * mode record, the playlist and last the per-match overrides, so an override wins over the record
 * it adjusts. Map info arrives separately when a map loads.
 */
#include "game/core/SessionBuilder.h"

#include "game/core/GameModeType.h"
#include "game/core/SessionEntity.h"

namespace skyrend::game {

namespace {
constexpr std::int32_t DefaultFuelCap = 25;
}  // namespace

void SessionBuilder::ApplyServerParameters(const RoomParameters& p) {
    if (_session == nullptr) return;
    SessionEntity& s = *_session;
    s.IsCustom = p.IsCustom;
    s.IsPrivate = p.IsPrivate;
    s.AllowSpectatorsPastSkirmish = p.AllowSpectatorsPastSkirmish;
    s.Tickrate = p.Tickrate;
    s.Timestep = p.Timestep;
    s.CustomGameHostUserID = p.CustomHostUserID;
    // Bot filling starts as the opposite of IsCustom; an override with HasFillBots can still
    // change it later.
    s.FillBots = !p.IsCustom;
}

void SessionBuilder::ApplyRoomConfig(const data::RoomConfig& c) {
    if (_session == nullptr) return;
    SessionEntity& s = *_session;
    s.RoomConfigID = c.ID;
    s.RunForce = c.RunForce;
    s.RunMaxSpeed = c.RunMaxSpeed;
    s.RunMaxMultiplier = c.RunMaxMultiplier;
    s.FlyForce = c.FlyForce;
    s.FlyMaxSpeed = c.FlyMaxSpeed;
    s.FlyMaxMultiplier = c.FlyMaxMultiplier;
    s.JumpForce = c.JumpForce;
    s.DodgeForce = c.DodgeForce;
    s.DodgeInterval = c.DodgeInterval;
    s.JetForce = c.JetForce;
    s.JetMaxSpeed = c.JetMaxSpeed;
    s.FuelRegenDelay = c.FuelRegenDelay;
    s.FuelRegenAmount = c.FuelRegenAmount;
    s.FuelUseAmount = c.FuelUseAmount;
    s.FuelSpawn = c.FuelSpawn;
    s.FuelMax = c.FuelMax;
    s.HealthRegenDelay = c.HealthRegenDelay;
    s.HealthRegenAmount = c.HealthRegenAmount;
    s.HealthSpawn = c.HealthSpawn;
    s.HealthMax = c.HealthMax;
    s.ShieldSpawn = c.ShieldSpawn;
    s.ShieldMax = c.ShieldMax;
    // The configuration has no part in this value. Writing 1 replaces the session's default of 0
    // and also drops the value of an earlier override, until ApplyDynamicParameters sets it again.
    s.PerkChargeMultiplier = 1;
    s.SpawnInvincibility = c.SpawnInvincibility;
    s.PlayerRadius = c.PlayerSize;
    s.PickUpSize = c.PickUpSize;
    s.PlayerForceScale = c.PlayerForceScale;
    s.WeaponForceScale = c.WeaponForceScale;
    s.Gravity = c.Gravity;
    s.XPBase = c.XPBase;
    // Must come after the plain copy of WeaponForceScale above, which would otherwise undo it. It
    // looks at the mutator already stored in the session.
    if (s.MutatorType == MutatorType::Micro) s.WeaponForceScale = MicroWeaponForceScale;
}

void SessionBuilder::ApplyModeInfo(const data::GameMode& mode) {
    if (_session == nullptr) return;
    SessionEntity& s = *_session;
    s.ModeID = mode.ID;
    // The record's limit is multiplied by 60, so a TimeLimit of 10 becomes 600. The
    // DurationSeconds override is stored as it is.
    s.TimeLimitSeconds = mode.TimeLimit * 60;
    s.PowerupSetting = MutatorTypeExtensions::GetPowerupSetting(
        s.MutatorType, GameModeTypeExtensions::GetDefaultPowerupSetting(&mode));
    s.GoalLimit = mode.GoalLimit;
    s.FuelCap = DefaultFuelCap;
    s.MaxRounds = mode.MaxRounds;
}

void SessionBuilder::ApplyMapInfo(const data::Map& map) {
    if (_session != nullptr) _session->MapID = map.ID;
}

void SessionBuilder::ApplyPlaylist(const data::Playlist& playlist) {
    if (_session == nullptr) return;
    SessionEntity& s = *_session;
    s.MinPlayers = playlist.MinPlayers;
    s.MaxPlayers = playlist.MaxPlayers;
    s.MaxSpectators = playlist.MaxSpectators;
    s.IsRanked = playlist.IsRanked;
}

void SessionBuilder::ApplyDynamicParameters(const DynamicSessionParameters& p) {
    if (_session == nullptr) return;
    SessionEntity& s = *_session;
    // The Has flags tell a value that was not given from a given zero: HasGoalLimit with GoalLimit
    // 0 sets the limit to 0, while a clear flag keeps the mode's limit.
    if (p.HasDurationSeconds) s.TimeLimitSeconds = p.DurationSeconds;
    if (p.HasPowerupSetting) s.PowerupSetting = p.PowerupSetting;
    if (p.HasGoalLimit) s.GoalLimit = p.GoalLimit;
    if (p.HasFuelCap) s.FuelCap = p.FuelCap;
    if (p.HasMutatorType) {
        s.MutatorType = p.MutatorType;
        // The room configuration was applied before this mutator was known, so its scale is
        // replaced here as well.
        if (s.MutatorType == MutatorType::Micro) s.WeaponForceScale = MicroWeaponForceScale;
    }
    if (p.HasFillBots) s.FillBots = p.FillBots;
    if (p.HasMaxRounds) s.MaxRounds = p.MaxRounds;
    if (p.HasPerkChargeMultiplier) s.PerkChargeMultiplier = p.PerkChargeMultiplier;
    if (p.HasKillScoreMultiplier) s.KillScoreMultiplier = p.KillScoreMultiplier;
    if (p.HasWaveCompleteBonus) s.WaveCompleteBonus = p.WaveCompleteBonus;
    if (p.HasWaveDifficulty) s.WaveDifficulty = p.WaveDifficulty;
    if (p.HasEnemyAmountDifficulty) s.EnemyAmountDifficulty = p.EnemyAmountDifficulty;
    s.PowerupSetting = MutatorTypeExtensions::GetPowerupSetting(p.MutatorType, s.PowerupSetting);
    // From here on no flag is tested, so parameters left at their defaults still overwrite what
    // the session held.
    s.Skillz = p.Skillz;
    s.NeverLeaveSkirmish = p.NeverLeaveSkirmish;
    s.Seed = p.Seed;
    s.PauseOnDisconnect = p.PauseOnDisconnect;
}

}  // namespace skyrend::game
