/*
 * Gives the store tests a complete store without a server or a data file. StoreData parses the
 * document below into a data service, gives the player an empty slot list and ties both into one
 * store context through shared pointers, so what a test changes in the cache is what a tile reads.
 * Tests add deals by pushing the results of Slot into Slots() before they fill a tile. Texts come
 * back as their term keys, which lets expectations name the term rather than a translation.
 */
#pragma once
// The store's tests: a small static data document with store categories and bundles, a player with
// personal slots, terms that translate to their keys, and the store context over them; tiles and screens
// are built from the shipped layouts.

#include <memory>
#include <string>
#include <vector>

#include "data/caches/PlayerCache.h"
#include "data/staticdata/DataService.h"
#include "data/webservices/UserData.h"
#include "foundation/util/ILocalization.h"
#include "support/RecordingLog.h"
#include "ui/store/StoreContext.h"

namespace skyrend::ui::test {

// Keys stand for their texts; parameters follow in brackets.
class KeyTerms final : public zarvo::ILocalization {
public:
    // For example "store.doublersdescription" with the parameter "5" gives
    // "store.doublersdescription[5]", and a key without parameters comes back unchanged.
    std::string Translate(std::string_view key, const std::vector<std::string>& parameters) const override {
        std::string text(key);
        for (const std::string& parameter : parameters) text += "[" + parameter + "]";
        return text;
    }
};

// Paragon 1..6, gold 20..21, daily deals 30..31 (31 free), packs 40, doublers 50, special offer 60.
inline constexpr const char* StoreDocument = R"({
    "storebundlecategories": [{"id": 6, "name": "store/category.Special", "sort_order": 9},
                              {"id": 3, "name": "store/category.Daily", "sort_order": 3},
                              {"id": 4, "name": "store/category.Packs", "sort_order": 4},
                              {"id": 1, "name": "store/category.Paragon", "sort_order": 1},
                              {"id": 2, "name": "store/category.Gold", "sort_order": 2},
                              {"id": 5, "name": "store/category.ShardDoubler", "sort_order": 5},
                              {"id": 1003, "name": "hidden", "sort_order": 0}],
    "storebundles": [
        {"id": 2, "name": "Paragon S", "category_id": 1, "price_usd": "0.99", "price_paragon": 0, "price_gold": 0,
         "items": [{"item_id": 0, "item_type_id": 1, "amount": 100}]},
        {"id": 4, "name": "Paragon M", "category_id": 1, "price_paragon": 90, "price_paragon_original": 120,
         "items": [{"item_id": 0, "item_type_id": 1, "amount": 500}]},
        {"id": 6, "name": "Paragon L", "category_id": 1, "price_paragon": 200, "price_paragon_original": 200,
         "items": [{"item_id": 0, "item_type_id": 1, "amount": 1200}]},
        {"id": 20, "name": "Gold S", "category_id": 2, "price_paragon": 25, "price_gold": 0,
         "items": [{"item_id": 0, "item_type_id": 2, "amount": 250}]},
        {"id": 21, "name": "Gold M", "category_id": 2, "price_paragon": 90,
         "items": [{"item_id": 0, "item_type_id": 2, "amount": 1000}]},
        {"id": 30, "name": "Daily", "category_id": 3, "price_gold": 250,
         "items": [{"item_id": 0, "item_type_id": 2, "amount": 1}]},
        {"id": 31, "name": "Free Daily", "category_id": 3,
         "items": [{"item_id": 0, "item_type_id": 2, "amount": 1}]},
        {"id": 40, "name": "Pack", "category_id": 4, "price_gold": 500,
         "items": [{"item_id": 1, "item_type_id": 9, "amount": 1}]},
        {"id": 50, "name": "Doublers", "category_id": 5, "price_paragon": 40,
         "items": [{"item_id": 0, "item_type_id": 14, "amount": 5}]},
        {"id": 60, "name": "Offer", "category_id": 6, "price_paragon": 300,
         "items": [{"item_id": 1, "item_type_id": 6, "amount": 1}]}],
    "packs": [{"id": 1, "size": 0}],
    "gameconfig": {"reward_video_bundle_id": 40}
})";

// IsPurchased and the item id keep their defaults; a test that needs a bought slot sets the flag
// itself. The type and amount are the slot's own and go ahead of the bundle's: bundle 31 holds 1,
// yet a slot made for it with 50 shows 50.
inline std::shared_ptr<data::DynamicStoreSlotData> Slot(std::int32_t bundleID, data::StoreBundleItemType type,
                                                        std::int32_t amount, std::int64_t expires) {
    auto slot = std::make_shared<data::DynamicStoreSlotData>();
    slot->BundleID = bundleID;
    slot->ItemType = type;
    slot->Amount = amount;
    slot->ExpirationDate = expires;
    return slot;
}

struct StoreData {
    // Members are initialised in the order they are declared, so the log has to stay ahead of the
    // data service that is built with it.
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<data::DataService> data = std::make_shared<data::DataService>(log);
    std::shared_ptr<data::PlayerCache> cache = std::make_shared<data::PlayerCache>();
    std::shared_ptr<StoreContext> context = std::make_shared<StoreContext>();

    StoreData() {
        data->Configure(data::ParseRecord<data::StaticData>(StoreDocument));
        // Whatever loading the document logged is dropped, so a test that expects an empty log
        // judges the tile alone.
        log->Clear();
        cache->UserData = std::make_shared<data::UserData>();
        cache->UserData->Profile = std::make_shared<data::ProfileData>();
        // Makes the list exist, though empty; Slots() dereferences it and needs that.
        cache->UserData->DynamicStoreSlots.emplace();
        context->DataService = data;
        context->PlayerCache = cache;
        context->Localization = std::make_shared<KeyTerms>();
        context->Logger = log;
        context->PurchasedWithGameCurrencySignal = std::make_shared<PurchasedWithGameCurrencySignal>();
    }
    // The live list, not a copy: a change to a slot reaches a tile at its next fill or refresh.
    // The reference ends with the user data it came from, so ask again after replacing UserData.
    std::vector<std::shared_ptr<data::DynamicStoreSlotData>>& Slots() {
        return *cache->UserData->DynamicStoreSlots;
    }
};

}  // namespace skyrend::ui::test
