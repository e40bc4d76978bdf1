#pragma once

#include <cstdint>

namespace skyrend::game {

// Which pickups a match spawns.
enum class PowerupSetting : std::int32_t { AllOn = 0, DefensiveOnly = 1, OffensiveOnly = 2, AllOff = 3 };

}  // namespace skyrend::game
