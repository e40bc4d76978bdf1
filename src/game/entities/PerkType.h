#pragma once

#include <cstdint>

namespace skyrend::game {

// A perk's kind; a perk record's id equals its type.
enum class PerkType : std::int32_t {
    None = 0,
    SuperSpeed = 1,
    SuperShield = 2,
    TriggerHappy = 3,
    SelfHeal = 4,
    SentryMachinegun = 5,
    SentryRocket = 6,
    SentryRailgun = 7,
    DroneMachinegun = 8,
    DroneLightning = 9,
    DroneRocket = 10,
    AirstrikeRocket = 11,
    AirstrikeNapalm = 12,
    DroneFlame = 13,
    Melee = 14,
    Reflector = 15,
    CloakRing = 16,
    SuicideDrone = 100,
};

}  // namespace skyrend::game
