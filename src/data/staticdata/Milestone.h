#pragma once
// A valor road entry: the reward at a valor.

#include <cstdint>

#include "data/staticdata/BaseData.h"

namespace skyrend::data {

struct Milestone : BaseData {
    std::int32_t ValorRequired = 0;
    std::int32_t ItemTypeID = 0;  // a StoreBundleItemType value, kept as a number
    std::int32_t ItemID = 0;
    std::int32_t Amount = 0;
    bool IsLarge = false;

    static void Describe(zarvo::BuilderOf<Milestone> auto& t) {
        t.Name("Milestone")
            .template Base<BaseData>()
            .Field("valor_required", &Milestone::ValorRequired)
            .Field("item_type_id", &Milestone::ItemTypeID)
            .Field("item_id", &Milestone::ItemID)
            .Field("amount", &Milestone::Amount)
            .Field("is_large", &Milestone::IsLarge);
    }
};

}  // namespace skyrend::data
