#pragma once
// Squad notification payloads (invites, their withdrawal, ask-to-join and its cancellation or rejection)
// and the request bodies of the squad and challenge-refresh calls.

#include <cstdint>
#include <memory>
#include <string>

#include "data/webservices/BaseRTNData.h"
#include "data/webservices/ProfileData.h"

namespace skyrend::data {

struct PartyInviteData : BaseRTNData {
    std::string PartyID;
    std::string InviteCode;                // the squad's join code
    std::shared_ptr<ProfileData> Profile;  // the inviting user

    static void Describe(zarvo::BuilderOf<PartyInviteData> auto& t) {
        t.Name("PartyInviteData")
            .template Base<BaseRTNData>()
            .Field("party", &PartyInviteData::PartyID)
            .Field("code", &PartyInviteData::InviteCode)
            .Field("user", &PartyInviteData::Profile);
    }
};

struct PartyInviteCancelledData : BaseRTNData {
    std::string Party;
    std::int32_t UserID = 0;
    std::string Reason;

    static void Describe(zarvo::BuilderOf<PartyInviteCancelledData> auto& t) {
        t.Name("PartyInviteCancelledData")
            .template Base<BaseRTNData>()
            .Field("party", &PartyInviteCancelledData::Party)
            .Field("uid", &PartyInviteCancelledData::UserID)
            .Field("reason", &PartyInviteCancelledData::Reason);
    }
};

struct AskToJoinReceivedData : BaseRTNData {
    std::shared_ptr<ProfileData> Profile;  // the user asking to join the local player's squad

    static void Describe(zarvo::BuilderOf<AskToJoinReceivedData> auto& t) {
        t.Name("AskToJoinReceivedData")
            .template Base<BaseRTNData>()
            .Field("user", &AskToJoinReceivedData::Profile);
    }
};

// Serves "cancel-ask-to-join" and "reject-ask-to-join"; only the event name tells them apart.
struct AskToJoinCancelledData : BaseRTNData {
    std::shared_ptr<ProfileData> Profile;
    std::string Reason;

    static void Describe(zarvo::BuilderOf<AskToJoinCancelledData> auto& t) {
        t.Name("AskToJoinCancelledData")
            .template Base<BaseRTNData>()
            .Field("user", &AskToJoinCancelledData::Profile)
            .Field("reason", &AskToJoinCancelledData::Reason);
    }
};

struct AskToJoinData {
    std::int32_t UserID = 0;  // whose squad the local player asks to join

    static void Describe(zarvo::BuilderOf<AskToJoinData> auto& t) {
        t.Name("AskToJoinData").Field("uid", &AskToJoinData::UserID);
    }
};

// Body of rejecting an invite (UserID left 0) and of rejecting an ask-to-join.
struct RejectPartyInviteData {
    std::int32_t UserID = 0;
    bool Mute = false;

    static void Describe(zarvo::BuilderOf<RejectPartyInviteData> auto& t) {
        t.Name("RejectPartyInviteData")
            .Field("uid", &RejectPartyInviteData::UserID)
            .Field("mute", &RejectPartyInviteData::Mute);
    }
};

struct RefreshChallengesData {
    std::int32_t UserID = 0;

    static void Describe(zarvo::BuilderOf<RefreshChallengesData> auto& t) {
        t.Name("RefreshChallengesData").Field("user_id", &RefreshChallengesData::UserID);
    }
};

}  // namespace skyrend::data
