// Client and server on simulated sockets, both ticked by the test with its own clock, so that
// hand-shake phases, time-outs and reconnects can be checked to the tick.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "netcode/connection/Client.h"
#include "netcode/connection/ConnectionErrors.h"
#include "netcode/connection/NetworkSimulatorSocket.h"
#include "netcode/connection/PacketIO.h"
#include "netcode/connection/Server.h"
#include "support/ConnectionTestSupport.h"
#include "support/RecordingLog.h"

namespace vireo::connection {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs Client and Server objects against each other through a NetworkSimulatorSocketManager, with
// the fixture's clock as the time handed to their ticks. A step moves the clock, updates the
// simulator, ticks the clients and then the server, so a server's answer waits for the client's
// next tick. The manager's observer records datagrams in one list, and callbacks record
// connections, payloads, state changes and log lines; the tests check these next to the objects'
// own state. Where a peer must misbehave or stay silent, a test leaves it unticked or hands bytes
// to the manager with Deliver.
const Endpoint ServerAt = *Endpoint::Parse("10.0.0.1", 40000);
const Endpoint SilentAt = *Endpoint::Parse("10.0.0.2", 40000);
const Endpoint AttackerAt = *Endpoint::Parse("10.9.9.9", 5555);

struct Sent {
    Endpoint from;
    Endpoint to;
    Bytes bytes;
    // The header is read without a key, so encrypted packets can be counted by type too.
    NetcodePacketType Type() const { return PacketIO::ReadHeader(bytes).PacketType; }
};

class ClientServerTimingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before the server exists, so the record starts with the first datagram.
        manager->SetObserver(
            [this](const Endpoint& from, const Endpoint& to, std::span<const std::uint8_t> data) {
                std::lock_guard lock(mutex);
                // The span does not own its bytes, so they are copied for checks made after the
                // call.
                sent.push_back({from, to, Bytes(data.begin(), data.end())});
            });
        manager->Update(now);
        server = MakeServer(ServerAt, 4);
    }
    void TearDown() override {
        // The observer uses the mutex and the list of sent packets, which are declared after the
        // manager and so destroyed before it. The server goes next for the same reason: its
        // callbacks write to members that would be destroyed first.
        manager->SetObserver({});
        server.reset();
    }

    // The callbacks are in place before Start, so no event can come ahead of them. Start gets
    // false because Step does the ticking.
    std::unique_ptr<Server> MakeServer(const Endpoint& at, int slots) {
        auto made = std::make_unique<Server>(slots, manager->CreateContext(), at.AddressText(), at.Port(),
                                             at.Port(), test::TestProtocolID, test::TestKey(), log);
        made->LogLevel = NetcodeLogLevel::Debug;
        made->OnClientConnected = [this](const auto& client) { connected.push_back(client); };
        made->OnClientDisconnected = [this](const auto& client) { disconnected.push_back(client); };
        made->OnClientMessageReceived = [this](const auto&, std::span<const std::uint8_t> payload) {
            messages.emplace_back(payload.begin(), payload.end());
        };
        made->Start(false);
        return made;
    }

    std::unique_ptr<Client> MakeClient() {
        auto client =
            std::make_unique<Client>([this](const Endpoint& server) -> std::unique_ptr<ISocketContext> {
                auto socket = manager->CreateContext();
                // Port 0 leaves the choice of port to the manager. The client calls this factory
                // when it needs a socket, which is how a resumed connection comes to have a
                // different port.
                socket->Bind(Endpoint::Any(server.Family()), 0, 0);
                return socket;
            });
        Client* raw = client.get();
        // Captures the plain pointer because the unique_ptr is moved out to the caller, while the
        // Client object itself stays where it is. The time is stored with the state.
        client->OnStateChanged = [this, raw](ClientState state) { states.emplace_back(raw, state, now); };
        client->OnDebugLog = [this](const std::string& line) { clientLog.push_back(line); };
        return client;
    }

    // Advances the clock by dt and ticks the clients, then the server.
    void Step(const std::vector<Client*>& clients, double dt = 0.05, bool tickServer = true) {
        // Clock and simulator move before the ticks, so that the peers see what is due at the new
        // time. With no latency the server reads in the same step what a client has just sent.
        now += dt;
        manager->Update(now);
        for (Client* client : clients) {
            client->Tick(now);
        }
        if (tickServer) {
            server->Tick(now);
        }
    }
    // Checks the condition before stepping, so one that already holds costs no time, and once more
    // after the last step. The count goes up by 0.05 to match Step's default dt; the default limit
    // of 5.0 is about 100 steps.
    bool StepUntil(const std::vector<Client*>& clients, const std::function<bool()>& done,
                   double limit = 5.0) {
        for (double spent = 0; spent < limit; spent += 0.05) {
            if (done()) {
                return true;
            }
            Step(clients);
        }
        return done();
    }
    std::unique_ptr<Client> Connected(std::uint64_t clientID, ConnectTokenBytes* tokenOut = nullptr) {
        auto client = MakeClient();
        const ConnectTokenBytes token = test::MakeToken({ServerAt}, clientID);
        if (tokenOut != nullptr) {
            *tokenOut = token;
        }
        client->Connect(token, false);
        // Waits for the list to grow rather than to be non-empty, so the helper also works when
        // earlier clients have connected. The server's callback is the later event: a client can
        // be in state Connected before the server has confirmed it.
        const std::size_t before = connected.size();
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(StepUntil({client.get()}, [&] { return connected.size() > before; }));
        return client;
    }
    // Counts datagrams when they are sent, whether or not the receiver ever reads them. An address
    // left out matches any. It takes the mutex itself, so it must not be called with the mutex
    // held.
    std::size_t CountSent(NetcodePacketType type, const std::optional<Endpoint>& to = {},
                          const std::optional<Endpoint>& from = {}) {
        std::lock_guard lock(mutex);
        std::size_t n = 0;
        for (const auto& s : sent) {
            n += s.Type() == type && (!to || s.to == *to) && (!from || s.from == *from) ? 1 : 0;
        }
        return n;
    }
    // Searches from the newest and returns a copy, which stays valid once the lock is released and
    // the list grows.
    std::optional<Sent> LastSent(NetcodePacketType type) {
        std::lock_guard lock(mutex);
        for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
            if (it->Type() == type) {
                return *it;
            }
        }
        return std::nullopt;
    }
    bool ClientLogged(const std::string& text) const {
        return std::any_of(clientLog.begin(), clientLog.end(),
                           [&](const auto& l) { return l.find(text) != std::string::npos; });
    }
    // Sends a payload and waits until the client's pump thread has put it on the wire.
    void SendAndFlush(Client& client, const Bytes& payload) {
        // Counted before Send: the pump thread may be quick, and a count taken afterwards could
        // already include the payload, leaving the wait below without an end condition.
        const std::size_t before = CountSent(NetcodePacketType::ConnectionPayload, ServerAt);
        client.Send(payload);
        ASSERT_TRUE(test::WaitUntil(
            [&] { return CountSent(NetcodePacketType::ConnectionPayload, ServerAt) > before; }));
    }
    // The body is empty, but the packet is still encrypted with the key for its direction, client
    // to server or the reverse. Callers pass a sequence far above the sender's own, such as
    // 100000, so that it counts as new.
    static Bytes BareDisconnect(std::uint64_t sequence, const NetcodeKey& key) {
        std::array<std::uint8_t, MAX_PACKET_BYTES> out{};
        const std::size_t length = PacketIO::WriteEncryptedPacket(
            out, NetcodePacketType::ConnectionDisconnect, sequence, {}, test::TestProtocolID, key);
        return Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(length));
    }
    // Stands in for the server when the server is not ticked. Two keep-alives in one test need
    // different sequences, or the second would be a replay of the first.
    static Bytes KeepAlive(std::uint64_t sequence, const NetcodeKey& key) {
        std::array<std::uint8_t, MAX_PACKET_BYTES> out{};
        const std::size_t length =
            PacketIO::WriteKeepAlivePacket(out, sequence, 0, 4, test::TestProtocolID, key);
        return Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(length));
    }
    // Suspends and resumes a connected client and lets it send its first reassign; the new endpoint.
    Endpoint ResumeOnNewPort(Client& client) {
        client.SuspendClient();
        EXPECT_TRUE(client.ResumeClient());
        EXPECT_EQ(client.State(), ClientState::Reconnecting);
        // The client's socket is bound to the wildcard address, and its packets appear on the
        // simulated network as coming from loopback with the bound port.
        const Endpoint moved =
            Endpoint::Loopback(AddressFamily::IPv4, static_cast<std::uint16_t>(client.Port()));
        // The server is left unticked, so on return the reassign has been sent but not yet read.
        // Callers can put other packets behind it or never let the server see it.
        Step({&client}, 0.05, /*tickServer*/ false);
        EXPECT_EQ(CountSent(NetcodePacketType::ReassignEndpoint, ServerAt, moved), 1u);
        return moved;
    }
    // Rebuilds the request from the token's fields and copies the private part undecoded. A test
    // can thus send a client's request from an endpoint of its choice without having a client
    // there.
    static PacketIO::ConnectionRequestBytes RequestOf(const ConnectTokenBytes& token) {
        const auto parsed = test::ParseToken(token);
        return PacketIO::WriteConnectionRequest(test::TestProtocolID, parsed.ExpireTimestamp,
                                                parsed.ConnectTokenSequence, parsed.PrivateConnectTokenBytes);
    }
    // A reassign wraps the whole connection request and adds a sequence. No session key goes into
    // it, so holding the request bytes is enough to build one.
    static Bytes Reassign(const ConnectTokenBytes& token, std::uint64_t sequence) {
        std::array<std::uint8_t, MAX_PACKET_BYTES> out{};
        const std::size_t length = PacketIO::WriteReassignEndpoint(out, sequence, RequestOf(token));
        return Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(length));
    }

    // A small epoch keeps sub-microsecond steps exact enough; tokens are made with the real clock and so
    // lie far in this clock's future.
    double now = 1'000'000.0;
    std::shared_ptr<NetworkSimulatorSocketManager> manager = NetworkSimulatorSocketManager::Create();
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::unique_ptr<Server> server;
    std::vector<std::shared_ptr<RemoteClient>> connected;
    std::vector<std::shared_ptr<RemoteClient>> disconnected;
    std::vector<Bytes> messages;
    std::vector<std::tuple<Client*, ClientState, double>> states;
    std::vector<std::string> clientLog;
    // Guards the list of sent packets, because the observer can also run on a client's pump
    // thread.
    std::mutex mutex;
    std::vector<Sent> sent;
};

TEST_F(ClientServerTimingTest, ClientTimesOutAfterTenSecondsWithoutAnswer) {
    auto client = Connected(1);
    ASSERT_EQ(client->State(), ClientState::Connected);
    // The server's last packets reach the client at most one step after the server stops.
    const double serverStopped = now;
    while (client->State() == ClientState::Connected) {
        Step({client.get()}, 0.05, /*tickServer*/ false);
        ASSERT_LT(now - serverStopped, 10.5);
    }
    EXPECT_EQ(client->State(), ClientState::ConnectionTimedOut);
    EXPECT_GE(now - serverStopped, 10.0 - 1e-6);
    // Two steps of 0.05 s make up the margin of 0.1: one for the server's last packet to be read,
    // one for the tick that notices the time-out.
    EXPECT_LE(now - serverStopped, 10.1 + 1e-6);
    // 60 in about 10 s is one per 0.17 s, a loose lower bound on the sending rate.
    EXPECT_GE(CountSent(NetcodePacketType::ConnectionKeepAlive, ServerAt), 60u);  // kept sending meanwhile
}

TEST_F(ClientServerTimingTest, ServerTimesOutASilentClientAfterTheTokensTimeOut) {
    auto client = Connected(2);
    const double lastHeard = connected.at(0)->LastResponseTime();
    while (disconnected.empty()) {
        // Ticks the server alone. The client object stays alive but is never ticked, so it falls
        // silent without sending a disconnect.
        Step({}, 0.05);
        ASSERT_LT(now - lastHeard, 10.5);
    }
    EXPECT_GE(now - lastHeard, 10.0 - 1e-6);
    // Measured from the moment the server last heard the client, so the overshoot is at most one
    // tick, not two as in the client's case.
    EXPECT_LE(now - lastHeard, 10.05 + 1e-6);
    EXPECT_TRUE(log->Contains("timed out"));
    EXPECT_EQ(server->NumConnectedClients(), 0);
}

TEST_F(ClientServerTimingTest, NeverExpiringTokenNeverTimesOut) {
    auto client = MakeClient();
    // The two -1 arguments turn off the token's expiry and its time-out.
    client->Connect(test::MakeToken({ServerAt}, 3, -1, -1), false);
    ASSERT_TRUE(StepUntil({client.get()}, [&] { return connected.size() == 1; }));
    // 400 steps of 0.05 s are 20 s of silence, twice what ends a connection with the default
    // token.
    for (int i = 0; i < 400; ++i) {
        Step({}, 0.05);
    }
    EXPECT_TRUE(disconnected.empty());
    EXPECT_TRUE(connected.at(0)->Connected());
}

TEST_F(ClientServerTimingTest, FallsBackToTheSecondServerAfterThreeSeconds) {
    auto client = MakeClient();
    client->Connect(test::MakeToken({SilentAt, ServerAt}, 4), false);
    const double start = now;
    // A step of zero length starts the first attempt at the start time itself, so the 3 s are
    // counted from there.
    Step({client.get()}, 0.0);
    while (client->CurrentServerEndpoint() == SilentAt) {
        Step({client.get()}, 0.05);
        ASSERT_LT(now - start, 3.5);
    }
    EXPECT_GE(now - start, 3.0 - 1e-9);
    EXPECT_LE(now - start, 3.05 + 1e-9);
    EXPECT_TRUE(ClientLogged("Connection to " + SilentAt.ToString() + " failed, connection timed out"));
    EXPECT_TRUE(ClientLogged("Connecting to " + ServerAt.ToString()));
    // One request when the 0.1 s timer has run out, checked once per tick of 0.05 s.
    const auto requests = CountSent(NetcodePacketType::ConnectionRequest, SilentAt);
    // At most 3 s / 0.1 s = 30 requests plus the one sent at once. Rounding can make a tick just
    // miss the 0.1 s mark and push the request to the next tick; at 0.15 s apiece that still gives
    // 20.
    EXPECT_GE(requests, 20u);
    EXPECT_LE(requests, 31u);
    ASSERT_TRUE(StepUntil({client.get()}, [&] { return client->State() == ClientState::Connected; }));
    // Still requesting when it moved on, so the move itself raised no state change.
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(std::get<1>(states[0]), ClientState::SendingChallengeResponse);
    EXPECT_EQ(std::get<1>(states[1]), ClientState::Connected);
}

TEST_F(ClientServerTimingTest, EndsWithRequestTimedOutWhenNoServerAnswers) {
    auto client = MakeClient();
    // Two endpoints with nobody behind them, at 3 s each, make the 6 s expected below. The
    // tolerance of 0.11 leaves room for one late tick per endpoint.
    client->Connect(test::MakeToken({SilentAt, SilentAt.WithPort(40001)}, 5), false);
    const double start = now;
    Step({client.get()}, 0.0);
    while (client->State() == ClientState::SendingConnectionRequest) {
        Step({client.get()});
        ASSERT_LT(now - start, 6.5);
    }
    EXPECT_EQ(client->State(), ClientState::ConnectionRequestTimedOut);
    EXPECT_NEAR(now - start, 6.0, 0.11);
}

TEST_F(ClientServerTimingTest, MalformedTokensLeaveTheClientWithoutASocket) {
    auto client = MakeClient();
    const ConnectTokenBytes token = test::MakeToken({ServerAt}, 6);
    // One byte short of the 2048 bytes of a netcode connect token, so it is refused before a
    // socket is made and the port stays 0.
    client->Connect(std::span(token).first(2047), false);
    EXPECT_EQ(client->State(), ClientState::InvalidConnectToken);
    EXPECT_EQ(client->Port(), 0);
    // The failed attempt uses the client up: even the complete token is now refused, by an
    // exception rather than a state.
    EXPECT_THROW(client->Connect(token, false), InvalidConnectionOperationError);
}

TEST_F(ClientServerTimingTest, ResumeWithoutAnswerSendsReassignsFromANewPortThenTimesOut) {
    auto client = Connected(7);
    const int oldPort = client->Port();
    client->SuspendClient();
    ASSERT_TRUE(client->ResumeClient());
    EXPECT_EQ(client->State(), ClientState::Reconnecting);
    const int newPort = client->Port();
    EXPECT_NE(newPort, oldPort);
    // Counting by the new port leaves out anything sent from the old one.
    const Endpoint from = Endpoint::Loopback(AddressFamily::IPv4, static_cast<std::uint16_t>(newPort));
    const double resumed = now;
    while (client->State() == ClientState::Reconnecting) {
        Step({client.get()}, 0.05, /*tickServer*/ false);
        ASSERT_LT(now - resumed, 3.5);
    }
    EXPECT_EQ(client->State(), ClientState::ConnectionTimedOut);
    EXPECT_GE(now - resumed, 3.0 - 1e-9);
    EXPECT_LE(now - resumed, 3.05 + 1e-9);
    // Reassigns are paced like connection requests, so the same bounds of 20 and 31 hold for the 3
    // s.
    const auto reassigns = CountSent(NetcodePacketType::ReassignEndpoint, ServerAt, from);
    EXPECT_GE(reassigns, 20u);
    EXPECT_LE(reassigns, 31u);
}

TEST_F(ClientServerTimingTest, ResumeWhileDisconnectedStaysDisconnected) {
    auto client = MakeClient();
    // True does not mean connected: with nothing to resume, the call succeeds and changes no
    // state.
    EXPECT_TRUE(client->ResumeClient());
    EXPECT_EQ(client->State(), ClientState::Disconnected);
}

TEST_F(ClientServerTimingTest, ResumeDuringTheHandshakeRestartsIt) {
    // Holds the client in the middle of the handshake, where it keeps sending its response, until
    // the flag is cleared below.
    server->debugIgnoreChallengeResponse = true;
    auto client = MakeClient();
    client->Connect(test::MakeToken({ServerAt}, 8), false);
    ASSERT_TRUE(
        StepUntil({client.get()}, [&] { return client->State() == ClientState::SendingChallengeResponse; }));
    const int port = client->Port();
    const std::size_t requests = CountSent(NetcodePacketType::ConnectionRequest);
    client->SuspendClient();
    client->ResumeClient();
    EXPECT_EQ(client->State(), ClientState::SendingConnectionRequest);
    // A handshake that starts over keeps its port. A new port and a reassign are for a client that
    // was already connected.
    EXPECT_EQ(client->Port(), port);
    server->debugIgnoreChallengeResponse = false;
    ASSERT_TRUE(StepUntil({client.get()}, [&] { return client->State() == ClientState::Connected; }));
    EXPECT_GT(CountSent(NetcodePacketType::ConnectionRequest), requests);
    EXPECT_EQ(CountSent(NetcodePacketType::ReassignEndpoint), 0u);
}

TEST_F(ClientServerTimingTest, ANetworkChangeAtAnyHandshakeStageStillConnectsWithinTheRetryBudget) {
    // Where the handshake stands when the client's socket is put to sleep and woken: the steps taken
    // before, each ticking the client and, when true, the server after it. A client still in its handshake
    // starts it over on the same port; a connected one moves to a new port, here before the server has
    // heard from it as connected.
    struct Case {
        const char* stage;
        std::vector<bool> serverTicks;
        ClientState state;
        ClientState resumedInto;
    };
    constexpr ClientState requesting = ClientState::SendingConnectionRequest;
    constexpr ClientState responding = ClientState::SendingChallengeResponse;
    const Case cases[] = {
        {"nothing sent", {}, requesting, requesting},
        {"request answered, challenge unread", {true}, requesting, requesting},
        {"challenge answered, response unread", {true, false}, responding, requesting},
        {"response taken, keep-alive unread", {true, true}, responding, requesting},
        {"keep-alive read, server not yet confirmed",
         {true, true, false},
         ClientState::Connected,
         ClientState::Reconnecting},
    };
    // Raised before use, so the cases run with IDs 41 to 45 and no two share a token.
    std::uint64_t clientID = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        // The old server must go before the new one takes the same address. The lists are cleared
        // after that, so nothing left from the previous case is counted.
        server.reset();
        server = MakeServer(ServerAt, 4);
        connected.clear();
        disconnected.clear();
        auto client = MakeClient();
        client->Connect(test::MakeToken({ServerAt}, ++clientID), false);
        for (const bool tickServer : c.serverTicks) {
            Step({client.get()}, 0.05, tickServer);
        }
        ASSERT_EQ(client->State(), c.state);
        const int port = client->Port();

        client->SuspendClient();
        ASSERT_TRUE(client->ResumeClient());
        EXPECT_EQ(client->State(), c.resumedInto);
        // One comparison covers both outcomes: the port must be the same exactly when the
        // handshake restarts, and must differ when the client goes to Reconnecting.
        EXPECT_EQ(client->Port() == port, c.resumedInto == requesting);
        // The limit is the client's own allowance for reaching one server, so a resumed handshake
        // may not use up more than a single attempt.
        EXPECT_TRUE(StepUntil(
            {client.get()}, [&] { return client->State() == ClientState::Connected && !connected.empty(); },
            Client::PreConnectTimeoutSeconds));
        // One more second, in which a leftover packet from before the suspension could still open
        // a second connection or end the first.
        for (int i = 0; i < 20; ++i) {
            Step({client.get()});
        }
        EXPECT_EQ(client->State(), ClientState::Connected);
        EXPECT_EQ(connected.size(), 1u);
        for (const auto& remote : connected) {
            // The server must be sending to the port the client has now, which in the last case is
            // not the one it shook hands from.
            EXPECT_EQ(remote->RemoteEndpoint().Port(), client->Port());
        }
        EXPECT_TRUE(disconnected.empty());
        EXPECT_EQ(server->NumConnectedClients(), 1);
    }
}

TEST_F(ClientServerTimingTest, AHandshakeWhoseRoundTripOutlastsTheRequestIntervalConnects) {
    // 160 ms there and back: the client asks again before the first challenge is back, and answers that
    // first challenge while the server has issued a second.
    manager->LatencyMS = 80;
    auto client = MakeClient();
    client->Connect(test::MakeToken({ServerAt}, 30), false);
    ASSERT_TRUE(StepUntil(
        {client.get()}, [&] { return client->State() == ClientState::Connected && !connected.empty(); },
        Client::PreConnectTimeoutSeconds));
    // Shows that the overlap took place. With a single challenge the test would pass without
    // having tried the case it is for.
    EXPECT_GE(CountSent(NetcodePacketType::ConnectionChallenge), 2u);
    EXPECT_FALSE(log->Contains("Stale challenge response"));
    for (int i = 0; i < 20; ++i) {
        Step({client.get()});
    }
    EXPECT_EQ(client->State(), ClientState::Connected);
    EXPECT_EQ(connected.size(), 1u);
    EXPECT_TRUE(disconnected.empty());
}

TEST_F(ClientServerTimingTest, RequestsAreRefusedForExpiredTokensAndOtherServers) {
    struct Case {
        ConnectTokenBytes token;
        const char* logged;
    };
    TokenFactory factory(test::TestProtocolID, test::TestKey());
    const std::vector<Endpoint> here = {ServerAt};
    const std::vector<Endpoint> otherPort = {ServerAt.WithPort(40001)};
    // The server judges expiry by the time given to its tick, not by the system clock, so the
    // expiry is set from the fixture's clock: 1,000,000 - 100 = 999,900 s after the epoch.
    const auto past =
        std::chrono::system_clock::time_point(std::chrono::seconds(static_cast<long long>(now) - 100));
    const Case cases[] = {
        {factory.GenerateConnectToken(here, past, 10, 10, 1, 1, {}), "Connect token expired"},
        {factory.GenerateConnectToken(otherPort, 600, 10, 1, 1, {}), "Server address not listen in token"},
        {test::MakeToken(here, 1, 600, 10, test::TestKey(99)), "Failed to read private token"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        manager->Deliver(AttackerAt, ServerAt, RequestOf(c.token));
        Step({});
        EXPECT_TRUE(log->Contains(c.logged));
        // Counted over all cases so far and to any address: a refused request is logged but gets
        // no challenge.
        EXPECT_EQ(CountSent(NetcodePacketType::ConnectionChallenge), 0u);
    }
}

TEST_F(ClientServerTimingTest, OneTokenServesOneEndpointPerFamily) {
    const ConnectTokenBytes token = test::MakeToken({ServerAt}, 9);
    const auto request = RequestOf(token);
    const Endpoint second = AttackerAt.WithPort(5556);
    manager->Deliver(AttackerAt, ServerAt, request);
    manager->Deliver(AttackerAt, ServerAt, request);
    Step({});
    // A repeated request from the same endpoint is answered again, as it must be for a client
    // whose first challenge was lost.
    EXPECT_EQ(CountSent(NetcodePacketType::ConnectionChallenge, AttackerAt), 2u);
    manager->Deliver(second, ServerAt, request);
    Step({});
    // The same host on another port counts as another endpoint, and the token is already bound to
    // the first.
    EXPECT_EQ(CountSent(NetcodePacketType::ConnectionChallenge, second), 0u);
    EXPECT_TRUE(log->Contains("Token already used"));
}

TEST_F(ClientServerTimingTest, ATokenMovesToANewEndpointOnceItsOldHandshakeHasTimedOut) {
    // What the token's first endpoint left behind: a half-open handshake, a connection that fell silent
    // (a client whose socket lost its port mid-handshake leaves either), or a connection that moved away
    // by reassign and fell silent there.
    enum class Left { HalfOpen, Connection, MovedConnection };
    for (const Left left : {Left::HalfOpen, Left::Connection, Left::MovedConnection}) {
        SCOPED_TRACE(static_cast<int>(left));
        ConnectTokenBytes token{};
        std::unique_ptr<Client> client;
        Endpoint old = AttackerAt;
        // A lone request leaves the server with a challenge that nobody answers. The other two
        // cases go through a full handshake first.
        if (left == Left::HalfOpen) {
            token = test::MakeToken({ServerAt}, 50);
            manager->Deliver(old, ServerAt, RequestOf(token));
            Step({});
        } else {
            client = Connected(left == Left::Connection ? 51 : 52, &token);
            // The newest entry, since connections from earlier rounds of the loop stay in the
            // list.
            const std::shared_ptr<RemoteClient> remote = connected.back();
            old = remote->RemoteEndpoint();
            if (left == Left::MovedConnection) {
                const Endpoint moved = ResumeOnNewPort(*client);
                // The connection now lives at the new endpoint, while the variable for the old one
                // keeps the address the token was first used from.
                ASSERT_TRUE(StepUntil({client.get()}, [&] { return remote->RemoteEndpoint() == moved; }));
            }
        }
        const Endpoint next = old.WithPort(static_cast<std::uint16_t>(old.Port() + 100));
        const auto challenges = [&](const Endpoint& to) {
            return CountSent(NetcodePacketType::ConnectionChallenge, to);
        };
        // A connected client has had challenges at this address already, so the last check
        // compares with this count instead of zero.
        const std::size_t oldChallenges = challenges(old);
        const double since = now;
        // Asks every 0.5 s until half a second before the time-out. These refused requests must
        // not renew the hold on the token, or it would not be free after the silent second that
        // follows.
        while (now - since < NETCODE_TIMEOUT_SECONDS - 0.5) {
            manager->Deliver(next, ServerAt, RequestOf(token));
            // No client is passed in, so a connected one stays silent here and times out on the
            // server.
            Step({}, 0.5);
        }
        EXPECT_EQ(challenges(next), 0u) << "refused while the old endpoint or the client holds the token";
        while (now - since < NETCODE_TIMEOUT_SECONDS + 0.5) {
            Step({}, 0.5);
        }
        manager->Deliver(next, ServerAt, RequestOf(token));
        Step({});
        EXPECT_EQ(challenges(next), 1u);
        // The binding has moved, not been doubled: the first endpoint is now the one turned away.
        manager->Deliver(old, ServerAt, RequestOf(token));
        Step({});
        EXPECT_EQ(challenges(old), oldChallenges) << "the new endpoint holds it now";
    }
}

TEST_F(ClientServerTimingTest, ReassignOfAClientThatNeverAnsweredItsChallengeIsRefused) {
    const ConnectTokenBytes token = test::MakeToken({ServerAt}, 10);
    manager->Deliver(AttackerAt, ServerAt, RequestOf(token));
    Step({});
    ASSERT_EQ(CountSent(NetcodePacketType::ConnectionChallenge, AttackerAt), 1u);
    const Endpoint moved = AttackerAt.WithPort(6000);
    manager->Deliver(moved, ServerAt, Reassign(token, 1));
    Step({});
    EXPECT_TRUE(
        log->Contains("Received ReassignEndpoint packet from user who never answered Connection Challenge!"));
    // The list is read directly here, so the lock is taken by hand. The check covers all packet
    // types: the proposed address must get no answer whatever.
    std::lock_guard lock(mutex);
    EXPECT_TRUE(std::none_of(sent.begin(), sent.end(), [&](const Sent& s) { return s.to == moved; }));
}

TEST_F(ClientServerTimingTest, ForgedReassignOnlyProposesAnAddressTheClientMustProveWithItsKeys) {
    ConnectTokenBytes token{};
    auto client = Connected(11, &token);
    const Endpoint home = connected.at(0)->RemoteEndpoint();

    // An observer of the clear-text request forges reassigns with fresh sequences.
    manager->Deliver(AttackerAt, ServerAt, Reassign(token, 5000));
    manager->Deliver(AttackerAt, ServerAt, Reassign(token, 5000));  // a copy: ignored
    Step({client.get()});
    // Two copies of one reassign yield one keep-alive, as the second has a sequence already used.
    EXPECT_EQ(CountSent(NetcodePacketType::ConnectionKeepAlive, AttackerAt), 1u);
    manager->Deliver(AttackerAt, ServerAt, Reassign(token, 1ull << 62));
    // 250 steps are 12.5 s, longer than the 10 s time-out, so the connection must have lived on
    // the client's own traffic from its first address.
    for (int i = 0; i < 250; ++i) {
        Step({client.get()});
    }
    EXPECT_EQ(connected.at(0)->RemoteEndpoint(), home);
    EXPECT_TRUE(disconnected.empty());
    EXPECT_EQ(client->State(), ClientState::Connected);
    // The server is still hearing the client, which rules out a connection that merely has not
    // been dropped yet.
    EXPECT_GT(connected.at(0)->LastResponseTime(), now - 0.5);
}

TEST_F(ClientServerTimingTest, AReassignFloodFromOtherPortsDoesNotStrandAResumingClient) {
    ConnectTokenBytes token{};
    auto client = Connected(21, &token);
    const std::shared_ptr<RemoteClient> remote = connected.at(0);
    const Endpoint moved = ResumeOnNewPort(*client);
    // An observer replays the clear-text request from eight other ports before the server reads the
    // client's reassign: each would have replaced the one proposed address.
    const auto forged = [&](int n) { return moved.WithPort(static_cast<std::uint16_t>(moved.Port() + n)); };
    for (int n = 1; n <= 8; ++n) {
        // The sequences rise with n and lie far above the client's own, so none of these is
        // dropped as old.
        manager->Deliver(forged(n), ServerAt, Reassign(token, (1ull << 62) + static_cast<std::uint64_t>(n)));
    }
    // A tick without a step: the server reads the client's packets and the eight others in one go,
    // in order of arrival and with the clock unmoved.
    server->Tick(now);
    ASSERT_EQ(CountSent(NetcodePacketType::ConnectionKeepAlive, moved), 1u);
    // The keep-alive the client sent with its reassign proves the move with its keys at once: the forged
    // proposals that follow are answered but move nothing.
    EXPECT_EQ(remote->RemoteEndpoint(), moved);
    ASSERT_TRUE(StepUntil(
        {client.get()}, [&] { return remote->RemoteEndpoint() == moved; }, 0.2));
    EXPECT_EQ(CountSent(NetcodePacketType::ReassignEndpoint, ServerAt, moved), 1u);
    for (int i = 0; i < 20; ++i) {
        Step({client.get()});
    }
    EXPECT_EQ(client->State(), ClientState::Connected);
    EXPECT_EQ(remote->RemoteEndpoint(), moved);
    EXPECT_GE(CountSent(NetcodePacketType::ConnectionKeepAlive, moved), 5u) << "the server sends there now";
    // Still one after a further second, so the client took its move as settled and did not ask
    // again.
    EXPECT_EQ(CountSent(NetcodePacketType::ReassignEndpoint, ServerAt, moved), 1u);
    EXPECT_TRUE(disconnected.empty());
}

TEST_F(ClientServerTimingTest, AClientBackFromReconnectingThatHearsNothingMoreReassignsAgain) {
    ConnectTokenBytes token{};
    auto client = Connected(22, &token);
    const Endpoint moved = ResumeOnNewPort(*client);
    // Lets the test speak as the server while the server itself is not ticked.
    const NetcodeKey serverKey = test::ParseToken(token).ServerToClientKey;
    const auto reassigns = [&] { return CountSent(NetcodePacketType::ReassignEndpoint, ServerAt, moved); };
    // The server answers the reassign but never takes the move (the server is not ticked from here on):
    // nothing follows the answer on the new port.
    manager->Deliver(ServerAt, moved, KeepAlive(1ull << 40, serverKey));
    Step({client.get()}, 0.05, false);
    ASSERT_EQ(client->State(), ClientState::Connected);
    for (int i = 0; i < 3; ++i) {
        Step({client.get()}, 0.05, false);
    }
    EXPECT_EQ(reassigns(), 1u) << "0.2 s of silence is not yet a lost move";
    for (int i = 0; i < 4; ++i) {
        Step({client.get()}, 0.05, false);
    }
    EXPECT_EQ(reassigns(), 2u) << "0.4 s of silence";
    EXPECT_EQ(client->State(), ClientState::Connected);

    // Heard again: the move is taken, no more reassigns.
    manager->Deliver(ServerAt, moved, KeepAlive((1ull << 40) + 1, serverKey));
    // Two seconds with nothing more arriving: having been heard twice on the new port, the client
    // no longer treats silence as a lost move.
    for (int i = 0; i < 40; ++i) {
        Step({client.get()}, 0.05, false);
    }
    EXPECT_EQ(reassigns(), 2u);
    EXPECT_EQ(client->State(), ClientState::Connected);
}

TEST_F(ClientServerTimingTest, TamperedPacketsAreDroppedWithoutEffect) {
    ConnectTokenBytes token{};
    auto client = Connected(12, &token);
    const auto keys = test::ParseToken(token);
    const Endpoint home = connected.at(0)->RemoteEndpoint();
    const Bytes payload = {5, 6, 7, 8};
    std::array<std::uint8_t, MAX_PACKET_BYTES> out{};
    const std::size_t length =
        PacketIO::WritePayloadPacket(out, 100000, payload, test::TestProtocolID, keys.ClientToServerKey);
    const Bytes genuine(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(length));
    // Flips one bit in one byte per copy, so the packet's parts are all covered in turn, from the
    // first header byte to the end of the encrypted data.
    for (std::size_t i = 0; i < genuine.size(); ++i) {
        Bytes tampered = genuine;
        tampered[i] ^= 0x20;
        manager->Deliver(home, ServerAt, tampered);
    }
    Step({client.get()});
    EXPECT_TRUE(messages.empty());
    // Must still be accepted: most of the altered copies carried the same sequence, and a packet
    // that fails decryption must not mark its number as received.
    manager->Deliver(home, ServerAt, genuine);
    Step({client.get()});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], payload);
    manager->Deliver(home, ServerAt, genuine);  // a replay
    Step({client.get()});
    // The count stays at one, since the genuine packet's sequence is now spent.
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(disconnected.empty());
}

TEST_F(ClientServerTimingTest, ADisconnectWithoutABodyEndsTheConnectionAtOnce) {
    // Peers may send a disconnect with nothing after the header, not even the has-reason byte.
    ConnectTokenBytes leavingToken{};
    auto leaving = Connected(15, &leavingToken);
    // Holding the shared pointer lets the test compare the object after the server has dropped it.
    const auto gone = connected.at(0);
    manager->Deliver(gone->RemoteEndpoint(), ServerAt,
                     BareDisconnect(100000, test::ParseToken(leavingToken).ClientToServerKey));
    Step({});
    ASSERT_EQ(disconnected.size(), 1u);
    EXPECT_EQ(disconnected[0], gone);
    EXPECT_EQ(server->NumConnectedClients(), 0);

    ConnectTokenBytes stayingToken{};
    auto staying = Connected(16, &stayingToken);
    // Index 1, because the first client's entry stays in the list after its disconnect. Here the
    // packet goes the other way, from server to client, under the other key.
    manager->Deliver(ServerAt, connected.at(1)->RemoteEndpoint(),
                     BareDisconnect(1ull << 40, test::ParseToken(stayingToken).ServerToClientKey));
    Step({staying.get()});
    EXPECT_EQ(staying->State(), ClientState::Disconnected);
    EXPECT_EQ(staying->DisconnectCause(), std::optional<std::string>(""));
}

TEST_F(ClientServerTimingTest, AClientStreamingPayloadsIsConfirmedByThemAndResumesAfterASuspension) {
    auto client = MakeClient();
    client->Connect(test::MakeToken({ServerAt}, 17), false);
    ASSERT_TRUE(StepUntil({client.get()}, [&] { return client->State() == ClientState::Connected; }));
    // Input at 50 Hz: a payload before every tick, so the client is never idle long enough for a
    // keep-alive; the server answers each tick with a payload of its own.
    std::shared_ptr<RemoteClient> remote;
    const auto stream = [&](int ticks) {
        for (int i = 0; i < ticks; ++i) {
            // Waits until the payload is on the wire before the tick. Otherwise the server might
            // read it a step later and the exact message counts below would not hold.
            SendAndFlush(*client, Bytes{static_cast<std::uint8_t>(i + 1)});
            Step({client.get()}, 0.02);
            if (remote == nullptr && !connected.empty()) remote = connected[0];
            // Sent after the tick, so the client reads it in the next round. The steady payloads
            // also leave the server no idle time that would call for a keep-alive.
            if (remote != nullptr) remote->SendPayload(Bytes{9});
        }
    };

    stream(1);
    ASSERT_EQ(connected.size(), 1u) << "the first payload confirms the client";
    EXPECT_TRUE(remote->Confirmed());
    EXPECT_EQ(server->NumConnectedClients(), 1);
    const Endpoint home = remote->RemoteEndpoint();
    // Taken after the first payload, so keep-alives from the handshake are not counted against the
    // streaming phase.
    const std::size_t keepAlivesHome = CountSent(NetcodePacketType::ConnectionKeepAlive, home);
    stream(50);
    // One payload from the first call plus 50 from the second. Ten more after the resume make the
    // 61 checked at the end.
    EXPECT_EQ(messages.size(), 51u);
    EXPECT_EQ(CountSent(NetcodePacketType::ConnectionKeepAlive, home), keepAlivesHome)
        << "no keep-alive goes before the server's payloads";
    EXPECT_GE(CountSent(NetcodePacketType::ConnectionPayload, home), 50u);
    EXPECT_EQ(CountSent(NetcodePacketType::ConnectionKeepAlive, ServerAt), 0u) << "the client sent none";

    client->SuspendClient();
    ASSERT_TRUE(client->ResumeClient());
    ASSERT_EQ(client->State(), ClientState::Reconnecting);
    const auto newPort = static_cast<std::uint16_t>(client->Port());
    ASSERT_NE(newPort, home.Port());
    // Waits for both ends: the client can be Connected again before the server has taken over the
    // new port.
    ASSERT_TRUE(StepUntil({client.get()}, [&] {
        return client->State() == ClientState::Connected && remote->RemoteEndpoint().Port() == newPort;
    }));
    stream(10);
    EXPECT_EQ(client->State(), ClientState::Connected);
    EXPECT_EQ(remote->RemoteEndpoint().Port(), newPort);
    EXPECT_EQ(messages.size(), 61u);
    EXPECT_TRUE(disconnected.empty());
    EXPECT_EQ(connected.size(), 1u);
}

TEST_F(ClientServerTimingTest, ReplayedHandshakeFromAnotherFamilyChangesNothing) {
    ConnectTokenBytes token{};
    auto client = Connected(13, &token);
    // The recorded bytes of the client's own response, valid in content and wrong in nothing but
    // the address they will come from.
    const auto response = LastSent(NetcodePacketType::ChallengeResponse);
    ASSERT_TRUE(response);
    // The token allows one IPv6 endpoint besides the IPv4 one, so the replayed request gets a challenge,
    // and the replayed response must not complete a second connection nor end the first.
    const Endpoint v6 = *Endpoint::Parse("2001:db8::66", 7000);
    manager->Deliver(v6, ServerAt, RequestOf(token));
    Step({client.get()});
    EXPECT_EQ(CountSent(NetcodePacketType::ConnectionChallenge, v6), 1u);
    manager->Deliver(v6, ServerAt, response->bytes);
    Step({client.get()});
    EXPECT_TRUE(log->Contains("Stale challenge response"));
    // The earlier connection is untouched, and one more second below shows that no delayed effect
    // follows.
    EXPECT_EQ(connected.size(), 1u);
    EXPECT_TRUE(disconnected.empty());
    EXPECT_EQ(client->State(), ClientState::Connected);
    for (int i = 0; i < 20; ++i) {
        Step({client.get()});
    }
    EXPECT_EQ(client->State(), ClientState::Connected);
}

TEST_F(ClientServerTimingTest, DenialFromAnotherAddressIsIgnored) {
    auto client = MakeClient();
    // The token names an endpoint with no server behind it, so nothing but the test's own packets
    // can answer the client.
    const ConnectTokenBytes token = test::MakeToken({SilentAt}, 14);
    client->Connect(token, false);
    Step({client.get()});
    const auto keys = test::ParseToken(token);
    std::array<std::uint8_t, MAX_PACKET_BYTES> out{};
    const std::size_t length =
        PacketIO::WriteDeniedPacket(out, 0, test::TestProtocolID, keys.ServerToClientKey);
    // The address is taken from the request seen on the wire, since that is where a server would
    // send its answer.
    const Endpoint clientAt = LastSent(NetcodePacketType::ConnectionRequest)->from;
    // The denial itself is genuine, made with the server's key; its source address is what gets it
    // ignored. The same bytes work from the right address below, so the ignored copy must not use
    // up their sequence.
    manager->Deliver(AttackerAt, clientAt, std::span<const std::uint8_t>(out).first(length));
    Step({client.get()});
    EXPECT_EQ(client->State(), ClientState::SendingConnectionRequest);
    manager->Deliver(SilentAt, clientAt, std::span<const std::uint8_t>(out).first(length));
    Step({client.get()});
    EXPECT_EQ(client->State(), ClientState::ConnectionDenied);
}

}  // namespace
}  // namespace vireo::connection
