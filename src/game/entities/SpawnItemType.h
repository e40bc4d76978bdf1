#pragma once
// Kind of a pickup or item spawn; 16 bits in game messages 22 and 45.

#include <cstdint>

namespace skyrend::game {

enum class SpawnItemType : std::int32_t {
    None = -1,
    Health = 0,
    Shields = 1,
    DoubleDamage = 2,
    Invisibility = 3,
    PerkCharge = 4,
    FuelCell = 5,
    Weapon = 6,
    Upgrade = 7,
    WaveContinue = 8,
};

}  // namespace skyrend::game
