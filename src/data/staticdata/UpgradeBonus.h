#pragma once
// The per-level stat bonus of an upgraded row: value + truncation toward zero of
// (value x increasePerLevel x (level - 1)), the products in single precision as the game's data rules
// fix them. The result saturates at the 32-bit range instead of overflowing.

#include <cstdint>

namespace skyrend::data {

std::int32_t AddUpgradeBonus(std::int32_t value, float increasePerLevel, std::int32_t upgradeLevel);

}  // namespace skyrend::data
