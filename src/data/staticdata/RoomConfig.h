/*
 * Holds one row of match tuning values as plain data and pairs its members with the keys they have
 * in the static data document. The type builder passed to Describe receives that pairing, so no
 * parsing code is needed here. Nothing in the row checks a range or relates one value to another:
 * a spawn value above its maximum is kept as it stands. StaticData collects these rows in its
 * Configs list.
 */
#pragma once
// The tuning of a match room: physics, fuel, health and rewards. Id 0 is the default configuration.

#include <cstdint>
#include <string>

#include "data/staticdata/BaseData.h"

namespace skyrend::data {

struct RoomConfig : BaseData {
    std::string Name;
    float RunForce = 0.0f;
    float RunMaxSpeed = 0.0f;
    // Multipliers and scales start at 0, not 1, so a row built in code without setting them holds
    // no neutral factor.
    float RunMaxMultiplier = 0.0f;
    float FlyForce = 0.0f;
    float FlyMaxSpeed = 0.0f;
    float FlyMaxMultiplier = 0.0f;
    float JumpForce = 0.0f;
    float DodgeForce = 0.0f;
    float DodgeInterval = 0.0f;
    float JetForce = 0.0f;
    float JetMaxSpeed = 0.0f;
    float FuelRegenDelay = 0.0f;
    float FuelRegenAmount = 0.0f;
    float FuelUseAmount = 0.0f;
    float FuelSpawn = 0.0f;
    float FuelMax = 0.0f;
    float HealthRegenDelay = 0.0f;
    float HealthRegenAmount = 0.0f;
    float HealthSpawn = 0.0f;
    float HealthMax = 0.0f;
    float ShieldSpawn = 0.0f;
    float ShieldMax = 0.0f;
    float SpawnInvincibility = 0.0f;
    float PlayerSize = 0.0f;
    float PickUpSize = 0.0f;
    float PlayerForceScale = 0.0f;
    float WeaponForceScale = 0.0f;
    float Gravity = 0.0f;
    float Zoom = 0.0f;
    // Gold and base XP are floats, so a row can carry a fraction such as 12.5; the shard amounts
    // below are whole 32-bit integers.
    float GoldKill = 0.0f;
    float GoldWin = 0.0f;
    float GoldTie = 0.0f;
    float GoldLoss = 0.0f;
    float XPBase = 0.0f;
    std::int32_t ShardsWin = 0;
    std::int32_t ShardsTie = 0;
    std::int32_t ShardsLoss = 0;
    std::int32_t ShardsBounty = 0;

    // A new member needs both a declaration above and a Field entry here, or the builder never
    // learns of it. Members can be renamed freely, but the quoted keys must match the document.
    // They are the snake-case member names, except pickup_size, where PickUpSize would give
    // pick_up_size.
    static void Describe(zarvo::BuilderOf<RoomConfig> auto& t) {
        // The template keyword is required because t has a deduced type; without it the compiler
        // would read the angle bracket after Base as less-than.
        t.Name("RoomConfig")
            .template Base<BaseData>()
            .Field("name", &RoomConfig::Name)
            .Field("run_force", &RoomConfig::RunForce)
            .Field("run_max_speed", &RoomConfig::RunMaxSpeed)
            .Field("run_max_multiplier", &RoomConfig::RunMaxMultiplier)
            .Field("fly_force", &RoomConfig::FlyForce)
            .Field("fly_max_speed", &RoomConfig::FlyMaxSpeed)
            .Field("fly_max_multiplier", &RoomConfig::FlyMaxMultiplier)
            .Field("jump_force", &RoomConfig::JumpForce)
            .Field("dodge_force", &RoomConfig::DodgeForce)
            .Field("dodge_interval", &RoomConfig::DodgeInterval)
            .Field("jet_force", &RoomConfig::JetForce)
            .Field("jet_max_speed", &RoomConfig::JetMaxSpeed)
            .Field("fuel_regen_delay", &RoomConfig::FuelRegenDelay)
            .Field("fuel_regen_amount", &RoomConfig::FuelRegenAmount)
            .Field("fuel_use_amount", &RoomConfig::FuelUseAmount)
            .Field("fuel_spawn", &RoomConfig::FuelSpawn)
            .Field("fuel_max", &RoomConfig::FuelMax)
            .Field("health_regen_delay", &RoomConfig::HealthRegenDelay)
            .Field("health_regen_amount", &RoomConfig::HealthRegenAmount)
            .Field("health_spawn", &RoomConfig::HealthSpawn)
            .Field("health_max", &RoomConfig::HealthMax)
            .Field("shield_spawn", &RoomConfig::ShieldSpawn)
            .Field("shield_max", &RoomConfig::ShieldMax)
            .Field("spawn_invincibility", &RoomConfig::SpawnInvincibility)
            .Field("player_size", &RoomConfig::PlayerSize)
            .Field("pickup_size", &RoomConfig::PickUpSize)
            .Field("player_force_scale", &RoomConfig::PlayerForceScale)
            .Field("weapon_force_scale", &RoomConfig::WeaponForceScale)
            .Field("gravity", &RoomConfig::Gravity)
            .Field("zoom", &RoomConfig::Zoom)
            .Field("gold_kill", &RoomConfig::GoldKill)
            .Field("gold_win", &RoomConfig::GoldWin)
            .Field("gold_tie", &RoomConfig::GoldTie)
            .Field("gold_loss", &RoomConfig::GoldLoss)
            .Field("xp_base", &RoomConfig::XPBase)
            .Field("shards_win", &RoomConfig::ShardsWin)
            .Field("shards_tie", &RoomConfig::ShardsTie)
            .Field("shards_loss", &RoomConfig::ShardsLoss)
            .Field("shards_bounty", &RoomConfig::ShardsBounty);
    }
};

}  // namespace skyrend::data
