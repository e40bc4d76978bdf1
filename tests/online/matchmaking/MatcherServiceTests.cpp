/*
 * Drives a MatcherService through its states with scripted collaborators: a test starts a search,
 * completes the region pings, answers the ticket and server calls one by one, and checks the
 * state, the calls made and the failures reported. The usual path is InitialPinging,
 * CreatingTicket, Matching, GettingServer, Connecting and back to Idle, with WaitingForParty after
 * the pings for a squad. Matcher time moves through Tick and the fake environment's clocks; only
 * the host lookups are awaited in real time. The rematch fixture near the end adds a match client
 * and the opt-in votes to the same setup.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "online/matchmaking/MatcherService.h"
#include "online/matchmaking/MatcherTestSupport.h"
#include "support/RecordingLog.h"

namespace skyrend::online::test {
namespace {

using namespace std::chrono_literals;
using State = MatcherState;

// Builds a ticket that is still searching. Without a server id the matcher keeps polling the
// ticket; with one it goes on to GettingServer.
data::Ticket OpenTicket(std::vector<std::int32_t> users = {42},
                        std::optional<std::string> server = std::nullopt) {
    data::Ticket ticket;
    ticket.UID = "t-1";
    ticket.Status = "SEARCHING";
    ticket.TeamSize = 4;
    ticket.NumTeams = 2;
    // Users is optional, so the empty list has to be created before the loop can append to it.
    ticket.Users.emplace();
    for (std::int32_t id : users) ticket.Users->push_back(data::TicketUser{id, std::nullopt});
    ticket.ServerUid = std::move(server);
    return ticket;
}

// The UID is the same srv-1 that the tests use in tickets and as the remembered server; a test
// that needs another one overwrites it.
data::ServerInfo Server(std::string status, std::optional<std::string> address = "203.0.113.7:7777") {
    data::ServerInfo server;
    server.UID = "srv-1";
    server.ServerStatus = std::move(status);
    server.NetworkAddress = std::move(address);
    return server;
}

// Wires the matcher to fakes that tests can steer and inspect. Failure texts are collected in
// order; an empty optional among them means that the signal fired without a text, as it does when
// the player leaves a search.
class MatcherServiceTest : public ::testing::Test {
public:
    void OnFailed(const std::optional<std::string>& text) { failures.push_back(text); }

protected:
    void SetUp() override {
        // Playing alone is the default here. Squad tests set InParty and MemberList before they
        // start a search.
        party->InParty = false;
        party->MemberList.clear();
        matcher.Logger = log;
        matcher.Backend = backend;
        matcher.Environment = environment;
        matcher.PartyService = party;
        matcher.VireoService = vireo;
        matcher.MatchmakingContext = context;
        matcher.RequestingGameFailedSignal = failed;
        matcher.ExitButtonPressedSignal = exitPressed;
        matcher.ConnectedToServerSignal = connected;
        // Telemetry goes to the same recording log, from which TelemetryEvents picks it out.
        matcher.TelemetryService = std::make_shared<LoggingTelemetry>(log);
        failed->AddListener({this, &MatcherServiceTest::OnFailed});
        // Initialize takes no arguments, so the fields must be filled first. The rematch fixture
        // depends on this order and sets its own fields before calling this SetUp.
        matcher.Initialize();
        matcher.OnUserDataReceived();
    }
    // failures is declared after matcher and so destroyed before it; disposing here happens while
    // the listener's target is still whole.
    void TearDown() override { matcher.Dispose(); }

    // Starts a search and completes the region pings with the given round trips (all regions answer).
    void StartWithPings(std::int32_t playlist, RegionPings results = {{"US East", 31}, {"Europe", 88}}) {
        // Hosts are named by index, which ties region, lookup answer and ping together: results[1]
        // belongs to host1 and to the second started ping.
        environment->RegionList.clear();
        for (std::size_t i = 0; i < results.size(); ++i) {
            environment->RegionList.push_back(
                {static_cast<std::int32_t>(i), results[i].first, "host" + std::to_string(i)});
        }
        // The count runs on over the searches of one test, so the wait below looks for an
        // increase, not for a fixed number.
        const std::size_t asked = lookup->Asked();
        matcher.StartMatching(playlist);
        ASSERT_EQ(matcher.CurrentState(), State::InitialPinging);
        // One deadline covers both waits, so a lookup that never comes fails an assertion instead
        // of hanging the test.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (lookup->Asked() < asked + results.size() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
        }
        for (std::size_t i = 0; i < results.size(); ++i)
            ASSERT_TRUE(lookup->Answer("host" + std::to_string(i), {"127.0.0.1"}));
        // Lookup answers come back through the dispatcher's queue. Update runs them on this
        // thread, and the pings have been started by the time it returns.
        while (dispatcher.QueuedCount() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        dispatcher.Update();
        ASSERT_EQ(pings->Started.size(), results.size());
        for (std::size_t i = 0; i < results.size(); ++i) {
            pings->Started[i].second->Done = true;
            pings->Started[i].second->Ms = results[i].second;
        }
        // A later search in the same test must find its own pings from index 0 on.
        pings->Started.clear();
        // After these two ticks a playlist search has left InitialPinging: a lone player is in
        // CreatingTicket with the request sent, a squad in WaitingForParty.
        matcher.Tick(0.0f);
        matcher.Tick(0.0f);
    }

    void ToMatching() {
        StartWithPings(3);
        // Checked here as well because a failed ASSERT inside StartWithPings returns from that
        // helper only.
        ASSERT_EQ(matcher.CurrentState(), State::CreatingTicket);
        backend->AnswerTicket(200, OpenTicket());
        ASSERT_EQ(matcher.CurrentState(), State::Matching);
    }

    zarvo::CallbackDispatcher dispatcher;
    std::shared_ptr<FakeReachability> reachability = std::make_shared<FakeReachability>();
    std::shared_ptr<ManualLookup> lookup = std::make_shared<ManualLookup>();
    std::shared_ptr<ManualPings> pings = std::make_shared<ManualPings>();
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<ScriptedBackend> backend = std::make_shared<ScriptedBackend>();
    std::shared_ptr<FakeEnvironment> environment = std::make_shared<FakeEnvironment>();
    std::shared_ptr<FakeParty> party = std::make_shared<FakeParty>();
    std::shared_ptr<RecordingVireo> vireo = std::make_shared<RecordingVireo>();
    std::shared_ptr<vireo::MatchmakingContext> context = std::make_shared<vireo::MatchmakingContext>();
    std::shared_ptr<RequestingGameFailedSignal> failed = std::make_shared<RequestingGameFailedSignal>();
    std::shared_ptr<MatchmakingExitButtonPressedSignal> exitPressed =
        std::make_shared<MatchmakingExitButtonPressedSignal>();
    std::shared_ptr<vireo::ConnectedToServerSignal> connected =
        std::make_shared<vireo::ConnectedToServerSignal>();
    // Must stay below dispatcher, reachability, lookup, pings and log: its initialiser uses them,
    // and members are initialised in order of declaration. Destruction runs the other way, so the
    // matcher and its pinger go before them.
    MatcherService matcher{std::make_unique<MultiPinger>(dispatcher, reachability, lookup, pings, log)};
    std::vector<std::optional<std::string>> failures;
};

// One kind of search and the exact ticket it must send. EventMutator, when set, is stored for the
// playlist before the search starts, and Squad selects the two-member party.
struct GoldenCase {
    const char* Name;
    std::int32_t Playlist;
    std::optional<std::int32_t> EventMutator;
    bool Squad;
    const char* Json;
};

// Runs the cases one after another on the same matcher, so each must end in Idle with the recorded
// calls cleared. Level, Valor and the pings appear only under statistics, while the mutator
// appears only under criteria. Survival, playlist 2, stands out with a maxSearchTime of -1, a
// single number as its PlayFilter and a hidden player search.
TEST_F(MatcherServiceTest, WritesTheGoldenTicketOfEverySearchKind) {
    const GoldenCase cases[] = {
        {"solo versus", 3, std::nullopt, false, R"({
          "teamSize":4,"numTeams":2,"hostUid":42,"maxSearchTime":0,"fastForwardTime":0,
          "users":[{"userId":42,"partyCode":null}],
          "criteria":[{"name":"GameServerVersion","value":"1.57.0.0"},{"name":"Playlist","value":3},
                      {"name":"PlayFilter","value":{"in":[1,4]}},{"name":"Mutator","value":0}],
          "statistics":[{"name":"GameServerVersion","value":"1.57.0.0"},{"name":"Playlist","value":3},
                        {"name":"PlayFilter","value":{"in":[1,4]}},{"name":"Level","value":12},
                        {"name":"Valor","value":300},{"name":"ping:US East","value":31},{"name":"ping:Europe","value":88}]})"},
        {"survival", 2, std::nullopt, false, R"({
          "teamSize":2,"numTeams":2,"hostUid":42,"maxSearchTime":-1,"fastForwardTime":0,
          "users":[{"userId":42,"partyCode":null}],
          "criteria":[{"name":"GameServerVersion","value":"1.57.0.0"},{"name":"Playlist","value":2},
                      {"name":"PlayFilter","value":5},{"name":"Mutator","value":0}],
          "statistics":[{"name":"GameServerVersion","value":"1.57.0.0"},{"name":"Playlist","value":2},
                        {"name":"PlayFilter","value":5},{"name":"Level","value":12},
                        {"name":"Valor","value":300},{"name":"ping:US East","value":31},{"name":"ping:Europe","value":88}]})"},
        {"event", 7, 9, false, R"({
          "teamSize":3,"numTeams":2,"hostUid":42,"maxSearchTime":0,"fastForwardTime":0,
          "users":[{"userId":42,"partyCode":null}],
          "criteria":[{"name":"GameServerVersion","value":"1.57.0.0"},{"name":"Playlist","value":7},
                      {"name":"PlayFilter","value":{"in":[0]}},{"name":"Mutator","value":9}],
          "statistics":[{"name":"GameServerVersion","value":"1.57.0.0"},{"name":"Playlist","value":7},
                        {"name":"PlayFilter","value":{"in":[0]}},{"name":"Level","value":12},
                        {"name":"Valor","value":300},{"name":"ping:US East","value":31},{"name":"ping:Europe","value":88}]})"},
        {"squad versus", 3, std::nullopt, true, R"({
          "teamSize":4,"numTeams":2,"hostUid":42,"maxSearchTime":0,"fastForwardTime":0,
          "users":[{"userId":42,"partyCode":"abcd"},{"userId":43,"partyCode":"abcd"}],
          "criteria":[{"name":"GameServerVersion","value":"1.57.0.0"},{"name":"Playlist","value":3},
                      {"name":"PlayFilter","value":{"in":[1,4]}},{"name":"Mutator","value":0}],
          "statistics":[{"name":"GameServerVersion","value":"1.57.0.0"},{"name":"Playlist","value":3},
                        {"name":"PlayFilter","value":{"in":[1,4]}},{"name":"Level","value":15},
                        {"name":"Valor","value":250},{"name":"ping:US East","value":40},{"name":"ping:Asia","value":60}]})"},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.Name);
        backend->Created.clear();
        environment->EventMutators.clear();
        if (c.EventMutator) environment->EventMutators[c.Playlist] = *c.EventMutator;
        party->InParty = c.Squad;
        party->MemberList.clear();
        if (c.Squad) {
            // Integer division per member: 11/2 + 20/2 = 15, 301/2 + 200/2 = 250, 31/2 + 50/2 = 40, 121/2
            // = 60.
            party->MemberList = {{42, 11, 301, RegionPings{{"US East", 31}}},
                                 {43, 20, 200, RegionPings{{"US East", 50}, {"Asia", 121}}}};
            // The pings measured here are not what the squad's ticket carries. Europe is absent
            // because neither member lists it, and Asia, known to one member only, is still
            // divided by two: 121/2 = 60.
            StartWithPings(c.Playlist);
            ASSERT_EQ(matcher.CurrentState(), State::WaitingForParty);
            // The measured pings alone leave the matcher waiting; this party event makes it check
            // the squad again and create the ticket.
            party->Events.Raise(PartyEventType::State, std::optional<std::string>{});
        } else {
            StartWithPings(c.Playlist);
        }
        ASSERT_EQ(matcher.CurrentState(), State::CreatingTicket);
        ASSERT_EQ(backend->Created.size(), 1u);
        // The record's own conversion writes a missing squad code as null, so the expected text
        // must contain it.
        EXPECT_EQ(nlohmann::json(backend->Created[0]), nlohmann::json::parse(c.Json));
        EXPECT_EQ(context->HidePlayerSearch, c.Playlist == 2);
        // Three failures in a row use up the attempts, which brings the matcher back to Idle for
        // the next case.
        backend->AnswerTicket(500);
        backend->AnswerTicket(500);
        backend->AnswerTicket(500);
        ASSERT_EQ(matcher.CurrentState(), State::Idle);
        backend->Created.clear();
        failures.clear();
    }
}

TEST_F(MatcherServiceTest, PollsOnTheFirstTickAndOncePerLongFrame) {
    ToMatching();
    // Polls normally wait for the 2 s mark, but the first tick polls whatever its length, so a new
    // ticket is looked at immediately.
    matcher.Tick(0.016f);
    EXPECT_EQ(backend->Count("GetMatcherTicket"), 1);
    backend->AnswerTicket(200, OpenTicket());
    // 0.016 + 1.884 = 1.9 s stays short of the mark, so the count remains 1.
    matcher.Tick(1.884f);  // timer 1.9 s
    EXPECT_EQ(backend->Count("GetMatcherTicket"), 1);
    matcher.Tick(2.2f);  // 1.9 s -> 4.1 s passes the 2 s mark (and 4 s) in one frame
    EXPECT_EQ(backend->Count("GetMatcherTicket"), 2);
    // The ticket now names a server. Handling this answer changes the state and sends the server
    // request itself, with no tick in between.
    backend->AnswerTicket(200, OpenTicket({42}, "srv-1"));
    EXPECT_EQ(matcher.CurrentState(), State::GettingServer);
    EXPECT_EQ(backend->Count("GetServer"), 1) << "the server is polled at once";
}

TEST_F(MatcherServiceTest, ThreeFailuresInARowEndTheSearchAndASuccessBetweenResetsTheCount) {
    StartWithPings(3);
    backend->AnswerTicket(500);
    backend->AnswerTicket(500);
    EXPECT_EQ(matcher.CurrentState(), State::CreatingTicket);
    // The success has to clear the two failures counted so far; otherwise the first 503 below
    // would be the third and end the search.
    backend->AnswerTicket(200, OpenTicket());
    ASSERT_EQ(matcher.CurrentState(), State::Matching);
    for (int poll = 0; poll < 2; ++poll) {
        matcher.Tick(2.0f);
        backend->AnswerTicket(503);  // retried at once
    }
    EXPECT_EQ(matcher.CurrentState(), State::Matching);
    // Third failure of the new run. The text belongs to reading a ticket, not to creating one,
    // because the failures ran out while the matcher was in Matching.
    backend->AnswerTicket(503);
    EXPECT_EQ(matcher.CurrentState(), State::Idle);
    EXPECT_EQ(failures, (std::vector<std::optional<std::string>>{"text:matchmaking.fail.getticket"}));
}

TEST_F(MatcherServiceTest, LeavingATicketAnsweredWith409KeepsSearching) {
    ToMatching();
    exitPressed->Fire();
    EXPECT_EQ(matcher.CurrentState(), State::DeletingSelfFromTicket);
    // The exit reports a failure without a text at once, before the backend has answered the
    // leave.
    EXPECT_EQ(failures, (std::vector<std::optional<std::string>>{std::nullopt}));
    // A 409 refuses the leave, so the matcher returns to Matching and keeps following the ticket.
    // The 404 further down says there is no ticket to leave, which counts as having left.
    backend->AnswerDelete(409);
    EXPECT_EQ(matcher.CurrentState(), State::Matching);
    exitPressed->Fire();
    backend->AnswerDelete(404);
    EXPECT_EQ(matcher.CurrentState(), State::Idle);
    // One message for two exits: the refused leave shows none.
    EXPECT_EQ(environment->BlockingMessages, (std::vector<std::string>{"text:matchmaking.canceled"}));
}

TEST_F(MatcherServiceTest, AStillUnansweredCreationIsLeftOnceItAnswers) {
    StartWithPings(3);
    // No ticket id is known yet, so nothing can be deleted. The state remembers the exit, and the
    // delete goes out as soon as the creation's answer supplies the id; giving up here instead
    // would leave the created ticket behind on the service.
    exitPressed->Fire();
    EXPECT_EQ(matcher.CurrentState(), State::DeletingSelfFromTicket);
    EXPECT_EQ(backend->Count("DeleteSelfFromMatcherTicket"), 0);
    backend->AnswerTicket(200, OpenTicket());
    EXPECT_EQ(backend->Count("DeleteSelfFromMatcherTicket"), 1);
    backend->AnswerDelete(200);
    EXPECT_EQ(matcher.CurrentState(), State::Idle);
}

TEST_F(MatcherServiceTest, JoinsAnAwaitingServerOnlyFromTheMenusAndRemembersIt) {
    environment->Scene = "Gameplay";
    matcher.JoinServerWithServerID("srv-1");
    matcher.Tick(0.016f);
    // The server is ready, but the scene is not the menus, so the answer is not acted on: the
    // matcher stays in GettingServer and asks again later.
    backend->AnswerServer(200, Server("AWAITING_CONNECTIONS", "203.0.113.7:7777,2001:db8::7:7777"));
    EXPECT_EQ(matcher.CurrentState(), State::GettingServer);
    EXPECT_TRUE(vireo->Connects.empty());
    environment->Scene = "Menus";
    // This second is enough to make the next server poll due, and its answer is now handled in the
    // menus.
    matcher.Tick(1.0f);
    backend->AnswerServer(200, Server("AWAITING_CONNECTIONS", "203.0.113.7:7777,2001:db8::7:7777"));
    ASSERT_EQ(matcher.CurrentState(), State::Connecting);
    ASSERT_EQ(vireo->Connects.size(), 1u);
    // Both endpoints of the comma-separated address go into a single connect call.
    EXPECT_EQ(vireo->Connects[0].size(), 2u);
    // The id and the join time are what RestorePreviousServer reads later. The time is kept as
    // decimal text, which is not limited to 32 bits.
    EXPECT_EQ(environment->Strings["LastServerID"], "srv-1");
    EXPECT_EQ(environment->Strings["LastJoinTime"], "1900000000");
    connected->Fire();
    EXPECT_EQ(matcher.CurrentState(), State::Idle);
}

TEST(MatcherNetworkAddress, ParsesOneOrTwoEndpointsOnTheFirstPort) {
    // The IPv6 address has no brackets, so its port is what follows the last colon. It is accepted
    // here behind an IPv4 endpoint; the same text on its own is among the refused ones below.
    const auto both = ParseNetworkAddress("203.0.113.7:7777,2001:db8::7:7777");
    ASSERT_TRUE(both);
    ASSERT_EQ(both->size(), 2u);
    EXPECT_EQ((*both)[0], *vireo::connection::Endpoint::Parse("203.0.113.7", 7777));
    EXPECT_EQ((*both)[1], *vireo::connection::Endpoint::Parse("2001:db8::7", 7777));
    EXPECT_EQ(ParseNetworkAddress("127.0.0.1:9000")->size(), 1u);
    // Refused here are, among others, a missing port, a port above 65535 (70000), a port that is
    // no number, and a host that is no numeric address. The last entry has a good first half: one
    // bad endpoint refuses the whole text.
    for (const char* bad : {"2001:db8::7:7777", "203.0.113.7", "203.0.113.7:70000", "203.0.113.7:x", "",
                            "a.b:1", "203.0.113.7:7777,1"}) {
        EXPECT_FALSE(ParseNetworkAddress(bad)) << bad;
    }
}

TEST_F(MatcherServiceTest, RejoinsTheLastServerWithinFiveMinutesAndForgetsItAfter) {
    environment->Strings["LastServerID"] = "srv-1";
    // 299 seconds is the last age that still counts; the second half of the test shows that 300 is
    // already too old.
    environment->Strings["LastJoinTime"] = std::to_string(environment->Utc - 299);
    matcher.RestorePreviousServer();
    EXPECT_EQ(matcher.CurrentState(), State::GettingServer);
    EXPECT_TRUE(matcher.IsRestoringState());
    matcher.Tick(0.016f);
    backend->AnswerServer(200, Server("STOPPED"));
    EXPECT_EQ(matcher.CurrentState(), State::Idle);
    EXPECT_FALSE(environment->Strings.count("LastServerID")) << "a stopped remembered server is forgotten";
    // A restore that finds its server stopped ends quietly, without a failure signal.
    EXPECT_TRUE(failures.empty());

    environment->Strings["LastServerID"] = "srv-1";
    environment->Strings["LastJoinTime"] = std::to_string(environment->Utc - 300);
    matcher.RestorePreviousServer();
    // The age is judged before anything is asked: the matcher does not leave Idle, and both keys
    // go together so that no half record remains.
    EXPECT_EQ(matcher.CurrentState(), State::Idle);
    EXPECT_FALSE(environment->Strings.count("LastServerID"));
    EXPECT_FALSE(environment->Strings.count("LastJoinTime"));
}

TEST(MatcherStoredTime, ReadsTheSixtyFourBitFormAndTheEarlier32BitOne) {
    EXPECT_EQ(ReadStoredUnixTime(std::string("4102444800"), std::nullopt), 4102444800);  // 2100
    // The int is used when there is no text. Read as unsigned it reaches up to 4294967295; the
    // 2200000000 of the next case is stored as 2200000000 - 4294967296 = -2094967296.
    EXPECT_EQ(ReadStoredUnixTime(std::nullopt, 1'700'000'000), 1'700'000'000);
    // An old build's int past 2038 wrapped negative; read as unsigned it still is the right second.
    EXPECT_EQ(ReadStoredUnixTime(std::nullopt, static_cast<std::int32_t>(2'200'000'000u)), 2'200'000'000);
    // Text that is no number gives an empty result rather than zero, which would look like a valid
    // time.
    EXPECT_FALSE(ReadStoredUnixTime(std::string("soon"), std::nullopt));
    EXPECT_FALSE(ReadStoredUnixTime(std::nullopt, std::nullopt));
}

TEST_F(MatcherServiceTest, ASquadMemberThatIsNotHostWaitsForTheHostsTicket) {
    party->InParty = true;
    // Host decides who creates the ticket. This member shares its pings with the squad and then
    // waits.
    party->Host = false;
    party->LocalUser = 42;
    party->MemberList = {{7, 10, 10, RegionPings{}}, {42, 10, 10, RegionPings{}}};
    StartWithPings(3);
    ASSERT_EQ(matcher.CurrentState(), State::WaitingForParty);
    ASSERT_FALSE(party->SharedPings.empty());
    // The same event makes a host create the ticket; here it must send nothing, or the squad would
    // end up with two tickets.
    party->Events.Raise(PartyEventType::State, std::optional<std::string>{});
    EXPECT_EQ(matcher.CurrentState(), State::WaitingForParty);
    EXPECT_TRUE(backend->Created.empty());
    // The id arrives as a party event and leads straight to Matching, without passing through
    // CreatingTicket. The next poll must ask for this id.
    party->Events.Raise(PartyEventType::TicketId, std::optional<std::string>("t-9"));
    EXPECT_EQ(matcher.CurrentState(), State::Matching);
    matcher.Tick(0.016f);
    ASSERT_EQ(backend->Calls.back().What, "GetMatcherTicket");
    EXPECT_EQ(backend->Calls.back().Argument, "t-9");
}

TEST_F(MatcherServiceTest, EveryStuckStateEndsInIdleWithAFailure) {
    // Leaving while waiting for the squad: no ticket id to leave.
    party->InParty = true;
    party->MemberList = {{42, 1, 1, std::nullopt}, {43, 1, 1, std::nullopt}};
    StartWithPings(3);
    ASSERT_EQ(matcher.CurrentState(), State::WaitingForParty);
    exitPressed->Fire();
    // The matcher goes to Idle directly, since DeletingSelfFromTicket would wait for a delete that
    // has no id to name.
    EXPECT_EQ(matcher.CurrentState(), State::Idle);
    EXPECT_EQ(failures.size(), 1u);

    // A custom game whose stored selection carries no match overrides.
    party->InParty = false;
    failures.clear();
    vireo::CustomGameParameters custom;
    custom.SessionParameters = nullptr;
    environment->CustomSelection = custom;
    // Playlist 0 takes the stored custom selection. Its SessionParameters are null, so the search
    // fails before a server request is sent.
    StartWithPings(0);
    EXPECT_EQ(matcher.CurrentState(), State::Idle);
    EXPECT_EQ(failures, (std::vector<std::optional<std::string>>{"text:matchmaking.fail.requestserver"}));
    EXPECT_TRUE(backend->ServerRequests.empty());

    // A creation answered with success but no ticket counts as a failed creation.
    failures.clear();
    StartWithPings(3);
    // 204 is a success status without a body. Each one still counts as a failed attempt, because
    // the matcher would have no id to poll; the third ends the search.
    for (int attempt = 0; attempt < 3; ++attempt) backend->AnswerTicket(204);
    EXPECT_EQ(matcher.CurrentState(), State::Idle);
    EXPECT_EQ(failures, (std::vector<std::optional<std::string>>{"text:matchmaking.fail.createticket"}));
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error, "Ticket data null "), 3);

    // A restore answered with success but no ticket: nothing to follow.
    failures.clear();
    matcher.RestorePreviousTicket();
    // One such answer is enough here: unlike a creation, the restore is not tried again.
    backend->AnswerTicket(204);
    EXPECT_EQ(matcher.CurrentState(), State::Idle);
    EXPECT_EQ(failures.size(), 1u);

    // A cancel while the creation was out, and the creation then fails.
    failures.clear();
    StartWithPings(3);
    exitPressed->Fire();
    // With the exit pending, a single failure ends the search. Trying again would create a ticket
    // the player has already left.
    backend->AnswerTicket(500);
    EXPECT_EQ(matcher.CurrentState(), State::Idle);
}

TEST_F(MatcherServiceTest, AnOperationRefusedInItsStateChangesNothing) {
    ToMatching();
    // Both calls are refused because a ticket is being followed. The guard logs the method's name
    // with the current state, and the matcher stays in Matching.
    matcher.StartMatching(3);
    matcher.JoinServerWithServerID("x");
    EXPECT_EQ(matcher.CurrentState(), State::Matching);
    EXPECT_EQ(
        log->Count(zarvo::LogLevel::Warning, "Attempted StartMatching while Matcher State was Matching"), 1);
    EXPECT_EQ(log->Count(zarvo::LogLevel::Warning,
                         "Attempted JoinServerWithServerID while Matcher State was Matching"),
              1);
}

TEST_F(MatcherServiceTest, RequestsATournamentServerAndRetriesTheSameRequest) {
    // The match id is text here but is sent as the number hostUid. The given parameters keep their
    // text values, such as "4" for Map, and the matcher appends numeric criteria of its own for
    // Duration, Powerups and GoalLimit.
    matcher.RequestSkillzServer("90210", {{"Map", "4"}, {"GameMode", "2"}});
    ASSERT_EQ(matcher.CurrentState(), State::CreatingCustomGameSession);
    ASSERT_EQ(backend->ServerRequests.size(), 1u);
    EXPECT_EQ(nlohmann::json(backend->ServerRequests[0]), nlohmann::json::parse(R"({
        "serverVersion":"1.57.0.0","hostUid":90210,"teamSize":1,"numTeams":2,"region":"NA","teams":[],
        "criteria":[{"name":"Map","value":"4"},{"name":"GameMode","value":"2"},{"name":"Duration","value":180},
                    {"name":"Powerups","value":0},{"name":"GoalLimit","value":10}]})"));
    backend->AnswerServer(500);
    ASSERT_EQ(backend->ServerRequests.size(), 2u) << "a failed request is sent again at once";
    EXPECT_EQ(nlohmann::json(backend->ServerRequests[1]), nlohmann::json(backend->ServerRequests[0]));
    data::ServerInfo created = Server("CREATING");
    // Differs from the helper's usual srv-1, so the ServerID checked below can only come from this
    // answer.
    created.UID = "srv-9";
    backend->AnswerServer(200, created);
    EXPECT_EQ(matcher.CurrentState(), State::GettingServer);
    EXPECT_EQ(matcher.ServerID(), "srv-9");

    // A match id that is no number cannot name the host: nothing is asked.
    matcher.OnApplicationReload();
    matcher.RequestSkillzServer("match-7", {});
    EXPECT_EQ(matcher.CurrentState(), State::Idle);
    // Still the two requests from the first half: the original and its retry.
    EXPECT_EQ(backend->ServerRequests.size(), 2u);
    EXPECT_EQ(failures, (std::vector<std::optional<std::string>>{"text:matchmaking.fail.requestserver"}));
}

TEST_F(MatcherServiceTest, ReportsSearchStartsAndCancelsToTelemetry) {
    party->InParty = true;
    party->MemberList = {{42, 1, 1, std::nullopt}, {43, 1, 1, std::nullopt}};
    StartWithPings(3);
    exitPressed->Fire();
    party->InParty = false;
    // The list is empty now, yet the third event reports a party_size of 1: a player outside a
    // squad counts as one.
    party->MemberList.clear();
    environment->RegionList.clear();
    matcher.StartMatching(3);  // refused by the pinger: still reported
    // The events are compared as text, so the order of the JSON members matters as well.
    EXPECT_EQ(
        TelemetryEvents(*log),
        (std::vector<std::string>{
            R"(Telemetry event StartMatchmaking {"in_party":true,"party_size":2,"play_shards":3,"opt_in_rematch":false})",
            R"(Telemetry event CancelMatchmaking {"in_party":true,"party_size":2})",
            R"(Telemetry event StartMatchmaking {"in_party":false,"party_size":1,"play_shards":3,"opt_in_rematch":false})"}));
}

}  // namespace
}  // namespace skyrend::online::test

namespace skyrend::online::test {
namespace {

// A connected match on srv-1. Player drives both HasLocalPlayer and LocalPlayerID, so the two
// cannot disagree.
class LocalMatch : public IMatchmakingClient {
public:
    std::optional<std::uint16_t> Player;
    bool Connected() const override { return true; }
    bool HasLocalPlayer() const override { return Player.has_value(); }
    bool LocalPlayerHasTeam() const override { return true; }
    std::optional<std::int32_t> GameModeState() const override { return std::nullopt; }
    void SendPingsForMatching(const RegionPings&) override {}
    std::optional<std::string> ServerID() const override { return "srv-1"; }
    std::optional<std::uint16_t> LocalPlayerID() const override { return Player; }
};

// Sets only the vote of each entry; other members keep their defaults. If a player is listed
// twice, the later vote stays.
OptInVoteMap Votes(std::initializer_list<std::pair<std::uint16_t, game::OptInVote>> votes) {
    OptInVoteMap map;
    for (const auto& [player, vote] : votes) map[player].Vote = vote;
    return map;
}

class MatcherRematchTest : public MatcherServiceTest {
protected:
    void SetUp() override {
        // Both fields must be set before the base SetUp runs, because that is where Initialize is
        // called.
        matcher.ClientService = match;
        matcher.OptInVotesUpdatedSignal = votes;
        MatcherServiceTest::SetUp();
    }
    // Delivers the closing message with an empty reader: the decision rests on the votes received
    // earlier and the local player's id, not on a payload. The reader is passed by reference and
    // lives only for this call.
    void VotesClosed() {
        const std::vector<std::uint8_t> empty;
        vireo::Pooled<vireo::DataReader> reader = vireo::DataReader::Get(empty, 0);
        matcher.OnOptInsCompletedMessage(std::ref(*reader));
    }

    std::shared_ptr<LocalMatch> match = std::make_shared<LocalMatch>();
    std::shared_ptr<OptInVotesUpdatedSignal> votes = std::make_shared<OptInVotesUpdatedSignal>();
};

TEST_F(MatcherRematchTest, TheCountDownStartsAtTheFirstYesAndEndsOnItsTime) {
    environment->Real = 100.0;
    votes->Fire(Votes({{7, game::OptInVote::Waiting}}));
    // A vote that is still Waiting is stored but does not start the countdown.
    EXPECT_FALSE(matcher.OptInRematchingCompleteTime);
    ASSERT_TRUE(matcher.OptInVotes());
    environment->Real = 101.0;
    votes->Fire(Votes({{7, game::OptInVote::Yes}}));
    ASSERT_TRUE(matcher.OptInRematchingCompleteTime);
    // The countdown lasts 9.5 s from the first Yes: 101.0 + 9.5 = 110.5. Had the second Yes at
    // 103.0 restarted it, the end would be 112.5.
    EXPECT_DOUBLE_EQ(*matcher.OptInRematchingCompleteTime, 110.5);
    environment->Real = 103.0;
    votes->Fire(Votes({{7, game::OptInVote::Yes}, {8, game::OptInVote::Yes}}));  // a later Yes keeps it
    EXPECT_DOUBLE_EQ(*matcher.OptInRematchingCompleteTime, 110.5);
    EXPECT_EQ(matcher.OptInVotes()->size(), 2u);
    // The end is judged by the environment's clock, not by adding up tick lengths: both ticks are
    // 0.1 s long, and only the one at 110.5 clears the time. Reaching the end exactly is enough.
    environment->Real = 110.4;
    matcher.Tick(0.1f);
    EXPECT_TRUE(matcher.OptInRematchingCompleteTime);
    environment->Real = 110.5;
    matcher.Tick(0.1f);
    EXPECT_FALSE(matcher.OptInRematchingCompleteTime);
}

TEST_F(MatcherRematchTest, WhenTheVoteClosesOnlyAYesStaysOnTheServer) {
    struct Case {
        const char* name;
        std::optional<OptInVoteMap> votes;
        std::optional<std::uint16_t> player;
        int disconnects;
        int errors;
    };
    // The last two cases cannot be decided, as either the votes or the local player is unknown.
    // The matcher then logs an error and keeps the connection. A player absent from known votes is
    // treated like a No.
    const Case cases[] = {
        {"yes stays", Votes({{7, game::OptInVote::Yes}, {8, game::OptInVote::No}}), 7, 0, 0},
        {"no leaves", Votes({{7, game::OptInVote::No}, {8, game::OptInVote::Yes}}), 7, 1, 0},
        {"waiting leaves", Votes({{7, game::OptInVote::Waiting}}), 7, 1, 0},
        {"no vote leaves", Votes({{8, game::OptInVote::Yes}}), 7, 1, 0},
        {"no votes known", std::nullopt, 7, 0, 1},
        {"no local player", Votes({{7, game::OptInVote::Yes}}), std::nullopt, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        matcher.OnApplicationReload();  // back to Idle: the votes are forgotten
        ASSERT_FALSE(matcher.OptInVotes());
        if (c.votes) votes->Fire(*c.votes);
        match->Player = c.player;
        // Disconnects and log entries add up over the cases, so each case is judged by the
        // increase it causes.
        const int disconnects = vireo->Disconnects;
        const int errors =
            log->Count(zarvo::LogLevel::Error,
                       "OnMsgOptInCompleted will not be executed. Invalid references were encountered.");
        VotesClosed();
        EXPECT_EQ(vireo->Disconnects - disconnects, c.disconnects);
        EXPECT_EQ(
            log->Count(zarvo::LogLevel::Error,
                       "OnMsgOptInCompleted will not be executed. Invalid references were encountered.") -
                errors,
            c.errors);
        // No countdown may remain once the vote has closed, even in the cases that end with an
        // error.
        EXPECT_FALSE(matcher.OptInRematchingCompleteTime);
    }
}

}  // namespace
}  // namespace skyrend::online::test
