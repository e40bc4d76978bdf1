#pragma once
// Equippable abilities with a duration and a cooldown, grouped in perk categories. A perk's ID equals its
// perk type in the simulation.

#include <cstdint>
#include <string>

#include "data/staticdata/BaseData.h"

namespace skyrend::data {

struct Perk : BaseAssetData {
    std::int32_t CategoryID = 0;
    std::int32_t TierID = 0;
    std::int32_t BundleID = 0;
    std::int32_t RarityID = 0;
    std::int32_t LevelID = 0;
    bool InPacks = false;
    bool IsMystery = false;
    bool IsVisible = false;
    std::int32_t DurationTime = 0;  // whole seconds the perk stays active
    std::int32_t BlueprintsNeeded = 0;
    float CooldownTime = 0.0f;  // seconds before it can be used again

    static void Describe(zarvo::BuilderOf<Perk> auto& t) {
        t.Name("Perk")
            .template Base<BaseAssetData>()
            .Field("category_id", &Perk::CategoryID)
            .Field("tier_id", &Perk::TierID)
            .Field("bundle_id", &Perk::BundleID)
            .Field("rarity_id", &Perk::RarityID)
            .Field("level_id", &Perk::LevelID)
            .Field("in_packs", &Perk::InPacks)
            .Field("is_mystery", &Perk::IsMystery)
            .Field("is_visible", &Perk::IsVisible)
            .Field("duration_time", &Perk::DurationTime)
            .Field("blueprints_needed", &Perk::BlueprintsNeeded)
            .Field("cooldown_time", &Perk::CooldownTime);
    }
};

struct PerkCategory : BaseData {
    std::string Name;

    static void Describe(zarvo::BuilderOf<PerkCategory> auto& t) {
        t.Name("PerkCategory").template Base<BaseData>().Field("category", &PerkCategory::Name);
    }
};

}  // namespace skyrend::data
