// The connection and transport scenarios: servers, connections, approval, reliable and fragmented messages
// with and without simulated loss, duplication, latency and jitter, and the simulator's own effect.

#include <algorithm>
#include <array>
#include <thread>
#include <vector>

#include "devtools/netcode_checks/Receiver.h"
#include "devtools/netcode_checks/Tests.h"
#include "netcode/connection/KeyUtils.h"
#include "netcode/server/ServerClientApproval.h"

namespace vireo::debug {
namespace {

// Number of full cycles in the scenarios that loop; each cycle sets up its own server and client.
constexpr int Iterations = 100;
constexpr std::int32_t ExchangeBytes = 32;

// Read by position: Loss sets just the third figure, LatencyJitter the first two, and Full all
// four.
constexpr SimulatorValues Loss{0, 0, 20, 0};
constexpr SimulatorValues LatencyJitter{200, 200, 0, 0};
constexpr SimulatorValues Full{200, 200, 20, 10};

// Approves or denies as the scenario says and counts its decisions.
class ApprovalHandler final : public Held {
public:
    explicit ApprovalHandler(Tests& suite) : _suite(suite) {}

    // Each branch raises its counter before it answers. The scenario can therefore check the
    // counter as soon as it sees the effect of the answer, with no further wait for the count.
    void Decide(const std::shared_ptr<ServerClientApproval>& approval) {
        _suite.OnWorker([&] {
            if (ApproveClients) {
                ++ApprovedClients;
                _suite.Console().Log("Approving client");
                approval->Approve();
            } else {
                ++DeniedClients;
                _suite.Console().Log("Denying client");
                approval->Deny({});
            }
        });
    }

    // Atomic because the scenario sets and reads these from its own thread while decisions are
    // made on a worker.
    std::atomic<bool> ApproveClients{true};
    std::atomic<std::int32_t> ApprovedClients{0};
    std::atomic<std::int32_t> DeniedClients{0};

private:
    Tests& _suite;
};

}  // namespace

// The scenario asks for no particular port and reads back the one in use, where zero stands for
// not bound.
Routine Tests::TestCreateServer() {
    GameServer& server = StartServer();
    Assert(server.Port() != 0, "Server was not bound to a port");
    Console().Log("Server bound to port {0}", server.Port());
    co_yield Wait;
}

// Starts and tears down a server and a client 100 times without waiting for the connection, then
// runs one ordinary connection to show that those cycles left nothing behind that prevents it.
Routine Tests::TestRapidStartStop() {
    for (int cycle = 0; cycle < Iterations; ++cycle) {
        GameServer& server = StartServer();
        const auto token = IssueToken(*MakeTokenFactory(), server.Port(), -1, -1, 0, 0);
        GameClient& client = CreateClient({}, false);
        client.Connect(token);
        // Torn down while the connection is still being set up.
        Cleanup();
        co_yield Wait;
    }
    // A nested routine does not advance by itself. Each MoveNext runs it to its next yield, and
    // the yield here passes that pause on to whoever steps this routine.
    Routine loopbackTest = TestConnectSingleClient();
    while (loopbackTest.MoveNext()) co_yield Wait;
    co_yield Wait;
}

Routine Tests::TestConnectSingleClient() {
    GameServer& server = StartServer();
    const auto token = IssueToken(*MakeTokenFactory(), server.Port(), 30, 1, 0, 0);
    GameClient& client = CreateClient();
    client.Connect(token);
    // The client's view comes first, then the server's: the two ends keep their own state, so a
    // connected client does not prove that the server lists it yet.
    for (Routine wait = ConnectionWait(client); wait.MoveNext();) co_yield Wait;
    Stopwatch sw;
    for (Routine wait = RemoteClientWait(server, sw); wait.MoveNext();) co_yield Wait;
    co_yield Wait;
}

// Two rounds with the same server, client and handler: the first connection is approved, the
// second denied. The server's client collection has to be empty between them, or the last check
// could see the client of the first round.
Routine Tests::TestApproval() {
    GameServer& server = StartServer();
    ApprovalHandler& handler = Hold<ApprovalHandler>(*this);
    // Added before the client connects, so the handler is in place when the first request arrives.
    server.OnApproveClient().Add(&handler, &ApprovalHandler::Decide);
    const auto tokenFactory = MakeTokenFactory();
    GameClient& client = CreateClient();
    client.Connect(IssueToken(*tokenFactory, server.Port(), 30, 1, 0, 0));
    for (Routine wait = ConnectionWait(client); wait.MoveNext();) co_yield Wait;

    Stopwatch sw;
    // The wait ends when the condition holds or the second is over and does not say which, so the
    // asserts after it decide.
    for (Routine wait = TimedWait(sw, 1.0, [&] { return !server.RemoteClients().empty(); });
         wait.MoveNext();) {
        co_yield Wait;
    }
    Assert(server.RemoteClients().size() == 1, "Server client collection incorrect");
    Assert(handler.ApprovedClients == 1, "Approval handler did not approve client!");

    client.Disconnect();
    // The server's worker removes the client when its disconnect arrives or its connection times out.
    while (!server.RemoteClients().empty()) std::this_thread::yield();

    // Changed only after the first client has gone from the server, so the new setting applies to
    // the second connection alone.
    handler.ApproveClients = false;
    client.Connect(IssueToken(*tokenFactory, server.Port(), 30, 1, 1, 1));
    // The denial fails the connection on the client's worker, where its failure handler's failure stays.
    while (client.Status() == ConnectionStatus::Connecting) co_yield Wait;
    for (Routine wait = TimedWait(sw, 1.0, [&] { return handler.DeniedClients != 0; }); wait.MoveNext();) {
        co_yield Wait;
    }
    // Exactly one denial is expected, so a second request from the same attempt would fail here
    // too.
    Assert(handler.DeniedClients == 1, "Approval handler did not deny client!");
    Assert(server.RemoteClients().empty(), "Server client collection incorrect");
    co_yield Wait;
}

Routine Tests::TestMultipleClientSingleServer() {
    std::array<GameClient*, 32> clients{};
    // The count comes from the array, so resizing it changes the server's argument and the number
    // of connections together.
    GameServer& server = StartServer({}, std::int32_t(clients.size()));
    for (Routine connect =
             ConnectInTurn(server, clients, 5, [this](std::size_t) -> GameClient& { return CreateClient(); });
         connect.MoveNext();) {
        co_yield Wait;
    }
    co_yield Wait;
}

// The shared body of the reliable scenarios. Without fragmenting, 32 bytes go to the server and
// back and only their arrival is counted. With it, 4096 bytes go to the server, are compared one
// by one, and no reply is sent. The simulator values are taken by copy because a coroutine keeps
// its parameters in its frame; a reference to a caller's temporary would dangle after the first
// suspension.
Routine Tests::Exchange(SimulatorValues simulator, bool fragmenting) {
    for (int iter = 0; iter < Iterations; ++iter) {
        Stopwatch sw;
        GameServer& server = StartServer(simulator);
        // The body is read and kept only when it will be compared; otherwise the listener just
        // counts.
        Receiver& serverReceiver = Hold<Receiver>(*this, "Server got message",
                                                  fragmenting ? Receiver::Body::Bytes : Receiver::Body::None);
        // Registered before the client connects, so no message can arrive ahead of its listener.
        server.AddMessageListener(TEST_MESSAGE_TYPE_0,
                                  ServerMessageHandler(&serverReceiver, &Receiver::OnServerMessage));
        const auto token = IssueToken(*MakeTokenFactory(), server.Port(), 30, 1, 0, 0);
        GameClient& client = CreateClient(simulator);
        Receiver& clientReceiver = Hold<Receiver>(*this, "Client got message");
        client.AddMessageListener(TEST_MESSAGE_TYPE_0,
                                  GameClientMessageHandler(&clientReceiver, &Receiver::OnClientMessage));
        client.Connect(token);
        for (Routine wait = ConnectionWait(client); wait.MoveNext();) co_yield Wait;
        for (Routine wait = RemoteClientWait(server, sw); wait.MoveNext();) co_yield Wait;

        std::vector<std::uint8_t> testBytes(fragmenting ? Receiver::BodyLength : ExchangeBytes);
        // Varied content makes a misplaced or missing fragment show up in the comparison, where
        // the zeros of a new vector would all look alike.
        if (fragmenting) connection::KeyUtils::GenerateKey(testBytes);
        auto writer = client.BeginMessage(TEST_MESSAGE_TYPE_0);
        writer->WriteBytes(testBytes, std::int32_t(testBytes.size()));
        client.EndMessage(std::move(writer), QoSChannel::Reliable);
        // The larger body gets five seconds instead of one, as all of its fragments must arrive
        // before it counts.
        for (Routine wait =
                 TimedWait(sw, fragmenting ? 5.0 : 1.0, [&] { return serverReceiver.Count() != 0; });
             wait.MoveNext();) {
            co_yield Wait;
        }
        Assert(serverReceiver.Count() > 0, "Server did not receive message");

        if (!fragmenting) {
            // The scenario's only client; when it has gone meanwhile nothing is sent and the wait fails.
            const auto remoteClients = server.RemoteClients();
            if (!remoteClients.empty()) {
                auto reply = server.BeginMessage(TEST_MESSAGE_TYPE_0);
                reply->WriteBytes(testBytes, ExchangeBytes);
                server.EndMessage(remoteClients.front().get(), std::move(reply), QoSChannel::Reliable);
            }
            for (Routine wait = TimedWait(sw, 1.0, [&] { return clientReceiver.Count() != 0; });
                 wait.MoveNext();) {
                co_yield Wait;
            }
            Assert(clientReceiver.Count() > 0, "Client did not receive response");
        } else {
            // Read after the count has risen. The receiver stores the body before it counts, so
            // this copy is the complete message.
            const std::vector<std::uint8_t> serverReceivedBytes = serverReceiver.Received();
            for (std::size_t i = 0; i < testBytes.size(); ++i) {
                // The index is tested first, so a short body fails the assert instead of being
                // read past its end.
                Assert(i < serverReceivedBytes.size() && testBytes[i] == serverReceivedBytes[i],
                       "Server received message does not match");
            }
        }
        // Ends this cycle's server and client; the next cycle creates its own, and the references
        // above must not be used after this.
        Cleanup();
        co_yield Wait;
    }
}

// Has no co_yield, so it is an ordinary function that returns the routine of Exchange; the other
// variants below do the same.
Routine Tests::TestBasicReliable() {
    return Exchange({}, false);
}

Routine Tests::TestBasicPacketLoss() {
    return Exchange(Loss, false);
}

Routine Tests::TestBasicLatencyJitter() {
    return Exchange(LatencyJitter, false);
}

Routine Tests::TestBasicReliableFull() {
    return Exchange(Full, false);
}

Routine Tests::TestBasicReliableFragmenting() {
    return Exchange({}, true);
}

// A lost fragment has to be sent again within the five seconds, or the message stays incomplete
// and is never counted.
Routine Tests::TestReliableFragmentingPacketLoss() {
    return Exchange(Loss, true);
}

// Varying delay can change the order in which fragments arrive; the comparison by index shows
// whether they were put back in place.
Routine Tests::TestReliableFragmentingRandomLatency() {
    return Exchange(LatencyJitter, true);
}

Routine Tests::TestReliableFragmentingFull() {
    return Exchange(Full, true);
}

// Shows that the simulator has an effect: 100 messages go each way on the unreliable channel, and
// a count of exactly 100 is the failure. The waits are thus expected to run their full five
// seconds in each direction.
Routine Tests::TestNetworkSimulator() {
    constexpr std::int32_t numMessages = 100;
    constexpr SimulatorValues lossy{100, 100, 50, 10};
    Stopwatch sw;
    GameServer& server = StartServer(lossy, 32, true);
    Receiver& serverReceiver = Hold<Receiver>(*this, "Server got message ", Receiver::Body::Byte);
    server.AddMessageListener(TEST_MESSAGE_TYPE_0,
                              ServerMessageHandler(&serverReceiver, &Receiver::OnServerMessage));
    const auto token = IssueToken(*MakeTokenFactory(), server.Port(), 30, 1, 0, 0);
    GameClient& client = CreateClient(lossy);
    Receiver& clientReceiver = Hold<Receiver>(*this, "Client got message ", Receiver::Body::Byte);
    client.AddMessageListener(TEST_MESSAGE_TYPE_0,
                              GameClientMessageHandler(&clientReceiver, &Receiver::OnClientMessage));
    client.Connect(token);
    for (Routine wait = ConnectionWait(client); wait.MoveNext();) co_yield Wait;
    for (Routine wait = RemoteClientWait(server, sw); wait.MoveNext();) co_yield Wait;

    for (std::int32_t i = 0; i < numMessages; ++i) {
        auto writer = client.BeginMessage(TEST_MESSAGE_TYPE_0);
        // The loop ends at 99, so each number fits in one byte and the receiver's log shows which
        // ones arrived.
        writer->WriteByte(std::uint8_t(i));
        // Unreliable on purpose: a reliable channel makes up for losses and would hide what is
        // tested here.
        client.EndMessage(std::move(writer), QoSChannel::Unreliable);
    }
    for (Routine wait = TimedWait(sw, 5.0, [&] { return serverReceiver.Count() >= numMessages; });
         wait.MoveNext();) {
        co_yield Wait;
    }
    Assert(serverReceiver.Count() != numMessages, "Server dropped no messsages");

    // A client that has gone would receive nothing, which must not pass for dropped messages.
    const auto remoteClients = server.RemoteClients();
    // Also protects the calls to front() below, which are undefined on an empty collection.
    Assert(!remoteClients.empty(), "Server client collection incorrect");
    for (std::int32_t i = 0; i < numMessages; ++i) {
        auto writer = server.BeginMessage(TEST_MESSAGE_TYPE_0);
        writer->WriteByte(std::uint8_t(i));
        server.EndMessage(remoteClients.front().get(), std::move(writer), QoSChannel::Unreliable);
    }
    for (Routine wait = TimedWait(sw, 5.0, [&] { return clientReceiver.Count() >= numMessages; });
         wait.MoveNext();) {
        co_yield Wait;
    }
    Assert(clientReceiver.Count() != numMessages, "Client dropped no messages");
    Cleanup();
    co_yield Wait;
}

}  // namespace vireo::debug
