/*
 * Keeps other players, clans, friends and inbox messages in memory, filled from three sources: the
 * signed-in player's user data, replies to backend calls, and pushed notifications routed by event
 * name. Profiles and clans arrive through SetUser and SetClan, which mark each record as full or
 * shallow, so the request methods can answer from the cache or fetch. Messages stay in the inbox
 * after being read; the per-account settings reached through PlayerCache hold the read, notified
 * and seen ids, and queries filter against those. Initialize has to run before replies can be
 * delivered, and Dispose cuts off the ones still pending.
 */
#include "data/caches/RemoteCache.h"

#include <algorithm>
#include <array>

namespace skyrend::data {

using zarvo::LogArgs;

namespace {

// Messages of these types are stored like the others, because the accept and join handlers look
// them up, but they are not shown to the player and marking them read fires no removal signal.
constexpr std::array<std::string_view, 6> InternalMessageTypes{"friend-request-sent", "clan-invite-sent",
                                                               "member-request-sent", "game-invite-sent",
                                                               "member-kicked",       "member-joined"};

// Events whose payload is an InboxData and which go through ProcessInboxMessage. A name missing
// here and from the other branches of OnRTNEventReceived ends up logged as unsupported.
constexpr std::array<std::string_view, 12> InboxEventNames{
    "friend-request-sent",     "friend-request-received", "friend-request-accepted", "member-request-sent",
    "member-request-received", "member-request-accepted", "clan-invite-sent",        "clan-invite-received",
    "clan-invite-accepted",    "game-invite-sent",        "game-invite-received",    "member-joined"};

// Listed only so that OnRTNEventReceived recognises these names and does not log them as
// unsupported.
constexpr std::array<std::string_view, 6> SquadEventNames{"party-invite",       "cancel-party-invite",
                                                          "ask-to-join",        "cancel-ask-to-join",
                                                          "reject-ask-to-join", "self-online"};

template <std::size_t N>
bool IsOneOf(std::string_view value, const std::array<std::string_view, N>& names) {
    return std::find(names.begin(), names.end(), value) != names.end();
}

bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Gives null when the record holds another type, so an event with an unexpected payload can be
// skipped by a simple test instead of throwing.
template <class T>
const T* PayloadAs(const RTNRecord& eventData) {
    return std::get_if<T>(&eventData);
}

// 0 stands for a message without a sender. A caller comparing against an id that might itself be 0
// has to test Profile as well, as ProcessFriendRemoved does.
std::int32_t SenderID(const InboxData& data) {
    return data.Profile ? data.Profile->UserID : 0;
}

}  // namespace

// Wraps a reply handler so that it runs only while the token that existed when the call was made
// is alive. After Dispose the reply is dropped whole: neither the cache nor the caller's callback
// sees it. A later Initialize makes a new token, so replies to calls from before the Dispose stay
// dropped.
template <class F>
auto RemoteCache::Guarded(F action) {
    // The lambda is not mutable, so the action is called as const; a handler passed in here cannot
    // itself be a mutable lambda.
    return [alive = std::weak_ptr<int>(_lifetime), action = std::move(action)](const auto& reply) {
        if (!alive.expired()) action(reply);
    };
}

// Each dependency named here is tested for null where it is used, so a missing one disables its
// feature instead of crashing. New uses should keep that up.
void RemoteCache::Describe(zarvo::TypeBuilder<RemoteCache>& t) {
    using R = RemoteCache;
    t.Name("RemoteCache")
        .Inject("Logger", &R::Logger)
        .Inject("PlayerCache", &R::PlayerCache)
        .Inject("APIService", &R::APIService)
        .Inject("RTNEventReceivedSignal", &R::RTNEventReceivedSignal)
        .Inject("UserSettings", &R::UserSettings)
        .Inject("ServerTime", &R::ServerTime)
        .Inject("TelemetryService", &R::TelemetryService)
        .Inject("ApplicationPausedSignal", &R::ApplicationPausedSignal)
        .Inject("ApplicationReloadSignal", &R::ApplicationReloadSignal)
        .Inject("ChallengeProgressChangedSignal", &R::ChallengeProgressChangedSignal);
}

// --- lifecycle -----------------------------------------------------------------------------------------

void RemoteCache::Initialize() {
    // The token comes before the registrations, since a signal may lead to a guarded call. A
    // second Initialize keeps the existing token, which leaves replies already under way valid.
    if (!_lifetime) _lifetime = std::make_shared<int>(0);
    if (RTNEventReceivedSignal) RTNEventReceivedSignal->Register(this, &RemoteCache::OnRTNEventReceived);
    if (ApplicationPausedSignal) ApplicationPausedSignal->Register(this, &RemoteCache::OnAppPaused);
    if (APIService)
        APIService->AddUserDataReceived(zarvo::Listener<>(this, &RemoteCache::OnLocalUserDataReceived));
}

// Undoes the three registrations of Initialize. The cached users, clans and messages are left as
// they are.
void RemoteCache::Dispose() {
    if (RTNEventReceivedSignal) RTNEventReceivedSignal->UnRegister(this, &RemoteCache::OnRTNEventReceived);
    if (ApplicationPausedSignal) ApplicationPausedSignal->UnRegister(this, &RemoteCache::OnAppPaused);
    if (APIService)
        APIService->RemoveUserDataReceived(zarvo::Listener<>(this, &RemoteCache::OnLocalUserDataReceived));
    // Expires the weak pointers held by the guarded handlers, so a late reply no longer reaches
    // this object.
    _lifetime.reset();
}

// --- helpers ---------------------------------------------------------------------------------------------

std::int64_t RemoteCache::ServerNow() const {
    // An unknown clock gives 0, and callers build on that: IsClanStale treats an update time of 0
    // as stale, and the suggestion timers then count from 0.
    std::int64_t now = 0;
    if (ServerTime && ServerTime->TryGetServerTime(now)) return now;
    return 0;
}

// A borrowed pointer into the record PlayerCache holds. Fetch it again after anything that could
// replace the user data instead of keeping it; it is null before the data arrives.
data::UserData* RemoteCache::LocalUserData() const {
    return PlayerCache ? PlayerCache->UserData.get() : nullptr;
}

std::shared_ptr<ProfileData> RemoteCache::LocalProfile() const {
    const data::UserData* userData = LocalUserData();
    return userData ? userData->Profile : nullptr;
}

std::int32_t RemoteCache::LocalUserID() const {
    const auto profile = LocalProfile();
    return profile ? profile->UserID : 0;
}

// PlayerCache creates the missing entry for the current user, so even a plain read query can add
// one in memory. Null without a profile or settings.
std::shared_ptr<IndividualUserSettingsData> RemoteCache::AccountSettings() const {
    return PlayerCache ? PlayerCache->GetOrCreateUserSettings() : nullptr;
}

// Without settings nothing counts as read, so every message is then treated as unread.
bool RemoteCache::IsRead(const std::string& inboxID) const {
    const auto settings = AccountSettings();
    return settings && Contains(settings->ReadMessages, inboxID);
}

// MarkAsReadInternal only changes the list in memory. Loops over many messages call this once at
// the end, which writes the settings a single time.
void RemoteCache::SaveSettings() {
    if (UserSettings) UserSettings->Save();
}

// --- queries ---------------------------------------------------------------------------------------------

int RemoteCache::GetUserState(std::int32_t userID) const {
    // 2 means a full profile, 1 a shallow one, 0 none. An entry can exist without a profile, for
    // instance one created only to hold a clan member's presence; that also gives 0, with its own
    // log text.
    const auto user = GetCachedUser(userID);
    if (user && user->Profile) return user->IsFullProfile ? 2 : 1;
    if (Logger) {
        Logger->Log(user ? "Could not find shallow user data {0}" : "Could not find user {0}", userID);
    }
    return 0;
}

// Uses find because operator[] would insert an empty entry for an unknown id, and
// ProcessInboxMessage would then take that user as known and not store the sender's profile.
std::shared_ptr<RemoteUserData> RemoteCache::GetCachedUser(std::int32_t userID) const {
    const auto it = _users.find(userID);
    return it == _users.end() ? nullptr : it->second;
}

std::shared_ptr<RemoteClanData> RemoteCache::GetClan(std::int32_t clanID) const {
    const auto it = _clans.find(clanID);
    return it == _clans.end() ? nullptr : it->second;
}

// A clan without an update time is stale at once. With no server time its age cannot be told, and
// it counts as fresh.
bool RemoteCache::IsClanStale(const RemoteClanData& remoteClan) const {
    if (remoteClan.LastUpdatedTime == 0) return true;
    std::int64_t now = 0;
    // The comparison is strict: a clan updated at 1000 is still fresh at 1000 + ClanRefreshSeconds
    // and stale one second later.
    return ServerTime && ServerTime->TryGetServerTime(now) &&
           remoteClan.LastUpdatedTime + ClanRefreshSeconds < now;
}

bool RemoteCache::IsInternalMessage(std::string_view type) {
    return IsOneOf(type, InternalMessageTypes);
}

bool RemoteCache::ShouldShowToUser(const InboxData& data) const {
    return !IsRead(data.ID) && !IsInternalMessage(data.Type);
}

// Entries are dereferenced unchecked here and in the other loops because ProcessInboxMessage,
// which does the storing, drops null messages first. The result keeps arrival order.
std::vector<std::shared_ptr<InboxData>> RemoteCache::GetInbox() const {
    std::vector<std::shared_ptr<InboxData>> shown;
    for (const auto& message : _inbox) {
        if (ShouldShowToUser(*message)) shown.push_back(message);
    }
    return shown;
}

// Returns the earliest stored unread match. Internal types are not filtered out, so a request the
// player sent can be found as well.
std::shared_ptr<InboxData> RemoteCache::GetMessageFromUserOfType(std::int32_t userID,
                                                                 std::string_view inviteType) const {
    for (const auto& message : _inbox) {
        if (message->Type == inviteType && message->Profile && message->Profile->UserID == userID &&
            !IsRead(message->ID)) {
            return message;
        }
    }
    return nullptr;
}

std::shared_ptr<InboxData> RemoteCache::GetMessageFromClanOfType(std::int32_t clanID,
                                                                 std::string_view inviteType) const {
    for (const auto& message : _inbox) {
        if (message->Type == inviteType && message->Clan && message->Clan->ClanID == clanID &&
            !IsRead(message->ID)) {
            return message;
        }
    }
    return nullptr;
}

// Wraps the single type in a list so that both overloads share the same filtering.
std::vector<std::shared_ptr<InboxData>> RemoteCache::GetAllMessagesOfType(std::string_view inviteType) const {
    return GetAllMessagesOfType(std::vector<std::string>{std::string(inviteType)});
}

std::vector<std::shared_ptr<InboxData>> RemoteCache::GetAllMessagesOfType(
    const std::vector<std::string>& inviteTypes) const {
    std::vector<std::shared_ptr<InboxData>> found;
    std::set<std::string> ids;
    for (const auto& message : _inbox) {
        if (!Contains(inviteTypes, message->Type) || IsRead(message->ID)) continue;
        // insert reports whether the id is new, so each id is returned once, represented by its
        // first unread message.
        if (ids.insert(message->ID).second) found.push_back(message);
    }
    return found;
}

// A ClanID of 0 means no clan. The result is also null when the profile names a clan that has not
// been stored yet, so null alone does not prove the player is clanless.
std::shared_ptr<RemoteClanData> RemoteCache::GetLocalClan() const {
    const auto profile = LocalProfile();
    return profile && profile->ClanID != 0 ? GetClan(profile->ClanID) : nullptr;
}

bool RemoteCache::IsLocalClanmate(std::int32_t userID) const {
    const auto clan = GetLocalClan();
    return clan && clan->Members.contains(userID);
}

// A copy of the member ids, which callers can walk while the clan changes. The local player's own
// id may be among them.
std::vector<std::int32_t> RemoteCache::GetClanmates() const {
    const auto clan = GetLocalClan();
    return clan ? std::vector<std::int32_t>(clan->Members.begin(), clan->Members.end())
                : std::vector<std::int32_t>{};
}

// Notified, seen and read are three separate lists. Being notified of a message, or having seen
// it, does not take it out of the inbox; only reading does.
bool RemoteCache::HasBeenNotified(const std::string& inboxID) const {
    const auto settings = AccountSettings();
    return settings && Contains(settings->NotifiedMessages, inboxID);
}

bool RemoteCache::HasBeenSeen(const std::string& inboxID) const {
    const auto settings = AccountSettings();
    return settings && Contains(settings->SeenMessages, inboxID);
}

// A user without a timer counts as expired, so the first request is allowed. RequestFullUser does
// not consult this timer: the caller has to check it and then restart it with
// UpdateUserProfileThrottleTimer.
bool RemoteCache::IsUserProfileThrottleExpired(std::int32_t userID, double gameTime) const {
    const auto it = _requestProfileThrottleTimer.find(userID);
    return it == _requestProfileThrottleTimer.end() || it->second < gameTime;
}

void RemoteCache::UpdateUserProfileThrottleTimer(std::int32_t userID, double gameTime) {
    // Measured in the caller's game time, not server time. A request at 10 blocks others until the
    // clock has passed 10 + ProfileRequestMinInterval.
    _requestProfileThrottleTimer[userID] = gameTime + ProfileRequestMinInterval;
}

// --- storing ---------------------------------------------------------------------------------------------

std::shared_ptr<RemoteUserData> RemoteCache::GetOrCreateUser(std::int32_t userID) {
    // operator[] inserts a null entry for a new id, which is filled at once so the map keeps no
    // holes. A known user keeps the same object, so holders of the pointer see later changes.
    auto& entry = _users[userID];
    if (!entry) entry = std::make_shared<RemoteUserData>();
    return entry;
}

std::shared_ptr<RemoteClanData> RemoteCache::GetOrCreateClan(std::int32_t clanID) {
    auto& entry = _clans[clanID];
    if (!entry) entry = std::make_shared<RemoteClanData>();
    return entry;
}

// Stores a profile and announces it only for friends and members of the local clan; for other
// users the change stays silent.
void RemoteCache::SetUser(const std::shared_ptr<ProfileData>& statData, bool isFull) {
    if (!statData) {
        if (Logger) Logger->LogError("Null user profile", LogArgs{});
        return;
    }
    const auto entry = GetOrCreateUser(statData->UserID);
    entry->SetProfile(statData, isFull);
    // Runs after the profile is set, so listeners read the new data. The clan test needs both
    // sides to agree: the profile names a clan and the local clan lists the user.
    if (IsFriend(statData->UserID) || (statData->ClanID != 0 && IsLocalClanmate(statData->UserID))) {
        UserUpdated.Fire(entry);
    }
}

// Fires nothing itself. Callers may add many friends in a row and fire FriendListChanged once when
// they are done.
void RemoteCache::AddFriend(const std::shared_ptr<ProfileData>& friendProfile) {
    if (!friendProfile) return;
    GetOrCreateUser(friendProfile->UserID)->SetProfile(friendProfile, false);
    _friends.insert(friendProfile->UserID);
}

// Stores a clan and, when a member list comes with it, a shallow profile for each member. Without
// a list no user is touched.
void RemoteCache::SetClan(const std::shared_ptr<ClanData>& clanData, bool isFullClan,
                          const ProfileList& members) {
    if (!clanData) {
        if (Logger) Logger->LogError("Null clan", LogArgs{});
        return;
    }
    // Stored before the members are walked, because SetUser checks them against the clan held in
    // the cache.
    GetOrCreateClan(clanData->ClanID)->SetClan(clanData, isFullClan, ServerNow(), members);
    if (!members) return;
    const std::int32_t localID = LocalUserID();
    for (const auto& member : *members) {
        // The local player is left out: InitializeCache stored that profile as full, and the entry
        // in a member list would be stored as shallow.
        if (member && member->UserID != localID) SetUser(member, false);
    }
}

// Makes a clan the player's own in both places that record it, the user data and the clan cache.
// An absent clan is ignored, which lets callers pass on what a reply contained.
void RemoteCache::SetLocalClan(const std::shared_ptr<ClanData>& clan, const ProfileList& members) {
    if (!clan) return;
    if (data::UserData* userData = LocalUserData()) {
        // The clan id must be set before SetClan runs. GetLocalClan finds the clan through it, and
        // without it SetUser would not recognise the members as clanmates and would not fire
        // UserUpdated for them.
        if (userData->Profile) userData->Profile->ClanID = clan->ClanID;
        userData->ClanData = std::make_shared<ClanWithMembersData>(ClanWithMembersData{clan, members});
    }
    SetClan(clan, true, members);
}

void RemoteCache::ClearLocalClan() {
    // Has to come before the profile's ClanID is cleared, because GetLocalClan resolves the clan
    // through that id. The clan stays cached, but is handed over as not full, and no longer names
    // the player as its owner.
    if (const auto local = GetLocalClan()) {
        if (local->Clan && local->Clan->OwnerID == LocalUserID()) local->Clan->OwnerID = 0;
        local->SetClan(local->Clan, false, ServerNow());
    }
    if (data::UserData* userData = LocalUserData()) {
        if (userData->Profile) userData->Profile->ClanID = 0;
        userData->ClanData.reset();
    }
    // Fired last, when the profile and the user data already show no clan, and also when no clan
    // was held.
    ClanLeft.Fire();
}

// --- filling ---------------------------------------------------------------------------------------------

void RemoteCache::InitializeCache() {
    // Runs on emptied caches after new user data and on filled ones after a resume, so every step
    // must bear repetition. The order matters too: users and presences go in before the inbox,
    // whose invite handling looks at them, and the id lists are trimmed last.
    data::UserData* userData = LocalUserData();
    if (!userData) return;
    const auto localProfile = userData->Profile;
    if (!localProfile) {
        if (Logger) Logger->LogError("Null user profile", LogArgs{});
        return;
    }
    const std::int32_t localID = localProfile->UserID;
    // Sets the profile directly instead of through SetUser, so no UserUpdated fires for the local
    // player here.
    GetOrCreateUser(localID)->SetProfile(localProfile, true);

    if (userData->ClanData && userData->ClanData->Clan) {
        SetClan(userData->ClanData->Clan, true, userData->ClanData->Members);
        for (const auto& presence :
             userData->ClanMemberPresences.value_or(std::vector<std::shared_ptr<UserPresenceData>>{})) {
            // A member whose profile did not come with the clan still gets an entry here, holding
            // only the presence.
            if (presence && presence->UserID != localID)
                GetOrCreateUser(presence->UserID)->Presence = presence;
        }
    }

    // An absent or empty friend list is skipped entirely and fires no FriendListChanged.
    if (userData->Friends && !userData->Friends->empty()) {
        for (const auto& friendProfile : *userData->Friends) AddFriend(friendProfile);
        for (const auto& presence :
             userData->FriendPresences.value_or(std::vector<std::shared_ptr<UserPresenceData>>{})) {
            if (!presence) continue;
            // Unlike the clan presences above, a presence for an unknown user creates no entry and
            // is only reported.
            if (const auto user = GetCachedUser(presence->UserID)) {
                user->Presence = presence;
            } else if (Logger) {
                Logger->LogError("Friend presence had no associated friend, id: {0}", presence->UserID);
            }
        }
        // Comes after the presences are attached, so listeners that redraw the list already see
        // who is online.
        FriendListChanged.Fire();
    }

    for (const auto& clan : userData->FriendClans.value_or(std::vector<std::shared_ptr<ClanData>>{})) {
        // The player's own clan is skipped because it was stored above as full, with members; the
        // copy listed among the friends' clans would be stored as shallow.
        if (clan && clan->ClanID != localProfile->ClanID) SetClan(clan, false);
    }

    for (const auto& message : userData->Inbox.value_or(std::vector<std::shared_ptr<InboxData>>{})) {
        // The true flag tells the handlers that this is a fill and not news, so friend acceptances
        // and clan joins are not replayed.
        ProcessInboxMessage(message, true);
    }

    // Must follow the inbox loop. On an empty inbox the cleaning would drop every id, and messages
    // already read would show up as new.
    if (const auto settings = AccountSettings()) {
        CleanInboxMessageRecord(settings->ReadMessages);
        CleanInboxMessageRecord(settings->NotifiedMessages);
        CleanInboxMessageRecord(settings->SeenMessages);
        SaveSettings();
    }
}

// New user data replaces everything, so nothing from a previous account remains in these
// collections. The profile request throttle is not reset.
void RemoteCache::OnLocalUserDataReceived() {
    _inbox.clear();
    _users.clear();
    _friends.clear();
    _clans.clear();
    _suggestedClansCache.reset();
    _suggestedFriendsCache.reset();
    // With no cached suggestions and the timers at 0, the next request for suggestions goes to the
    // backend.
    _updateSuggestedClansTimer = 0;
    _updateSuggestedFriendsTimer = 0;
    InitializeCache();
}

void RemoteCache::OnAppPaused(bool paused) {
    // Acts on the return from pause only, and not before user data exists.
    if (paused || !LocalUserData() || !APIService) return;
    APIService->Resume(
        Guarded([this](const APIResponse<UserData>& response) { OnResumeDataReceived(response); }));
}

void RemoteCache::OnResumeDataReceived(const APIResponse<UserData>& response) {
    // Looked up again on arrival, since the record seen when the request was sent may have been
    // replaced.
    data::UserData* userData = LocalUserData();
    if (!userData) {
        if (Logger) Logger->LogError("User data is null", LogArgs{});
        return;
    }
    if (!response.Data) {
        if (Logger) Logger->LogError("response data is null", LogArgs{});
        return;
    }
    if (!response.Success()) {
        if (Logger)
            Logger->LogError("Failed to resume: {0}at: {1}", response.ErrorMessage, response.StackTrace);
        return;
    }
    // Only the two presence lists are taken from the reply. InitializeCache then runs over the
    // held user data, and messages already in the inbox are recognised by their id.
    userData->ClanMemberPresences = response.Data->ClanMemberPresences;
    userData->FriendPresences = response.Data->FriendPresences;
    InitializeCache();
}

// --- inbox messages --------------------------------------------------------------------------------------

void RemoteCache::ProcessInboxMessage(const std::shared_ptr<InboxData>& data, bool initialUpdate) {
    // Takes one message through storing, sender bookkeeping, the effects of its type, presence and
    // finally the announcement. initialUpdate is true for messages that came with the user data
    // and false for pushed ones.
    if (!data) return;
    // The same message may come again (a refill on resume, a repeated notification): it is kept and
    // announced once.
    if (!data->ID.empty() && std::any_of(_inbox.begin(), _inbox.end(),
                                         [&data](const auto& message) { return message->ID == data->ID; })) {
        return;
    }
    // Stored before the type handlers run, because they search the inbox. Messages without an id
    // cannot be compared and are all kept.
    _inbox.push_back(data);

    if (!data->Profile) {
        if (Logger) Logger->LogWarning("Hey, this InboxData doesn't have a profile: {0}", data->Type);
    } else if (!_users.contains(data->Profile->UserID)) {
        // Only an unknown sender is stored, so a profile already held, perhaps a full one, is not
        // replaced by the shallow one in the message.
        SetUser(data->Profile, false);
    }

    const std::string& type = data->Type;
    if (type == "friend-request-accepted") {
        if (!initialUpdate) ProcessFriendAccepted(data);
    } else if (type == "member-joined") {
        if (!initialUpdate) ProcessMemberJoined(data);
    } else if (type == "game-invite-received") {
        if (data->Profile) {
            const std::int32_t sender = data->Profile->UserID;
            // On a fill, an invite whose sender has no presence is marked read, as there is nobody
            // online to join. This relies on InitializeCache having attached the presences
            // earlier.
            if (initialUpdate) {
                const auto user = GetCachedUser(sender);
                if (!IsRead(data->ID) && user && !user->Presence) MarkAsReadInternal(*data);
            } else {
                // A pushed invite replaces earlier ones from the same sender. If user 7 sent
                // invite a and now b, a is marked read and b stays, because its own id is
                // excluded.
                MarkAllAsRead([&data, sender](const InboxData& message) {
                    return message.Type == "game-invite-received" && SenderID(message) == sender &&
                           message.ID != data->ID;
                });
            }
        }
    } else if (type == "member-request-accepted" || type == "clan-invite-accepted") {
        // Also runs on a fill, unlike the two handlers above, so the clan gets stored and the
        // answered requests are closed in both cases.
        ProcessMemberOrClanRequestAccepted(data);
    }

    // Comes after the type handlers, so a friend added by the acceptance just handled already
    // passes IsFriend and gets the presence update.
    if (!initialUpdate && data->Presence && data->Profile) {
        const std::int32_t sender = data->Profile->UserID;
        if (IsFriend(sender) || (data->Profile->ClanID != 0 && IsLocalClanmate(sender))) {
            const auto user = GetOrCreateUser(sender);
            user->Presence = data->Presence;
            UserUpdated.Fire(user);
        }
    }

    // Decided last, since a handler may just have marked the message as read, in which case it is
    // not announced.
    if (ShouldShowToUser(*data)) InboxMessageAdded.Fire(data);
}

// Closes the open requests exchanged with the new friend, in either direction, before adding the
// friend. Whether one of them had been received tells who did the accepting.
void RemoteCache::ProcessFriendAccepted(const std::shared_ptr<InboxData>& acceptData) {
    if (!acceptData->Profile) return;
    const std::int32_t friendID = acceptData->Profile->UserID;
    bool localPlayerReceived = false;
    // Walks a copy, because marking a message fires signals and a listener that changed the inbox
    // would invalidate the iteration. The other loops that mark messages do the same.
    for (const auto& message : std::vector(_inbox)) {
        const bool request =
            message->Type == "friend-request-sent" || message->Type == "friend-request-received";
        if (request && SenderID(*message) == friendID && !IsRead(message->ID)) {
            localPlayerReceived = localPlayerReceived || message->Type == "friend-request-received";
            MarkAsReadInternal(*message);
        }
    }
    // The local player accepted a request they had received: the notice of it is not shown.
    if (localPlayerReceived && !IsRead(acceptData->ID)) MarkAsReadInternal(*acceptData);
    SaveSettings();
    AddFriend(acceptData->Profile);
    if (TelemetryService) {
        const auto local = LocalProfile();
        TelemetryService->FriendRequestResponse(local ? local->UserID : 0, local ? local->LevelID : 0,
                                                friendID, acceptData->Profile->LevelID,
                                                AnalyticsRequestType::Accept);
    }
    // Fired once the friend is stored, so listeners find the new entry in the list.
    FriendListChanged.Fire();
}

// Two different cases share this event: the local player entering a clan, which needs the complete
// clan first, and someone else joining, which only updates the stored one.
void RemoteCache::ProcessMemberJoined(const std::shared_ptr<InboxData>& data) {
    if (!data->Profile || !data->Clan) return;
    const std::int32_t clanID = data->Clan->ClanID;
    const std::int32_t memberID = data->Profile->UserID;

    if (memberID == LocalUserID()) {
        // The answer can come within this very call, from the cache or as null without a backend.
        // Otherwise it arrives through a guarded reply, which is why capturing this directly is
        // enough.
        RequestFullClanWithMembers(clanID, [this](std::shared_ptr<RemoteClanData> clan) {
            OnMemberJoinedAndFullClanReceived(clan);
        });
        // Invites to this clan are closed at once, without waiting for the clan data.
        MarkAllAsRead([clanID](const InboxData& message) {
            return message.Type == "clan-invite-received" && message.Clan && message.Clan->ClanID == clanID;
        });
        return;
    }

    auto clan = GetClan(clanID);
    if (!clan) {
        if (Logger) Logger->Log("Member joined on a clan that did not exist, creating it", LogArgs{});
        clan = GetOrCreateClan(clanID);
        clan->SetClan(data->Clan, false, ServerNow());
    }
    // Members holds each id once, so a repeated join does not count twice. The amount is taken
    // from the set instead of being incremented, which keeps the two in step.
    clan->Members.insert(memberID);
    if (clan->Clan) clan->Clan->MemberAmount = static_cast<std::int32_t>(clan->Members.size());
    SetUser(data->Profile, false);
    const auto member = GetOrCreateUser(memberID);
    if (data->Presence) member->Presence = data->Presence;
    for (const auto& message : std::vector(_inbox)) {
        const bool kind = message->Type == "clan-invite-sent" || message->Type == "member-request-received";
        if (kind && SenderID(*message) == memberID && !IsRead(message->ID)) MarkAsReadInternal(*message);
    }
    // This type is not shown anyway, but unless it is marked the message would keep turning up in
    // queries for unread messages.
    if (!IsRead(data->ID)) MarkAsReadInternal(*data);
    SaveSettings();
    ClanMemberAdded.Fire(member);
    // SetUser may already have fired this signal, but before the presence was attached; this one
    // carries the complete entry.
    UserUpdated.Fire(member);
}

void RemoteCache::OnMemberJoinedAndFullClanReceived(const std::shared_ptr<RemoteClanData>& clanData) {
    if (!clanData) {
        // The player has joined a clan whose contents could not be fetched. There is nothing to
        // build the local state from, so a reload is requested.
        if (ApplicationReloadSignal) ApplicationReloadSignal->Fire();
        return;
    }
    if (!clanData->Clan) {
        if (Logger) Logger->LogError("Trying to set the local clan to null", LogArgs{});
        return;
    }
    // Makes sure the player is counted even if the fetched list does not contain them yet.
    // Inserting an id already present changes nothing.
    clanData->Members.insert(LocalUserID());
    clanData->Clan->MemberAmount = static_cast<std::int32_t>(clanData->Members.size());
    // Only members whose profile is known are listed; an unknown id is reported, never left as a hole.
    std::vector<std::shared_ptr<ProfileData>> roster;
    for (const std::int32_t id : clanData->Members) {
        const auto user = GetCachedUser(id);
        if (user && user->Profile) {
            roster.push_back(user->Profile);
        } else if (Logger) {
            Logger->LogError("Could not find user: {0}", id);
        }
    }
    if (data::UserData* userData = LocalUserData()) {
        // From here on GetLocalClan finds the clan. ClanJoined follows only afterwards, so
        // listeners can use it.
        if (userData->Profile) userData->Profile->ClanID = clanData->Clan->ClanID;
        userData->ClanData =
            std::make_shared<ClanWithMembersData>(ClanWithMembersData{clanData->Clan, std::move(roster)});
    }
    ClanJoined.Fire();
}

void RemoteCache::ProcessMemberOrClanRequestAccepted(const std::shared_ptr<InboxData>& acceptData) {
    // Only an unknown clan is stored, so one already held with members is not replaced by the
    // shallow copy in the message.
    if (acceptData->Clan && !GetClan(acceptData->Clan->ClanID)) SetClan(acceptData->Clan, false);
    if (acceptData->Profile) {
        const std::int32_t sender = acceptData->Profile->UserID;
        // The acceptance answers either a request the player sent or an invite they received; the
        // unread ones with the same sender are closed.
        for (const auto& message : std::vector(_inbox)) {
            const bool kind =
                message->Type == "member-request-sent" || message->Type == "clan-invite-received";
            if (kind && SenderID(*message) == sender && !IsRead(message->ID)) MarkAsReadInternal(*message);
        }
    }
    // Marking the notice itself read here means the check at the end of ProcessInboxMessage finds
    // it read and does not announce it.
    if (!IsRead(acceptData->ID)) MarkAsReadInternal(*acceptData);
    SaveSettings();
}

// Serves both leaving and being kicked, for the local player as well as for others.
void RemoteCache::ProcessMemberLeft(std::int32_t userID) {
    if (const auto local = GetLocalClan()) {
        local->Members.erase(userID);
        if (local->Clan) local->Clan->MemberAmount = static_cast<std::int32_t>(local->Members.size());
        // The roster was only patched by hand, so the clan is marked for a new fetch the next time
        // it is requested in full.
        local->ForceStale();
    } else if (Logger) {
        Logger->LogError("Cannot find the local clan", LogArgs{});
    }
    ClanMemberRemoved.Fire(userID);
    const auto user = GetCachedUser(userID);
    if (!user) return;
    if (userID == LocalUserID()) {
        // Clears the clan before UserUpdated fires, so listeners see the player without one.
        // ClanLeft fires from within this call.
        ClearLocalClan();
        UserUpdated.Fire(user);
    } else {
        // The user is no longer a clanmate, so beyond ClanMemberRemoved above only a friend is
        // worth a further update.
        if (user->Profile) user->Profile->ClanID = 0;
        if (IsFriend(userID)) UserUpdated.Fire(user);
    }
}

void RemoteCache::ProcessFriendRemoved(const FriendRemovedData& data) {
    const std::int32_t removed = data.UserID;
    // Every unread message from this user is closed, whatever its type. The Profile test keeps
    // messages without a sender from matching an id of 0.
    MarkAllAsRead(
        [removed](const InboxData& message) { return SenderID(message) == removed && message.Profile; });
    _friends.erase(removed);
    FriendListChanged.Fire();
}

void RemoteCache::ProcessChallengesUpdated(const ChallengeProgressChangedResponse& challengeData) {
    // A reply without challenges leaves the held ones alone and fires nothing; the messages of
    // this type are marked read either way.
    if (challengeData.Challenges) {
        if (data::UserData* userData = LocalUserData()) userData->Challenges = challengeData.Challenges;
        if (ChallengeProgressChangedSignal) ChallengeProgressChangedSignal->Fire();
    }
    MarkAllAsRead([](const InboxData& message) { return message.Type == "challenges"; });
}

void RemoteCache::ProcessGameInviteExpired(const GameInviteExpiredData& expiredData) {
    const std::string serverID = expiredData.ServerID;
    // An invite is matched by the server its sender was on, so one without a presence cannot be
    // matched and stays. The reference capture holds because the check is used only during this
    // call.
    MarkAllAsRead([&serverID](const InboxData& message) {
        return message.Type == "game-invite-received" && message.Presence &&
               message.Presence->ServerID == serverID;
    });
}

// --- read, notified and seen -----------------------------------------------------------------------------

void RemoteCache::MarkAsReadInternal(const InboxData& data) {
    // Records the id and tells listeners, but neither saves nor removes the message from the
    // inbox. Callers test IsRead first and save afterwards; an id already listed is logged and not
    // added twice, yet the signals below still fire.
    if (const auto settings = AccountSettings()) {
        if (Contains(settings->ReadMessages, data.ID)) {
            if (Logger) Logger->LogError("Trying to read a message that was already read: {0}", data.ID);
        } else {
            settings->ReadMessages.push_back(data.ID);
        }
    }
    // Internal messages were not announced by InboxMessageAdded, so no removal is reported for
    // them.
    if (IsInternalMessage(data.Type)) return;
    if (data.Type == "friend-request-received" && data.Profile)
        FriendRequestInboxMessageRemoved.Fire(data.Profile->UserID);
    InboxMessageRemoved.Fire(data.ID);
}

void RemoteCache::MarkAllAsRead(const MessageCheckHandler& handler) {
    // IsRead is tested at each step and not once up front, since a listener reacting to an earlier
    // message may already have marked a later one. The settings are saved even when nothing
    // matched.
    for (const auto& message : std::vector(_inbox)) {
        if (handler(*message) && !IsRead(message->ID)) MarkAsReadInternal(*message);
    }
    SaveSettings();
}

// The entry point for a single message. It checks first that the read state can be recorded, so a
// message is not reported as removed while it would still count as unread.
void RemoteCache::MarkAsRead(const std::shared_ptr<InboxData>& data) {
    if (!data) {
        if (Logger) Logger->LogError("Attempted to mark null inboxdata as read in remotecache!", LogArgs{});
        return;
    }
    if (!PlayerCache) {
        if (Logger)
            Logger->LogError("RemoteCache::MarkAsRead called prior to playercache initializing!", LogArgs{});
        return;
    }
    if (!AccountSettings()) {
        if (Logger) Logger->LogError("Read Messages list null in RemoteCache::MarkAsRead", LogArgs{});
        return;
    }
    // Reading a message again is normal here and ends without signals or the error that
    // MarkAsReadInternal would log.
    if (IsRead(data->ID)) return;
    MarkAsReadInternal(*data);
    if (!UserSettings) {
        if (Logger) Logger->LogError("UserSettings null in RemoteCache::MarkAsRead", LogArgs{});
        return;
    }
    UserSettings->Save();
}

void RemoteCache::MarkAsNotified(const std::string& inboxID) {
    // Saves only when the id is new, so repeated calls cause no writes.
    const auto settings = AccountSettings();
    if (settings && !Contains(settings->NotifiedMessages, inboxID)) {
        settings->NotifiedMessages.push_back(inboxID);
        SaveSettings();
    }
}

void RemoteCache::MarkAsSeen(const std::string& inboxID) {
    const auto settings = AccountSettings();
    if (settings && !Contains(settings->SeenMessages, inboxID)) {
        settings->SeenMessages.push_back(inboxID);
        SaveSettings();
    }
    // Fires on every call, including for a message seen before.
    InboxMessageSeen.Fire(inboxID);
}

void RemoteCache::CleanInboxMessageRecord(std::vector<std::string>& list) const {
    // Walks backwards so that an erase shifts only entries already visited. With a, b, c in the
    // list and only b in the inbox, c goes first, then a, and b remains. An empty list fails the
    // test at once, without the unsigned index being used.
    for (std::size_t i = list.size(); i-- > 0;) {
        const bool inInbox = std::any_of(_inbox.begin(), _inbox.end(),
                                         [&](const auto& message) { return message->ID == list[i]; });
        if (!inInbox) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// --- backend calls -------------------------------------------------------------------------------------

void RemoteCache::RequestFullUser(std::int32_t userID, RequestFullHandler callback) {
    // A full cached profile is answered at once, before this method returns, so callers must be
    // ready for the callback during the call. There is no age check, unlike for clans.
    const auto user = GetCachedUser(userID);
    if (user && user->IsFullProfile && user->Profile) {
        if (callback) callback(user);
        return;
    }
    // Without a backend the fetch fails at once: every request is answered.
    if (!APIService) {
        if (callback) callback(nullptr);
        return;
    }
    APIService->GetUserData(
        userID, Guarded([this, callback = std::move(callback)](const APIResponse<ProfileData>& response) {
            OnRemoteUserDataReceived(response, callback);
        }));
}

void RemoteCache::OnRemoteUserDataReceived(const APIResponse<ProfileData>& response,
                                           const RequestFullHandler& callback) {
    if (response.Success() && response.Data) {
        SetUser(response.Data, true);
        // Passes the cached entry and not the bare reply, so the caller also gets what was known
        // before, such as the presence.
        if (callback) callback(GetCachedUser(response.Data->UserID));
    } else if (callback) {
        callback(nullptr);
    }
}

void RemoteCache::RequestFullClanWithMembers(std::int32_t clanID, RequestFullClanHandler callback) {
    const auto clan = GetClan(clanID);
    // IsFullClan alone is not enough: searches and suggestions store clans as full but without
    // members, so the member list is required as well.
    if (clan && clan->IsFullClan && clan->HasMemberList && !IsClanStale(*clan)) {
        if (callback) callback(clan);
        return;
    }
    if (!APIService) {
        if (callback) callback(nullptr);
        return;
    }
    APIService->GetClanData(
        clanID,
        Guarded([this, callback = std::move(callback)](const APIResponse<data::GetClanData>& response) {
            OnRemoteClanDataReceived(response, callback);
        }));
}

void RemoteCache::OnRemoteClanDataReceived(const APIResponse<data::GetClanData>& response,
                                           const RequestFullClanHandler& callback) {
    if (!response.Success() || !response.Data || !response.Data->Clan) {
        if (callback) callback(nullptr);
        return;
    }
    const auto& clan = response.Data->Clan;
    const auto localProfile = LocalProfile();
    // The player's own clan goes through SetLocalClan so that the copy in the user data is
    // refreshed along with the cache.
    if (localProfile && clan->ClanID == localProfile->ClanID) {
        SetLocalClan(clan, response.Data->Members);
    } else {
        SetClan(clan, true, response.Data->Members);
    }
    if (callback) callback(GetClan(clan->ClanID));
}

void RemoteCache::SendFriendRequest(std::int32_t userID, ResponseHandler<RequestFriendResponse> onResponse) {
    // Without a backend nothing happens and the callback is not run, unlike in the two request
    // methods above, which answer null.
    if (!APIService) return;
    APIService->AddFriend(
        userID, Guarded([this, onResponse = std::move(onResponse)](const RequestFriendResponse& response) {
            OnFriendAdded(response, onResponse);
        }));
}

void RemoteCache::OnFriendAdded(const RequestFriendResponse& response,
                                const ResponseHandler<RequestFriendResponse>& callback) {
    // Once the request has gone through, the user is taken out of the cached suggestions, so they
    // are not offered again while that list is still served.
    if (response.Success() && response.Data && _suggestedFriendsCache) {
        auto& list = *_suggestedFriendsCache;
        for (std::size_t i = list.size(); i-- > 0;) {
            if (list[i] && list[i]->UserID == response.Data->FriendID) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
    if (callback) callback(response);
}

void RemoteCache::RemoveFriend(std::int32_t userID, ResponseHandler<RequestFriendResponse> onResponse) {
    // Handed on unguarded because the reply touches nothing here. The friend leaves the cache when
    // the friend-removed notification arrives, not on this reply.
    if (APIService) APIService->RemoveFriend(userID, std::move(onResponse));
}

void RemoteCache::SearchClan(const std::string& searchQuery, APIResponseHandler<SearchClanData> onSearched) {
    if (!APIService) return;
    APIService->SearchClan(
        searchQuery,
        Guarded([this, onSearched = std::move(onSearched)](const APIResponse<SearchClanData>& response) {
            // The clans are cached before the caller's handler runs, so it can look them up. They
            // come without members, so opening one in full still leads to a fetch.
            if (response.Success() && response.Data && response.Data->Clans) {
                for (const auto& clan : *response.Data->Clans) SetClan(clan, true);
            }
            if (onSearched) onSearched(response);
        }));
}

void RemoteCache::CreateClan(const ClanData& clan, APIResponseHandler<CreateClanData> onResponse) {
    if (!APIService) return;
    APIService->CreateClan(
        clan,
        Guarded([this, onResponse = std::move(onResponse)](const APIResponse<CreateClanData>& response) {
            // The new clan becomes the local one straight from the reply. ClanJoined is not fired
            // on this path.
            if (response.Success() && response.Data && response.Data->ClanData) {
                SetLocalClan(response.Data->ClanData->Clan, response.Data->ClanData->Members);
            }
            if (onResponse) onResponse(response);
        }));
}

void RemoteCache::EditClan(const ClanData& clan, APIResponseHandler<ClanEditData> onResponse) {
    if (!APIService) return;
    APIService->EditClan(
        clan, Guarded([this, onResponse = std::move(onResponse)](const APIResponse<ClanEditData>& response) {
            // The inner Clan is the clan itself and the outer one the record that pairs it with
            // its members; both are needed to refresh the local clan.
            if (response.Success() && response.Data && response.Data->Clan) {
                SetLocalClan(response.Data->Clan->Clan, response.Data->Clan->Members);
            }
            if (onResponse) onResponse(response);
        }));
}

void RemoteCache::LeaveClan(APIResponseHandler<NoData> onResponse) {
    if (!APIService) return;
    APIService->LeaveClan(
        Guarded([this, onResponse = std::move(onResponse)](const APIResponse<NoData>& response) {
            if (response.Success()) {
                // Only messages tied to membership are closed here. The clan itself is cleared by
                // ProcessMemberLeft, when the notification about the local player arrives.
                MarkAllAsRead([](const InboxData& message) {
                    return message.Type == "clan-invite-sent" || message.Type == "clan-invite-accepted" ||
                           message.Type == "member-request-received";
                });
            }
            if (onResponse) onResponse(response);
        }));
}

void RemoteCache::GetSuggestedClans(APIResponseHandler<SearchClanData> onResponse) {
    const auto now = static_cast<double>(ServerNow());
    // The cached reply is used only while the timer runs and a reply exists, so a first request
    // that failed does not block the next one. With an unknown clock now is 0, and a cached reply
    // keeps being served until the clock is known.
    if (_updateSuggestedClansTimer > now && _suggestedClansCache) {
        if (onResponse) onResponse(*_suggestedClansCache);
        SuggestedClansReceived.Fire(*_suggestedClansCache);
        return;
    }
    // Set before the reply arrives. At 1000 it becomes 1000 + MinUpdateSuggestedClansInterval, and
    // a cached reply is served until then.
    _updateSuggestedClansTimer = now + MinUpdateSuggestedClansInterval;
    if (!APIService) return;
    APIService->GetSuggestedClans(
        Guarded([this, onResponse = std::move(onResponse)](const APIResponse<SearchClanData>& response) {
            OnGetSuggestedClans(response, onResponse);
        }));
}

void RemoteCache::OnGetSuggestedClans(const APIResponse<SearchClanData>& response,
                                      const APIResponseHandler<SearchClanData>& callback) {
    // A failed reply does not overwrite an earlier good one, which stays in use until the timer
    // runs out, but the failure is still passed to the caller and the signal.
    if (response.Success()) {
        _suggestedClansCache = response;
        if (response.Data && response.Data->Clans) {
            for (const auto& clan : *response.Data->Clans) SetClan(clan, true);
        }
    }
    if (callback) callback(response);
    SuggestedClansReceived.Fire(response);
}

void RemoteCache::GetSuggestedFriends(SuggestedFriendsHandler onResponse) {
    const auto now = static_cast<double>(ServerNow());
    // An empty list counts as cached too, since the test is for presence and not for content.
    if (_updateSuggestedFriendsTimer > now && _suggestedFriendsCache) {
        if (onResponse) onResponse(*_suggestedFriendsCache);
        return;
    }
    _updateSuggestedFriendsTimer = now + MinUpdateSuggestedFriendsInterval;
    if (!APIService) return;
    APIService->GetSuggestedFriends(
        Guarded([this, onResponse = std::move(onResponse)](const RequestSuggestedFriendsResponse& response) {
            OnGetSuggestedFriends(response, onResponse);
        }));
}

void RemoteCache::OnGetSuggestedFriends(const RequestSuggestedFriendsResponse& response,
                                        const SuggestedFriendsHandler& callback) {
    std::vector<std::shared_ptr<ProfileData>> profiles;
    if (response.Success() && response.Profiles) {
        for (const auto& profile : *response.Profiles) {
            if (!profile) continue;
            profiles.push_back(profile);
            SetUser(profile, false);
        }
    }
    // Stored on failure as well, as an empty list. Unlike with the clans, calls made before the
    // timer runs out then get that empty list without another request.
    _suggestedFriendsCache = std::move(profiles);
    if (callback) callback(*_suggestedFriendsCache);
}

// --- notifications ---------------------------------------------------------------------------------------

void RemoteCache::OnRTNEventReceived(const std::string& eventName, const RTNRecord& eventData) {
    // Sends each event to the handler for its payload type. A known event with the wrong payload
    // is mostly skipped in silence; an unknown name is logged.
    if (IsOneOf(eventName, InboxEventNames)) {
        // The message is copied into its own object, because the inbox keeps it longer than the
        // event record passed in here is sure to live.
        if (const InboxData* message = PayloadAs<InboxData>(eventData))
            ProcessInboxMessage(std::make_shared<InboxData>(*message), false);
    } else if (eventName == "friend-online" || eventName == "member-online") {
        ProcessPresenceUpdate(eventName, eventData);
    } else if (eventName == "friend-removed") {
        if (const auto removed = PayloadAs<FriendRemovedData>(eventData)) ProcessFriendRemoved(*removed);
    } else if (eventName == "member-left" || eventName == "member-kicked") {
        // Both events carry the same payload as a removed friend, of which only the user id is
        // needed.
        if (const auto removed = PayloadAs<FriendRemovedData>(eventData)) ProcessMemberLeft(removed->UserID);
    } else if (eventName == "game-invite-expired") {
        if (const auto expired = PayloadAs<GameInviteExpiredData>(eventData))
            ProcessGameInviteExpired(*expired);
    } else if (eventName == "challenges") {
        if (const auto challenges = PayloadAs<ChallengeProgressChangedResponse>(eventData))
            ProcessChallengesUpdated(*challenges);
    } else if (eventName == "new-install-attributed") {
        if (const auto installs = PayloadAs<NewInstallReceivedData>(eventData)) {
            // The counts are written to the profile before the signal, so listeners can read them
            // there. Without a profile the signal still fires.
            if (const auto profile = LocalProfile()) {
                profile->InstallsAttributed = installs->InstallsAttributed;
                profile->InstallsToCollect = installs->InstallsToCollect;
            }
            NewInstallReceived.Fire();
        }
    } else if (IsOneOf(eventName, SquadEventNames)) {
        // The squad service handles these.
    } else if (eventName == "event") {
        if (Logger)
            Logger->LogError("Received RTN event with invalid type string, check above log for details!",
                             LogArgs{});
    } else if (Logger) {
        Logger->LogError("Unsupported event: {0}", eventName);
    }
}

void RemoteCache::ProcessPresenceUpdate(const std::string& eventName, const RTNRecord& eventData) {
    const auto update = PayloadAs<UserPresenceUpdate>(eventData);
    if (!update || !update->Presence) {
        if (Logger) Logger->LogError("Online status could not be casted", LogArgs{});
        return;
    }
    const std::int32_t userID = update->Presence->UserID;
    // Presence is accepted only for users already cached; an unknown id is reported and creates no
    // entry.
    const auto user = GetCachedUser(userID);
    if (!user) {
        if (Logger)
            Logger->LogError("Received status update from someone who is not in our user list: {0}", userID);
        return;
    }
    // Only the friend event is checked against the friend list. A member event passes for any
    // cached user.
    if (eventName == "friend-online" && !IsFriend(userID)) {
        if (Logger)
            Logger->LogError("Received status update from someone who is not in our friend list: {0}",
                             userID);
        return;
    }
    user->Presence = update->Presence;
    // Going offline stamps the profile with the current server time as its last login. With an
    // unknown clock the old value stays, so that a 0 is not written over it.
    std::int64_t now = 0;
    if (update->Presence->Status == UserPresenceStatus::Offline && user->Profile && ServerTime &&
        ServerTime->TryGetServerTime(now)) {
        user->Profile->DataLastLogin = now;
    }
    UserUpdated.Fire(user);
}

}  // namespace skyrend::data
