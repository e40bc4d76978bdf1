/*
 * Declares a cache that keeps players and clans in two maps keyed by id, friends as a bare id set
 * and the inbox as a list. The const queries read this state, the request calls hand their answer
 * to a callback, and the storing calls and notification handlers change it and have the signals
 * below to announce it. Records are handed out as shared pointers, so callers and cache look at
 * the same objects. The throttle map, the interval constants and the two suggestion caches exist
 * to limit repeated backend calls.
 */
#pragma once
// The client's memory of everybody but the signed-in player: profiles and presences, clans with their
// member sets, the friend set, the inbox of social notification messages and the suggested clans and
// friends. Filled from the local user data after sign-in (reset on every new load, refilled without reset
// on resume), from the replies of the calls it makes for the menus, from real-time notifications and from
// records other components hand in. Which inbox messages were read, notified and seen lives in the
// account's settings record and is saved whenever it changes.
//
// Main thread only; nothing is locked. Each request's reply goes to the callback of that request.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/caches/CacheSignals.h"
#include "data/caches/ITelemetryService.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/RemoteUserData.h"
#include "data/caches/ServerTime.h"
#include "data/caches/UserSettingsData.h"
#include "data/webservices/IClientAPIService.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/signals/Signal.h"
#include "foundation/util/Reflection.h"

namespace skyrend::data {

class RemoteCache : public zarvo::IInitialize, public zarvo::IDisposable {
public:
    using RequestFullHandler = std::function<void(std::shared_ptr<RemoteUserData>)>;      // none on failure
    using RequestFullClanHandler = std::function<void(std::shared_ptr<RemoteClanData>)>;  // none on failure
    using MessageCheckHandler = std::function<bool(const InboxData&)>;
    using SuggestedFriendsHandler = std::function<void(const std::vector<std::shared_ptr<ProfileData>>&)>;

    // Measured on the game clock that callers pass in as gameTime, while the three intervals below
    // run on server time; values of the two clocks must not be compared with each other.
    static constexpr double ProfileRequestMinInterval = 300.0;         // game seconds
    static constexpr std::int64_t ClanRefreshSeconds = 300;            // server seconds
    static constexpr double MinUpdateSuggestedClansInterval = 300.0;   // server seconds
    static constexpr double MinUpdateSuggestedFriendsInterval = 60.0;  // server seconds

    // Events.
    zarvo::Signal<> FriendListChanged;
    // Carries the record itself, not a copy, so a listener that keeps the pointer sees later edits
    // to that object.
    zarvo::Signal<std::shared_ptr<RemoteUserData>> UserUpdated;
    zarvo::Signal<std::shared_ptr<InboxData>> InboxMessageAdded;
    zarvo::Signal<std::string> InboxMessageRemoved;
    zarvo::Signal<std::string> InboxMessageSeen;
    zarvo::Signal<std::int32_t> FriendRequestInboxMessageRemoved;  // the sender's user id
    zarvo::Signal<> ClanJoined;
    zarvo::Signal<> ClanLeft;
    zarvo::Signal<std::shared_ptr<RemoteUserData>> ClanMemberAdded;
    zarvo::Signal<std::int32_t> ClanMemberRemoved;
    zarvo::Signal<APIResponse<SearchClanData>> SuggestedClansReceived;
    zarvo::Signal<> NewInstallReceived;

    // Injected.
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    // The member has the same name as its type, which is why the type is written with its
    // namespace: inside this class the bare name means the member. The same goes for the other
    // qualified pointers below.
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<IClientAPIService> APIService;
    std::shared_ptr<data::RTNEventReceivedSignal> RTNEventReceivedSignal;
    std::shared_ptr<UserSettingsData> UserSettings;
    std::shared_ptr<data::ServerTime> ServerTime;
    std::shared_ptr<ITelemetryService> TelemetryService;
    std::shared_ptr<data::ApplicationPausedSignal> ApplicationPausedSignal;
    std::shared_ptr<data::ApplicationReloadSignal> ApplicationReloadSignal;
    std::shared_ptr<data::ChallengeProgressChangedSignal> ChallengeProgressChangedSignal;

    // The injected pointers are still null when the constructor runs, so setup that needs them
    // belongs in Initialize.
    RemoteCache() = default;
    // A copy would share the user and clan records and the _lifetime token with the original, so
    // each cache would edit the other's entries and keep its token alive.
    RemoteCache(const RemoteCache&) = delete;
    RemoteCache& operator=(const RemoteCache&) = delete;

    void Initialize() override;
    void Dispose() override;

    // Queries.
    int GetUserState(std::int32_t userID) const;  // 2 full profile, 1 partial, 0 none
    // Const, so a lookup cannot add an entry to _users; GetOrCreateUser is the call for that.
    std::shared_ptr<RemoteUserData> GetCachedUser(std::int32_t userID) const;
    std::shared_ptr<RemoteClanData> GetClan(std::int32_t clanID) const;
    // Age is judged by the record's LastUpdatedTime. ForceStale sets that to 0, which against a
    // known server clock makes the record decades old, far beyond the 300 seconds of
    // ClanRefreshSeconds.
    bool IsClanStale(const RemoteClanData& remoteClan) const;
    // The vector belongs to the caller, but its elements are the shared messages: removing one
    // from the vector leaves the inbox alone, editing one does not.
    std::vector<std::shared_ptr<InboxData>> GetInbox() const;
    bool ShouldShowToUser(const InboxData& data) const;
    std::shared_ptr<InboxData> GetMessageFromUserOfType(std::int32_t userID,
                                                        std::string_view inviteType) const;
    std::shared_ptr<InboxData> GetMessageFromClanOfType(std::int32_t clanID,
                                                        std::string_view inviteType) const;
    std::vector<std::shared_ptr<InboxData>> GetAllMessagesOfType(std::string_view inviteType) const;
    std::vector<std::shared_ptr<InboxData>> GetAllMessagesOfType(
        const std::vector<std::string>& inviteTypes) const;
    // Static, so the answer depends on the type text alone and not on what the cache holds.
    static bool IsInternalMessage(std::string_view type);
    // Asks only the id set, so a user can be a friend here without having an entry in _users.
    bool IsFriend(std::int32_t userID) const { return _friends.contains(userID); }
    // Builds a new vector in ascending id order, so friends 7 and 3 come back as 3, 7. A caller
    // may loop over it while friends are added or removed.
    std::vector<std::int32_t> GetFriends() const { return {_friends.begin(), _friends.end()}; }
    std::shared_ptr<RemoteClanData> GetLocalClan() const;
    bool IsLocalClanmate(std::int32_t userID) const;
    std::vector<std::int32_t> GetClanmates() const;
    bool HasBeenNotified(const std::string& inboxID) const;
    bool HasBeenSeen(const std::string& inboxID) const;
    // Const, so the check cannot start a new interval. That takes UpdateUserProfileThrottleTimer,
    // with a time from the same clock.
    bool IsUserProfileThrottleExpired(std::int32_t userID, double gameTime) const;

    // Backend calls for the menus.
    void RequestFullUser(std::int32_t userID, RequestFullHandler callback);
    void RequestFullClanWithMembers(std::int32_t clanID, RequestFullClanHandler callback);
    void SendFriendRequest(std::int32_t userID, ResponseHandler<RequestFriendResponse> onResponse);
    // The friend set changes only with the "friend-removed" notification.
    void RemoveFriend(std::int32_t userID, ResponseHandler<RequestFriendResponse> onResponse);
    void SearchClan(const std::string& searchQuery, APIResponseHandler<SearchClanData> onSearched);
    void CreateClan(const ClanData& clan, APIResponseHandler<CreateClanData> onResponse);
    void EditClan(const ClanData& clan, APIResponseHandler<ClanEditData> onResponse);
    void GetSuggestedClans(APIResponseHandler<SearchClanData> onResponse);
    void GetSuggestedFriends(SuggestedFriendsHandler onResponse);
    void LeaveClan(APIResponseHandler<NoData> onResponse);

    // Storing.
    void SetUser(const std::shared_ptr<ProfileData>& statData, bool isFull);
    std::shared_ptr<RemoteUserData> GetOrCreateUser(std::int32_t userID);
    std::shared_ptr<RemoteClanData> GetOrCreateClan(std::int32_t clanID);
    void AddFriend(const std::shared_ptr<ProfileData>& friendProfile);
    // In RemoteClanData::SetClan an omitted member list keeps the known member ids, whereas a list
    // that is given but empty clears them; pass nullopt when the members are simply not known.
    void SetClan(const std::shared_ptr<ClanData>& clanData, bool isFullClan,
                 const ProfileList& members = std::nullopt);
    // The member list has no default here, so each caller has to state whether it has one.
    void SetLocalClan(const std::shared_ptr<ClanData>& clan, const ProfileList& members);
    void ClearLocalClan();

    // Inbox records.
    void MarkAsRead(const std::shared_ptr<InboxData>& data);
    // Whoever calls this has to save afterwards, or the mark lives only in memory until some other
    // save. Marking several messages then needs just one file write.
    void MarkAsReadInternal(const InboxData& data);  // does not save
    void MarkAllAsRead(const MessageCheckHandler& handler);
    void MarkAsNotified(const std::string& inboxID);
    void MarkAsSeen(const std::string& inboxID);
    // Const although it edits: what changes is the list passed in, not a member of the cache.
    void CleanInboxMessageRecord(std::vector<std::string>& list) const;

    void UpdateUserProfileThrottleTimer(std::int32_t userID, double gameTime);

    // Handlers.
    void OnLocalUserDataReceived();
    void OnAppPaused(bool paused);
    void OnResumeDataReceived(const APIResponse<UserData>& response);
    void OnRTNEventReceived(const std::string& eventName, const RTNRecord& eventData);

    static void Describe(zarvo::TypeBuilder<RemoteCache>& t);

private:
    std::int64_t ServerNow() const;
    // A plain pointer keeps nothing alive, so use it at once and do not store it or capture it in
    // a reply callback.
    data::UserData* LocalUserData() const;
    std::shared_ptr<ProfileData> LocalProfile() const;
    std::int32_t LocalUserID() const;
    std::shared_ptr<IndividualUserSettingsData> AccountSettings() const;
    bool IsRead(const std::string& inboxID) const;
    void SaveSettings();
    // Runs `action` unless the cache was disposed or destroyed meanwhile.
    template <class F>
    auto Guarded(F action);

    void InitializeCache();
    void ProcessInboxMessage(const std::shared_ptr<InboxData>& data, bool initialUpdate);
    void ProcessFriendAccepted(const std::shared_ptr<InboxData>& acceptData);
    void ProcessMemberJoined(const std::shared_ptr<InboxData>& data);
    void OnMemberJoinedAndFullClanReceived(const std::shared_ptr<RemoteClanData>& clanData);
    void ProcessMemberOrClanRequestAccepted(const std::shared_ptr<InboxData>& acceptData);
    void ProcessMemberLeft(std::int32_t userID);
    void ProcessFriendRemoved(const FriendRemovedData& data);
    void ProcessChallengesUpdated(const ChallengeProgressChangedResponse& challengeData);
    void ProcessGameInviteExpired(const GameInviteExpiredData& expiredData);
    void ProcessPresenceUpdate(const std::string& eventName, const RTNRecord& eventData);

    void OnRemoteUserDataReceived(const APIResponse<ProfileData>& response,
                                  const RequestFullHandler& callback);
    void OnRemoteClanDataReceived(const APIResponse<data::GetClanData>& response,
                                  const RequestFullClanHandler& callback);
    void OnFriendAdded(const RequestFriendResponse& response,
                       const ResponseHandler<RequestFriendResponse>& callback);
    void OnGetSuggestedClans(const APIResponse<SearchClanData>& response,
                             const APIResponseHandler<SearchClanData>& callback);
    void OnGetSuggestedFriends(const RequestSuggestedFriendsResponse& response,
                               const SuggestedFriendsHandler& callback);

    // At most one entry per user id. A record that somebody still holds outlives the removal of
    // its entry.
    std::map<std::int32_t, std::shared_ptr<RemoteUserData>> _users;
    // A plain list: the container itself does not stop two messages with the same id from being
    // added.
    std::vector<std::shared_ptr<InboxData>> _inbox;
    // Inserting an id that is already present changes nothing, so a friend reported twice counts
    // once.
    std::set<std::int32_t> _friends;
    std::map<std::int32_t, std::shared_ptr<RemoteClanData>> _clans;
    // An empty optional means no reply is held, which is different from a held reply that lists no
    // clans.
    std::optional<APIResponse<SearchClanData>> _suggestedClansCache;
    // The same distinction: an empty vector is an answer, an empty optional is none.
    std::optional<std::vector<std::shared_ptr<ProfileData>>> _suggestedFriendsCache;
    double _updateSuggestedClansTimer = 0;
    double _updateSuggestedFriendsTimer = 0;
    // Keyed by id and separate from _users, so a time can be noted for a user without a cached
    // profile.
    std::map<std::int32_t, double> _requestProfileThrottleTimer;
    // Only the ownership matters, not the number. A pending callback can watch it through a weak
    // pointer and notice that the cache is gone; a callback holding a shared pointer would keep
    // the token alive and defeat that.
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

}  // namespace skyrend::data
