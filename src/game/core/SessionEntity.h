#pragma once
// The settings of one match: the room configuration's movement and resource tunables, limits, flags, tick
// rate, mode, map, time and goal limits, mutator and the survival values. The server spawns one per match
// and fills it with a SessionBuilder; a subset replicates, and a client fills the tunables itself from the
// room configuration. Its start hook makes it the core's Session.

#include <cstdint>

#include "game/core/MutatorType.h"
#include "game/core/PowerupSetting.h"
#include "game/core/StaticRows.h"
#include "game/entities/LogicalEntity.h"
#include "game/netstate/SessionEntityNetState.h"

namespace skyrend::game {

using data::GameModeGoalType;

// The settings a session carries; a session back from its pool returns to these values.
struct SessionSettings {
    std::int32_t RoomConfigID = 0;
    float RunForce = 0, RunMaxSpeed = 0, RunMaxMultiplier = 0;
    float FlyForce = 0, FlyMaxSpeed = 0, FlyMaxMultiplier = 0;
    float JumpForce = 0, DodgeForce = 0, DodgeInterval = 0;
    float JetForce = 0, JetMaxSpeed = 0;
    float FuelRegenDelay = 0, FuelRegenAmount = 0, FuelUseAmount = 0, FuelSpawn = 0, FuelMax = 0;
    float HealthRegenDelay = 0, HealthRegenAmount = 0, HealthSpawn = 0, HealthMax = 0;
    float ShieldSpawn = 0, ShieldMax = 0;
    std::int32_t PerkChargeMultiplier = 0;
    float SpawnInvincibility = 0;
    float PlayerRadius = 0;
    float PickUpSize = 0, PlayerForceScale = 0, WeaponForceScale = 0, Gravity = 0;
    float XPBase = 0;
    std::int32_t MinPlayers = 0, MaxPlayers = 0, MaxSpectators = 0;
    bool IsRanked = false;
    bool IsCustom = false, IsPrivate = false, AllowSpectatorsPastSkirmish = false;
    std::int32_t Tickrate = 0;
    float Timestep = 0;
    std::int32_t CustomGameHostUserID = 0;
    std::int32_t ModeID = 0;
    std::int32_t MaxRounds = 0;
    std::int32_t TimeLimitSeconds = 0;
    std::int32_t GoalLimit = 0;
    GameModeGoalType GoalType = GameModeGoalType::Kills;
    std::int32_t MapID = 0;
    enum PowerupSetting PowerupSetting = ::skyrend::game::PowerupSetting::AllOn;
    std::int32_t FuelCap = 0;
    enum MutatorType MutatorType = ::skyrend::game::MutatorType::None;
    bool AllowHealthRecharge = false;
    bool FillBots = false;
    bool Skillz = false;
    bool NeverLeaveSkirmish = false;
    std::int32_t Seed = 0;
    bool PauseOnDisconnect = false;
    std::int32_t WaveDifficulty = 0;
    float KillScoreMultiplier = 1.0f;
    std::int32_t WaveCompleteBonus = 0;
    std::int32_t EnemyAmountDifficulty = 0;
};

class SessionEntity : public LogicalEntity<SessionEntity, SessionEntityNetState>, public SessionSettings {
public:
    void Reset() override;

protected:
    void OnStart() override;
    vireo::Pooled<SessionEntityNetState> GetEntityState(const vireo::IServerClient* client,
                                                        bool isInitialState) override;
    void SetEntityState(const SessionEntityNetState& state, double timestamp) override;
};

}  // namespace skyrend::game
