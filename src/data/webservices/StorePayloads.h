#pragma once
// Request bodies of the legacy store, promo-key, rewarded-video and push-token calls. Each carries the
// signed-in user's credentials under "auth"; members are written in the order declared here.

#include <cstdint>
#include <string>

#include "data/settings/AuthPayload.h"

namespace skyrend::data {

struct PurchaseWithGameCurrencyPayloadData {
    std::int32_t Currency = 0;  // a CurrencyType: paragon 1, gold 2, shards 3
    std::int32_t BundleID = 0;

    static void Describe(zarvo::BuilderOf<PurchaseWithGameCurrencyPayloadData> auto& t) {
        t.Name("PurchaseWithGameCurrencyPayloadData")
            .Field("currency", &PurchaseWithGameCurrencyPayloadData::Currency)
            .Field("bundle_id", &PurchaseWithGameCurrencyPayloadData::BundleID);
    }
};

struct PurchaseWithGameCurrencyPayload : Payload {
    AuthPayload Auth;
    PurchaseWithGameCurrencyPayloadData Data;

    static void Describe(zarvo::BuilderOf<PurchaseWithGameCurrencyPayload> auto& t) {
        t.Name("PurchaseWithGameCurrencyPayload")
            .Field("auth", &PurchaseWithGameCurrencyPayload::Auth)
            .Field("data", &PurchaseWithGameCurrencyPayload::Data);
    }
};

namespace payloads {

// Records of this namespace read and write JSON through the same hooks as the rest.
using data::from_json;
using data::to_json;

// The request form; the reply of the same call has an unrelated record of the same name.
struct RedeemKeyData {
    std::string Key;  // a credential: never logged

    static void Describe(zarvo::BuilderOf<RedeemKeyData> auto& t) {
        t.Name("RedeemKeyData").Field("redeem_key", &RedeemKeyData::Key);
    }
};

}  // namespace payloads

struct RedeemKeyPayload : Payload {
    payloads::RedeemKeyData Data;
    AuthPayload Auth;

    static void Describe(zarvo::BuilderOf<RedeemKeyPayload> auto& t) {
        t.Name("RedeemKeyPayload")
            .Field("data", &RedeemKeyPayload::Data)
            .Field("auth", &RedeemKeyPayload::Auth);
    }
};

struct RedeemAdData {
    std::string Type = "pack";  // the only kind the client redeems

    static void Describe(zarvo::BuilderOf<RedeemAdData> auto& t) {
        t.Name("RedeemAdData").Field("type", &RedeemAdData::Type);
    }
};

struct RedeemAdPayload : Payload {
    AuthPayload Auth;
    RedeemAdData Data;

    static void Describe(zarvo::BuilderOf<RedeemAdPayload> auto& t) {
        t.Name("RedeemAdPayload").Field("auth", &RedeemAdPayload::Auth).Field("data", &RedeemAdPayload::Data);
    }
};

struct RegisterNotificationData {
    std::string NotificationToken;  // the push service's id of this installation

    static void Describe(zarvo::BuilderOf<RegisterNotificationData> auto& t) {
        t.Name("RegisterNotificationData")
            .Field("notification_token", &RegisterNotificationData::NotificationToken);
    }
};

struct RegisterNotificationPayload : Payload {
    RegisterNotificationData Data;
    AuthPayload Auth;

    static void Describe(zarvo::BuilderOf<RegisterNotificationPayload> auto& t) {
        t.Name("RegisterNotificationPayload")
            .Field("data", &RegisterNotificationPayload::Data)
            .Field("auth", &RegisterNotificationPayload::Auth);
    }
};

// The data of the badge-edit request and of its reply.
struct BadgeData {
    std::int32_t BadgeID = 0;

    static void Describe(zarvo::BuilderOf<BadgeData> auto& t) {
        t.Name("BadgeData").Field("badge_id", &BadgeData::BadgeID);
    }
};

// The data of the avatar-edit reply.
struct AvatarData {
    std::int32_t AvatarID = 0;

    static void Describe(zarvo::BuilderOf<AvatarData> auto& t) {
        t.Name("AvatarData").Field("avatar_id", &AvatarData::AvatarID);
    }
};

}  // namespace skyrend::data
