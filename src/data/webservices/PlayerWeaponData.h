#pragma once
// The local player's progress per weapon (mod) and per weapon type, as held in the player's data, and the
// per-type ownership summary the player cache derives from them.

#include <cstdint>

#include "data/staticdata/BaseData.h"

namespace skyrend::data {

struct PlayerWeaponData {
    std::int32_t ID = 0;
    std::int32_t WeaponKills = 0;
    std::int32_t Amount = 0;  // above 0: owned

    static void Describe(zarvo::BuilderOf<PlayerWeaponData> auto& t) {
        t.Name("PlayerWeaponData")
            .Field("id", &PlayerWeaponData::ID)
            .Field("weapon_kills", &PlayerWeaponData::WeaponKills)
            .Field("amount", &PlayerWeaponData::Amount);
    }
};

// A type the backend reports without levels is at level 1, upgrade level 1.
struct PlayerWeaponTypeData : BaseData {
    std::int32_t BlueprintsCollected = 0;
    bool IsOwned = false;
    std::int32_t LevelID = 1;
    std::int32_t UpgradeLevelID = 1;
    std::int32_t WeaponSelected = 0;  // the weapon chosen for this type
    std::int32_t XP = 0;

    static void Describe(zarvo::BuilderOf<PlayerWeaponTypeData> auto& t) {
        t.Name("PlayerWeaponTypeData")
            .template Base<BaseData>()
            .Field("blueprints_collected", &PlayerWeaponTypeData::BlueprintsCollected)
            .Field("is_owned", &PlayerWeaponTypeData::IsOwned)
            .Field("level_id", &PlayerWeaponTypeData::LevelID)
            .Field("upgrade_level_id", &PlayerWeaponTypeData::UpgradeLevelID)
            .Field("weapon_selected", &PlayerWeaponTypeData::WeaponSelected)
            .Field("xp", &PlayerWeaponTypeData::XP);
    }
};

struct PlayerWeaponRarityData {
    PlayerWeaponRarityData(std::int32_t rarityID, std::int32_t count, std::int32_t maxNumberOfMods)
        : RarityID(rarityID), Count(count), MaxNumberOfMods(maxNumberOfMods) {}

    std::int32_t RarityID;
    std::int32_t Count;            // owned weapons of the type
    std::int32_t MaxNumberOfMods;  // weapons of the type
};

}  // namespace skyrend::data
