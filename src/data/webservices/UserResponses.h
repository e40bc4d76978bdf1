/*
 * Describes reply bodies to a zarvo builder, which learns the wire key of each member from a
 * static Describe. Two shapes occur: classes derived from Response, which describe that base as
 * well, and plain structs, which are either a body of their own or the record under a reply's
 * "data" key. Templates cover the repeated forms, and a small tag type supplies the described name
 * of each instance. Optional lists and record pointers start empty, so a caller tests them before
 * use.
 */
#pragma once
// Replies of the calls on the signed-in player's own state. Replies that change the inventory carry the
// changes as a list of inventory updates ("inventory"), which the caller or the client service applies
// to the player cache.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/staticdata/Challenge.h"
#include "data/staticdata/NewsData.h"
#include "data/webservices/DynamicStoreSlotData.h"
#include "data/webservices/InventoryUpdate.h"
#include "data/webservices/LeaderboardData.h"
#include "data/webservices/PackItemData.h"
#include "data/webservices/Response.h"
#include "data/webservices/StorePayloads.h"
#include "data/webservices/UserData.h"

namespace skyrend::data {

using InventoryUpdateList = std::optional<std::vector<InventoryUpdate>>;

class GetUserDataResponse : public Response {
public:
    std::shared_ptr<UserData> Data;

    // The type of t is deduced, so Base needs the template keyword in front; without it the "<"
    // would be parsed as a comparison. The same holds for the other Base calls here.
    static void Describe(zarvo::BuilderOf<GetUserDataResponse> auto& t) {
        t.Name("GetUserDataResponse").template Base<Response>().Field("data", &GetUserDataResponse::Data);
    }
};

// A legacy reply whose only member is "inventory"; Name gives each reply its own name.
template <class Name>
class InventoryResponse : public Response {
public:
    // Absent and empty are different states: nullopt means that no list was set, while a vector of
    // size 0 is a list without changes. Test it before iterating.
    InventoryUpdateList InventoryUpdates;

    static void Describe(zarvo::BuilderOf<InventoryResponse> auto& t) {
        // The name comes from the tag type: InventoryResponse<reply_names::CollectChroma>
        // describes itself as "CollectChromaResponse" while it shares its members with the other
        // replies of this shape.
        t.Name(Name::Value)
            .template Base<Response>()
            .Field("inventory", &InventoryResponse::InventoryUpdates);
    }
};

// A legacy reply of a collected reward: "inventory" and the items granted as "data".
template <class Name>
class RewardResponse : public Response {
public:
    // Independent of Data: either list may be set without the other, so test each one by itself.
    InventoryUpdateList InventoryUpdates;
    std::optional<std::vector<PackItemData>> Data;

    static void Describe(zarvo::BuilderOf<RewardResponse> auto& t) {
        t.Name(Name::Value)
            .template Base<Response>()
            .Field("inventory", &RewardResponse::InventoryUpdates)
            .Field("data", &RewardResponse::Data);
    }
};

namespace reply_names {
// Nothing here makes an object of a tag; only its compile-time Value is read. A tag also makes
// each instance a distinct type, so one reply cannot be passed by mistake for another of the same
// shape.
struct EquipPilotItem {
    static constexpr const char* Value = "EquipPilotItemResponse";
};
struct SkipSeasonTier {
    static constexpr const char* Value = "SkipSeasonTierResponse";
};
struct CollectChroma {
    static constexpr const char* Value = "CollectChromaResponse";
};
struct CollectMilestone {
    static constexpr const char* Value = "CollectMilestoneResponse";
};
struct CollectStageReward {
    static constexpr const char* Value = "CollectStageRewardResponse";
};
struct CollectSeasonTier {
    static constexpr const char* Value = "CollectSeasonTierResponse";
};
struct CollectSeasonReward {
    static constexpr const char* Value = "CollectSeasonRewardResponse";
};
}  // namespace reply_names

using EquipPilotItemResponse = InventoryResponse<reply_names::EquipPilotItem>;
using SkipSeasonTierResponse = InventoryResponse<reply_names::SkipSeasonTier>;
using CollectChromaResponse = InventoryResponse<reply_names::CollectChroma>;
using CollectMilestoneResponse = RewardResponse<reply_names::CollectMilestone>;
using CollectStageRewardResponse = RewardResponse<reply_names::CollectStageReward>;
using CollectSeasonTierResponse = RewardResponse<reply_names::CollectSeasonTier>;
using CollectSeasonRewardResponse = RewardResponse<reply_names::CollectSeasonReward>;

// Its inventory updates travel under "data", where InventoryResponse uses "inventory", so that
// template cannot stand in for this class.
class UnlockBountyResponse : public Response {
public:
    InventoryUpdateList Data;

    static void Describe(zarvo::BuilderOf<UnlockBountyResponse> auto& t) {
        t.Name("UnlockBountyResponse").template Base<Response>().Field("data", &UnlockBountyResponse::Data);
    }
};

class GetDynamicStoreResponse : public Response {
public:
    InventoryUpdateList InventoryUpdates;
    // Has a key of its own beside "inventory", so code that only applies the inventory updates
    // leaves the slots unread.
    ItemList<DynamicStoreSlotData> StoreSlots;

    static void Describe(zarvo::BuilderOf<GetDynamicStoreResponse> auto& t) {
        t.Name("GetDynamicStoreResponse")
            .template Base<Response>()
            .Field("inventory", &GetDynamicStoreResponse::InventoryUpdates)
            .Field("store_slots", &GetDynamicStoreResponse::StoreSlots);
    }
};

// Serves as the record under "data" in EditLoadoutResponse. It has no Response base, so the
// reply's common members are found on the enclosing DataResponse.
struct LoadoutReponse {
    std::int32_t LoadoutID = 0;
    std::int32_t PrimaryID = 0;
    std::int32_t SecondaryID = 0;

    static void Describe(zarvo::BuilderOf<LoadoutReponse> auto& t) {
        t.Name("LoadoutReponse")
            .Field("loadout_id", &LoadoutReponse::LoadoutID)
            .Field("primary_id", &LoadoutReponse::PrimaryID)
            .Field("secondary_id", &LoadoutReponse::SecondaryID);
    }
};

// The three equipped perks.
struct PerkData {
    // Each slot has its own key, so position matters: swapping Perk1ID and Perk2ID swaps what
    // stands under "perk1_id" and "perk2_id".
    std::int32_t Perk1ID = 0;
    std::int32_t Perk2ID = 0;
    std::int32_t Perk3ID = 0;

    static void Describe(zarvo::BuilderOf<PerkData> auto& t) {
        t.Name("PerkData")
            .Field("perk1_id", &PerkData::Perk1ID)
            .Field("perk2_id", &PerkData::Perk2ID)
            .Field("perk3_id", &PerkData::Perk3ID);
    }
};

// A legacy reply whose "data" is one record.
template <class TData, class Name>
class DataResponse : public Response {
public:
    // A pointer lets a reply without a record show as null, which differs from a record whose
    // members all hold their defaults.
    std::shared_ptr<TData> Data;

    // Record type and name vary separately: DataResponse<PerkData, reply_names::EditPerk> expects
    // a PerkData under "data" and is named "EditPerkResponse".
    static void Describe(zarvo::BuilderOf<DataResponse> auto& t) {
        t.Name(Name::Value).template Base<Response>().Field("data", &DataResponse::Data);
    }
};

namespace reply_names {
struct EditLoadout {
    static constexpr const char* Value = "EditLoadoutResponse";
};
struct EditPerk {
    static constexpr const char* Value = "EditPerkResponse";
};
struct EditAvatar {
    static constexpr const char* Value = "EditAvatarResponse";
};
struct EditBadge {
    static constexpr const char* Value = "EditBadgeResponse";
};
struct CurrentSeason {
    static constexpr const char* Value = "CurrentSeasonResponse";
};
struct News {
    static constexpr const char* Value = "NewsResponse";
};
}  // namespace reply_names

using EditLoadoutResponse = DataResponse<LoadoutReponse, reply_names::EditLoadout>;
using EditPerkResponse = DataResponse<PerkData, reply_names::EditPerk>;
using EditAvatarResponse = DataResponse<AvatarData, reply_names::EditAvatar>;
using EditBadgeResponse = DataResponse<BadgeData, reply_names::EditBadge>;
using CurrentSeasonResponse = DataResponse<LeaderboardData, reply_names::CurrentSeason>;
using NewsResponse = DataResponse<NewsResponseData, reply_names::News>;

// Direct replies: the body is the record itself.

struct InventoryUpdateData {
    // With no Response base, "inventory" is a top-level key of the body. UpgradeResponse is an
    // alias of this struct and not a new type, so the two cannot be told apart by overloads.
    InventoryUpdateList InventoryUpdates;

    static void Describe(zarvo::BuilderOf<InventoryUpdateData> auto& t) {
        t.Name("InventoryUpdateData").Field("inventory", &InventoryUpdateData::InventoryUpdates);
    }
};

// The reply of the weapon and pilot upgrades.
using UpgradeResponse = InventoryUpdateData;

// Read BadWord only once the refusal is known from elsewhere: false is its default and also the
// value for a name already taken, so false alone does not mean that the alias was accepted.
struct UserEditAliasData {
    std::string Alias;     // as stored
    bool BadWord = false;  // on a refusal: true for an offensive word, false for a name already taken
    InventoryUpdateList InventoryUpdates;

    static void Describe(zarvo::BuilderOf<UserEditAliasData> auto& t) {
        t.Name("UserEditAliasData")
            .Field("alias", &UserEditAliasData::Alias)
            .Field("bad_word", &UserEditAliasData::BadWord)
            .Field("inventory", &UserEditAliasData::InventoryUpdates);
    }
};

using ChallengeList = std::optional<std::vector<std::shared_ptr<Challenge>>>;

struct SkipChallengeResponse {
    // Both levels can be empty: the list may be absent, and an entry is a shared pointer that may
    // be null.
    ChallengeList Challenges;
    InventoryUpdateList InventoryUpdates;

    static void Describe(zarvo::BuilderOf<SkipChallengeResponse> auto& t) {
        t.Name("SkipChallengeResponse")
            .Field("challenges", &SkipChallengeResponse::Challenges)
            .Field("inventory", &SkipChallengeResponse::InventoryUpdates);
    }
};

struct CollectChallengeResponse {
    ChallengeList Challenges;
    InventoryUpdateList InventoryUpdates;
    // Uses the key "pack_items", where RewardResponse has the same element type under "data".
    std::optional<std::vector<PackItemData>> PackItems;

    static void Describe(zarvo::BuilderOf<CollectChallengeResponse> auto& t) {
        t.Name("CollectChallengeResponse")
            .Field("challenges", &CollectChallengeResponse::Challenges)
            .Field("inventory", &CollectChallengeResponse::InventoryUpdates)
            .Field("pack_items", &CollectChallengeResponse::PackItems);
    }
};

}  // namespace skyrend::data
