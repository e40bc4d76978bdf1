/*
 * Maps JSON replies onto records: each Describe ties the record's members to their keys, and the
 * classes derived from Response take in the base's fields through Base<Response>() before adding
 * their own. The replies share the key "data" but not its shape: one object for a friend request,
 * a list of profiles for suggestions, a clan record for a join. The plain structs have no Response
 * part, so they carry content only.
 */
#pragma once
// Replies of the friend and clan-join calls.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "data/webservices/ClanData.h"
#include "data/webservices/ClanReplies.h"
#include "data/webservices/Response.h"

namespace skyrend::data {

struct RequestFriendData {
    std::int32_t FriendID = 0;  // the other user

    static void Describe(zarvo::BuilderOf<RequestFriendData> auto& t) {
        t.Name("RequestFriendData").Field("friend_id", &RequestFriendData::FriendID);
    }
};

// The reply of the add, remove, accept, deny and upload friend calls.
class RequestFriendResponse : public Response {
public:
    // Starts out null, so test it before reading FriendID.
    std::shared_ptr<RequestFriendData> Data;

    static void Describe(zarvo::BuilderOf<RequestFriendResponse> auto& t) {
        t.Name("RequestFriendResponse").template Base<Response>().Field("data", &RequestFriendResponse::Data);
    }
};

class RequestSuggestedFriendsResponse : public Response {
public:
    ProfileList Profiles;

    static void Describe(zarvo::BuilderOf<RequestSuggestedFriendsResponse> auto& t) {
        t.Name("RequestSuggestedFriendsResponse")
            .template Base<Response>()
            .Field("data", &RequestSuggestedFriendsResponse::Profiles);
    }
};

class JoinClanResponse : public Response {
public:
    // Holds a SearchClanData directly under "data"; JoinClanData below is a different shape, with
    // a ClanData one level deeper under "clan".
    std::shared_ptr<SearchClanData> Data;

    static void Describe(zarvo::BuilderOf<JoinClanResponse> auto& t) {
        t.Name("JoinClanResponse").template Base<Response>().Field("data", &JoinClanResponse::Data);
    }
};

struct JoinClanData {
    std::shared_ptr<ClanData> Clan;

    static void Describe(zarvo::BuilderOf<JoinClanData> auto& t) {
        t.Name("JoinClanData").Field("clan", &JoinClanData::Clan);
    }
};

}  // namespace skyrend::data
