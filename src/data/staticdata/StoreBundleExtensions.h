#pragma once
// What the store, the purchase path and the reward screens ask about bundles, their categories, item
// types and colour sets. Pure functions over the shared static rows; the logging ones write through the
// global logger.

#include <cstdint>
#include <string>
#include <string_view>

#include "data/staticdata/StoreBundleData.h"
#include "foundation/util/GameEnums.h"

namespace zarvo {
class CustomColors;
}

namespace skyrend::data {

class IDataService;
class PlayerCache;

using zarvo::CurrencyType;
using zarvo::StoreBundleColorSet;

class StoreBundleDataExtensions {
public:
    // Category whose bundles get rarity-coloured names although the store does not show it.
    static constexpr std::int32_t ColoredNameCategoryID = 1003;

    // A bundle with a paragon or a gold price; false for a missing bundle.
    static bool IsValid(const StoreBundleData* bundle);
    // PriceUSD does not parse as a number (invariant form: white space around, a sign, a decimal point,
    // thousands separators, an exponent; empty does not parse) or parses to zero.
    static bool IsInGameCurrencyPurchase(const StoreBundleData& bundle);
    static bool IsFree(const StoreBundleData& bundle);
    // Shards, else gold, else paragon for an in-game purchase; any other bundle logs and gives Invalid.
    static CurrencyType GetInGamePurchaseCurrency(const StoreBundleData& bundle);

    // The bundle's name with rich-text colour tags where its category gives one; else its plain Name.
    static std::string GetColoredName(const StoreBundleData& bundle, const IDataService& dataService,
                                      const PlayerCache* playerCache,
                                      const zarvo::CustomColors& customColors);
    // The pieces of GetColoredName; an empty text when the record they need is missing.
    static std::string GetWeaponModName(const IDataService& dataService,
                                        const zarvo::CustomColors& customColors, std::int32_t itemID,
                                        std::int32_t itemAmount);
    static std::string GetWeaponBlueprintName(const IDataService& dataService,
                                              const zarvo::CustomColors& customColors, std::int32_t itemID,
                                              std::int32_t itemAmount);
    static std::string GetPerkName(const IDataService& dataService, const zarvo::CustomColors& customColors,
                                   std::int32_t itemID, std::int32_t itemAmount);
    static std::string GetAvatarName(const IDataService& dataService, const zarvo::CustomColors& customColors,
                                     std::int32_t itemID);
    static std::string GetBadgeName(const IDataService& dataService, const zarvo::CustomColors& customColors,
                                    std::int32_t itemID);
    static std::string GetJetTrailName(const IDataService& dataService,
                                       const zarvo::CustomColors& customColors, std::int32_t itemID);
    static std::string GetPilotColoredName(std::string_view bundleName, StoreBundleItemType itemType,
                                           std::int32_t itemID, const IDataService& dataService,
                                           const zarvo::CustomColors& customColors);
    static std::string ToColoredName(std::string_view name, std::int32_t rarityID,
                                     const zarvo::CustomColors& customColors);
    // ASCII letters in upper case, whatever the locale (the store's names and headers).
    static std::string ToUpperInvariant(std::string_view text);
};

class StoreBundleColorSetExtensions {
public:
    // RRGGBBAA of the set's store colour; Common and every value outside the sets give the common colour.
    static std::string GetColorHex(StoreBundleColorSet colorSet, const zarvo::CustomColors& customColors);
    static std::string GetColorHex(std::int32_t colorSet, const zarvo::CustomColors& customColors);
};

class StoreBundleCategoryDataExtensions {
public:
    static constexpr std::int32_t FirstHiddenCategoryID = 1001;
    static bool IsValidForStore(const StoreBundleCategoryData& category) {
        return category.ID < FirstHiddenCategoryID;
    }
};

class StoreBundleItemTypeExtensions {
public:
    static constexpr std::int32_t CommonGoldAssetID = 7;
    static constexpr std::int32_t RareGoldAssetID = 8;
    static constexpr std::int32_t EpicGoldAssetID = 9;
    static constexpr std::int32_t LegendaryGoldAssetID = 10;
    static constexpr std::int32_t CommonParagonAssetID = 1;
    static constexpr std::int32_t RareParagonAssetID = 2;
    static constexpr std::int32_t EpicParagonAssetID = 4;
    static constexpr std::int32_t LegendaryParagonAssetID = 5;
    static constexpr std::int32_t CommonPackAssetID = 13;
    static constexpr std::int32_t RarePackAssetID = 14;
    static constexpr std::int32_t EpicPackAssetID = 15;
    static constexpr std::int32_t LegendaryPackAssetID = 15;
    static constexpr std::int32_t ShardDoublerAssetID = 16;

    // False for the items shown with their bundle's art (currencies, packs, doublers).
    static bool IsInherentlyDisplayable(StoreBundleItemType type);
    static bool IsBundleEntryDisplayable(StoreBundleItemType type);
    // The items that take a large tile.
    static bool IsLargeEntryDisplayable(StoreBundleItemType type);

    // Store visual record of a currency or pack picture for a rarity (1..4); other rarities log an
    // information line and give the common picture, other types the gold one.
    static std::int32_t GetAssetIdForRarity(StoreBundleItemType type, std::int32_t rarity);
    static std::int32_t GetGoldAssetId(std::int32_t rarity);
    static std::int32_t GetParagonAssetId(std::int32_t rarity);
    static std::int32_t GetPackAssetId(std::int32_t rarity);
    static std::int32_t GetShardDoublerAssetId(std::int32_t /*rarity*/) { return ShardDoublerAssetID; }
};

}  // namespace skyrend::data
