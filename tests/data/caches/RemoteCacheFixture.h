/*
 * The fixture builds a RemoteCache in memory, assigns its neighbours, initializes it and only then
 * attaches a recorder. A test usually prepares userData, fires the backend signal to load it, and
 * then drives the cache through direct calls, notifications or backend replies it releases itself.
 * The outcome is read from the recorded event list, the saved read list, the log and the vectors
 * of the fakes. userData and settings are held by shared pointers on both sides, so a test can
 * change them between steps and inspect them afterwards. Small builder functions make the
 * profiles, clans, presences and messages.
 */
#pragma once
// A remote cache wired to fakes of its neighbours: a backend whose calls wait until the test answers them,
// a settable server clock, a settings record that counts saves, and a recorder of every event.

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/caches/ApplicationSignals.h"
#include "data/caches/RemoteCache.h"
#include "support/RecordingLog.h"

namespace skyrend::data::test {

using skyrend::test::RecordingLog;

// Requests do nothing but store their handler, so a test chooses when, in what order and whether a
// reply arrives. Handlers stay in their vector after being called: the size counts the requests
// made, and index 1 is the second request of its kind.
class FakeClientAPI final : public IClientAPIService {
public:
    // The requested id is kept as `first` and the handler as `second`, so replies can be given out
    // of order.
    std::vector<std::pair<std::int32_t, APIResponseHandler<ProfileData>>> userData;
    std::vector<std::pair<std::int32_t, APIResponseHandler<data::GetClanData>>> clanData;
    std::vector<ResponseHandler<RequestFriendResponse>> addFriend;
    std::vector<ResponseHandler<RequestSuggestedFriendsResponse>> suggestedFriends;
    std::vector<APIResponseHandler<SearchClanData>> suggestedClans;
    std::vector<APIResponseHandler<NoData>> leaveClan;
    std::vector<APIResponseHandler<UserData>> resume;

    void GetUserData(std::int32_t id, APIResponseHandler<ProfileData> h) override {
        userData.emplace_back(id, std::move(h));
    }
    void AddFriend(std::int32_t, ResponseHandler<RequestFriendResponse> h) override {
        addFriend.push_back(std::move(h));
    }
    // The handler is dropped here, as in SearchClan, CreateClan and EditClan, so a caller of these
    // gets no reply. A test that needs one must first add a vector like those above.
    void RemoveFriend(std::int32_t, ResponseHandler<RequestFriendResponse>) override {}
    void GetSuggestedFriends(ResponseHandler<RequestSuggestedFriendsResponse> h) override {
        suggestedFriends.push_back(std::move(h));
    }
    void SearchClan(const std::string&, APIResponseHandler<SearchClanData>) override {}
    void GetSuggestedClans(APIResponseHandler<SearchClanData> h) override {
        suggestedClans.push_back(std::move(h));
    }
    void CreateClan(const ClanData&, APIResponseHandler<CreateClanData>) override {}
    void EditClan(const ClanData&, APIResponseHandler<ClanEditData>) override {}
    void GetClanData(std::int32_t id, APIResponseHandler<data::GetClanData> h) override {
        clanData.emplace_back(id, std::move(h));
    }
    void LeaveClan(APIResponseHandler<NoData> h) override { leaveClan.push_back(std::move(h)); }
    void Resume(APIResponseHandler<UserData> h) override { resume.push_back(std::move(h)); }
    // Listeners go straight to the signal below, which is how firing it from a test reaches the
    // cache.
    void AddUserDataReceived(const zarvo::Listener<>& h) override { userDataReceived.Register(h); }
    void RemoveUserDataReceived(const zarvo::Listener<>& h) override { userDataReceived.UnRegister(h); }

    zarvo::Signal<> userDataReceived;
};

// The server clock at a settable time: `Set(t)` makes it read t Unix seconds; unknown until then.
class ManualServerClock {
public:
    // The callback captures `this` and reads `_realtime` at each call, so a copy of this clock
    // would share a Time that still follows the first object.
    ManualServerClock() : Time(std::make_shared<ServerTime>([this] { return _realtime; })) {}
    void Set(std::int64_t unixSeconds) {
        // Elapsed time goes back to zero first, so the new timestamp is not mixed with seconds
        // added by an earlier Advance.
        _realtime = 0;
        Time->SetServerTimestamp(unixSeconds);
    }
    void Advance(float seconds) { _realtime += seconds; }

    std::shared_ptr<ServerTime> Time;

private:
    float _realtime = 0;
};

// Save only counts and does not call the base class. Tests compare the count before and after
// their steps, because loading user data can save as well.
class CountingSettings final : public UserSettingsData {
public:
    int saves = 0;
    void Save() override { ++saves; }
};

class FakeTelemetry final : public ITelemetryService {
public:
    std::vector<std::vector<std::int32_t>> calls;
    void FriendRequestResponse(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                               AnalyticsRequestType t) override {
        // The arguments are kept in call order with the enum last as its integer, for example {1,
        // 10, 7, 70, 0}.
        calls.push_back({a, b, c, d, static_cast<std::int32_t>(t)});
    }
};

// Every event of the cache, in order, as "Name" or "Name:value".
struct EventRecorder {
    // One list for all signals, so a test can check the order between different events and not
    // just that each was raised.
    std::vector<std::string> events;

    void FriendListChanged() { events.push_back("FriendListChanged"); }
    void UserUpdated(const std::shared_ptr<RemoteUserData>& u) { events.push_back("UserUpdated:" + Id(u)); }
    void InboxMessageAdded(const std::shared_ptr<InboxData>& m) {
        events.push_back("InboxMessageAdded:" + m->ID);
    }
    void InboxMessageRemoved(const std::string& id) { events.push_back("InboxMessageRemoved:" + id); }
    void InboxMessageSeen(const std::string& id) { events.push_back("InboxMessageSeen:" + id); }
    void FriendRequestRemoved(const std::int32_t& id) {
        // The text follows the name of the cache's signal, not of this method. The value is a user
        // id, while InboxMessageRemoved carries a message id.
        events.push_back("FriendRequestInboxMessageRemoved:" + std::to_string(id));
    }
    void ClanJoined() { events.push_back("ClanJoined"); }
    void ClanLeft() { events.push_back("ClanLeft"); }
    void ClanMemberAdded(const std::shared_ptr<RemoteUserData>& u) {
        events.push_back("ClanMemberAdded:" + Id(u));
    }
    void ClanMemberRemoved(const std::int32_t& id) {
        events.push_back("ClanMemberRemoved:" + std::to_string(id));
    }
    // The response is ignored, so a failed and a successful reply leave the same entry.
    void SuggestedClans(const APIResponse<SearchClanData>&) { events.push_back("SuggestedClansReceived"); }
    void NewInstall() { events.push_back("NewInstallReceived"); }
    void Reload() { events.push_back("ApplicationReload"); }
    void Challenges() { events.push_back("ChallengeProgressChanged"); }

    static std::string Id(const std::shared_ptr<RemoteUserData>& u) {
        // A null user or one without a profile gives "?", which lets callbacks record a failed
        // fetch without dereferencing null.
        return u && u->Profile ? std::to_string(u->Profile->UserID) : "?";
    }
    // Taking also empties the list, so the next call returns only what was raised since this one.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

inline std::shared_ptr<ProfileData> Profile(std::int32_t id, std::int32_t clanID = 0) {
    auto profile = std::make_shared<ProfileData>();
    profile->UserID = id;
    profile->ClanID = clanID;
    // The level is derived from the id, so the two can't be confused in a check: user 7 has level
    // 70. A clan id of 0 stands for no clan.
    profile->LevelID = id * 10;
    return profile;
}

// An owner of 0 means nobody owns the clan, the same value the cache leaves behind when the owner
// quits.
inline std::shared_ptr<ClanData> Clan(std::int32_t id, std::int32_t owner = 0) {
    auto clan = std::make_shared<ClanData>();
    clan->ClanID = id;
    clan->OwnerID = owner;
    return clan;
}

// UserID is the only link between a presence and a profile, so it must match the id of the user it
// is meant for.
inline std::shared_ptr<UserPresenceData> Presence(std::int32_t userID, std::string serverID = "",
                                                  UserPresenceStatus status = UserPresenceStatus::InMenus) {
    auto presence = std::make_shared<UserPresenceData>();
    presence->UserID = userID;
    presence->ServerID = std::move(serverID);
    presence->Status = status;
    return presence;
}

// Sender, clan and presence may all be null. Some tests rely on that, such as the game invite
// without a presence and the challenge message without a sender.
inline std::shared_ptr<InboxData> Message(std::string id, std::string type,
                                          std::shared_ptr<ProfileData> sender,
                                          std::shared_ptr<ClanData> clan = nullptr,
                                          std::shared_ptr<UserPresenceData> presence = nullptr) {
    auto message = std::make_shared<InboxData>();
    message->ID = std::move(id);
    message->Type = std::move(type);
    message->Profile = std::move(sender);
    message->Clan = std::move(clan);
    message->Presence = std::move(presence);
    return message;
}

// The data pointer is handed on as it is, so one object can serve several replies.
template <class T>
APIResponse<T> Ok(std::shared_ptr<T> data) {
    return APIResponse<T>(std::move(data), 200, "{}");
}
// Gives a reply with no data at all. A failure that still carries data has to be built by hand.
template <class T>
APIResponse<T> Failed(int status = 500) {
    return APIResponse<T>(nullptr, status, "");
}

// GoogleTest creates a new fixture object for each test, so nothing in these members carries over
// from one test to the next.
class RemoteCacheTest : public ::testing::Test {
protected:
    static constexpr std::int32_t LocalID = 1;

    void SetUp() override {
        // The local player starts without a clan. Tests that need one set ClanID and ClanData
        // before loading.
        userData->Profile = Profile(LocalID);
        playerCache->UserData = userData;
        playerCache->UserSettings = settings;
        playerCache->Logger = log;
        cache.Logger = log;
        cache.PlayerCache = playerCache;
        cache.APIService = api;
        cache.RTNEventReceivedSignal = rtn;
        // The player cache holds this same object, so saves through either side end up in one
        // counter.
        cache.UserSettings = settings;
        cache.ServerTime = clock.Time;
        cache.TelemetryService = telemetry;
        cache.ApplicationPausedSignal = paused;
        cache.ApplicationReloadSignal = reload;
        cache.ChallengeProgressChangedSignal = challenges;
        // Dependencies are assigned before this call so that they are in place for whatever it
        // hooks up. The recorder registers after it and so sees nothing Initialize might raise.
        cache.Initialize();
        cache.FriendListChanged.Register(&recorder, &EventRecorder::FriendListChanged);
        cache.UserUpdated.Register(&recorder, &EventRecorder::UserUpdated);
        cache.InboxMessageAdded.Register(&recorder, &EventRecorder::InboxMessageAdded);
        cache.InboxMessageRemoved.Register(&recorder, &EventRecorder::InboxMessageRemoved);
        cache.InboxMessageSeen.Register(&recorder, &EventRecorder::InboxMessageSeen);
        cache.FriendRequestInboxMessageRemoved.Register(&recorder, &EventRecorder::FriendRequestRemoved);
        cache.ClanJoined.Register(&recorder, &EventRecorder::ClanJoined);
        cache.ClanLeft.Register(&recorder, &EventRecorder::ClanLeft);
        cache.ClanMemberAdded.Register(&recorder, &EventRecorder::ClanMemberAdded);
        cache.ClanMemberRemoved.Register(&recorder, &EventRecorder::ClanMemberRemoved);
        cache.SuggestedClansReceived.Register(&recorder, &EventRecorder::SuggestedClans);
        cache.NewInstallReceived.Register(&recorder, &EventRecorder::NewInstall);
        // These two signals belong to the application, not to the cache, but share the recorder so
        // their place among the cache's events can be checked.
        reload->Register(&recorder, &EventRecorder::Reload);
        challenges->Register(&recorder, &EventRecorder::Challenges);
    }
    // One test disposes the cache itself and another clears its APIService, so Dispose must cope
    // with a second call and with a null service.
    void TearDown() override { cache.Dispose(); }

    // The typed client announces freshly loaded user data.
    void LoadUserData() {
        api->userDataReceived.Fire();
        // Drops the events of the fill. A test that checks those must fire the signal itself.
        recorder.Take();
    }

    template <class T>
    void Notify(const std::string& name, std::shared_ptr<T> payload) {
        // The payload is dereferenced, so it must not be null. T must be the type the cache
        // expects for that name, or the notification is not carried out.
        rtn->Fire(name, RTNRecord(*payload));
    }

    const std::vector<std::string>& ReadList() {
        // This is a reference to the live list, not a snapshot, so it changes as messages are
        // read.
        return playerCache->GetOrCreateUserSettings()->ReadMessages;
    }
    bool IsRead(const std::string& id) {
        const auto& read = ReadList();
        // Looks at the saved ids, not at the inbox, so it also answers for messages that were
        // never shown.
        return std::find(read.begin(), read.end(), id) != read.end();
    }
    std::vector<std::string> InboxIDs() {
        std::vector<std::string> ids;
        // Keeps the order of GetInbox, so comparisons check the order as well as the content.
        for (const auto& m : cache.GetInbox()) ids.push_back(m->ID);
        return ids;
    }

    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
    std::shared_ptr<UserData> userData = std::make_shared<UserData>();
    std::shared_ptr<PlayerCache> playerCache = std::make_shared<PlayerCache>();
    std::shared_ptr<CountingSettings> settings = std::make_shared<CountingSettings>();
    std::shared_ptr<FakeClientAPI> api = std::make_shared<FakeClientAPI>();
    std::shared_ptr<RTNEventReceivedSignal> rtn = std::make_shared<RTNEventReceivedSignal>();
    ManualServerClock clock;
    std::shared_ptr<FakeTelemetry> telemetry = std::make_shared<FakeTelemetry>();
    std::shared_ptr<ApplicationPausedSignal> paused = std::make_shared<ApplicationPausedSignal>();
    std::shared_ptr<ApplicationReloadSignal> reload = std::make_shared<ApplicationReloadSignal>();
    std::shared_ptr<ChallengeProgressChangedSignal> challenges =
        std::make_shared<ChallengeProgressChangedSignal>();
    // The cache holds raw pointers to the recorder. Members are destroyed in reverse order, so
    // declaring the cache after it makes the cache go first.
    EventRecorder recorder;
    RemoteCache cache;
};

}  // namespace skyrend::data::test
