/*
 * Drives a real SocketIOClient against a NodePeer server on loopback and checks events,
 * acknowledgements, reconnects, buffering and logging. A typical test connects, registers
 * handlers, emits an event whose name asks the peer for some behaviour, then calls Update in a
 * loop until the expected callbacks are in or ten seconds pass. Connect comes before On
 * throughout, since handlers go with the connection they were added to. The last test runs without
 * a peer, to see a connection fail.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "online/socketio/SocketIOClient.h"
#include "online/socketio/SocketIOSession.h"
#include "support/RecordingLog.h"
#include "support/online/NodePeer.h"

namespace skyrend::online {
namespace {

using namespace std::chrono_literals;

// Given to the peer and also appended to its BaseUrl(), so both ends agree. It has to start with a
// slash, because BaseUrl() ends with the port.
constexpr const char* PeerPath = "/v57/party/connect/socket.io/";

// Runs the client's per-frame processing until `done` holds, and checks that every callback arrives on
// this thread from inside that processing.
class SocketIOClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // peer that did not start.
        if (!Peer.Running()) FAIL() << Peer.Failure();
        Client.SocketConnected.Add(this, &SocketIOClientTest::OnConnected);
        Client.SocketDisconnected.Add(this, &SocketIOClientTest::OnDisconnected);
    }

    std::string Url() const { return Peer.BaseUrl() + PeerPath; }

    // `done` is tested before the deadline and before the first Update: a condition that already
    // holds returns true without processing anything, and one met by the last Update still counts.
    bool Pump(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // Raised only around Update, so a callback run from Connect, Emit or Disconnect
            // itself, or during the sleep, fails CheckCallbackContext.
            _insideUpdate = true;
            Client.Update();
            _insideUpdate = false;
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    void CheckCallbackContext() {
        EXPECT_TRUE(_insideUpdate) << "callback outside the per-frame processing";
        EXPECT_EQ(std::this_thread::get_id(), _mainThread);
    }

    // The returned handler keeps a reference to `into`, so the vector has to outlive every Update
    // that can deliver to it.
    SocketIOClientCallback Record(std::vector<SocketIOPacket>& into) {
        return [this, &into](const SocketIOPacket& packet) {
            CheckCallbackContext();
            into.push_back(packet);
        };
    }

    void ConnectAndWait(const QueryParameters& query = {}) {
        Client.Connect(Url(), query);
        // No Update runs between Connect and On, so the greeting cannot be delivered before its
        // handler exists.
        Client.On("hello", Record(Hellos));
        ASSERT_TRUE(Pump([&] { return Client.Connected() && !Hellos.empty(); }));
    }

    void OnConnected() {
        CheckCallbackContext();
        ++Connects;
    }
    void OnDisconnected() {
        CheckCallbackContext();
        ++Disconnects;
    }

    // Declaration order matters: Log exists before Client is built from it, and Client is
    // destroyed before Peer, so the server outlives the connection.
    test::NodePeer Peer{PeerPath};
    std::shared_ptr<skyrend::test::RecordingLog> Log = std::make_shared<skyrend::test::RecordingLog>();
    SocketIOClient Client{Log};
    std::vector<SocketIOPacket> Hellos;
    int Connects = 0;
    int Disconnects = 0;

private:
    bool _insideUpdate = false;
    std::thread::id _mainThread = std::this_thread::get_id();
};

TEST_F(SocketIOClientTest, QueryParametersArriveAndTheRawPacketReachesOn) {
    EXPECT_FALSE(Client.Connecting());
    EXPECT_FALSE(Client.Connected());
    // The second value holds quotes, a space, `&` and `=`. Sent unescaped, `&c=d` would split off
    // as a parameter of its own and the comparison below would fail.
    Client.Connect(Url(), {{"party_id", "p-1"}, {"user_state", R"({"alias":"a b&c=d"})"}});
    EXPECT_TRUE(Client.Connecting());
    Client.On("hello", Record(Hellos));
    ASSERT_TRUE(Pump([&] { return !Hellos.empty(); }));
    EXPECT_TRUE(Client.Connected());
    EXPECT_EQ(Connects, 1);

    EXPECT_EQ(Hellos[0].Type, SocketIOPacketType::Event);
    // rfind with position 0 matches only at the start, so this checks that Data still holds the
    // whole event array, name included, and not just its arguments.
    EXPECT_EQ(Hellos[0].Data.rfind(R"(["hello",{)", 0), 0u) << Hellos[0].Data;
    const auto hello = SocketIOClient::DecodeFirstEventParameter<nlohmann::json>(Hellos[0]);
    const nlohmann::json& query = hello["query"];
    EXPECT_EQ(query["party_id"], "p-1");
    EXPECT_EQ(query["user_state"], R"({"alias":"a b&c=d"})");
    // EIO and transport were not passed to Connect; the client adds them to the caller's
    // parameters.
    EXPECT_EQ(query["EIO"], "4");
    EXPECT_EQ(query["transport"], "websocket");

    // Both flags fall at once, but the event is raised by a later Update, hence the wait.
    Client.Disconnect();
    EXPECT_FALSE(Client.Connecting());
    EXPECT_FALSE(Client.Connected());
    ASSERT_TRUE(Pump([&] { return Disconnects == 1; }));
}

TEST_F(SocketIOClientTest, ANullMemberIsSentAsNullAndAnAcknowledgementRoundTrips) {
    ConnectAndWait();
    std::vector<SocketIOPacket> echoed;
    std::vector<SocketIOPacket> answers;
    Client.On("echoed", Record(echoed));
    Client.On("answer", Record(answers));
    // Id is set when the server wants an acknowledgement, and EmitAck takes the packet to answer
    // that request. The peer returns what it received as "answer".
    Client.On("question", [this](const SocketIOPacket& packet) {
        ASSERT_TRUE(packet.Id);
        Client.EmitAck(packet, "yes", 3);
    });
    Client.Emit("echo",
                nlohmann::json{{"name", "pilot"}, {"message", WriteOptional(std::optional<std::string>{})}},
                42, "42");
    Client.Emit("askAck");
    ASSERT_TRUE(Pump([&] { return !echoed.empty() && !answers.empty(); }));
    // The peer echoes its arguments as one JSON text, which shows types on the wire: 42 stays a
    // number and "42" a string. The keys come out sorted, so "message" precedes "name" although it
    // was written second.
    EXPECT_EQ(SocketIOClient::DecodeFirstEventParameter<std::string>(echoed[0]),
              R"([{"message":null,"name":"pilot"},42,"42"])");
    EXPECT_EQ(SocketIOClient::DecodeFirstEventParameter<std::string>(answers[0]), R"(["yes",3])");
    // The first parameter is a string, so reading it as a list of integers has to throw instead of
    // yielding an empty list.
    EXPECT_THROW(SocketIOClient::DecodeFirstEventParameter<std::vector<int>>(echoed[0]),
                 nlohmann::json::exception);
}

TEST_F(SocketIOClientTest, AReplacedManagersHandlersStaySilent) {
    std::vector<SocketIOPacket> first;
    std::vector<SocketIOPacket> second;
    Client.Connect(Url(), {{"party_id", "first"}});
    Client.On("hello", Record(first));
    Client.Connect(Url(), {{"party_id", "second"}});
    Client.On("hello", Record(second));
    ASSERT_TRUE(Pump([&] { return !second.empty(); }));
    EXPECT_EQ(SocketIOClient::DecodeFirstEventParameter<nlohmann::json>(second[0])["query"]["party_id"],
              "second");
    // Another round trip on the new manager: anything of the old one would have been delivered by now.
    std::vector<SocketIOPacket> echoed;
    Client.On("echoed", Record(echoed));
    Client.Emit("echo");
    ASSERT_TRUE(Pump([&] { return !echoed.empty(); }));
    EXPECT_TRUE(first.empty());
    // Only the second connection counts; the replaced one never reported itself as open.
    EXPECT_EQ(Connects, 1);
}

TEST_F(SocketIOClientTest, AServerSideDisconnectRaisesSocketDisconnectedAndEndsTheConnection) {
    ConnectAndWait();
    Client.Emit("disconnectMe");
    ASSERT_TRUE(Pump([&] { return Disconnects == 1; }));
    EXPECT_FALSE(Client.Connected());
    // Connecting() is false too: unlike a lost link, a disconnect ordered by the server starts no
    // new attempt.
    EXPECT_FALSE(Client.Connecting());
}

TEST_F(SocketIOClientTest, ALostLinkReconnectsByItself) {
    ConnectAndWait();
    Client.Emit("dropMe");
    // One connect and one hello come from ConnectAndWait, the second of each from the reconnect.
    // The second hello arrives without another On, so handlers survive a reconnect.
    ASSERT_TRUE(Pump([&] { return Disconnects == 1 && Connects == 2 && Hellos.size() == 2; }));
    EXPECT_TRUE(Client.Connected());
}

// Why a connected session ended is logged once, through the redaction; a lost session still reconnects.
TEST_F(SocketIOClientTest, TheReasonASessionEndedIsLoggedOnce) {
    struct Case {
        const char* Request;
        // Null means the request is emitted without an argument, which differs from sending a JSON
        // null.
        nlohmann::json Argument;
        const char* Reason;  // the start of the logged reason
    };
    const Case cases[] = {
        {"garbleMe", nullptr, "parse error"},
        {"floodMe", (4 << 20) + 1, "transport close: read: "},
        {"silenceMe", nullptr, "ping timeout"},
        {"disconnectMe", nullptr, "io server disconnect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Request);
        // All cases share one client and peer, so counts, hellos and log start afresh; otherwise
        // the waits for one disconnect and two hellos would be met or overshot by the previous
        // case.
        Connects = 0;
        Disconnects = 0;
        Hellos.clear();
        Log->Clear();
        // The token travels in the query, so it would show up in any log line that quoted the URL
        // unredacted.
        ConnectAndWait({{"jwt_token", "secret-token"}});
        if (c.Argument.is_null()) {
            Client.Emit(c.Request);
        } else {
            Client.Emit(c.Request, c.Argument);
        }
        // After a server disconnect no second hello comes, and waiting for one would run into the
        // timeout.
        const bool reconnects = std::string_view(c.Reason) != "io server disconnect";
        ASSERT_TRUE(Pump([&] { return Disconnects == 1 && (!reconnects || Hellos.size() == 2); }));
        const std::string prefix = std::string("Socket disconnected: ") + c.Reason;
        int ends = 0;
        for (const auto& entry : Log->Entries()) {
            EXPECT_EQ(entry.Text.find("secret-token"), std::string::npos) << entry.Text;
            // Matches the general prefix first, so a second line with another reason is counted as
            // well and fails the test.
            if (entry.Text.starts_with("Socket disconnected: ")) {
                ++ends;
                EXPECT_TRUE(entry.Text.starts_with(prefix)) << entry.Text;
            }
        }
        EXPECT_EQ(ends, 1);
    }  // the next Connect closes this manager, which then stays silent
}

// A binary event from the server is skipped with a log line; the session goes on.
TEST_F(SocketIOClientTest, ABinaryEventIsSkippedWithALogLineAndTheSessionGoesOn) {
    ConnectAndWait();
    std::vector<SocketIOPacket> binary;
    std::vector<SocketIOPacket> after;
    Client.On("binary", Record(binary));
    Client.On("afterBinary", Record(after));
    Client.Emit("binaryMe");
    // Stops on a disconnect too, so a session ended by the binary packet fails at once instead of
    // after ten seconds.
    ASSERT_TRUE(Pump([&] { return !after.empty() || Disconnects > 0; }));
    EXPECT_EQ(after.size(), 1u);
    EXPECT_TRUE(binary.empty());
    EXPECT_EQ(Disconnects, 0);
    EXPECT_TRUE(Client.Connected());
    EXPECT_EQ(Log->CountContaining(SkippedBinaryPacket), 1);
}

// What is emitted while the client reconnects waits and goes out, in order, once it is back; beyond the
// buffer's bound a packet is dropped with a logged error.
TEST(SocketIOClientBuffer, EmitsDuringAReconnectGoOutOnceItSucceedsWithinTheBound) {
    test::NodePeer peer{PeerPath};
    ASSERT_TRUE(peer.Running()) << peer.Failure();
    const auto log = std::make_shared<skyrend::test::RecordingLog>();
    SocketIOOptions options;
    // Small enough to overflow with three emits; the fixture's client is built without options, so
    // this test makes its own.
    options.MaxBufferedPackets = 2;
    SocketIOClient client{log, options};
    std::vector<std::string> hellos;
    std::vector<std::string> echoed;
    const auto pump = [&](const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            client.Update();
            std::this_thread::sleep_for(2ms);
        }
        return done();
    };
    client.Connect(peer.BaseUrl() + PeerPath, {});
    client.On("hello", [&](const SocketIOPacket& packet) { hellos.push_back(packet.Data); });
    client.On("echoed", [&](const SocketIOPacket& packet) {
        echoed.push_back(SocketIOClient::DecodeFirstEventParameter<std::string>(packet));
    });
    ASSERT_TRUE(pump([&] { return client.Connected() && hellos.size() == 1; }));
    client.Emit("dropMe");
    // Waits until the client has noticed the loss, so that the emits below are buffered and not
    // written to the old link.
    ASSERT_TRUE(pump([&] { return !client.Connected(); }));
    // With a bound of 2, "one" and "two" are kept and "three" is dropped: the newest packet goes,
    // not the oldest. That leaves two echoes and one log line.
    for (const char* word : {"one", "two", "three"}) client.Emit("echo", word);
    ASSERT_TRUE(pump([&] { return hellos.size() == 2 && echoed.size() == 2; }))
        << hellos.size() << " connections, " << echoed.size() << " echoes";
    EXPECT_EQ(echoed, (std::vector<std::string>{R"(["one"])", R"(["two"])"}));
    EXPECT_EQ(log->CountContaining("send buffer full"), 1);
    // Connected again, an emit goes straight out.
    client.Emit("echo", "four");
    ASSERT_TRUE(pump([&] { return echoed.size() == 3; }));
    EXPECT_EQ(echoed.back(), R"(["four"])");
}

TEST(SocketIOClientErrors, AFailedConnectionLogsASocketErrorAndNeverConnects) {
    auto log = std::make_shared<skyrend::test::RecordingLog>();
    SocketIOClient client(log);
    // Port 9 (discard) on loopback: nothing listens in the test environment.
    client.Connect("http://127.0.0.1:9/socket.io/", {{"jwt_token", "secret-token"}});
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Ends at the first warning; the deadline only keeps a silent client from hanging the test.
    while (log->Count(zarvo::LogLevel::Warning) == 0 && std::chrono::steady_clock::now() < deadline) {
        client.Update();
        std::this_thread::sleep_for(2ms);
    }
    // At least one, since further attempts may log again; it also guards the entries[0] access
    // below.
    ASSERT_GE(log->Count(zarvo::LogLevel::Warning), 1);
    const auto entries = log->Entries();
    EXPECT_EQ(entries[0].Text.rfind("Socket error: ", 0), 0u) << entries[0].Text;
    for (const auto& entry : entries) EXPECT_EQ(entry.Text.find("secret-token"), std::string::npos);
    EXPECT_FALSE(client.Connected());
    client.Disconnect();
}

}  // namespace
}  // namespace skyrend::online
