// Approval and routing of the game server, with real clients on loopback UDP.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "engine/Console.h"
#include "netcode/client/GameClient.h"
#include "support/GameTestSupport.h"

namespace vireo::test {
namespace {

// Keeps the approvals the server asks about and decides as told.
struct Approver {
    enum class Mode { Suspend, Deny, Approve };
    std::atomic<Mode> Decision{Mode::Suspend};  // set by the test, read on the server's thread
    std::mutex Mutex;
    // In the order the server asked, guarded by Mutex. Holding the shared pointers lets a test
    // decide on an approval even after the server has dropped it.
    std::vector<std::shared_ptr<ServerClientApproval>> Seen;

    void Decide(const std::shared_ptr<ServerClientApproval>& approval) {
        {
            // Held only for the insertion, so that a test can look up an approval while the
            // decision is being carried out.
            std::lock_guard lock(Mutex);
            Seen.push_back(approval);
        }
        switch (Decision) {
            case Mode::Suspend:
                approval->Suspend();
                break;
            case Mode::Deny:
                // The same text is expected in the client's failure event, which shows that the
                // reason travels all the way.
                approval->Deny("api/auth.banned");
                break;
            case Mode::Approve:
                approval->Approve();
                break;
        }
    }
    std::shared_ptr<ServerClientApproval> Get(std::size_t index) {
        std::lock_guard lock(Mutex);
        // Null while the server has not asked that often yet, so tests can poll for an approval
        // instead of guessing when it arrives.
        return index < Seen.size() ? Seen[index] : nullptr;
    }
};

// Turns connection events into text lines, so a test can compare kind, order and number of events
// at once. The status of a failure is left out; its reason is kept.
struct ConnectionEvents {
    std::vector<std::string> Lines;
    void Connected() { Lines.push_back("connected"); }
    void Failed(ConnectionStatus, const std::string& reason) { Lines.push_back("failed " + reason); }
};

// Captures what reaches the engine console.
class ConsoleCapture final : public engine::ILogHandler {
public:
    ConsoleCapture() { engine::Console::SetLogHandler(this); }
    // The console was given a bare pointer to this object, so it has to be withdrawn before the
    // object goes. It resets the handler to none, not to an earlier one, so captures must not be
    // nested.
    ~ConsoleCapture() override { engine::Console::SetLogHandler(nullptr); }
    void LogFormat(engine::LogType, const engine::Object*, std::string_view message) override {
        std::lock_guard lock(mutex);
        lines.emplace_back(message);
    }
    void LogException(const std::exception& e, const engine::Object*) override {
        // Must not lock here: LogFormat takes the same mutex, and std::mutex cannot be locked
        // twice by one thread.
        LogFormat({}, nullptr, e.what());
    }
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex);
        // Returns a copy made under the lock, so the caller can compare it while other threads go
        // on logging.
        return lines;
    }

private:
    std::mutex mutex;
    std::vector<std::string> lines;
};

class GameServerTest : public ::testing::Test {
protected:
    std::unique_ptr<GameClient> MakeClient() {
        auto client = std::make_unique<GameClient>(false, log, GameClientOptions{&ToyRegistry(), {}, {}});
        // The toy types are loaded before the client is handed out, so they are there before any
        // test connects it.
        client->EntityTable().LoadTypes(ToyManifest());
        // Both listeners are in place before Connect can be called, so no event is missed. All
        // clients of a fixture share the one events object.
        client->OnConnected().Add(&events, &ConnectionEvents::Connected);
        client->OnConnectionFailed().Add(&events, &ConnectionEvents::Failed);
        return client;
    }
    // Pumps the client before each check of the condition. A test thread that merely waited would
    // leave the client's queued messages unhandled.
    bool PumpUntil(GameClient& client, const std::function<bool()>& done) {
        return WaitUntil([&] {
            client.PumpMessageQueue();
            return done();
        });
    }

    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
    Approver approver;
    ConnectionEvents events;
    // Declared last and so destroyed first: the server, which may hold a pointer to approver, is
    // gone before approver is.
    TestServer server;
};

TEST(ServerClientApprovalTest, TheFirstDecisionStandsAndLaterOnesAreRefusedOnTheConsole) {
    ConsoleCapture console;
    // No server client is needed to test the states; the slot number is simply kept and given
    // back.
    ServerClientApproval approval(nullptr, 3);
    EXPECT_EQ(approval.ApprovalState(), ClientApprovalState::Pending);
    approval.Suspend();
    // Suspending twice is no error and logs nothing, since Suspended is not a final state.
    approval.Suspend();
    EXPECT_EQ(approval.ApprovalState(), ClientApprovalState::Suspended);
    approval.Deny("full");
    approval.Approve();
    approval.Deny("other");
    EXPECT_EQ(approval.ApprovalState(), ClientApprovalState::Denied);
    EXPECT_EQ(approval.DenyReason(), "full");
    // Two lines for the two calls after the first Deny. The refused Deny also leaves the reason at
    // "full".
    EXPECT_EQ(console.Lines(), (std::vector<std::string>{"Cannot change approval status from Denied",
                                                         "Cannot change approval status from Denied"}));
    EXPECT_EQ(approval.ClientSlot(), 3);
}

TEST_F(GameServerTest, WithoutAHandlerEveryClientIsAcceptedAtOnce) {
    auto client = MakeClient();
    client->Connect(server.Token(7));
    ASSERT_TRUE(PumpUntil(*client, [&] { return client->Status() == ConnectionStatus::Connected; }));
    EXPECT_EQ(client->ClientID(), 7u);
    // Waited for separately, because the server keeps its count on its own thread and the client
    // may see the connection first.
    ASSERT_TRUE(WaitUntil([&] { return server.ConnectedCount() == 1; }));
    EXPECT_TRUE(server.Client(0)->Approved());
    EXPECT_EQ(server.server.RemoteClients().size(), 1u);
}

TEST_F(GameServerTest, ASuspendedApprovalIsAcceptedAtTheTickAfterItIsApprovedFromAnotherThread) {
    // The approver starts in Suspend mode, so the connection stays open until the test decides.
    server.server.OnApproveClient().Add(&approver, &Approver::Decide);
    auto client = MakeClient();
    client->Connect(server.Token(8));
    ASSERT_TRUE(PumpUntil(*client, [&] { return server.server.PendingApprovalCount() == 1; }));
    // Gives a wrong early acceptance time to arrive; the pump that follows would then bring it to
    // light before the status is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    client->PumpMessageQueue();
    EXPECT_EQ(client->Status(), ConnectionStatus::Connecting);
    EXPECT_EQ(server.ConnectedCount(), 0u);
    // The user data of the token is readable while deciding.
    connection::ByteArrayReader userData = approver.Get(0)->GetUserDataSimpleReader();
    EXPECT_EQ(userData.ReadI32(), 8);

    // Neither the server's thread nor the test's. Joining at once means the approval is complete
    // before the test waits for its effect.
    std::thread([&] { approver.Get(0)->Approve(); }).join();
    ASSERT_TRUE(PumpUntil(*client, [&] { return client->Status() == ConnectionStatus::Connected; }));
    EXPECT_EQ(server.ConnectedCount(), 1u);
    EXPECT_EQ(server.server.PendingApprovalCount(), 0u);
    EXPECT_EQ(events.Lines, std::vector<std::string>{"connected"});
}

TEST_F(GameServerTest, ADenialDisconnectsTheClientWithItsReason) {
    std::uint64_t clientID = 9;
    // Denial inside the handler and denial after a suspension must look the same to the client.
    for (Approver::Mode mode : {Approver::Mode::Deny, Approver::Mode::Suspend}) {
        Approver local;
        local.Decision = mode;
        server.server.OnApproveClient().Add(&local, &Approver::Decide);
        // The fixture's event list outlives each pass, so the lines of the previous client have to
        // go.
        events.Lines.clear();
        auto client = MakeClient();
        // A fresh client ID for each pass, so the second attempt does not reuse the first one's
        // identity.
        client->Connect(server.Token(clientID++));
        if (mode == Approver::Mode::Suspend) {
            // The approval has to reach the handler before there is anything to deny.
            ASSERT_TRUE(WaitUntil([&] { return local.Get(0) != nullptr; }));
            local.Get(0)->Deny("api/auth.banned");
        }
        ASSERT_TRUE(PumpUntil(*client, [&] { return !events.Lines.empty(); }));
        EXPECT_EQ(events.Lines, std::vector<std::string>{"failed api/auth.banned"});
        EXPECT_EQ(client->Status(), ConnectionStatus::Disconnected);
        // local ends with this pass, so the server must not keep a pointer to it.
        server.server.OnApproveClient().Remove(&local, &Approver::Decide);
    }
    EXPECT_EQ(server.ConnectedCount(), 0u);
    EXPECT_EQ(server.DisconnectedCount(), 0u);  // never accepted, so never reported
}

TEST_F(GameServerTest, ASuspendedClientThatLeavesIsForgottenWithoutADisconnectEvent) {
    server.server.OnApproveClient().Add(&approver, &Approver::Decide);
    auto client = MakeClient();
    client->Connect(server.Token(10));
    // Pumped, so a connect request lost on a busy machine is sent again.
    ASSERT_TRUE(PumpUntil(*client, [&] { return server.server.PendingApprovalCount() == 1; }));
    client->Disconnect();
    // The server has to drop the pending client first; otherwise the approval below could still be
    // a valid one.
    ASSERT_TRUE(WaitUntil([&] { return server.server.PendingApprovalCount() == 0; }));
    // The approver's shared pointer keeps the object alive, so a late decision works on a real
    // object although its client has gone.
    approver.Get(0)->Approve();
    // A later client's connection is handled after the late approval, so once it is in the
    // server has had its chance to act on the first.
    approver.Decision = Approver::Mode::Approve;
    auto later = MakeClient();
    later->Connect(server.Token(11));
    ASSERT_TRUE(PumpUntil(*later, [&] { return server.ConnectedCount() == 1; }));
    EXPECT_EQ(server.ConnectedCount(), 1u) << "only the later client connects";
    // The first client was never accepted, so its leaving is not reported.
    EXPECT_EQ(server.DisconnectedCount(), 0u);
}

// Server-level listeners that record the first int of each message they see.
struct ServerListeners {
    std::mutex Mutex;
    std::vector<std::string> Seen;
    // Two entry points with different labels, so one object can act as two listeners and the lines
    // show which was called.
    void First(IServerClient& sender, DataReader& reader) { Add("first", sender, reader); }
    void Second(IServerClient& sender, DataReader& reader) { Add("second", sender, reader); }
    void Add(const std::string& who, IServerClient& sender, DataReader& reader) {
        reader.ReadUInt16();  // the acknowledged snapshot of the client's header
        // Both reads come before the lock and the insertion, so a message that is too short throws
        // here and leaves no line in Seen.
        const std::int32_t value = reader.ReadInt32();
        std::lock_guard lock(Mutex);
        Seen.push_back(who + " " + std::to_string(sender.ClientID()) + " " + std::to_string(value));
    }
    std::size_t Count() {
        std::lock_guard lock(Mutex);
        return Seen.size();
    }
};

TEST_F(GameServerTest, ServerListenersOfOneTypeAllReadTheMessageFromItsFirstBodyBit) {
    ServerListeners listeners;
    server.server.AddMessageListener(30, ServerMessageHandler(&listeners, &ServerListeners::First));
    // Same type, second listener. It can only read the same number if the reader is set back to
    // the start of the body after the first one.
    server.server.AddMessageListener(30, ServerMessageHandler(&listeners, &ServerListeners::Second));
    auto client = MakeClient();
    client->Connect(server.Token(11));
    ASSERT_TRUE(PumpUntil(*client, [&] { return client->Status() == ConnectionStatus::Connected; }));
    Pooled<DataWriter> writer = client->BeginMessage(30);
    writer->WriteInt32(1234);
    client->EndMessage(std::move(writer), QoSChannel::Reliable);
    ASSERT_TRUE(PumpUntil(*client, [&] { return listeners.Count() == 2; }));
    // Each line gives listener, client ID and value; the listeners run in the order they were
    // added.
    EXPECT_EQ(listeners.Seen, (std::vector<std::string>{"first 11 1234", "second 11 1234"}));
    // A newly built handler matches the registered one by its object and method, so no copy has to
    // be kept for the removal.
    server.server.RemoveMessageListener(30, ServerMessageHandler(&listeners, &ServerListeners::Second));
    // The first listener is still registered for this type, so the error is about this handler
    // being gone, not about an empty type.
    EXPECT_THROW(
        server.server.RemoveMessageListener(30, ServerMessageHandler(&listeners, &ServerListeners::Second)),
        NetcodeError);
}

TEST_F(GameServerTest, TheServerSimulatorDelaysWhatItsClientsSend) {
    ServerListeners listeners;
    server.server.AddMessageListener(30, ServerMessageHandler(&listeners, &ServerListeners::First));
    server.server.Simulator().SetEnabled(true);
    server.server.Simulator().SetBaseLatency(300);
    auto client = MakeClient();
    client->Connect(server.Token(13));
    ASSERT_TRUE(PumpUntil(*client, [&] { return client->Status() == ConnectionStatus::Connected; }));
    // Taken before the message is even begun, so the measured time includes the whole delay. Only
    // a lower bound is checked, which a slow machine cannot break.
    const auto sent = std::chrono::steady_clock::now();
    Pooled<DataWriter> writer = client->BeginMessage(30);
    writer->WriteInt32(8);
    client->EndMessage(std::move(writer), QoSChannel::Reliable);
    ASSERT_TRUE(PumpUntil(*client, [&] { return listeners.Count() == 1; }));
    EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(300));
}

TEST_F(GameServerTest, AMalformedMessageIsDroppedAndTheClientStaysServed) {
    ServerListeners listeners;
    server.server.AddMessageListener(30, ServerMessageHandler(&listeners, &ServerListeners::First));
    auto client = MakeClient();
    client->Connect(server.Token(12));
    ASSERT_TRUE(PumpUntil(*client, [&] { return client->Status() == ConnectionStatus::Connected; }));
    // Only the header is sent: the listener's first read succeeds and the read of the integer
    // fails.
    client->EndMessage(client->BeginMessage(30),
                       QoSChannel::Reliable);  // no body: the listener reads past it
    Pooled<DataWriter> writer = client->BeginMessage(30);
    writer->WriteInt32(5);
    client->EndMessage(std::move(writer), QoSChannel::Reliable);
    ASSERT_TRUE(PumpUntil(*client, [&] { return listeners.Count() == 1; }));
    // The short message left no trace, and the client's next one was delivered as usual.
    EXPECT_EQ(listeners.Seen, std::vector<std::string>{"first 12 5"});
    bool logged = false;
    for (const auto& entry : server.log->Entries())
        logged |= entry.Text.starts_with("Dropped a malformed message from client 12");
    EXPECT_TRUE(logged);
}

TEST_F(GameServerTest, ConstructionChecksTheKey) {
    // Sixteen bytes, which the constructor must refuse as too short.
    const Bytes shortKey(16, 1);
    try {
        // The constructor itself throws, so no half-built server is left behind; getting past this
        // line is the failure.
        GameServer bad(4, "127.0.0.1", 0, 0, 1, shortKey);
        FAIL() << "a short key was accepted";
    } catch (const NetcodeError& e) {
        EXPECT_EQ(e.Kind(), ErrorKind::ArgumentOutOfRange);
        // The error text is just the name of the offending argument.
        EXPECT_STREQ(e.what(), "privateKey");
    }
}

}  // namespace
}  // namespace vireo::test
