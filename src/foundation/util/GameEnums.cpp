#include "foundation/util/GameEnums.h"

#include <array>
#include <string_view>

namespace zarvo {

namespace {

template <std::size_t N>
std::string NameOf(std::int32_t value, std::int32_t first, const std::array<std::string_view, N>& names) {
    const std::int32_t index = value - first;
    if (index >= 0 && index < static_cast<std::int32_t>(N)) {
        return std::string(names[static_cast<std::size_t>(index)]);
    }
    return std::to_string(value);
}

}  // namespace

std::string ToString(ItemRarity value) {
    static constexpr std::array<std::string_view, 5> names{"Invalid", "Common", "Rare", "Epic", "Legendary"};
    return NameOf(static_cast<std::int32_t>(value), 0, names);
}

std::string ToString(StoreBundleColorSet value) {
    static constexpr std::array<std::string_view, 7> names{"Common",    "Rare", "Epic",   "Legendary",
                                                           "Blueprint", "Gold", "Paragon"};
    return NameOf(static_cast<std::int32_t>(value), 1, names);
}

std::string ToString(CurrencyType value) {
    static constexpr std::array<std::string_view, 4> names{"Invalid", "paragon", "gold", "shards"};
    return NameOf(static_cast<std::int32_t>(value), 0, names);
}

std::string ToString(GameModeType value) {
    static constexpr std::array<std::string_view, 10> names{
        "Invalid", "FreeForAll", "TeamDeathmatch", "BattleBall", "FuelFrenzy",
        "Duel",    "FTUE",       "Survival",       "Infected",   "Practice"};
    return NameOf(static_cast<std::int32_t>(value), 0, names);
}

}  // namespace zarvo
