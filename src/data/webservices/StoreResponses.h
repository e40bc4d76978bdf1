#pragma once
// Replies of the store, promo-key and rewarded-video calls, and the season-end reward entry.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/webservices/InventoryUpdate.h"
#include "data/webservices/PackItemData.h"
#include "data/webservices/Response.h"

namespace skyrend::data {

struct PurchaseWithGameCurrencyResponseData {
    std::int32_t BundleID = 0;
    std::int32_t Currency = 0;  // the CurrencyType paid
    std::int32_t CurrencyAmountLeft = 0;
    std::optional<std::vector<PackItemData>> PackItems;
    std::optional<std::vector<std::int32_t>> PackGroupings;  // how the items group on the reveal screen

    static void Describe(zarvo::BuilderOf<PurchaseWithGameCurrencyResponseData> auto& t) {
        using D = PurchaseWithGameCurrencyResponseData;
        t.Name("PurchaseWithGameCurrencyResponseData")
            .Field("bundle_id", &D::BundleID)
            .Field("currency", &D::Currency)
            .Field("currency_amount_left", &D::CurrencyAmountLeft)
            .Field("pack_items", &D::PackItems)
            .Field("item_series", &D::PackGroupings);
    }
};

class PurchaseWithGameCurrencyResponse : public Response {
public:
    std::optional<std::vector<InventoryUpdate>> InventoryUpdates;
    std::shared_ptr<PurchaseWithGameCurrencyResponseData> Data;

    static void Describe(zarvo::BuilderOf<PurchaseWithGameCurrencyResponse> auto& t) {
        t.Name("PurchaseWithGameCurrencyResponse")
            .template Base<Response>()
            .Field("inventory", &PurchaseWithGameCurrencyResponse::InventoryUpdates)
            .Field("data", &PurchaseWithGameCurrencyResponse::Data);
    }
};

namespace responses {

// Records of this namespace read and write JSON through the same hooks as the rest.
using data::from_json;
using data::to_json;

// The reply form of the promo-key call; unrelated to payloads::RedeemKeyData.
class RedeemKeyData : public Response {
public:
    std::optional<std::vector<InventoryUpdate>> InventoryUpdates;

    static void Describe(zarvo::BuilderOf<RedeemKeyData> auto& t) {
        t.Name("RedeemKeyData")
            .template Base<Response>()
            .Field("inventory", &RedeemKeyData::InventoryUpdates);
    }
};

}  // namespace responses

struct RedeemedReward {
    std::optional<std::vector<PackItemData>> PackItems;

    static void Describe(zarvo::BuilderOf<RedeemedReward> auto& t) {
        t.Name("RedeemedReward").Field("items", &RedeemedReward::PackItems);
    }
};

class RedeemAdResponse : public Response {
public:
    std::optional<std::vector<InventoryUpdate>> InventoryUpdates;
    std::optional<std::vector<RedeemedReward>> Rewards;

    static void Describe(zarvo::BuilderOf<RedeemAdResponse> auto& t) {
        t.Name("RedeemAdResponse")
            .template Base<Response>()
            .Field("inventory", &RedeemAdResponse::InventoryUpdates)
            .Field("rewards", &RedeemAdResponse::Rewards);
    }
};

// An entry of the season-end reward notice.
struct Reward {
    std::string Type;
    std::int32_t ID = 0;
    std::int32_t Amount = 0;

    static void Describe(zarvo::BuilderOf<Reward> auto& t) {
        t.Name("Reward")
            .Field("type", &Reward::Type)
            .Field("id", &Reward::ID)
            .Field("amount", &Reward::Amount);
    }
};

}  // namespace skyrend::data
