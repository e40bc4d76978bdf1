#pragma once
// Selector enumerations of the game data model that the palettes answer by. ToString gives the
// member's name, or the number for a value that is not a member.

#include <cstdint>
#include <string>

namespace zarvo {

enum class ItemRarity : std::int32_t { Invalid = 0, Common = 1, Rare = 2, Epic = 3, Legendary = 4 };

enum class StoreBundleColorSet : std::int32_t {
    Common = 1,
    Rare = 2,
    Epic = 3,
    Legendary = 4,
    Blueprint = 5,
    Gold = 6,
    Paragon = 7,
};

// Lower-case member names are the data's own spelling.
enum class CurrencyType : std::int32_t { Invalid = 0, paragon = 1, gold = 2, shards = 3 };

enum class GameModeType : std::int32_t {
    Invalid = 0,
    FreeForAll = 1,
    TeamDeathmatch = 2,
    BattleBall = 3,
    FuelFrenzy = 4,
    Duel = 5,
    FTUE = 6,
    Survival = 7,
    Infected = 8,
    Practice = 9,
};

std::string ToString(ItemRarity value);
std::string ToString(StoreBundleColorSet value);
std::string ToString(CurrencyType value);
std::string ToString(GameModeType value);

}  // namespace zarvo
