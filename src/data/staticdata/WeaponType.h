#pragma once
// The weapon family rows: a weapon type (every rarity variant of one gun shares it), its category, and the
// rank goals (XP per weapon-type level) that the data service files under each type.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "data/staticdata/BaseData.h"

namespace skyrend::data {

// Progress within level n shows as (XP - XPRequired of n) out of XPRequired of n + 1.
struct WeaponGoal {
    std::int32_t WeaponLevelID = 0;
    std::int32_t WeaponTypeID = 0;
    std::int32_t XPRequired = 0;
    std::int32_t RewardShards = 0;

    static void Describe(zarvo::BuilderOf<WeaponGoal> auto& t) {
        t.Name("WeaponGoal")
            .Field("id", &WeaponGoal::WeaponLevelID)
            .Field("weapon_type_id", &WeaponGoal::WeaponTypeID)
            .Field("xp_required", &WeaponGoal::XPRequired)
            .Field("reward_shards", &WeaponGoal::RewardShards);
    }
};

struct WeaponType : BaseAssetData {
    std::int32_t CategoryID = 0;
    bool IsPrimary = false;
    std::int32_t StanceID = 0;
    std::int32_t LevelID = 0;
    std::int32_t BundleID = 0;
    std::int32_t BlueprintsNeeded = 0;
    std::int32_t RarityID = 0;
    bool InPacks = false;
    bool IsVisible = false;
    // By WeaponLevelID; filled by the data service from the document's "weapongoals".
    std::map<std::int32_t, std::shared_ptr<const WeaponGoal>> WeaponGoals;

    static void Describe(zarvo::BuilderOf<WeaponType> auto& t) {
        t.Name("WeaponType")
            .template Base<BaseAssetData>()
            .Field("category_id", &WeaponType::CategoryID)
            .Field("is_primary", &WeaponType::IsPrimary)
            .Field("stance_id", &WeaponType::StanceID)
            .Field("level_id", &WeaponType::LevelID)
            .Field("bundle_id", &WeaponType::BundleID)
            .Field("blueprints_needed", &WeaponType::BlueprintsNeeded)
            .Field("rarity_id", &WeaponType::RarityID)
            .Field("in_packs", &WeaponType::InPacks)
            .Field("is_visible", &WeaponType::IsVisible);
    }
};

struct WeaponTypeCategory : BaseData {
    std::string Name;

    static void Describe(zarvo::BuilderOf<WeaponTypeCategory> auto& t) {
        t.Name("WeaponTypeCategory").template Base<BaseData>().Field("category", &WeaponTypeCategory::Name);
    }
};

}  // namespace skyrend::data
