#pragma once
// The store's static rows: a bundle with its prices in the three game currencies and its items, and the
// bundle categories. The data service keys both by id. The questions asked about them are answered in
// StoreBundleExtensions.h.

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
    void SetItemType(StoreBundleItemType type) { ItemTypeID = static_cast<std::int32_t>(type); }

    // ((ItemID × 397) ^ ItemTypeID) × 397 ^ Amount in wrapping 32-bit arithmetic; equality stays identity.
    std::int32_t GetHashCode() const {
        const auto mix = [](std::uint32_t a, std::int32_t b) {
            return a * 397u ^ static_cast<std::uint32_t>(b);
        };
        return static_cast<std::int32_t>(mix(mix(static_cast<std::uint32_t>(ItemID), ItemTypeID), Amount));
    }

    static void Describe(zarvo::BuilderOf<StoreBundleItemData> auto& t) {
        t.Name("StoreBundleItemData")
            .Field("item_id", &StoreBundleItemData::ItemID)
            .Field("item_type_id", &StoreBundleItemData::ItemTypeID)
            .Field("amount", &StoreBundleItemData::Amount);
    }
};

struct StoreBundleData : BaseData {
    static constexpr std::int32_t ParagonCategoryID = 1;
    static constexpr std::int32_t GoldCategoryID = 2;
    static constexpr std::int32_t DynamicCategoryID = 3;  // daily deals: the item comes from the slot
    static constexpr std::int32_t PacksCategoryID = 4;
    static constexpr std::int32_t ShardDoublerCategoryID = 5;

    bool IsSimulatedBundle = false;  // client only
    std::string Name;
    std::int32_t CategoryID = 0;
    std::string PriceUSD;
    std::int32_t PriceParagon = 0;
    std::int32_t PriceParagonWithBlueprintDiscount = 0;  // client only; 0 = none recorded
    std::int32_t PriceParagonOriginal = 0;
    std::int32_t PriceGold = 0;
    std::int32_t PriceShards = 0;
    std::int32_t AssetID = 0;  // store visual record of the art; 0 = chosen from the items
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
    std::string Name;            // a term
    std::int32_t SortOrder = 0;  // carried; the store keeps the static data's order

    static void Describe(zarvo::BuilderOf<StoreBundleCategoryData> auto& t) {
        t.Name("StoreBundleCategoryData")
            .template Base<BaseData>()
            .Field("name", &StoreBundleCategoryData::Name)
            .Field("sort_order", &StoreBundleCategoryData::SortOrder);
    }
};

}  // namespace skyrend::data
