// The message scenarios: the message API with texts each way, two message types reaching only their own
// listeners, and server messages to every client, to one and to two of four.

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "devtools/netcode_checks/Receiver.h"
#include "devtools/netcode_checks/Tests.h"

namespace vireo::debug {
namespace {

constexpr int Iterations = 100;
// Used in both directions: the server's and the client's listeners are registered under the same
// number and tell the ends apart by where they are registered.
constexpr std::uint16_t MessageApiType = 100;

// A message of one type: its listener must count it, the other type's listener must not.
struct Expectation {
    // A std::function because the entries of one array hold different lambdas.
    std::function<void()> Send;
    // Both receivers are borrowed; the suite holds them, and they must stay alive until the
    // expectation has been checked.
    Receiver* Expected;
    Receiver* Other;
    // The failure texts: Missing when the expected listener counted nothing, Wrong when the other
    // one counted.
    const char* Missing;
    const char* Wrong;
};

// Sends; a timed wait of 2 seconds until the expected listener has counted; then asserts that it has and
// that the other has not. `expectation` outlives the routine.
Routine ExpectOnly(Stopwatch& sw, const Expectation& expectation) {
    // Sending happens inside the routine, so the message goes out only when the routine is
    // stepped. The stopwatch is taken by reference as well and must outlive it.
    expectation.Send();
    for (Routine wait = Tests::TimedWait(sw, 2.0, [&] { return expectation.Expected->Count() != 0; });
         wait.MoveNext();) {
        co_yield Wait;
    }
    Tests::Assert(expectation.Expected->Count() > 0, expectation.Missing);
    // Looked at once, right after the expected listener has counted; there is no extra wait for a
    // late wrong delivery.
    Tests::Assert(expectation.Other->Count() == 0, expectation.Wrong);
}

}  // namespace

// One text goes to the server and another comes back, with a new server and client in each cycle.
// The receivers compare the text before they count, so a wrong text looks like a missing message
// here: the count stays zero, the wait runs out and the assert below it fails.
Routine Tests::TestBasicMessageAPI() {
    for (int iter = 0; iter < Iterations; ++iter) {
        Stopwatch sw;
        GameServer& server = StartServer();
        Receiver& serverReceiver =
            Hold<Receiver>(*this, "Server got message!", Receiver::Body::Text, "Hello!");
        // Both listeners are in place before Connect, so the first message cannot come too early
        // for them.
        server.AddMessageListener(MessageApiType,
                                  ServerMessageHandler(&serverReceiver, &Receiver::OnServerMessage));
        const auto token = IssueToken(*MakeTokenFactory(), server.Port(), 30, 1, 0, 0);
        GameClient& client = CreateClient();
        Receiver& clientReceiver =
            Hold<Receiver>(*this, "Client got message!", Receiver::Body::Text, "Hello, back!");
        client.AddMessageListener(MessageApiType,
                                  GameClientMessageHandler(&clientReceiver, &Receiver::OnClientMessage));
        client.Connect(token);
        for (Routine wait = ConnectionWait(client); wait.MoveNext();) co_yield Wait;
        for (Routine wait = RemoteClientWait(server, sw); wait.MoveNext();) co_yield Wait;

        // A message is begun, filled and then moved into EndMessage; the local writer must not be
        // used after that.
        auto message = client.BeginMessage(MessageApiType);
        message->WriteString("Hello!");
        client.EndMessage(std::move(message), QoSChannel::Reliable);
        for (Routine wait = TimedWait(sw, 1.0, [&] { return serverReceiver.Count() != 0; });
             wait.MoveNext();) {
            co_yield Wait;
        }
        Assert(serverReceiver.Count() > 0, "Server did not receive message");

        // Sent only after the server's receipt has been asserted, so a failure names the direction
        // that broke.
        auto reply = server.BeginMessage(MessageApiType);
        reply->WriteString("Hello, back!");
        // Names no client, so the message goes to every connected one, which here is the single
        // client.
        server.EndMessage(std::move(reply), QoSChannel::Reliable);
        for (Routine wait = TimedWait(sw, 1.0, [&] { return clientReceiver.Count() != 0; });
             wait.MoveNext();) {
            co_yield Wait;
        }
        Assert(clientReceiver.Count() > 0, "Client did not receive response");
        Cleanup();
        co_yield Wait;
    }
    co_yield Wait;
}

// Each end gets two receivers, one per message type. The four sends then run one after another, so
// a count that rises can belong only to the message under test.
Routine Tests::TestBasicMessageTypeHandling() {
    for (int iter = 0; iter < Iterations; ++iter) {
        Stopwatch sw;
        GameServer& server = StartServer();
        Receiver& serverReceived0 =
            Hold<Receiver>(*this, "Server got message 0!", Receiver::Body::Text, "Hello!");
        Receiver& serverReceived1 =
            Hold<Receiver>(*this, "Server got message 1!", Receiver::Body::Text, "Hello!");
        server.AddMessageListener(TEST_MESSAGE_TYPE_0,
                                  ServerMessageHandler(&serverReceived0, &Receiver::OnServerMessage));
        server.AddMessageListener(TEST_MESSAGE_TYPE_1,
                                  ServerMessageHandler(&serverReceived1, &Receiver::OnServerMessage));
        const auto token = IssueToken(*MakeTokenFactory(), server.Port(), 30, 1, 0, 0);
        GameClient& client = CreateClient();
        Receiver& clientReceived0 =
            Hold<Receiver>(*this, "Client got message 0!", Receiver::Body::Text, "Hello, back!");
        Receiver& clientReceived1 =
            Hold<Receiver>(*this, "Client got message 1!", Receiver::Body::Text, "Hello, back!");
        client.AddMessageListener(TEST_MESSAGE_TYPE_0,
                                  GameClientMessageHandler(&clientReceived0, &Receiver::OnClientMessage));
        client.AddMessageListener(TEST_MESSAGE_TYPE_1,
                                  GameClientMessageHandler(&clientReceived1, &Receiver::OnClientMessage));
        client.Connect(token);
        for (Routine wait = ConnectionWait(client); wait.MoveNext();) co_yield Wait;
        for (Routine wait = RemoteClientWait(server, sw); wait.MoveNext();) co_yield Wait;

        // Without a target this reaches all clients, and there is only one.
        const auto serverSends = [&](std::uint16_t type) {
            auto message = server.BeginMessage(type);
            message->WriteString("Hello, back!");
            server.EndMessage(std::move(message), QoSChannel::Reliable);
        };
        const auto clientSends = [&](std::uint16_t type) {
            auto message = client.BeginMessage(type);
            message->WriteString("Hello!");
            client.EndMessage(std::move(message), QoSChannel::Reliable);
        };

        // Each type reaches its own listener only: server to client, then client to server.
        const std::array<Expectation, 4> expectations{{
            {[&] { serverSends(TEST_MESSAGE_TYPE_0); }, &clientReceived0, &clientReceived1,
             "Client did not receive message 0", "Client wrong event handler was triggered for message 0"},
            {[&] { serverSends(TEST_MESSAGE_TYPE_1); }, &clientReceived1, &clientReceived0,
             "Client did not receive message 1", "Client wrong event handler was triggered for message 1"},
            {[&] { clientSends(TEST_MESSAGE_TYPE_0); }, &serverReceived0, &serverReceived1,
             "Server did not receive message 0", "Server wrong event handler was triggered for message 0"},
            {[&] { clientSends(TEST_MESSAGE_TYPE_1); }, &serverReceived1, &serverReceived0,
             "Server did not receive message 1", "Server wrong event handler was triggered for message 1"},
        }};
        // One expectation is finished before the next one sends. The array lives in this routine's
        // frame, so the reference given to ExpectOnly stays valid across the yields.
        for (const Expectation& expectation : expectations) {
            for (Routine expect = ExpectOnly(sw, expectation); expect.MoveNext();) co_yield Wait;
            // The roles swap in the next entry. After message 0, clientReceived0 stands at 1, and
            // for message 1 it is the receiver that must be at 0; without the reset that check
            // would fail.
            expectation.Expected->ResetCount();
            expectation.Other->ResetCount();
        }
        Cleanup();
        co_yield Wait;
    }
    co_yield Wait;
}

// Sends the same type to all four clients, then to the first, then to the first and the last, and
// compares the four counters each time.
Routine Tests::TestServerMessageTargets() {
    std::array<GameClient*, 4> clients{};
    std::array<Receiver*, 4> clientMessageReceivedCounts{};
    Stopwatch sw;
    GameServer& server = StartServer({}, std::int32_t(clients.size()));
    // Stores each counter under its client's index. The checks below pair remoteClients[0] with
    // count(0), so they depend on the server listing its clients in the order in which they
    // connected.
    const auto makeClient = [&](std::size_t clientIndex) -> GameClient& {
        GameClient& client = CreateClient();
        // With an empty line the receiver logs nothing; only its count matters.
        Receiver& counter = Hold<Receiver>(*this, "");
        client.AddMessageListener(TEST_MESSAGE_TYPE_0,
                                  GameClientMessageHandler(&counter, &Receiver::OnClientMessage));
        clientMessageReceivedCounts[clientIndex] = &counter;
        return client;
    };
    for (Routine connect = ConnectInTurn(server, clients, 5, makeClient); connect.MoveNext();) co_yield Wait;
    const auto remoteClients = server.RemoteClients();
    Assert(remoteClients.size() == clients.size(), "Server client collection incorrect");  // indexed below

    const auto count = [&](std::size_t slot) { return clientMessageReceivedCounts[slot]->Count(); };
    // Needed between the three sends, because the checks for zero would otherwise still see the
    // message before.
    const auto resetCounts = [&] {
        for (Receiver* counter : clientMessageReceivedCounts) counter->ResetCount();
    };
    // Serves as both the condition of the wait and the check after it, so the two cannot disagree.
    const auto noneZero = [&] {
        return std::all_of(clientMessageReceivedCounts.begin(), clientMessageReceivedCounts.end(),
                           [](const Receiver* counter) { return counter->Count() != 0; });
    };

    // The message has no body. The receivers read none, so the type alone is enough to be counted.
    server.EndMessage(server.BeginMessage(TEST_MESSAGE_TYPE_0), QoSChannel::Reliable);
    for (Routine wait = TimedWait(sw, 1.0, noneZero); wait.MoveNext();) co_yield Wait;
    Assert(noneZero(), "Some clients did not receive a broadcast");
    resetCounts();

    server.EndMessage(remoteClients[0].get(), server.BeginMessage(TEST_MESSAGE_TYPE_0), QoSChannel::Reliable);
    for (Routine wait = TimedWait(sw, 1.0, [&] { return count(0) != 0; }); wait.MoveNext();) co_yield Wait;
    Assert(count(0) > 0, "Target client did not receive a message");
    // Checked as soon as the target has counted, with no further wait for the other clients.
    Assert(count(1) == 0 && count(2) == 0 && count(3) == 0,
           "Single-target message was sent to one or more other clients!");
    resetCounts();

    // The first and the last client, so the two between them show whether the server sends to a
    // whole range instead of the listed targets.
    const std::array<std::shared_ptr<IServerClient>, 2> targets{remoteClients[0], remoteClients[3]};
    server.EndMessage(targets, server.BeginMessage(TEST_MESSAGE_TYPE_0), QoSChannel::Reliable);
    // Both targets must have counted before the wait ends early; stopping at the first would make
    // the next assert depend on timing.
    for (Routine wait = TimedWait(sw, 1.0, [&] { return count(0) != 0 && count(3) != 0; });
         wait.MoveNext();) {
        co_yield Wait;
    }
    Assert(count(0) >= 1 && count(3) > 0, "Target clients did not receive a message");
    Assert(count(1) == 0 && count(2) == 0, "Multi-target message was sent to wrong clients!");
    Cleanup();
    co_yield Wait;
}

}  // namespace vireo::debug
