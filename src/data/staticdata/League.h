#pragma once
// A valor league, starting at a valor; Tier is the numeral shown with it.

#include <cstdint>
#include <string>

#include "data/staticdata/BaseData.h"

namespace skyrend::data {

struct League : BaseData {
    std::string Name;
    std::string Tier;
    std::string Asset;
    std::int32_t ValorRequired = 0;
    std::int32_t RewardParagon = 0;

    static void Describe(zarvo::BuilderOf<League> auto& t) {
        t.Name("League")
            .template Base<BaseData>()
            .Field("name", &League::Name)
            .Field("tier", &League::Tier)
            .Field("asset", &League::Asset)
            .Field("valor_required", &League::ValorRequired)
            .Field("reward_paragon", &League::RewardParagon);
    }
};

}  // namespace skyrend::data
