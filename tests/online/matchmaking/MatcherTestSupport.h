/*
 * The fakes hold a callback, promise or ping until the test releases it, hand back public fields
 * the test may set, or do nothing. Backend callbacks wait in one queue per reply type, so an
 * Answer call completes the oldest waiting call of that type, and no callback runs inside the
 * request itself. What the code under test did can be read from public vectors and counters. Host
 * lookups take a mutex because they are asked for on a worker thread; the other fakes have no
 * locking.
 */
#pragma once
// Stand-ins for the matchmaking service's neighbours: a scripted backend whose calls wait for the test
// to answer them, a settable environment with an in-memory preference store, a squad, a netcode
// service that records connects, host lookups and pings the test finishes by hand.

#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <stdexcept>

#include "netcode/service/IVireoService.h"
#include "online/matchmaking/MatcherInterfaces.h"
#include "online/matchmaking/MultiPinger.h"
#include "online/matchmaking/OnlineTelemetry.h"
#include "support/RecordingLog.h"

namespace skyrend::online::test {

// The lines LoggingTelemetry wrote, in order.
inline std::vector<std::string> TelemetryEvents(const skyrend::test::RecordingLog& log) {
    // Entries are picked by their format rather than their text, so other lines in the same log
    // are skipped. The formatted text is what comes back.
    std::vector<std::string> events;
    for (const auto& entry : log.Entries()) {
        if (entry.Format == LoggingTelemetry::EventFormat) events.push_back(entry.Text);
    }
    return events;
}

// Builds a reply with its own copy of the data, or with a null payload when none is given. Status
// and payload are independent: Reply<data::Ticket>(404) carries 404 and null, and a 200 with a
// null payload can be built just as well.
template <class T>
data::APIResponse<T> Reply(int status, std::optional<T> data = std::nullopt) {
    return data::APIResponse<T>(data ? std::make_shared<T>(*data) : nullptr, status, {});
}

// Each request is logged in Calls and its callback parked. A test usually triggers a request,
// checks what was logged, then calls the matching Answer method to run the callback on its own
// thread.
class ScriptedBackend : public IMatcherBackend {
public:
    // What is the method name as Count expects it. Argument is the ticket or server identifier,
    // and is empty for calls that take none or take a whole request object.
    struct Pending {
        std::string What;
        std::string Argument;
    };
    std::vector<data::CreateTicketRequest> Created;
    std::vector<data::CreateServerRequest> ServerRequests;
    // The full history in call order, across all methods. Answering a call does not remove its
    // entry, so the size here says nothing about how many replies still wait.
    std::vector<Pending> Calls;
    // Shared by the create, get and user-ticket calls. If a create is followed by a get and
    // neither is answered, the first AnswerTicket completes the create and the second the get.
    std::deque<MatcherReply<data::Ticket>> TicketReplies;
    // Shared by RequestCustomServer and GetServer, again oldest first.
    std::deque<MatcherReply<data::ServerInfo>> ServerReplies;
    std::deque<MatcherReply<data::NoData>> DeleteReplies;

    void CreateMatcherTicket(const data::CreateTicketRequest& request,
                             MatcherReply<data::Ticket> callback) override {
        // The request is copied, so the test can inspect it after the caller's object is gone.
        Created.push_back(request);
        Calls.push_back({"CreateMatcherTicket", {}});
        TicketReplies.push_back(std::move(callback));
    }
    void GetMatcherTicket(const std::string& ticketID, MatcherReply<data::Ticket> callback) override {
        Calls.push_back({"GetMatcherTicket", ticketID});
        TicketReplies.push_back(std::move(callback));
    }
    void GetMatcherUserTicket(MatcherReply<data::Ticket> callback) override {
        Calls.push_back({"GetMatcherUserTicket", {}});
        TicketReplies.push_back(std::move(callback));
    }
    void DeleteSelfFromMatcherTicket(const std::string& ticketID,
                                     MatcherReply<data::NoData> callback) override {
        Calls.push_back({"DeleteSelfFromMatcherTicket", ticketID});
        DeleteReplies.push_back(std::move(callback));
    }
    void RequestCustomServer(const data::CreateServerRequest& request,
                             MatcherReply<data::ServerInfo> callback) override {
        ServerRequests.push_back(request);
        Calls.push_back({"RequestCustomServer", {}});
        ServerReplies.push_back(std::move(callback));
    }
    void GetServer(const std::string& serverIdentifier, MatcherReply<data::ServerInfo> callback) override {
        Calls.push_back({"GetServer", serverIdentifier});
        ServerReplies.push_back(std::move(callback));
    }

    // Matches the exact method name and adds one per match, including calls already answered. An
    // unknown name gives 0 rather than an error, so a misspelt one can make a check for zero calls
    // pass.
    int Count(const std::string& what) const {
        int n = 0;
        for (const Pending& call : Calls) n += call.What == what;
        return n;
    }
    void AnswerTicket(int status, std::optional<data::Ticket> ticket = std::nullopt) {
        // The callback leaves the queue before it runs. It may therefore issue another ticket
        // call, which is queued behind the others and waits for its own answer.
        auto reply = Take(TicketReplies);
        reply(Reply<data::Ticket>(status, std::move(ticket)));
    }
    void AnswerServer(int status, std::optional<data::ServerInfo> server = std::nullopt) {
        auto reply = Take(ServerReplies);
        reply(Reply<data::ServerInfo>(status, std::move(server)));
    }
    void AnswerDelete(int status) {
        auto reply = Take(DeleteReplies);
        // Only a status of exactly 200 carries a NoData payload; any other status, 204 included,
        // arrives with a null one.
        reply(Reply<data::NoData>(
            status, status == 200 ? std::optional<data::NoData>(data::NoData{}) : std::nullopt));
    }

private:
    template <class R>
    static R Take(std::deque<R>& replies) {
        // Answering when nothing waits throws, so a test that expected a request which was not
        // made fails here instead of carrying on.
        if (replies.empty()) throw std::logic_error("no call waits for an answer");
        R reply = std::move(replies.front());
        replies.pop_front();
        return reply;
    }
};

// The getters read the fields at call time, so a test can change a value between two steps and the
// next call sees it. The defaults describe a logged-in user in the menu scene.
class FakeEnvironment : public IMatcherEnvironment {
public:
    bool UserData = true;
    std::int32_t User = 42;
    std::int32_t Level = 12;
    std::int32_t ValorValue = 300;
    std::int32_t Shards = 3;
    std::int32_t SurvivalStage = 5;
    std::vector<std::int32_t> VersusModes{1, 4};
    std::optional<vireo::CustomGameParameters> CustomSelection;
    std::vector<data::Region> RegionList{{1, "US East", "us-east.test"}, {2, "Europe", "eu.test"}};
    // Empty by default, so EventMutator returns nullopt for a playlist until the test adds it.
    std::map<std::int32_t, std::int32_t> EventMutators;
    // Playlists 2, 3 and 7 hold 4, 8 and 6 players. Any other ID gives nullopt, which lets a test
    // exercise an unknown playlist.
    std::map<std::int32_t, std::int32_t> PlaylistPlayers{{2, 4}, {3, 8}, {7, 6}};
    std::int32_t Version = 57;
    std::string Scene = "Menus";
    // The clocks do not advance by themselves; the test moves them, and Game and Real can be moved
    // separately.
    double Game = 100.0;
    double Real = 50.0;
    // Feeds both UtcNowSeconds and ServerTimestamp, so the local and server times are equal in
    // this fake.
    std::int64_t Utc = 1'900'000'000;
    // Strings and integers live in separate maps, so a key stored as one type is not found when
    // read as the other.
    std::map<std::string, std::string> Strings;
    // The fake has no integer setter; a test fills this map directly.
    std::map<std::string, std::int32_t> Ints;
    // Counts saves only. A preference can be read back as soon as it is set, so checking that code
    // saved it means checking this counter.
    int Saves = 0;
    std::vector<std::string> BlockingMessages;

    bool HasUserData() const override { return UserData; }
    std::int32_t UserID() const override { return User; }
    std::int32_t LevelID() const override { return Level; }
    std::int32_t Valor() const override { return ValorValue; }
    std::int32_t PlayShards() const override { return Shards; }
    std::int32_t SurvivalStageSelection() const override { return SurvivalStage; }
    std::vector<std::int32_t> VersusModeSelection() const override { return VersusModes; }
    std::optional<vireo::CustomGameParameters> CustomGameSelection() const override {
        return CustomSelection;
    }
    std::vector<data::Region> Regions() const override { return RegionList; }
    std::optional<std::int32_t> EventMutator(std::int32_t playlistID) const override {
        const auto found = EventMutators.find(playlistID);
        return found == EventMutators.end() ? std::nullopt : std::optional<std::int32_t>(found->second);
    }
    std::optional<std::int32_t> PlaylistMaxPlayers(std::int32_t playlistID) const override {
        const auto found = PlaylistPlayers.find(playlistID);
        return found == PlaylistPlayers.end() ? std::nullopt : std::optional<std::int32_t>(found->second);
    }
    std::int32_t GameVersion() const override { return Version; }
    std::string ActiveSceneName() const override { return Scene; }
    double GameTime() const override { return Game; }
    double RealTimeSinceStartup() const override { return Real; }
    std::int64_t UtcNowSeconds() const override { return Utc; }
    std::int64_t ServerTimestamp() const override { return Utc; }
    std::optional<std::string> GetStringPreference(const std::string& key) const override {
        const auto found = Strings.find(key);
        return found == Strings.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    std::optional<std::int32_t> GetIntPreference(const std::string& key) const override {
        const auto found = Ints.find(key);
        return found == Ints.end() ? std::nullopt : std::optional<std::int32_t>(found->second);
    }
    void SetStringPreference(const std::string& key, const std::string& value) override {
        Strings[key] = value;
    }
    void DeletePreference(const std::string& key) override {
        // The key goes from both maps, whichever type it was stored as. Erasing a missing key does
        // nothing.
        Strings.erase(key);
        Ints.erase(key);
    }
    void SavePreferences() override { ++Saves; }
    // The prefix shows that text went through translation and which key was used: "busy" becomes
    // "text:busy".
    std::string Translate(std::string_view key) const override { return "text:" + std::string(key); }
    // The text is kept and the float argument dropped, so tests cannot check that value here.
    void DisplayBlockingMessage(const std::string& text, float) override { BlockingMessages.push_back(text); }
};

// Membership, host role and member list are separate settings that the fake does not keep
// consistent; a test that needs a realistic party has to set them together.
class FakeParty : public IMatchmakingParty {
public:
    bool InParty = true;
    bool Host = true;
    std::optional<std::string> Code = std::string("abcd");
    // Starts empty even though InParty is true, so PartyCount is 0 and LocalMember is nullopt
    // until the test adds members.
    std::vector<MatchmakingPartyMember> MemberList;
    // Has the same default as FakeEnvironment::User, but the two are separate fields: changing one
    // leaves the other at 42.
    std::int32_t LocalUser = 42;
    // Every call is kept, including those that pass nullopt, so a test can tell cleared pings from
    // pings that were not sent.
    std::vector<std::optional<RegionPings>> SharedPings;
    std::vector<std::string> SentTicketIDs;
    std::vector<std::string> SentServerIDs;
    // Handed out by reference, so raising it from the test reaches whoever subscribed through
    // EventReceived.
    vireo::MulticastEvent<PartyEventType, std::optional<std::string>> Events;
    vireo::MulticastEvent<> Gone;

    bool IsLocalPlayerInParty() const override { return InParty; }
    // Host alone is not enough: with InParty false and Host still true, the local player is not
    // reported as host.
    bool IsLocalPlayerHost() const override { return InParty && Host; }
    std::int32_t PartyCount() const override { return static_cast<std::int32_t>(MemberList.size()); }
    std::optional<std::string> InviteCode() const override { return Code; }
    std::vector<MatchmakingPartyMember> Members() const override { return MemberList; }
    std::optional<MatchmakingPartyMember> LocalMember() const override {
        for (const auto& member : MemberList) {
            if (member.UserID == LocalUser) return member;
        }
        return std::nullopt;
    }
    void SetGameServerPings(const std::optional<RegionPings>& pings) override {
        SharedPings.push_back(pings);
    }
    void SendTicketID(const std::string& ticketID) override { SentTicketIDs.push_back(ticketID); }
    void SendServerID(const std::string& serverID) override { SentServerIDs.push_back(serverID); }
    vireo::MulticastEvent<PartyEventType, std::optional<std::string>>& EventReceived() override {
        return Events;
    }
    vireo::MulticastEvent<>& Disconnected() override { return Gone; }
};

// Host lookups that the test completes; a region's host name maps to its answer.
class ManualLookup : public IHostLookup {
public:
    // Keyed by host name, holding the latest promise for each. Guarded by Mutex, as is Calls.
    std::map<std::string, std::promise<std::vector<std::string>>> Promises;
    std::mutex Mutex;
    std::shared_future<std::vector<std::string>> Lookup(const std::string& hostName) override {
        std::lock_guard lock(Mutex);
        ++Calls;
        // A repeated lookup of a host replaces its promise. If the earlier one was unanswered,
        // whoever waits on its future gets a broken_promise error.
        Promises[hostName] = std::promise<std::vector<std::string>>();
        return Promises[hostName].get_future().share();
    }
    // False while the worker has not asked yet.
    bool Answer(const std::string& hostName, std::vector<std::string> addresses) {
        std::lock_guard lock(Mutex);
        const auto found = Promises.find(hostName);
        if (found == Promises.end()) return false;
        // A promise takes one value, so answering a host twice without a new lookup in between
        // throws std::future_error.
        found->second.set_value(std::move(addresses));
        return true;
    }
    // Lookups asked for so far, over every pass.
    std::size_t Asked() {
        std::lock_guard lock(Mutex);
        return Calls;
    }
    // Counted separately because Promises does not grow when a later pass asks for the same hosts:
    // two passes over four hosts give 8 here and 4 entries there.
    std::size_t Calls = 0;
};

// Done and Ms are set independently; a test finishing a ping normally sets both before the next
// Update.
class ManualPing : public IPing {
public:
    bool Done = false;
    std::int32_t Ms = Unfinished;
    bool IsDone() const override { return Done; }
    std::int32_t Time() const override { return Ms; }
};

class ManualPings : public IPingFactory {
public:
    // The pointers do not own the pings. They are valid only as long as the code that called
    // StartPing keeps its ping alive.
    std::vector<std::pair<std::string, ManualPing*>> Started;
    std::unique_ptr<IPing> StartPing(const std::string& address) override {
        auto ping = std::make_unique<ManualPing>();
        // The raw pointer is taken before ownership passes to the caller, which gives the test a
        // handle for finishing the ping later.
        Started.emplace_back(address, ping.get());
        return ping;
    }
};

// Raising Changed notifies subscribers but leaves Status at Verified, so code under test learns of
// a lost network from the event and not by asking.
class FakeReachability : public vireo::IReachabilityVerifier {
public:
    vireo::MulticastEvent<vireo::ReachabilityStatus> Changed;
    vireo::MulticastEvent<vireo::ReachabilityStatus>& StatusChanged() override { return Changed; }
    vireo::DeviceReachability Reachability() const override {
        return vireo::DeviceReachability::LocalAreaNetwork;
    }
    vireo::ReachabilityStatus Status() const override { return vireo::ReachabilityStatus::Verified; }
};

}  // namespace skyrend::online::test

namespace skyrend::online::test {

// Only endpoint connects and disconnects are recorded. The other operations are inert, so a
// connect through another route leaves no trace in Connects.
class RecordingVireo : public vireo::IVireoService {
public:
    std::vector<std::vector<vireo::connection::Endpoint>> Connects;
    int Disconnects = 0;

    bool ProcessSnapshots() const override { return true; }
    void SetProcessSnapshots(bool) override {}
    bool SpawnFacades() const override { return false; }
    void SetSpawnFacades(bool) override {}
    double NetworkTime() const override { return 0; }
    bool AutoTickNetworkTime() const override { return false; }
    void SetAutoTickNetworkTime(bool) override {}
    void Connect(std::vector<vireo::connection::Endpoint> endpoints) override {
        Connects.push_back(std::move(endpoints));
    }
    void Connect(std::span<const std::uint8_t>) override {}
    void CreateCustomGame(const vireo::CustomGameParameters&) override {}
    void ConnectWithServerID(const std::string&) override {}
    void ConnectWithServerCode(const std::string&) override {}
    void ConnectViaMatchmaking(std::int32_t) override {}
    void ConnectToLoopback() override {}
    void ConnectToSkillz(const std::string&, const std::optional<std::string>&,
                         const std::optional<std::string>&, const vireo::RoomParameters&) override {}
    void ConnectToPractice(const skyrend::data::UserLoadoutData&, std::int32_t) override {}
    skyrend::data::ServerUserData CreateOfflineUserData() const override { return {}; }
    void Disconnect() override { ++Disconnects; }
    vireo::IEntityFacade* GetEntityFacade(const vireo::INetworkedEntity&) const override { return nullptr; }
    void DespawnFacade(vireo::INetworkedEntity&) override {}
    void UnregisterFacade(vireo::INetworkedEntity&) override {}
    void RegisterFacade(vireo::INetworkedEntity&, vireo::IEntityFacade&) override {}
    vireo::IEntityFacade* SpawnFakeEntityFacade(vireo::INetworkedEntity&) override { return nullptr; }
    vireo::Pooled<vireo::DataWriter> BeginMessage(std::uint16_t) override {
        // There is no writer to hand out, so code that tries to send a message fails loudly.
        throw std::logic_error("no messages");
    }
    void EndMessage(vireo::Pooled<vireo::DataWriter>, vireo::QoSChannel) override {}
    void AddMessageListener(std::uint16_t, const vireo::GameClientMessageHandler&) override {}
    void RemoveMessageListener(std::uint16_t, const vireo::GameClientMessageHandler&) override {}
};

}  // namespace skyrend::online::test
