/*
 * Builds request bodies from two parts: small records that name the keys of one call's content,
 * and the AuthDataPayload template that puts such a record under "data" beside the credentials.
 * The aliases after the records pair each content type with the template. Bodies of another shape
 * are written out as their own structs at the end, among them the challenge bodies, which have
 * neither "auth" nor "data".
 */
#pragma once
// Request bodies of the calls that change or read the signed-in player's own state. Each carries the
// player's identity under "auth" unless said otherwise.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/settings/AuthPayload.h"
#include "data/staticdata/LoadoutData.h"
#include "data/webservices/RemoteUserPreferences.h"
#include "data/webservices/StorePayloads.h"

namespace skyrend::data {

// {"auth", "data"}: the body of most of these calls.
template <class TData>
struct AuthDataPayload : Payload {
    AuthPayload Auth;
    TData Data;

    static void Describe(zarvo::BuilderOf<AuthDataPayload> auto& t) {
        // The content type's name becomes part of the record name, so instantiations stay
        // distinct, for example "AuthDataPayload<EditPerkData>".
        t.Name("AuthDataPayload<" + zarvo::TypeOf<TData>().Name + ">")
            .Field("auth", &AuthDataPayload::Auth)
            .Field("data", &AuthDataPayload::Data);
    }
};

// The loadout sent by the edit call: "name" is never sent, so the loadout keeps its name.
struct EditLoadoutData {
    std::int32_t ID = 0;
    std::int32_t PrimaryID = 0;
    std::int32_t SecondaryID = 0;

    // Loadout 2 with weapons 11 and 14 gives {"id": 2, "primary_id": 11, "secondary_id": 14} under
    // "data".
    static void Describe(zarvo::BuilderOf<EditLoadoutData> auto& t) {
        t.Name("EditLoadoutData")
            .Field("id", &EditLoadoutData::ID)
            .Field("primary_id", &EditLoadoutData::PrimaryID)
            .Field("secondary_id", &EditLoadoutData::SecondaryID);
    }
};

// The three perks travel together in one body, so fill in the unchanged ones as well; a member
// left alone holds 0, not the current perk.
struct EditPerkData {
    std::int32_t Perk1ID = 0;
    std::int32_t Perk2ID = 0;
    std::int32_t Perk3ID = 0;

    static void Describe(zarvo::BuilderOf<EditPerkData> auto& t) {
        t.Name("EditPerkData")
            .Field("perk1_id", &EditPerkData::Perk1ID)
            .Field("perk2_id", &EditPerkData::Perk2ID)
            .Field("perk3_id", &EditPerkData::Perk3ID);
    }
};

struct EditAvatarData {
    std::int32_t AvatarID = 0;

    static void Describe(zarvo::BuilderOf<EditAvatarData> auto& t) {
        t.Name("EditAvatarData").Field("avatar_id", &EditAvatarData::AvatarID);
    }
};

struct EditData {
    // Ends up nested: EditAliasPayload puts it at "data", then "alias".
    std::string Alias;

    static void Describe(zarvo::BuilderOf<EditData> auto& t) {
        t.Name("EditData").Field("alias", &EditData::Alias);
    }
};

// One entry of a list: EquipPilotItemPayload holds a vector of these, so a single request can
// equip several items, and "data" is an array there rather than an object.
struct EquipPilotItemData {
    // The key is "item_type", without the "_id" ending that the other keys here would suggest.
    std::int32_t ItemTypeID = 0;
    std::int32_t ItemID = 0;

    static void Describe(zarvo::BuilderOf<EquipPilotItemData> auto& t) {
        t.Name("EquipPilotItemData")
            .Field("item_type", &EquipPilotItemData::ItemTypeID)
            .Field("item_id", &EquipPilotItemData::ItemID);
    }
};

struct UpgradeWeaponData {
    std::int32_t WeaponTypeID = 0;

    static void Describe(zarvo::BuilderOf<UpgradeWeaponData> auto& t) {
        t.Name("UpgradeWeaponData").Field("weapon_type_id", &UpgradeWeaponData::WeaponTypeID);
    }
};

struct UpgradeAvatarData {
    // Names an avatar type, unlike EditAvatarData, which sends a single avatar's id under
    // "avatar_id"; the two ids are not interchangeable.
    std::int32_t AvatarTypeID = 0;

    static void Describe(zarvo::BuilderOf<UpgradeAvatarData> auto& t) {
        t.Name("UpgradeAvatarData").Field("avatar_type_id", &UpgradeAvatarData::AvatarTypeID);
    }
};

using EditLoadoutPayload = AuthDataPayload<EditLoadoutData>;
using EditPerkPayload = AuthDataPayload<EditPerkData>;
using EditAvatarPayload = AuthDataPayload<EditAvatarData>;
using EditBadgePayload = AuthDataPayload<BadgeData>;
using EditAliasPayload = AuthDataPayload<EditData>;
using EquipPilotItemPayload = AuthDataPayload<std::vector<EquipPilotItemData>>;
using UpgradeWeaponPayload = AuthDataPayload<UpgradeWeaponData>;
using UpgradeAvatarPayload = AuthDataPayload<UpgradeAvatarData>;
using UserPreferencesPayload = AuthDataPayload<std::shared_ptr<RemoteUserPreferences>>;

// Cannot use AuthDataPayload, because "collect_pass" sits at the top level next to "auth" and not
// inside "data".
struct CollectSeasonTierPayload : Payload {
    bool CollectPass = false;
    AuthPayload Auth;

    static void Describe(zarvo::BuilderOf<CollectSeasonTierPayload> auto& t) {
        t.Name("CollectSeasonTierPayload")
            .Field("collect_pass", &CollectSeasonTierPayload::CollectPass)
            .Field("auth", &CollectSeasonTierPayload::Auth);
    }
};

// The bodies of the challenge skip and collect calls, which identify the player by the JWT.
struct SkipChallengesPayload {
    // Sits at the top level of the body; the struct has no Payload base and no credentials member
    // to fill.
    std::int32_t ChallengeID = 0;

    static void Describe(zarvo::BuilderOf<SkipChallengesPayload> auto& t) {
        t.Name("SkipChallengesPayload").Field("challenge_id", &SkipChallengesPayload::ChallengeID);
    }
};

// Has the same JSON shape as SkipChallengesPayload, so the body does not show whether a challenge
// is skipped or collected; only the call it is sent with does.
struct CollectChallengePayload {
    std::int32_t ChallengeID = 0;

    static void Describe(zarvo::BuilderOf<CollectChallengePayload> auto& t) {
        t.Name("CollectChallengePayload").Field("challenge_id", &CollectChallengePayload::ChallengeID);
    }
};

}  // namespace skyrend::data
