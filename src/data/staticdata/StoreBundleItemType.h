#pragma once
// The kind of item that a reward, season tier or store bundle entry names; carried as its number.
// Rarities are zarvo::ItemRarity (0 marks a type's stock item).

#include <cstdint>

#include "foundation/util/GameEnums.h"

namespace skyrend::data {

using zarvo::ItemRarity;

enum class StoreBundleItemType : std::int32_t {
    Invalid = 0,
    Paragon = 1,
    Gold = 2,
    Weapon = 3,
    WeaponType = 4,
    PerkBlueprint = 5,
    Avatar = 6,
    Badge = 7,
    PackCycle = 8,
    Pack = 9,
    AvatarType = 11,
    Jet = 12,
    Shards = 13,
    ShardsDoubler = 14,
    Mutator = 15,
    SeasonPass = 16,
};

}  // namespace skyrend::data
