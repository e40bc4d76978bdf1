#pragma once
// A survival stage (its map, waves to advance, weapon upgrade cap and difficulty) and the rewards for
// surviving a number of its waves.

#include <cstdint>

#include "data/staticdata/BaseData.h"
#include "data/staticdata/StoreBundleItemType.h"

namespace skyrend::data {

struct Stage : BaseAssetData {
    std::int32_t MapID = 0;
    std::int32_t WavesToAdvance = 0;
    std::int32_t UpgradeLevelCap = 0;  // highest weapon upgrade level that counts; 0 = no cap
    std::int32_t Difficulty = 0;

    static void Describe(zarvo::BuilderOf<Stage> auto& t) {
        t.Name("Stage")
            .template Base<BaseAssetData>()
            .Field("map_id", &Stage::MapID)
            .Field("waves_to_advance", &Stage::WavesToAdvance)
            .Field("upgrade_level_cap", &Stage::UpgradeLevelCap)
            .Field("difficulty", &Stage::Difficulty);
    }
};

struct StageReward : BaseData {
    std::int32_t StageID = 0;
    std::int32_t WavesRequired = 0;
    StoreBundleItemType ItemType = StoreBundleItemType::Invalid;  // key "item_type_id", unlike SeasonTier
    std::int32_t ItemID = 0;
    std::int32_t Amount = 0;

    static void Describe(zarvo::BuilderOf<StageReward> auto& t) {
        t.Name("StageReward")
            .template Base<BaseData>()
            .Field("stage_id", &StageReward::StageID)
            .Field("waves_required", &StageReward::WavesRequired)
            .Field("item_type_id", &StageReward::ItemType)
            .Field("item_id", &StageReward::ItemID)
            .Field("amount", &StageReward::Amount);
    }
};

}  // namespace skyrend::data
