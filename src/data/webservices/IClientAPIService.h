#pragma once
// The typed backend calls that the caches make for the menus, and the event the typed client raises once a
// successful initialize call has put new user data into the player cache. Replies arrive on the main
// thread. The signatures are those of ClientAPIService, so that it can serve as this interface.

#include <cstdint>
#include <memory>
#include <string>

#include "data/webservices/APIResponse.h"
#include "data/webservices/ClanReplies.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/Response.h"
#include "data/webservices/SocialResponses.h"
#include "data/webservices/UserData.h"
#include "foundation/signals/Listener.h"

namespace skyrend::data {

class IClientAPIService {
public:
    virtual ~IClientAPIService() = default;

    virtual void AddUserDataReceived(const zarvo::Listener<>& handler) = 0;
    virtual void RemoveUserDataReceived(const zarvo::Listener<>& handler) = 0;

    virtual void GetUserData(std::int32_t userID, APIResponseHandler<ProfileData> onResponse) = 0;
    virtual void AddFriend(std::int32_t userID, ResponseHandler<RequestFriendResponse> onResponse) = 0;
    virtual void RemoveFriend(std::int32_t userID, ResponseHandler<RequestFriendResponse> onResponse) = 0;
    virtual void GetSuggestedFriends(ResponseHandler<RequestSuggestedFriendsResponse> onResponse) = 0;
    virtual void SearchClan(const std::string& searchQuery,
                            APIResponseHandler<SearchClanData> onResponse) = 0;
    virtual void GetSuggestedClans(APIResponseHandler<SearchClanData> onResponse) = 0;
    virtual void CreateClan(const ClanData& clan, APIResponseHandler<CreateClanData> onResponse) = 0;
    virtual void EditClan(const ClanData& clan, APIResponseHandler<ClanEditData> onResponse) = 0;
    virtual void GetClanData(std::int32_t clanID, APIResponseHandler<data::GetClanData> onResponse) = 0;
    virtual void LeaveClan(APIResponseHandler<NoData> onResponse) = 0;
    virtual void Resume(APIResponseHandler<UserData> onResumed) = 0;
};

}  // namespace skyrend::data
