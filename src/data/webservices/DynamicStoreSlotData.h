#pragma once
// One slot of the player's personal store: up to three items of a static bundle (an item type Invalid
// means no second or third item), with its expiry and any special-offer details.

#include <cstdint>
#include <memory>
#include <string>

#include "data/staticdata/RecordJson.h"
#include "data/staticdata/StoreBundleItemType.h"

namespace skyrend::data {

struct OfferDetails {
    std::string OfferName;          // a term key; "offer.league" and "offer.lvl" say what TriggerValue is
    std::int32_t TriggerValue = 0;  // a league id or a player level
    std::string DiscountValue;      // shown as it is
    std::string DiscountText;       // a term key
    bool IsPopup = false;

    static void Describe(zarvo::BuilderOf<OfferDetails> auto& t) {
        t.Name("OfferDetails")
            .Field("name", &OfferDetails::OfferName)
            .Field("trigger_value", &OfferDetails::TriggerValue)
            .Field("discount_value", &OfferDetails::DiscountValue)
            .Field("discount_text", &OfferDetails::DiscountText)
            .Field("is_popup", &OfferDetails::IsPopup);
    }
};

struct DynamicStoreSlotData {
    // The static bundle category of the daily deals.
    static constexpr std::int32_t DailyDealsCategoryID = 3;

    std::int32_t ID = 0;
    bool IsPurchased = false;
    std::int32_t BundleID = 0;
    std::int32_t ItemID = 0;
    StoreBundleItemType ItemType = StoreBundleItemType::Invalid;
    std::int32_t Amount = 0;
    std::int64_t ExpirationDate = 0;  // Unix seconds
    std::shared_ptr<data::OfferDetails> OfferDetails;
    StoreBundleItemType Item2Type = StoreBundleItemType::Invalid;
    std::int32_t Item2ID = 0;
    std::int32_t Item2Amount = 0;
    StoreBundleItemType Item3Type = StoreBundleItemType::Invalid;
    std::int32_t Item3ID = 0;
    std::int32_t Item3Amount = 0;

    static void Describe(zarvo::BuilderOf<DynamicStoreSlotData> auto& t) {
        using D = DynamicStoreSlotData;
        t.Name("DynamicStoreSlotData")
            .Field("id", &D::ID)
            .Field("is_purchased", &D::IsPurchased)
            .Field("bundle_id", &D::BundleID)
            .Field("item_id", &D::ItemID)
            .Field("item_type", &D::ItemType)
            .Field("item_amount", &D::Amount)
            .Field("expires", &D::ExpirationDate)
            .Field("offer", &D::OfferDetails)
            .Field("item2_type", &D::Item2Type)
            .Field("item2_id", &D::Item2ID)
            .Field("item2_amount", &D::Item2Amount)
            .Field("item3_type", &D::Item3Type)
            .Field("item3_id", &D::Item3ID)
            .Field("item3_amount", &D::Item3Amount);
    }
};

}  // namespace skyrend::data
