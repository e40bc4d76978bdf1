#pragma once
// A medal (its id is the match's medal type; it is worth XPMultiplier x the session's base XP) and the
// medal categories.

#include <cstdint>
#include <string>

#include "data/staticdata/BaseData.h"

namespace skyrend::data {

struct Medal : BaseAssetData {
    std::int32_t CategoryID = 0;
    std::string Asset;
    float XPMultiplier = 0.0f;
    std::int32_t Priority = 0;
    bool IsMystery = false;
    bool IsVisible = false;

    static void Describe(zarvo::BuilderOf<Medal> auto& t) {
        t.Name("Medal")
            .template Base<BaseAssetData>()
            .Field("category_id", &Medal::CategoryID)
            .Field("asset", &Medal::Asset)
            .Field("xp_multiplier", &Medal::XPMultiplier)
            .Field("priority", &Medal::Priority)
            .Field("is_mystery", &Medal::IsMystery)
            .Field("is_visible", &Medal::IsVisible);
    }
};

struct MedalCategory : BaseData {
    std::string Name;

    static void Describe(zarvo::BuilderOf<MedalCategory> auto& t) {
        t.Name("MedalCategory").template Base<BaseData>().Field("name", &MedalCategory::Name);
    }
};

}  // namespace skyrend::data
