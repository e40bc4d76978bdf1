/*
 * Answers the store's questions about a bundle: whether it is paid for in game currency, which
 * currency that is, what coloured name to show and which art to use for a rarity. Names are rich
 * text built from rows looked up in the data service, with colours chosen by rarity id through
 * GetColorHex. A failed lookup yields an empty string, which GetColoredName turns into the
 * bundle's plain name. For daily deals the item comes from the player's cached store slots, so the
 * result depends on the player cache as well as on static data. Nothing is stored between calls.
 */
#include "data/staticdata/StoreBundleExtensions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "data/caches/PlayerCache.h"
#include "data/staticdata/IDataService.h"
#include "foundation/logging/GlobalLogger.h"
#include "foundation/util/ColorExtensions.h"
#include "foundation/util/CustomColors.h"

namespace skyrend::data {

namespace {

// Drops the message when no global logger is set, so these helpers also work before logging
// exists. Placeholders such as {0} are numbered by argument position.
template <class... A>
void LogError(std::string_view format, const A&... args) {
    if (zarvo::IZarvoLog* log = zarvo::GlobalLogger::Get()) log->LogError(format, args...);
}

template <class... A>
void LogInfo(std::string_view format, const A&... args) {
    if (zarvo::IZarvoLog* log = zarvo::GlobalLogger::Get()) log->Log(format, args...);
}

// Turns the enum into a plain integer so that log lines show its numeric value.
int Number(StoreBundleItemType type) {
    return static_cast<int>(type);
}

// A fixed character set keeps parsing independent of the C locale, which std::isspace would
// consult.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The invariant number form: white space around, a leading sign, digits with thousands separators, a
// decimal point and an exponent. Empty when the text is no number.
std::optional<double> ParseInvariantNumber(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // Collects the text without its thousands separators, since std::from_chars does not accept
    // them: "1,234.50" becomes "1234.50" and parses as 1234.5.
    std::string plain;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
    bool digits = false;
    // The cast to unsigned char is needed because std::isdigit is undefined for negative char
    // values, which non-ASCII bytes can produce.
    for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == ','); ++i) {
        // A comma must follow at least one digit, but group sizes are not checked: ",5" is
        // rejected, while "4,99" reads as 499.
        if (text[i] == ',') {
            if (!digits) return std::nullopt;
            continue;
        }
        digits = true;
        plain += text[i];
    }
    if (i < text.size() && text[i] == '.') {
        plain += text[i++];
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
            digits = true;
            plain += text[i];
        }
    }
    // Rejects an empty text, a lone sign and a lone point; ".5" and "5." both pass. It also
    // guarantees that plain is not empty when its first character is read below.
    if (!digits) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // An upper-case E is stored in lower case so that the later search for "e-" finds both
        // spellings.
        plain += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
        bool exponent = false;
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
            exponent = true;
            plain += text[i];
        }
        // An exponent mark without digits, as in "5e", makes the whole text invalid instead of
        // being ignored.
        if (!exponent) return std::nullopt;
    }
    // Trailing characters are an error, so "4.99 USD" is no number even though it starts with one.
    if (i != text.size()) return std::nullopt;
    const char* first = plain.data();
    // std::from_chars takes a leading minus but not a leading plus, so the plus is skipped.
    if (*first == '+') ++first;
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, plain.data() + plain.size(), value);
    // On a range error std::from_chars leaves value untouched, so the result has to be chosen
    // here: "1e-400" gives 0 and "1e400" gives infinity.
    if (error == std::errc::result_out_of_range) {
        // Too small comes back as zero, too large as infinity.
        const bool negativeExponent = plain.find("e-") != std::string::npos;
        return negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
    }
    if (error != std::errc{} || end != plain.data() + plain.size()) return std::nullopt;
    return value;
}

// The engine's approximate comparison with zero on a float.
bool ApproximatelyZero(double value) {
    // Infinity is not zero, so a price too large for a double still counts as a real-money price.
    if (!std::isfinite(value)) return false;
    // Converting a double beyond the float range is undefined behaviour, so such values are
    // answered before the cast.
    if (std::fabs(value) > std::numeric_limits<float>::max()) return false;
    const float f = static_cast<float>(value);
    // The tolerance is about 1.1e-44, so only zero and the very smallest floats pass; a price of
    // 0.01 does not.
    return std::fabs(f) < 8.0f * std::numeric_limits<float>::denorm_min();
}

std::string Upper(std::string_view text) {
    return StoreBundleDataExtensions::ToUpperInvariant(text);
}

std::string Hex(std::int32_t colorSet, const zarvo::CustomColors& colors) {
    return StoreBundleColorSetExtensions::GetColorHex(colorSet, colors);
}

// "<COLOR=#hex>NAME BLUEPRINT</COLOR>", with " x{amount}" above one.
std::string BlueprintName(std::string_view name, std::int32_t amount, const zarvo::CustomColors& colors) {
    // The colour set is passed as an integer because Hex serves rarity ids too; GetColorHex casts
    // it back.
    std::string text = "<COLOR=#" + Hex(static_cast<std::int32_t>(StoreBundleColorSet::Blueprint), colors) +
                       ">" + Upper(name) + " BLUEPRINT</COLOR>";
    if (amount > 1) text += " x" + std::to_string(amount);
    return text;
}

}  // namespace

// Changes only ASCII a to z, whatever the locale. The bytes of multi-byte UTF-8 characters lie
// outside that range and pass through unchanged, so accented letters keep their case.
std::string StoreBundleDataExtensions::ToUpperInvariant(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// Accepts null and returns false for it. Only the paragon and gold prices count: a bundle priced
// solely in shards or real money is reported as not valid.
bool StoreBundleDataExtensions::IsValid(const StoreBundleData* bundle) {
    return bundle != nullptr && (bundle->PriceParagon != 0 || bundle->PriceGold != 0);
}

// PriceUSD must be a bare number to mark a real-money bundle. "4.99" gives false, while "0.00", an
// empty text or one with a currency sign gives true, because whatever does not parse counts as no
// real-money price.
bool StoreBundleDataExtensions::IsInGameCurrencyPurchase(const StoreBundleData& bundle) {
    const std::optional<double> price = ParseInvariantNumber(bundle.PriceUSD);
    return !price || ApproximatelyZero(*price);
}

// All four prices must be absent. The original paragon price and the blueprint discount price are
// not considered.
bool StoreBundleDataExtensions::IsFree(const StoreBundleData& bundle) {
    return IsInGameCurrencyPurchase(bundle) && bundle.PriceParagon == 0 && bundle.PriceGold == 0 &&
           bundle.PriceShards == 0;
}

// Call it only for bundles that pass IsInGameCurrencyPurchase; others are logged and return
// Invalid. With several prices set the order decides: 50 shards and 100 gold give shards. Paragon
// is the fallback, so a free bundle also returns paragon.
CurrencyType StoreBundleDataExtensions::GetInGamePurchaseCurrency(const StoreBundleData& bundle) {
    if (!IsInGameCurrencyPurchase(bundle)) {
        LogError("{0} called with a bundle that is not an in-game purchase: {1}", "GetInGamePurchaseCurrency",
                 bundle.ID);
        return CurrencyType::Invalid;
    }
    if (bundle.PriceShards >= 1) return CurrencyType::shards;
    if (bundle.PriceGold >= 1) return CurrencyType::gold;
    return CurrencyType::paragon;
}

// The rarity id is used directly as a colour set value, so the two numberings must stay aligned.
std::string StoreBundleDataExtensions::ToColoredName(std::string_view name, std::int32_t rarityID,
                                                     const zarvo::CustomColors& customColors) {
    return "<COLOR=#" + Hex(rarityID, customColors) + ">" + Upper(name) + "</COLOR>";
}

// Needs two lookups, the weapon and then its type, and returns an empty text if either is missing.
// The weapon name takes the rarity colour and the type name is white; an amount of 3 appends "
// x3", while 1 or less appends nothing.
std::string StoreBundleDataExtensions::GetWeaponModName(const IDataService& dataService,
                                                        const zarvo::CustomColors& customColors,
                                                        std::int32_t itemID, std::int32_t itemAmount) {
    const auto weapon = dataService.GetWeapon(itemID);
    if (!weapon) return {};
    const auto type = dataService.GetWeaponType(weapon->WeaponTypeID);
    if (!type) return {};
    std::string text = "<COLOR=#" + Hex(weapon->RarityID, customColors) + ">" + Upper(weapon->Name) +
                       "</COLOR> <COLOR=#FFFFFF>" + Upper(type->Name) + "</COLOR>";
    if (itemAmount > 1) text += " x" + std::to_string(itemAmount);
    return text;
}

// Here itemID is the id of a weapon type, not of a weapon as in GetWeaponModName.
std::string StoreBundleDataExtensions::GetWeaponBlueprintName(const IDataService& dataService,
                                                              const zarvo::CustomColors& customColors,
                                                              std::int32_t itemID, std::int32_t itemAmount) {
    const auto type = dataService.GetWeaponType(itemID);
    return type ? BlueprintName(type->Name, itemAmount, customColors) : std::string{};
}

// Perks are sold as blueprints, so the name takes the blueprint colour and suffix and the perk's
// rarity plays no part.
std::string StoreBundleDataExtensions::GetPerkName(const IDataService& dataService,
                                                   const zarvo::CustomColors& customColors,
                                                   std::int32_t itemID, std::int32_t itemAmount) {
    const auto perk = dataService.GetPerk(itemID);
    return perk ? BlueprintName(perk->Name, itemAmount, customColors) : std::string{};
}

std::string StoreBundleDataExtensions::GetAvatarName(const IDataService& dataService,
                                                     const zarvo::CustomColors& customColors,
                                                     std::int32_t itemID) {
    const auto avatar = dataService.GetAvatar(itemID);
    return avatar ? ToColoredName(avatar->Name, avatar->RarityID, customColors) : std::string{};
}

std::string StoreBundleDataExtensions::GetBadgeName(const IDataService& dataService,
                                                    const zarvo::CustomColors& customColors,
                                                    std::int32_t itemID) {
    const auto badge = dataService.GetBadge(itemID);
    return badge ? ToColoredName(badge->Name, badge->RarityID, customColors) : std::string{};
}

std::string StoreBundleDataExtensions::GetJetTrailName(const IDataService& dataService,
                                                       const zarvo::CustomColors& customColors,
                                                       std::int32_t itemID) {
    const auto jet = dataService.GetJetTrail(itemID);
    return jet ? ToColoredName(jet->Name, jet->RarityID, customColors) : std::string{};
}

// Colours the bundle's own name, not the item's, by the rarity of the jet or avatar. Any other
// type is logged. In that case, or when the lookup fails, rarity stays 0 and a name is still
// returned.
std::string StoreBundleDataExtensions::GetPilotColoredName(std::string_view bundleName,
                                                           StoreBundleItemType itemType, std::int32_t itemID,
                                                           const IDataService& dataService,
                                                           const zarvo::CustomColors& customColors) {
    std::int32_t rarity = 0;
    if (itemType == StoreBundleItemType::Jet) {
        if (const auto jet = dataService.GetJetTrail(itemID)) rarity = jet->RarityID;
    } else if (itemType == StoreBundleItemType::Avatar) {
        if (const auto avatar = dataService.GetAvatar(itemID)) rarity = avatar->RarityID;
    } else {
        LogError("{0} could not resolve type {1}: {2}", "GetPilotColoredName", "itemType", Number(itemType));
    }
    return ToColoredName(bundleName, rarity, customColors);
}

std::string StoreBundleDataExtensions::GetColoredName(const StoreBundleData& bundle,
                                                      const IDataService& dataService,
                                                      const PlayerCache* playerCache,
                                                      const zarvo::CustomColors& customColors) {
    std::string name;
    if (bundle.CategoryID == ColoredNameCategoryID) {
        // Requires exactly one item, because a single rarity colours the whole name; a bundle with
        // two items keeps its plain name.
        if (bundle.Items.size() == 1 && (bundle.Items[0].ItemType() == StoreBundleItemType::Jet ||
                                         bundle.Items[0].ItemType() == StoreBundleItemType::Avatar))
            name = GetPilotColoredName(bundle.Name, bundle.Items[0].ItemType(), bundle.Items[0].ItemID,
                                       dataService, customColors);
    } else if (bundle.CategoryID == StoreBundleData::DynamicCategoryID && playerCache != nullptr &&
               playerCache->UserData && playerCache->UserData->DynamicStoreSlots) {
        // The loop does not stop at a match, so if several slots name this bundle the last one
        // wins. Null slots are skipped. The raw pointer stays valid only while the player's slot
        // list is unchanged, so it must not outlive this call.
        const DynamicStoreSlotData* slot = nullptr;
        for (const auto& candidate : *playerCache->UserData->DynamicStoreSlots)
            if (candidate && candidate->BundleID == bundle.ID) slot = candidate.get();
        if (slot != nullptr) {
            switch (slot->ItemType) {
                // Currency amounts are shown without colour and even when they are 1: 500 gives
                // "500 PARAGON".
                case StoreBundleItemType::Paragon:
                    name = std::to_string(slot->Amount) + " PARAGON";
                    break;
                case StoreBundleItemType::Gold:
                    name = std::to_string(slot->Amount) + " GOLD";
                    break;
                case StoreBundleItemType::Weapon:
                    name = GetWeaponModName(dataService, customColors, slot->ItemID, slot->Amount);
                    break;
                case StoreBundleItemType::WeaponType:
                    name = GetWeaponBlueprintName(dataService, customColors, slot->ItemID, slot->Amount);
                    break;
                case StoreBundleItemType::PerkBlueprint:
                    name = GetPerkName(dataService, customColors, slot->ItemID, slot->Amount);
                    break;
                // Avatars, badges and jets are named without the slot's amount.
                case StoreBundleItemType::Avatar:
                    name = GetAvatarName(dataService, customColors, slot->ItemID);
                    break;
                case StoreBundleItemType::Badge:
                    name = GetBadgeName(dataService, customColors, slot->ItemID);
                    break;
                case StoreBundleItemType::Jet:
                    name = GetJetTrailName(dataService, customColors, slot->ItemID);
                    break;
                // An unhandled type is logged and leaves name empty, so the bundle's own name is
                // shown. A new slot type needs a case here.
                default:
                    LogError("{0} could not resolve type {1}: {2}", "GetColoredName", "ItemType",
                             Number(slot->ItemType));
                    break;
            }
        }
    }
    // Covers other categories, a missing player cache, no matching slot and failed lookups alike.
    return name.empty() ? bundle.Name : name;
}

std::string StoreBundleColorSetExtensions::GetColorHex(StoreBundleColorSet colorSet,
                                                       const zarvo::CustomColors& customColors) {
    switch (colorSet) {
        case StoreBundleColorSet::Rare:
            return zarvo::ColorExtensions::ToHex(customColors.StoreEntryRare());
        case StoreBundleColorSet::Epic:
            return zarvo::ColorExtensions::ToHex(customColors.StoreEntryEpic());
        case StoreBundleColorSet::Legendary:
            return zarvo::ColorExtensions::ToHex(customColors.StoreEntryLegendary());
        case StoreBundleColorSet::Blueprint:
            return zarvo::ColorExtensions::ToHex(customColors.StoreEntryBlueprint());
        case StoreBundleColorSet::Gold:
            return zarvo::ColorExtensions::ToHex(customColors.StoreEntryGold());
        case StoreBundleColorSet::Paragon:
            return zarvo::ColorExtensions::ToHex(customColors.StoreEntryParagon());
        // Takes the common colour and every value without a case. This matters because the integer
        // overload can pass on numbers that match no enumerator.
        default:
            return zarvo::ColorExtensions::ToHex(customColors.StoreEntryCommon());
    }
}

std::string StoreBundleColorSetExtensions::GetColorHex(std::int32_t colorSet,
                                                       const zarvo::CustomColors& customColors) {
    return GetColorHex(static_cast<StoreBundleColorSet>(colorSet), customColors);
}

// Works as a deny list: a newly added item type is displayable until it is listed here. The two
// checks below are allow lists, where a new type is refused until added.
bool StoreBundleItemTypeExtensions::IsInherentlyDisplayable(StoreBundleItemType type) {
    switch (type) {
        case StoreBundleItemType::Paragon:
        case StoreBundleItemType::Gold:
        case StoreBundleItemType::PackCycle:
        case StoreBundleItemType::Pack:
        case StoreBundleItemType::ShardsDoubler:
            return false;
        default:
            return true;
    }
}

bool StoreBundleItemTypeExtensions::IsBundleEntryDisplayable(StoreBundleItemType type) {
    return type == StoreBundleItemType::Weapon || type == StoreBundleItemType::Avatar;
}

// Accepts packs and pack cycles, which IsInherentlyDisplayable refuses, so the two answers cannot
// stand in for each other.
bool StoreBundleItemTypeExtensions::IsLargeEntryDisplayable(StoreBundleItemType type) {
    return type == StoreBundleItemType::Weapon || type == StoreBundleItemType::Avatar ||
           type == StoreBundleItemType::PackCycle || type == StoreBundleItemType::Pack;
}

namespace {

// Expects ids in the order common, rare, epic, legendary, with rarity counted from 1: rarity 3
// picks ids[2]. Anything outside 1 to 4 is logged under the caller's name and gets the common id.
// A braced list with fewer than four ids would still compile and fill the rest with 0.
std::int32_t ByRarity(const char* operation, std::int32_t rarity, const std::int32_t (&ids)[4]) {
    if (rarity >= 1 && rarity <= 4) return ids[rarity - 1];
    LogInfo("{0} called with invalid rarity: {1}! Defaulting to common.", operation, rarity);
    return ids[0];
}

}  // namespace

std::int32_t StoreBundleItemTypeExtensions::GetGoldAssetId(std::int32_t rarity) {
    return ByRarity("GetGoldAssetId", rarity,
                    {CommonGoldAssetID, RareGoldAssetID, EpicGoldAssetID, LegendaryGoldAssetID});
}

std::int32_t StoreBundleItemTypeExtensions::GetParagonAssetId(std::int32_t rarity) {
    return ByRarity("GetParagonAssetId", rarity,
                    {CommonParagonAssetID, RareParagonAssetID, EpicParagonAssetID, LegendaryParagonAssetID});
}

std::int32_t StoreBundleItemTypeExtensions::GetPackAssetId(std::int32_t rarity) {
    return ByRarity("GetPackAssetId", rarity,
                    {CommonPackAssetID, RarePackAssetID, EpicPackAssetID, LegendaryPackAssetID});
}

// Shards and shard doublers share one asset, so their rarity is ignored and never checked. An
// unlisted type is logged and treated as gold: an avatar of rarity 2 gets RareGoldAssetID. If its
// rarity is invalid too, ByRarity logs a second message.
std::int32_t StoreBundleItemTypeExtensions::GetAssetIdForRarity(StoreBundleItemType type,
                                                                std::int32_t rarity) {
    switch (type) {
        case StoreBundleItemType::Paragon:
            return GetParagonAssetId(rarity);
        case StoreBundleItemType::Gold:
            return GetGoldAssetId(rarity);
        case StoreBundleItemType::PackCycle:
        case StoreBundleItemType::Pack:
            return GetPackAssetId(rarity);
        case StoreBundleItemType::Shards:
        case StoreBundleItemType::ShardsDoubler:
            return ShardDoublerAssetID;
        default:
            LogInfo("{0} called with invalid type: {1}! Defaulting to gold.", "GetAssetIdForRarity",
                    Number(type));
            return GetGoldAssetId(rarity);
    }
}

}  // namespace skyrend::data
