// Client and server over real UDP sockets on 127.0.0.1 and ::1, with their own threads.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

#include "netcode/connection/Client.h"
#include "netcode/connection/ConnectionErrors.h"
#include "netcode/connection/PacketIO.h"
#include "netcode/connection/Server.h"
#include "netcode/connection/UdpSocketContext.h"
#include "support/ConnectionTestSupport.h"
#include "support/RecordingLog.h"

namespace vireo::connection {
namespace {

using test::WaitUntil;
using Bytes = std::vector<std::uint8_t>;

// A connection client that records its events.
class RecordingClient {
public:
    RecordingClient() {
        client.OnStateChanged = [this](ClientState state) {
            std::lock_guard lock(mutex);
            states.push_back(state);
        };
        client.OnMessageReceived = [this](std::span<const std::uint8_t> payload) {
            std::lock_guard lock(mutex);
            received.emplace_back(payload.begin(), payload.end());
        };
    }
    bool WaitFor(ClientState state) {
        return WaitUntil([&] { return client.State() == state; });
    }
    std::size_t ReceivedCount() {
        std::lock_guard lock(mutex);
        return received.size();
    }
    // Sends a payload and waits for the echo.
    // Payloads are unreliable: a datagram may be dropped when a flood fills the server's queue, so the
    // payload is sent again (up to four times) until its echo arrives.
    bool Echo(const Bytes& payload) {
        const std::size_t before = ReceivedCount();
        for (int attempt = 0; attempt < 4; ++attempt) {
            client.Send(payload);
            const bool echoed = WaitUntil(
                [&] {
                    std::lock_guard lock(mutex);
                    return received.size() > before && received.back() == payload;
                },
                std::chrono::milliseconds(1000));
            if (echoed) return true;
        }
        return false;
    }

    std::mutex mutex;
    std::vector<ClientState> states;
    std::vector<Bytes> received;
    Client client;  // last: destroyed first, so its threads stop before what its events write to
};

class ClientServerUdpTest : public ::testing::TestWithParam<AddressFamily> {
protected:
    void StartServer(int slots = 4) {
        server = std::make_unique<Server>(slots, Endpoint::Loopback(GetParam()).AddressText(), 0, 0,
                                          test::TestProtocolID, test::TestKey(), log);
        server->LogLevel = NetcodeLogLevel::Debug;
        server->OnClientConnected = [this](const std::shared_ptr<RemoteClient>& client) {
            std::lock_guard lock(mutex);
            connected.push_back(client);
        };
        server->OnClientDisconnected = [this](const std::shared_ptr<RemoteClient>& client) {
            std::lock_guard lock(mutex);
            disconnected.push_back(client);
        };
        server->OnClientMessageReceived = [this](const std::shared_ptr<RemoteClient>& client,
                                                 std::span<const std::uint8_t> payload) {
            ++serverReceived;
            client->SendPayload(payload);
        };
        server->Start();
    }
    Endpoint ServerEndpoint() const {
        return Endpoint::Loopback(GetParam(), static_cast<std::uint16_t>(server->Port()));
    }
    ConnectTokenBytes Token(std::uint64_t clientID) { return test::MakeToken({ServerEndpoint()}, clientID); }
    // The clear-text connection request of `token`, as its client sends it and an observer can copy it.
    static auto RequestOf(const ConnectTokenBytes& token) {
        const auto parsed = test::ParseToken(token);
        return PacketIO::WriteConnectionRequest(test::TestProtocolID, parsed.ExpireTimestamp,
                                                parsed.ConnectTokenSequence, parsed.PrivateConnectTokenBytes);
    }
    std::size_t Connected() {
        std::lock_guard lock(mutex);
        return connected.size();
    }
    std::size_t Disconnected() {
        std::lock_guard lock(mutex);
        return disconnected.size();
    }
    std::shared_ptr<RemoteClient> Remote(std::size_t index) {
        std::lock_guard lock(mutex);
        return connected.at(index);
    }

    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::mutex mutex;
    std::vector<std::shared_ptr<RemoteClient>> connected;
    std::vector<std::shared_ptr<RemoteClient>> disconnected;
    std::atomic<int> serverReceived{0};
    std::unique_ptr<Server> server;  // last: its work thread stops before what its events write to
};

TEST_P(ClientServerUdpTest, HandshakeAndPayloadEcho) {
    StartServer();
    RecordingClient a;
    a.client.Connect(Token(11));
    ASSERT_TRUE(a.WaitFor(ClientState::Connected));
    ASSERT_TRUE(WaitUntil([&] { return Connected() == 1; }));
    EXPECT_EQ(server->NumConnectedClients(), 1);
    EXPECT_EQ(a.client.MaxSlots(), 4u);
    EXPECT_EQ(Remote(0)->ClientID(), 11u);
    EXPECT_EQ(Remote(0)->RemoteEndpoint().Port(), a.client.Port());

    for (std::size_t size : {std::size_t{1}, std::size_t{100}, MAX_PAYLOAD_SIZE}) {
        Bytes payload(size);
        std::iota(payload.begin(), payload.end(), static_cast<std::uint8_t>(size));
        EXPECT_TRUE(a.Echo(payload)) << size;
    }
    EXPECT_EQ(a.states,
              (std::vector<ClientState>{ClientState::SendingChallengeResponse, ClientState::Connected}));

    a.client.Disconnect();
    ASSERT_TRUE(WaitUntil([&] { return Disconnected() == 1; }));
    EXPECT_EQ(server->NumConnectedClients(), 0);
    EXPECT_THROW(a.client.Send(Bytes{1}), InvalidConnectionOperationError);
}

TEST_P(ClientServerUdpTest, PayloadsSentFromOtherThreadsAllArrive) {
    StartServer();
    RecordingClient a;
    a.client.Connect(Token(13));
    ASSERT_TRUE(WaitUntil([&] { return Connected() == 1; }));
    const std::shared_ptr<RemoteClient> remote = Remote(0);
    constexpr int PerThread = 100;
    std::vector<std::thread> senders;
    for (int t = 0; t < 2; ++t) {
        senders.emplace_back([&, t] {
            for (int i = 0; i < PerThread; ++i) {
                a.client.Send(Bytes{static_cast<std::uint8_t>(t), static_cast<std::uint8_t>(i)});
            }
        });
        senders.emplace_back([&] {
            for (int i = 0; i < PerThread; ++i) {
                remote->SendPayload(Bytes{0xEE, static_cast<std::uint8_t>(i)});
            }
        });
    }
    for (auto& sender : senders) {
        sender.join();
    }
    // Client payloads reach the server and come back; the server threads' payloads reach the client.
    EXPECT_TRUE(WaitUntil([&] { return serverReceived.load() == 2 * PerThread; }));
    EXPECT_TRUE(WaitUntil([&] { return a.ReceivedCount() == 4u * PerThread; }));
    EXPECT_EQ(a.client.DroppedSends(), 0u);
}

TEST_P(ClientServerUdpTest, ServerDisconnectCarriesItsReason) {
    StartServer();
    RecordingClient a;
    a.client.Connect(Token(12));
    ASSERT_TRUE(WaitUntil([&] { return Connected() == 1; }));
    server->Disconnect(Remote(0), "Kicked by the test");
    ASSERT_TRUE(a.WaitFor(ClientState::Disconnected));
    EXPECT_EQ(a.client.DisconnectCause(), "Kicked by the test");
    ASSERT_TRUE(WaitUntil([&] { return Disconnected() == 1; }));
    EXPECT_FALSE(Remote(0)->Connected());
    Remote(0)->SendPayload(Bytes{1});  // dropped, not an error
}

TEST_P(ClientServerUdpTest, SecondConnectOfTheSameClientEvictsTheFirstOnlyAfterItsChallengeResponse) {
    StartServer();
    RecordingClient first;
    first.client.Connect(Token(7));
    ASSERT_TRUE(WaitUntil([&] { return Connected() == 1; }));

    // A request of the same client id that never answers its challenge changes nothing.
    UdpSocketContext raw(GetParam());
    raw.Bind(Endpoint::Loopback(GetParam()), 0, 0);
    const auto other = test::ParseToken(Token(7));
    raw.SendTo(PacketIO::WriteConnectionRequest(test::TestProtocolID, other.ExpireTimestamp,
                                                other.ConnectTokenSequence, other.PrivateConnectTokenBytes),
               ServerEndpoint());
    Datagram challenge;
    ASSERT_TRUE(WaitUntil([&] { return raw.Read(challenge); }));
    EXPECT_EQ(PacketIO::ReadHeader(challenge.Bytes()).PacketType, NetcodePacketType::ConnectionChallenge);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(first.client.State(), ClientState::Connected);
    EXPECT_EQ(Disconnected(), 0u);
    EXPECT_TRUE(first.Echo(Bytes{1, 2, 3}));

    RecordingClient second;
    second.client.Connect(Token(7));
    ASSERT_TRUE(second.WaitFor(ClientState::Connected));
    ASSERT_TRUE(first.WaitFor(ClientState::Disconnected));
    EXPECT_EQ(first.client.DisconnectCause(), Server::ReplacedReason);
    ASSERT_TRUE(WaitUntil([&] { return Disconnected() == 1 && Connected() == 2; }));
    EXPECT_EQ(server->NumConnectedClients(), 1);
    EXPECT_TRUE(second.Echo(Bytes{4, 5}));
}

TEST_P(ClientServerUdpTest, SuspendAndResumeMoveTheConnectionToANewPort) {
    StartServer();
    RecordingClient a;
    a.client.Connect(Token(21));
    ASSERT_TRUE(WaitUntil([&] { return Connected() == 1; }));
    const int oldPort = a.client.Port();

    a.client.SuspendClient();
    EXPECT_EQ(a.client.State(), ClientState::Connected);
    ASSERT_TRUE(a.client.ResumeClient());
    ASSERT_TRUE(WaitUntil([&] {
        return a.client.State() == ClientState::Connected &&
               Remote(0)->RemoteEndpoint().Port() == a.client.Port();
    }));
    EXPECT_NE(a.client.Port(), oldPort);
    EXPECT_TRUE(a.Echo(Bytes{42}));
    EXPECT_EQ(Disconnected(), 0u);
    EXPECT_EQ(server->NumConnectedClients(), 1);
    std::lock_guard lock(a.mutex);
    EXPECT_EQ(a.states.back(), ClientState::Connected);
    EXPECT_EQ(a.states.at(a.states.size() - 2), ClientState::Reconnecting);
}

// A flood of reassigns replaying the client's request from other ports, with fresh sequences, that holds
// every proposal place through the client's resume and for longer than a proposal lives after it: the
// client still moves to its new port at once and keeps its connection.
TEST_P(ClientServerUdpTest,
       AReassignFloodThroughAndAfterAResumeCostsTheClientNeitherItsMoveNorItsConnection) {
    StartServer();
    RecordingClient a;
    const ConnectTokenBytes token = Token(61);
    a.client.Connect(token);
    ASSERT_TRUE(WaitUntil([&] { return Connected() == 1; }));
    const auto request = RequestOf(token);
    std::atomic<bool> flooding{true};
    std::thread flood([&] {
        std::vector<std::unique_ptr<UdpSocketContext>> ports;
        for (int i = 0; i < 16; ++i) {
            ports.push_back(std::make_unique<UdpSocketContext>(GetParam()));
            ports.back()->Bind(Endpoint::Loopback(GetParam()), 0, 0);
        }
        std::array<std::uint8_t, MAX_PACKET_BYTES> packet{};
        std::uint64_t sequence = 1ull << 62;
        // About 2000 reassigns a second.
        while (flooding) {
            for (auto& port : ports) {
                const std::size_t length = PacketIO::WriteReassignEndpoint(packet, ++sequence, request);
                port->SendTo(std::span<const std::uint8_t>(packet).first(length), ServerEndpoint());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(8));
        }
    });
    const auto stopFlood = [&] {
        flooding = false;
        flood.join();
    };
    ASSERT_TRUE(WaitUntil([&] { return log->Contains("Too many recent reassigns"); })) << "the flood holds";
    a.client.SuspendClient();
    if (!a.client.ResumeClient()) {
        stopFlood();
        FAIL() << "no resume";
    }
    const bool moved = WaitUntil(
        [&] {
            return a.client.State() == ClientState::Connected &&
                   Remote(0)->RemoteEndpoint().Port() == a.client.Port();
        },
        std::chrono::milliseconds(1000));
    // Past a proposal's life after the resume, the flood still running, the connection carries payloads.
    const auto resumed = std::chrono::steady_clock::now();
    bool echoed = true;
    while (moved && echoed && std::chrono::steady_clock::now() - resumed < std::chrono::milliseconds(4000))
        echoed = a.Echo(Bytes{61});
    stopFlood();
    EXPECT_TRUE(moved) << "moved within a second of the resume";
    EXPECT_TRUE(echoed);
    EXPECT_EQ(a.client.State(), ClientState::Connected);
    EXPECT_EQ(Disconnected(), 0u);
    EXPECT_EQ(Remote(0)->RemoteEndpoint().Port(), a.client.Port());
}

TEST_P(ClientServerUdpTest, ReplayedConnectionRequestFromAnotherAddressChangesNothing) {
    StartServer();
    RecordingClient a;
    const ConnectTokenBytes token = Token(31);
    a.client.Connect(token);
    ASSERT_TRUE(WaitUntil([&] { return Connected() == 1; }));

    const auto request = RequestOf(token);
    UdpSocketContext raw(GetParam());
    raw.Bind(Endpoint::Loopback(GetParam()), 0, 0);
    for (int i = 0; i < 5; ++i) {
        raw.SendTo(request, ServerEndpoint());
    }
    ASSERT_TRUE(WaitUntil([&] { return log->CountContaining("Token already used") >= 5; }));
    Datagram answer;
    EXPECT_FALSE(raw.Read(answer));
    EXPECT_TRUE(a.Echo(Bytes{9, 9}));
    EXPECT_EQ(Disconnected(), 0u);
    EXPECT_EQ(Remote(0)->RemoteEndpoint().Port(), a.client.Port());
}

TEST_P(ClientServerUdpTest, RandomDatagramsAtTheServerLeaveConnectedClientsUnaffected) {
    StartServer();
    RecordingClient a;
    const ConnectTokenBytes token = Token(41);
    a.client.Connect(token);
    ASSERT_TRUE(WaitUntil([&] { return Connected() == 1; }));

    UdpSocketContext raw(GetParam());
    raw.Bind(Endpoint::Loopback(GetParam()), 0, 0);
    std::mt19937 random(1234);
    const auto request = RequestOf(token);
    for (int i = 0; i < 3000; ++i) {
        Bytes datagram(1 + random() % 1300);
        for (auto& b : datagram) {
            b = static_cast<std::uint8_t>(random());
        }
        if (i % 10 == 0) {
            // A reassign carrying the client's own request: no MAC can protect it, yet it must not move the
            // client.
            datagram.assign(2, 0x17);
            datagram[1] = static_cast<std::uint8_t>(random());
            datagram.insert(datagram.end(), request.begin(), request.end());
        } else if (i % 10 == 1) {
            datagram.resize(ConnectionRequestPacketSize);
            datagram[0] = 0;
        }
        raw.SendTo(datagram, ServerEndpoint());
        if (i % 500 == 0) {
            EXPECT_TRUE(a.Echo(Bytes{static_cast<std::uint8_t>(i)}));
        }
    }
    EXPECT_TRUE(a.Echo(Bytes{1, 2, 3, 4}));
    EXPECT_EQ(a.client.State(), ClientState::Connected);
    EXPECT_EQ(Disconnected(), 0u);
    EXPECT_EQ(Remote(0)->RemoteEndpoint().Port(), a.client.Port());
}

TEST_P(ClientServerUdpTest, FullServerDeniesConnections) {
    StartServer(1);
    RecordingClient a;
    a.client.Connect(Token(51));
    ASSERT_TRUE(a.WaitFor(ClientState::Connected));
    RecordingClient b;
    b.client.Connect(Token(52));
    ASSERT_TRUE(b.WaitFor(ClientState::ConnectionDenied));
    EXPECT_TRUE(log->Contains("Server is full, denying connection"));
    EXPECT_EQ(a.client.State(), ClientState::Connected);
}

// An overloaded server drops what its receive queue cannot hold: the drops show in its statistics, and in
// a warning at most once a second (of the server's clock) while they go on.
TEST(ServerReceiveQueueTest, DropsAreCountedAndReportedAtMostOncePerSecond) {
    constexpr std::size_t Capacity = 8;
    constexpr std::size_t Burst = 50;
    const auto log = std::make_shared<skyrend::test::RecordingLog>();
    auto socket = std::make_unique<UdpSocketContext>(AddressFamily::IPv4, log, Capacity);
    const UdpSocketContext& receiver = *socket;
    Server server(4, std::move(socket), "127.0.0.1", 0, 0, test::TestProtocolID, test::TestKey(), log);
    server.Start(false);
    UdpSocketContext sender(AddressFamily::IPv4);
    sender.Bind(Endpoint::Loopback(AddressFamily::IPv4), 0, 0);
    const Endpoint to = Endpoint::Loopback(AddressFamily::IPv4, static_cast<std::uint16_t>(server.Port()));
    std::uint64_t dropped = 0;
    // Overfills the queue the last tick emptied.
    const auto burst = [&] {
        for (std::size_t i = 0; i < Burst; ++i) {
            sender.SendTo(Bytes{0xFF}, to);  // not a packet type: read and ignored
        }
        dropped += Burst - Capacity;
        ASSERT_TRUE(WaitUntil([&] { return receiver.DroppedDatagrams() == dropped; }));
    };
    const auto reports = [&] { return log->CountContaining("Receive queue full"); };
    const auto reported = [&](const std::string& line) { return log->Count(zarvo::LogLevel::Warning, line); };

    double now = 1000;
    server.Tick(now);
    EXPECT_EQ(server.ReceiveQueueDrops(), 0u);
    burst();
    server.Tick(now += 0.1);
    EXPECT_EQ(server.ReceiveQueueDrops(), 42u);
    EXPECT_EQ(reports(), 1);
    EXPECT_EQ(reported("Receive queue full: dropped 42 datagrams (42 since the start)"), 1);
    burst();
    server.Tick(now += 0.5);
    EXPECT_EQ(server.ReceiveQueueDrops(), 84u);
    EXPECT_EQ(reports(), 1) << "a second has not passed";
    server.Tick(now += 0.5);
    EXPECT_EQ(reports(), 2);
    EXPECT_EQ(reported("Receive queue full: dropped 42 datagrams (84 since the start)"), 1);
    server.Tick(now += 5);
    EXPECT_EQ(reports(), 2) << "no drops, no report";
}

INSTANTIATE_TEST_SUITE_P(Loopback, ClientServerUdpTest,
                         ::testing::Values(AddressFamily::IPv4, AddressFamily::IPv6), [](const auto& info) {
                             return info.param == AddressFamily::IPv4 ? "IPv4" : "IPv6";
                         });

}  // namespace
}  // namespace vireo::connection
