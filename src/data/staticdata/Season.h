#pragma once
// A season (whole Unix seconds of the server clock) and the tiers of its season road, each with a free
// reward and a season-pass reward.

#include <cstdint>

#include "data/staticdata/BaseData.h"
#include "data/staticdata/StoreBundleItemType.h"

namespace skyrend::data {

struct Season : BaseAssetData {
    std::int32_t DateStart = 0;
    std::int32_t DateEnd = 0;  // ended once the server time passes it

    static void Describe(zarvo::BuilderOf<Season> auto& t) {
        t.Name("Season")
            .template Base<BaseAssetData>()
            .Field("date_start", &Season::DateStart)
            .Field("date_end", &Season::DateEnd);
    }
};

struct SeasonTier : BaseAssetData {
    std::int32_t ProgressRequired = 0;
    StoreBundleItemType ItemType = StoreBundleItemType::Invalid;
    std::int32_t ItemID = 0;
    std::int32_t ItemAmount = 0;
    StoreBundleItemType PassItemType = StoreBundleItemType::Invalid;
    std::int32_t PassItemID = 0;
    std::int32_t PassItemAmount = 0;

    static void Describe(zarvo::BuilderOf<SeasonTier> auto& t) {
        t.Name("SeasonTier")
            .template Base<BaseAssetData>()
            .Field("progress_required", &SeasonTier::ProgressRequired)
            .Field("item_type", &SeasonTier::ItemType)
            .Field("item_id", &SeasonTier::ItemID)
            .Field("item_amount", &SeasonTier::ItemAmount)
            .Field("pass_item_type", &SeasonTier::PassItemType)
            .Field("pass_item_id", &SeasonTier::PassItemID)
            .Field("pass_item_amount", &SeasonTier::PassItemAmount);
    }
};

}  // namespace skyrend::data
