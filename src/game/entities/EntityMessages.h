/*
 * The struct type alone selects the receiver's code: SendMessage casts the target to
 * IMessageHandler of exactly that struct and drops the message if the cast fails. Empty structs
 * therefore still say everything by their type.
 */
#pragma once
// The typed messages entities deliver to each other with SendMessage. They are plain values; entity
// pointers in them are references valid for the delivery only.

#include <cstdint>

#include "game/core/GameTeam.h"
#include "game/core/Vector2D.h"

namespace skyrend::game {

// Declared only, because the messages hold mere pointers to these classes; a handler that
// dereferences one must include its header.
class PlayerEntity;
class ItemDataEntity;
class BombCapturePointEntity;

enum class UpgradeItemType : std::int32_t { None = 0, MaxHealth = 1, Damage = 2, FireRate = 3 };

struct DoubleDamageMessage {
    float Duration = 0.0f;
};
struct InvisibilityMessage {
    float Duration = 0.0f;
};
// HealthPickup sends an Amount of 0 when there is no mode to ask.
struct FillHealthMessage {
    std::int32_t Amount = 0;
};
struct FillShieldsMessage {
    std::int32_t Amount = 0;
};
struct FillPerkChargeMessage {
    std::int32_t Amount = 0;
};
struct UpgradeMessage {
    UpgradeItemType ItemType = UpgradeItemType::None;
    ItemDataEntity* ItemData = nullptr;
};
struct GrabBombMessage {};
struct DropBombMessage {
    PlayerEntity* Player = nullptr;
    Vector2D Position;
    Vector2D Velocity;
    bool IsThrow = false;
};
struct PlayerGrabbedBombMessage {
    PlayerEntity* Player = nullptr;
    Vector2D Position;
};
struct PlayerCapturedBombMessage {
    std::uint16_t PlayerID = 0;
    GameTeam Team = GameTeam::None;
    BombCapturePointEntity* CapturePoint = nullptr;
    bool WasBombDunked = false;
};
// Goes to the collector, after the base pickup has handled the collection.
struct GrabFuelCellMessage {};
// Goes to the game mode rather than to a player, when a cell's despawn hook runs.
struct FuelCellDespawnedMsg {};
struct PlayerGrabbedFuelCellMsg {
    GameTeam Team = GameTeam::None;
};
struct PlayerDroppedFuelCellMsg {
    GameTeam Team = GameTeam::None;
    std::int32_t Count = 0;
};

}  // namespace skyrend::game
