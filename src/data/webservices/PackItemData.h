#pragma once
// One item granted by a purchase, a rewarded video or a reward screen; a random entry names what it
// turned into.

#include <cstdint>

#include "data/staticdata/RecordJson.h"
#include "data/staticdata/StoreBundleItemType.h"

namespace skyrend::data {

struct PackItemData {
    StoreBundleItemType Type = StoreBundleItemType::Invalid;
    ItemRarity Rarity{};
    std::int32_t ID = 0;
    std::int32_t Amount = 0;
    StoreBundleItemType RolledType = StoreBundleItemType::Invalid;
    std::int32_t RolledID = 0;

    static void Describe(zarvo::BuilderOf<PackItemData> auto& t) {
        t.Name("PackItemData")
            .Field("type", &PackItemData::Type)
            .Field("rarity", &PackItemData::Rarity)
            .Field("id", &PackItemData::ID)
            .Field("amount", &PackItemData::Amount)
            .Field("rolled_type", &PackItemData::RolledType)
            .Field("rolled_id", &PackItemData::RolledID);
    }
};

}  // namespace skyrend::data
