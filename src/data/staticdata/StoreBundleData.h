#pragma once
// The store's static rows: a bundle with its prices in the three game currencies and its items, and the
// bundle categories. The data service keys both by id.

#include <cstdint>
#include <string>
#include <vector>

#include "data/staticdata/BaseData.h"
#include "data/staticdata/StoreBundleItemType.h"

namespace skyrend::data {

struct StoreBundleItemData {
    std::int32_t ItemID = 0;
    std::int32_t ItemTypeID = 0;  // a StoreBundleItemType value
    std::int32_t Amount = 0;

    StoreBundleItemType ItemType() const { return static_cast<StoreBundleItemType>(ItemTypeID); }

    static void Describe(zarvo::BuilderOf<StoreBundleItemData> auto& t) {
        t.Name("StoreBundleItemData")
            .Field("item_id", &StoreBundleItemData::ItemID)
            .Field("item_type_id", &StoreBundleItemData::ItemTypeID)
            .Field("amount", &StoreBundleItemData::Amount);
    }
};

struct StoreBundleData : BaseData {
    bool IsSimulatedBundle = false;  // client only
    std::string Name;
    std::int32_t CategoryID = 0;
    std::string PriceUSD;
    std::int32_t PriceParagon = 0;
    std::int32_t PriceParagonWithBlueprintDiscount = 0;  // client only
    std::int32_t PriceParagonOriginal = 0;
    std::int32_t PriceGold = 0;
    std::int32_t PriceShards = 0;
    std::int32_t AssetID = 0;
    std::vector<StoreBundleItemData> Items;

    static void Describe(zarvo::BuilderOf<StoreBundleData> auto& t) {
        t.Name("StoreBundleData")
            .template Base<BaseData>()
            .Field("name", &StoreBundleData::Name)
            .Field("category_id", &StoreBundleData::CategoryID)
            .Field("price_usd", &StoreBundleData::PriceUSD)
            .Field("price_paragon", &StoreBundleData::PriceParagon)
            .Field("price_paragon_original", &StoreBundleData::PriceParagonOriginal)
            .Field("price_gold", &StoreBundleData::PriceGold)
            .Field("price_shards", &StoreBundleData::PriceShards)
            .Field("asset_id", &StoreBundleData::AssetID)
            .Field("items", &StoreBundleData::Items);
    }
};

struct StoreBundleCategoryData : BaseData {
    std::string Name;
    std::int32_t SortOrder = 0;

    static void Describe(zarvo::BuilderOf<StoreBundleCategoryData> auto& t) {
        t.Name("StoreBundleCategoryData")
            .template Base<BaseData>()
            .Field("name", &StoreBundleCategoryData::Name)
            .Field("sort_order", &StoreBundleCategoryData::SortOrder);
    }
};

}  // namespace skyrend::data
