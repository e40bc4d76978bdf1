// Reliability endpoints carried as payloads of a real connection client and server on 127.0.0.1.

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

#include "netcode/connection/Client.h"
#include "netcode/connection/ReliableEndpoint.h"
#include "netcode/connection/ReliableTestSupport.h"
#include "netcode/connection/RemoteClient.h"
#include "netcode/connection/Server.h"
#include "support/ConnectionTestSupport.h"
#include "support/RecordingLog.h"

namespace vireo {
namespace {

using test::Bytes;
using test::IndexedMessage;

// Payloads arrive on the connection threads; the test thread owns both endpoints and feeds them.
class PayloadQueue {
public:
    // The span is only a view of the caller's bytes, so they are copied into an owned buffer
    // before the callback returns.
    void Push(std::span<const std::uint8_t> payload) {
        std::lock_guard lock(_mutex);
        _payloads.emplace_back(payload.begin(), payload.end());
    }
    // Takes the whole backlog by swapping under the lock and feeds it after the lock is released.
    // A connection thread in Push therefore never waits for the endpoint's work, and message
    // callbacks don't run with the mutex held. Payloads pushed meanwhile wait for the next call.
    void DrainInto(ReliableEndpoint& endpoint) {
        std::deque<Bytes> payloads;
        {
            std::lock_guard lock(_mutex);
            payloads.swap(_payloads);
        }
        for (const Bytes& payload : payloads) endpoint.ReceivePacket(payload);
    }

private:
    std::mutex _mutex;
    std::deque<Bytes> _payloads;
};

// The steady clock never goes backwards, which the endpoints' timers and the test's deadline rely
// on; only differences between readings matter.
double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

TEST(ReliableOverUdpTest, FragmentedReliableMessagesCrossTheConnectionLayerBothWays) {
    // The queues, the mutex and `remote` are declared before the server and client, whose
    // callbacks refer to them, so they are destroyed after both.
    PayloadQueue toServerEndpoint;
    PayloadQueue toClientEndpoint;
    std::mutex mutex;
    std::shared_ptr<connection::RemoteClient> remote;

    auto log = std::make_shared<skyrend::test::RecordingLog>();
    connection::Server server(4, "127.0.0.1", 0, 0, connection::test::TestProtocolID,
                              connection::test::TestKey(), log);
    // The callbacks are assigned before Start, so no connection or payload can arrive while they
    // are still unset.
    server.OnClientConnected = [&](const std::shared_ptr<connection::RemoteClient>& client) {
        std::lock_guard lock(mutex);
        remote = client;
    };
    server.OnClientMessageReceived = [&](const std::shared_ptr<connection::RemoteClient>&,
                                         std::span<const std::uint8_t> payload) {
        toServerEndpoint.Push(payload);
    };
    server.Start();

    connection::Client client;
    client.OnMessageReceived = [&](std::span<const std::uint8_t> payload) { toClientEndpoint.Push(payload); };
    const connection::Endpoint serverEndpoint =
        connection::Endpoint::Loopback(connection::AddressFamily::IPv4, std::uint16_t(server.Port()));
    client.Connect(connection::test::MakeToken({serverEndpoint}, 21));
    // The client's state and the server's callback change independently, so both are awaited. The
    // server endpoint's send callback later dereferences `remote` with neither a lock nor a null
    // check and depends on this wait.
    ASSERT_TRUE(connection::test::WaitUntil([&] {
        std::lock_guard lock(mutex);
        return client.State() == connection::ClientState::Connected && remote != nullptr;
    }));

    std::vector<Bytes> atServer;
    std::vector<Bytes> atClient;
    // The result vectors have no lock: this relies on message callbacks running inside the calls
    // the test thread makes on the endpoints.
    ReliableEndpoint clientEnd(
        ReliableConfig{}, Seconds(),
        [&](std::span<const std::uint8_t> packet) {
            if (client.State() == connection::ClientState::Connected) client.Send(packet);
        },
        [&](std::span<const std::uint8_t> message) {
            atClient.emplace_back(message.begin(), message.end());
        });
    ReliableEndpoint serverEnd(
        ReliableConfig{}, Seconds(),
        [&](std::span<const std::uint8_t> packet) { remote->SendPayload(packet); },
        [&](std::span<const std::uint8_t> message) {
            atServer.emplace_back(message.begin(), message.end());
        });

    constexpr std::uint32_t Count = 20;
    // The client sends indexes 0 to 19 and the server 100 to 119, so a message that surfaced on
    // the wrong side would not compare equal.
    for (std::uint32_t i = 0; i < Count; ++i) {
        ASSERT_TRUE(clientEnd.SendMessage(IndexedMessage(i, 4096), QoSChannel::Reliable));
        ASSERT_TRUE(serverEnd.SendMessage(IndexedMessage(100 + i, 4096), QoSChannel::Reliable));
    }
    // The loop ends once both sides hold 20 messages or after ten seconds; a time-out then shows
    // up as a wrong size below.
    const double end = Seconds() + 10;
    while ((atServer.size() < Count || atClient.size() < Count) && Seconds() < end) {
        toServerEndpoint.DrainInto(serverEnd);
        toClientEndpoint.DrainInto(clientEnd);
        clientEnd.Update(Seconds());
        serverEnd.Update(Seconds());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // The sizes are asserted first because the loop below indexes both vectors up to Count.
    ASSERT_EQ(atServer.size(), Count);
    ASSERT_EQ(atClient.size(), Count);
    // Comparing position by position checks order as well as content.
    for (std::uint32_t i = 0; i < Count; ++i) {
        EXPECT_EQ(atServer[i], IndexedMessage(i, 4096));
        EXPECT_EQ(atClient[i], IndexedMessage(100 + i, 4096));
    }
    EXPECT_EQ(serverEnd.Counters().PacketsInvalid + clientEnd.Counters().PacketsInvalid, 0u);
    client.Disconnect();
}

}  // namespace
}  // namespace vireo
