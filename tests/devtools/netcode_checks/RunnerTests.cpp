// The self-test runner: its stops and teardown, failures in a scenario's step and on the engine's workers,
// the teardown order, and the command-line host going on after a failed scenario.

#include <gtest/gtest.h>

#include <array>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "devtools/netcode_checks/Receiver.h"
#include "devtools/netcode_checks/SelfTestRun.h"
#include "devtools/netcode_checks/Tests.h"
#include "netcode/connection/NetcodePublicConnectToken.h"
#include "netcode/server/ServerRoomBase.h"

namespace vireo::debug {
namespace {

// A scenario that starts a server and then stops at `waits` wait points.
Routine WaitsWithAServer(Tests& suite, int waits) {
    suite.StartServer();
    for (int i = 0; i < waits; ++i) co_yield Wait;
}

Routine FailsWith(Tests& suite, std::string text) {
    suite.StartServer();
    suite.CreateClient();
    Tests::Assert(false, text);
    co_yield Wait;
}

// Steps the wrapper to its end; the suite's server count at each stop.
std::vector<std::size_t> ServersAtEachStop(Tests& suite, Routine test) {
    std::vector<std::size_t> counts;
    for (Routine wrapper = suite.BeginRunTest(std::move(test)); wrapper.MoveNext();)
        counts.push_back(suite.ServerCount());
    return counts;
}

TEST(SelfTestRunnerTest, TheWrapperStopsKPlusTwoTimesAndTearsDownBeforeItsLastStop) {
    Tests suite;
    // The server lives through every stop after a scenario step; Cleanup precedes the extra last stop.
    EXPECT_EQ(ServersAtEachStop(suite, WaitsWithAServer(suite, 0)), (std::vector<std::size_t>{1, 0}));
    EXPECT_EQ(ServersAtEachStop(suite, WaitsWithAServer(suite, 3)),
              (std::vector<std::size_t>{1, 1, 1, 1, 0}));
    EXPECT_EQ(ServersAtEachStop(suite, suite.TestCreateServer()), (std::vector<std::size_t>{1, 1, 0}));
}

TEST(SelfTestRunnerTest, AFailedStepTearsDownAndReachesTheCallerWithItsText) {
    for (const std::string text : {"Server did not receive message", ""}) {
        Tests suite;
        try {
            suite.RunTest(FailsWith(suite, text));
            ADD_FAILURE() << "the scenario passed";
        } catch (const SelfTestFailure& failure) {
            EXPECT_EQ(failure.what(), text);
        }
        EXPECT_EQ(suite.ServerCount(), 0u);
        EXPECT_EQ(suite.ClientCount(), 0u);
    }
}

// A listener whose check fails on the server's worker: the failure is recorded there, the message is not
// counted, and the scenario goes on to its own checks.
Routine ListenerCheckFails(Tests& suite, int& countSeen) {
    Stopwatch sw;
    GameServer& server = suite.StartServer();
    Receiver& receiver = suite.Hold<Receiver>(suite, "Server got message!", Receiver::Body::Text, "Hello!");
    server.AddMessageListener(Tests::TEST_MESSAGE_TYPE_0,
                              ServerMessageHandler(&receiver, &Receiver::OnServerMessage));
    GameClient& client = suite.CreateClient();
    client.Connect(Tests::IssueToken(*suite.MakeTokenFactory(), server.Port(), 30, 1, 0, 0));
    for (Routine wait = suite.ConnectionWait(client); wait.MoveNext();) co_yield Wait;
    auto message = client.BeginMessage(Tests::TEST_MESSAGE_TYPE_0);
    message->WriteString("Goodbye!");
    client.EndMessage(std::move(message), QoSChannel::Reliable);
    for (Routine wait = Tests::TimedWait(sw, 5.0, [&] { return !suite.WorkerFailures().empty(); });
         wait.MoveNext();) {
        co_yield Wait;
    }
    countSeen = receiver.Count();
}

TEST(SelfTestRunnerTest, AFailureOnAWorkerIsRecordedWithoutEndingTheScenario) {
    Tests suite;
    int countSeen = -1;
    suite.RunTest(ListenerCheckFails(suite, countSeen));
    EXPECT_EQ(suite.WorkerFailures(), std::vector<std::string>{""});
    EXPECT_EQ(countSeen, 0);
}

// A token whose server entry has an address type the connection layer refuses at once.
Routine ConnectsWithABrokenToken(Tests& suite) {
    const auto token = Tests::IssueToken(*suite.MakeTokenFactory(), 40000, 30, 1, 0, 0);
    auto broken = connection::NetcodePublicConnectToken::Read(token);
    broken->ConnectServers.front().AddressType = connection::NetcodeAddressType(7);
    GameClient& client = suite.CreateClient();
    client.Connect(broken->Write());
    co_yield Wait;
}

TEST(SelfTestRunnerTest, AConnectionRefusedInsideConnectFailsTheScenarioWithItsStatus) {
    Tests suite;
    try {
        suite.RunTest(ConnectsWithABrokenToken(suite));
        ADD_FAILURE() << "the scenario passed";
    } catch (const SelfTestFailure& failure) {
        const std::string text = failure.what();
        EXPECT_TRUE(text.ends_with(" (Error)")) << text;
        EXPECT_GT(text.size(), std::string(" (Error)").size()) << text;
    }
    EXPECT_TRUE(suite.WorkerFailures().empty());
}

// A room whose shutdown (inside its server's Stop) notes the status of the watched clients.
class WatchingRoom final : public ServerRoomBase {
public:
    WatchingRoom(int name, std::vector<std::pair<int, std::vector<ConnectionStatus>>>& seen,
                 std::span<GameClient* const> clients)
        : _name(name), _seen(seen), _clients(clients) {}

protected:
    // Once: the server's destructor shuts its rooms down again.
    void OnRoomStopped() override {
        if (_stopped) return;
        _stopped = true;
        std::vector<ConnectionStatus> statuses;
        for (const GameClient* client : _clients) statuses.push_back(client->Status());
        _seen.emplace_back(_name, std::move(statuses));
    }

private:
    int _name;
    bool _stopped = false;
    std::vector<std::pair<int, std::vector<ConnectionStatus>>>& _seen;
    std::span<GameClient* const> _clients;
};

Routine ConnectsThreeClients(Tests& suite, std::array<GameServer*, 2>& servers,
                             std::array<GameClient*, 3>& clients) {
    servers = {&suite.StartServer(), &suite.StartServer()};
    const auto tokenFactory = suite.MakeTokenFactory();
    for (std::size_t i = 0; i < clients.size(); ++i) {
        clients[i] = &suite.CreateClient();
        // To the server stopped last, which the clients' own disconnects would reach first.
        clients[i]->Connect(Tests::IssueToken(*tokenFactory, servers[1]->Port(), 30, 5, i, i));
        for (Routine wait = suite.ConnectionWait(*clients[i]); wait.MoveNext();) co_yield Wait;
    }
}

TEST(SelfTestRunnerTest, CleanupStopsEveryServerInOrderBeforeAnyClientDisconnects) {
    Tests suite;
    std::array<GameServer*, 2> servers{};
    std::array<GameClient*, 3> clients{};
    for (Routine setUp = ConnectsThreeClients(suite, servers, clients); setUp.MoveNext();) {
    }
    std::vector<std::pair<int, std::vector<ConnectionStatus>>> seen;
    for (int i = 0; i < 2; ++i) {
        servers[std::size_t(i)]->AddRoomInstance(std::make_shared<WatchingRoom>(i, seen, clients), 30,
                                                 nullptr, "");
    }
    suite.Cleanup();
    const std::vector<ConnectionStatus> allConnected(3, ConnectionStatus::Connected);
    EXPECT_EQ(seen, (std::vector<std::pair<int, std::vector<ConnectionStatus>>>{{0, allConnected},
                                                                                {1, allConnected}}));
    EXPECT_EQ(suite.ServerCount(), 0u);
    EXPECT_EQ(suite.ClientCount(), 0u);
}

// A token of `issuer`'s key offered to `suite`'s server; the client's status once it stops connecting.
Routine ConnectsWithATokenOf(Tests& suite, Tests& issuer, ConnectionStatus& seen) {
    GameServer& server = suite.StartServer();
    GameClient& client = suite.CreateClient({}, false);
    client.Connect(Tests::IssueToken(*issuer.MakeTokenFactory(), server.Port(), 30, 1, 0, 0));
    while (client.Status() == ConnectionStatus::Connecting) co_yield Wait;
    seen = client.Status();
}

TEST(SelfTestRunnerTest, EverySuiteDrawsAKeyOfItsOwn) {
    Tests suite;
    Tests other;
    ConnectionStatus own = ConnectionStatus::Connecting;
    ConnectionStatus foreign = ConnectionStatus::Connecting;
    suite.RunTest(ConnectsWithATokenOf(suite, suite, own));
    suite.RunTest(ConnectsWithATokenOf(suite, other, foreign));
    EXPECT_EQ(own, ConnectionStatus::Connected);
    EXPECT_NE(foreign, ConnectionStatus::Connected);
}

Routine Passes(Tests&) {
    co_yield Wait;
}

TEST(SelfTestRunnerTest, TheHostReportsAFailedScenarioAndRunsTheNext) {
    Tests suite;
    const std::array<ScenarioEntry, 2> scenarios{
        ScenarioEntry{"Broken", [](Tests& s) { return FailsWith(s, "Client did not receive response"); }},
        ScenarioEntry{"Fine", &Passes}};
    std::ostringstream out;
    const std::vector<ScenarioResult> results = RunScenarios(suite, scenarios, out);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(results[0].Passed);
    EXPECT_EQ(results[0].Failure, "Client did not receive response");
    EXPECT_TRUE(results[1].Passed);
    const std::string text = out.str();
    EXPECT_NE(text.find("Broken: FAILED: Client did not receive response\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Fine: passed ("), std::string::npos) << text;
}

TEST(SelfTestRunnerTest, TheCommandLineRefusesAnUnknownNameAndListsTheScenarios) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunNetcodeSelfTests("TestNothing", out, err), 2);
    EXPECT_NE(err.str().find("  TestCreateServer\n"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("  TestPriorityQueue\n"), std::string::npos) << err.str();
    EXPECT_EQ(AllScenarios().size(), 25u);
    EXPECT_EQ(RunNetcodeSelfTests("TestCreateServer", out, err), 0);
    EXPECT_NE(out.str().find("1 of 1 netcode self-tests passed"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace vireo::debug
