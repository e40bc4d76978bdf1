#pragma once
// The social notification payloads the remote cache consumes: inbox messages (friend, clan and game
// requests and their answers), friend removal, game-invite expiry, install attribution and challenge
// progress.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/staticdata/Challenge.h"
#include "data/webservices/BaseRTNData.h"
#include "data/webservices/ClanData.h"
#include "data/webservices/UserPresenceData.h"

namespace skyrend::data {

struct InboxData : BaseRTNData {
    std::string Type;
    std::int64_t Created = 0;
    std::int64_t Expires = 0;
    std::shared_ptr<ProfileData> Profile;  // the other user the message is about
    std::shared_ptr<UserPresenceData> Presence;
    std::shared_ptr<ClanData> Clan;
    ProfileList Members;

    static void Describe(zarvo::BuilderOf<InboxData> auto& t) {
        t.Name("InboxData")
            .template Base<BaseRTNData>()
            .Field("type", &InboxData::Type)
            .Field("created", &InboxData::Created)
            .Field("expires", &InboxData::Expires)
            .Field("user", &InboxData::Profile)
            .Field("presence", &InboxData::Presence)
            .Field("clan", &InboxData::Clan)
            .Field("members", &InboxData::Members);
    }
};

struct FriendRemovedData : BaseRTNData {
    std::string Type;
    std::int64_t Created = 0;
    std::int64_t Expires = 0;
    std::int32_t UserID = 0;

    static void Describe(zarvo::BuilderOf<FriendRemovedData> auto& t) {
        t.Name("FriendRemovedData")
            .template Base<BaseRTNData>()
            .Field("type", &FriendRemovedData::Type)
            .Field("created", &FriendRemovedData::Created)
            .Field("expires", &FriendRemovedData::Expires)
            .Field("user_id", &FriendRemovedData::UserID);
    }
};

// Not a BaseRTNData: it carries its own "id".
struct GameInviteExpiredData {
    std::string ID;
    std::string Type;
    std::int64_t Created = 0;
    std::int64_t Expires = 0;
    std::string ServerID;

    static void Describe(zarvo::BuilderOf<GameInviteExpiredData> auto& t) {
        t.Name("GameInviteExpiredData")
            .Field("id", &GameInviteExpiredData::ID)
            .Field("type", &GameInviteExpiredData::Type)
            .Field("created", &GameInviteExpiredData::Created)
            .Field("expires", &GameInviteExpiredData::Expires)
            .Field("server_id", &GameInviteExpiredData::ServerID);
    }
};

struct NewInstallReceivedData : BaseRTNData {
    std::int32_t InstallsAttributed = 0;
    std::int32_t InstallsToCollect = 0;

    static void Describe(zarvo::BuilderOf<NewInstallReceivedData> auto& t) {
        t.Name("NewInstallReceivedData")
            .template Base<BaseRTNData>()
            .Field("installs_attributed", &NewInstallReceivedData::InstallsAttributed)
            .Field("installs_to_collect", &NewInstallReceivedData::InstallsToCollect);
    }
};

struct ChallengeProgressChangedResponse : BaseRTNData {
    std::optional<std::vector<std::shared_ptr<Challenge>>> Challenges;

    static void Describe(zarvo::BuilderOf<ChallengeProgressChangedResponse> auto& t) {
        t.Name("ChallengeProgressChangedResponse")
            .template Base<BaseRTNData>()
            .Field("challenges", &ChallengeProgressChangedResponse::Challenges);
    }
};

}  // namespace skyrend::data
