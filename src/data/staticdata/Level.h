/*
 * Describes one threshold and its reward on top of BaseData's fields.
 */
#pragma once
// A player level, reached at a total XP.

#include <cstdint>
#include <string>

#include "data/staticdata/BaseData.h"

namespace skyrend::data {

struct Level : BaseData {
    std::string Asset;
    // Not the step from the level before: rows at 100 and 250 lie 150 XP apart.
    std::int32_t XPRequired = 0;
    std::int32_t RewardShards = 0;

    static void Describe(zarvo::BuilderOf<Level> auto& t) {
        t.Name("Level")
            .template Base<BaseData>()
            .Field("asset", &Level::Asset)
            .Field("xp_required", &Level::XPRequired)
            .Field("reward_shards", &Level::RewardShards);
    }
};

}  // namespace skyrend::data
