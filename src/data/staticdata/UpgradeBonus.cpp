/*
 * Computes an upgraded stat in whole numbers: 25 at 0.15 per level and level 3 gains 7.5, cut to
 * 7, giving 32.
 */
#include "data/staticdata/UpgradeBonus.h"

#include <cmath>
#include <limits>

namespace skyrend::data {

std::int32_t AddUpgradeBonus(std::int32_t value, float increasePerLevel, std::int32_t upgradeLevel) {
    // Widening first keeps the lowest 32-bit level from overflowing; level 1 yields no bonus.
    const float levels = static_cast<float>(static_cast<std::int64_t>(upgradeLevel) - 1);
    const float bonus = std::trunc(static_cast<float>(value) * increasePerLevel * levels);
    // Float-to-int conversion of an out-of-range value is undefined, so clamp in double first.
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    double sum = static_cast<double>(value) + static_cast<double>(bonus);
    // NaN would fail both comparisons below and reach the cast.
    if (std::isnan(sum)) {
        return value;
    }
    if (sum < lowest) {
        sum = lowest;
    } else if (sum > highest) {
        sum = highest;
    }
    return static_cast<std::int32_t>(sum);
}

}  // namespace skyrend::data
