/*
 * Each struct is the inner body of one request and only lists its keys; the aliases at the end
 * wrap each body in AuthDataPayload, and those are the complete payload types. The bodies check
 * nothing, so lengths, ranges and required values are up to the code that fills them. A new call
 * needs both a struct with its Describe and an alias.
 */
#pragma once
// Request bodies of the friend, search and clan calls. Where a reply record of the same name exists, the
// request form lives in the namespace payloads.

#include <cstdint>
#include <string>
#include <vector>

#include "data/webservices/UserPayloads.h"

namespace skyrend::data {

struct UploadFriendsData {
    // Text ids, while GameInviteData sends integers under the same "friend_ids" key, so the two
    // lists are not interchangeable.
    std::vector<std::string> FriendIDs;  // platform account ids
    std::string PlatformType;

    static void Describe(zarvo::BuilderOf<UploadFriendsData> auto& t) {
        t.Name("UploadFriendsData")
            .Field("friend_ids", &UploadFriendsData::FriendIDs)
            .Field("platform_type", &UploadFriendsData::PlatformType);
    }
};

// Invites several friends to one server in a single body.
struct GameInviteData {
    std::string ServerID;
    std::vector<std::int32_t> FriendIDs;

    static void Describe(zarvo::BuilderOf<GameInviteData> auto& t) {
        t.Name("GameInviteData")
            .Field("server_id", &GameInviteData::ServerID)
            .Field("friend_ids", &GameInviteData::FriendIDs);
    }
};

// A friend or clan link code.
struct AcceptFriendLinkData {
    // The body does not say whether the code belongs to a friend or to a clan.
    std::string Code;

    static void Describe(zarvo::BuilderOf<AcceptFriendLinkData> auto& t) {
        t.Name("AcceptFriendLinkData").Field("code", &AcceptFriendLinkData::Code);
    }
};

namespace payloads {

using data::from_json;
using data::to_json;

// The using declarations above matter to the types in this namespace: argument-dependent lookup
// searches the namespace a type is declared in, not the enclosing one, so the JSON conversions of
// data have to be named here to be found.
struct SearchUserData {
    std::string Alias;
    std::int32_t MaxUser = 0;  // always 0: the backend's own limit

    static void Describe(zarvo::BuilderOf<SearchUserData> auto& t) {
        t.Name("SearchUserData")
            .Field("alias", &SearchUserData::Alias)
            .Field("max_user", &SearchUserData::MaxUser);
    }
};

// Matches on the name alone: no tag, location or valor filter travels with the search.
struct SearchClanData {
    std::string Name;  // the search text

    static void Describe(zarvo::BuilderOf<SearchClanData> auto& t) {
        t.Name("SearchClanData").Field("name", &SearchClanData::Name);
    }
};

// Carries no clan id, unlike the edit records below. It is also the one body that sets name, motto
// and tag together; later changes to them are split over three records.
struct CreateClanData {
    std::string Name;
    std::string Motto;
    std::string Tag;
    std::int32_t MinValor = 0;
    std::int32_t LocationID = 0;
    // A plain integer, so the compiler does not stop a number outside ClanType.
    std::int32_t Type = 0;  // ClanType as its number
    std::int32_t TagSymbol = 0;
    std::int32_t TagColor1 = 0;
    std::int32_t TagColor2 = 0;

    static void Describe(zarvo::BuilderOf<CreateClanData> auto& t) {
        using D = CreateClanData;
        t.Name("CreateClanData")
            .Field("name", &D::Name)
            .Field("motto", &D::Motto)
            .Field("tag", &D::Tag)
            .Field("min_valor", &D::MinValor)
            .Field("location_id", &D::LocationID)
            .Field("type", &D::Type)
            .Field("tag_symbol", &D::TagSymbol)
            .Field("tag_color1", &D::TagColor1)
            .Field("tag_color2", &D::TagColor2);
    }
};

// Leaves out the name and the tag text, which go through EditClanNameData and EditClanTagData.
// Nothing marks a member as unchanged: one left unset holds 0 or an empty string, which looks the
// same as a chosen value, so fill in the clan's current values for whatever should stay.
struct EditClanData {
    std::int32_t ClanID = 0;
    std::string Motto;
    std::int32_t MinValor = 0;
    std::int32_t LocationID = 0;
    std::int32_t Type = 0;
    // The symbol and colours are also members of EditClanTagData, so a change to how they are
    // represented has to be made in both records and in CreateClanData.
    std::int32_t TagSymbol = 0;
    std::int32_t TagColor1 = 0;
    std::int32_t TagColor2 = 0;

    static void Describe(zarvo::BuilderOf<EditClanData> auto& t) {
        using D = EditClanData;
        t.Name("EditClanData")
            .Field("clan_id", &D::ClanID)
            .Field("motto", &D::Motto)
            .Field("min_valor", &D::MinValor)
            .Field("location_id", &D::LocationID)
            .Field("type", &D::Type)
            .Field("tag_symbol", &D::TagSymbol)
            .Field("tag_color1", &D::TagColor1)
            .Field("tag_color2", &D::TagColor2);
    }
};

// The clan id selects the clan and the name is the new one; the other clan settings are not part
// of this body.
struct EditClanNameData {
    std::int32_t ClanID = 0;
    std::string Name;

    static void Describe(zarvo::BuilderOf<EditClanNameData> auto& t) {
        t.Name("EditClanNameData")
            .Field("clan_id", &EditClanNameData::ClanID)
            .Field("name", &EditClanNameData::Name);
    }
};

// Carries the tag text together with its symbol and colours, so a change of text alone still needs
// the current symbol and colours filled in, or they stay 0.
struct EditClanTagData {
    std::int32_t ClanID = 0;
    std::string Tag;
    std::int32_t TagSymbol = 0;
    std::int32_t TagColor1 = 0;
    std::int32_t TagColor2 = 0;

    static void Describe(zarvo::BuilderOf<EditClanTagData> auto& t) {
        using D = EditClanTagData;
        // The tag keys are spelled as in UserClanData, the form in which a game server reads the
        // same values back.
        t.Name("EditClanTagData")
            .Field("clan_id", &D::ClanID)
            .Field("tag", &D::Tag)
            .Field("tag_symbol", &D::TagSymbol)
            .Field("tag_color1", &D::TagColor1)
            .Field("tag_color2", &D::TagColor2);
    }
};

}  // namespace payloads

using UploadFriendsPayload = AuthDataPayload<UploadFriendsData>;
using GameInvitePayload = AuthDataPayload<GameInviteData>;
using AcceptFriendLinkPayload = AuthDataPayload<AcceptFriendLinkData>;
using SearchUserPayload = AuthDataPayload<payloads::SearchUserData>;
using SearchClanPayload = AuthDataPayload<payloads::SearchClanData>;
using CreateClanPayload = AuthDataPayload<payloads::CreateClanData>;
using EditClanPayload = AuthDataPayload<payloads::EditClanData>;
using EditClanNamePayload = AuthDataPayload<payloads::EditClanNameData>;
using EditClanTagPayload = AuthDataPayload<payloads::EditClanTagData>;

}  // namespace skyrend::data
