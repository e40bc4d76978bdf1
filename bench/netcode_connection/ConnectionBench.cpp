// Connection-layer costs: payload packet encryption and decryption, and payload packets per second
// through one server with 1, 8 and 32 connected clients over UDP on 127.0.0.1.

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "netcode/connection/Client.h"
#include "netcode/connection/ConnectTokenUserData.h"
#include "netcode/connection/KeyUtils.h"
#include "netcode/connection/PacketIO.h"
#include "netcode/connection/Server.h"
#include "netcode/connection/TokenFactory.h"

namespace {

using namespace vireo::connection;

constexpr std::uint64_t ProtocolID = 0xBE7C;

void BM_EncryptPayloadPacket(benchmark::State& state) {
    const NetcodeKey key = KeyUtils::GenerateKey();
    std::vector<std::uint8_t> payload(static_cast<std::size_t>(state.range(0)), 0x5A);
    std::array<std::uint8_t, MAX_PACKET_BYTES> packet{};
    std::uint64_t sequence = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PacketIO::WritePayloadPacket(packet, sequence++, payload, ProtocolID, key));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_EncryptPayloadPacket)->Arg(64)->Arg(1200);

void BM_DecryptPayloadPacket(benchmark::State& state) {
    const NetcodeKey key = KeyUtils::GenerateKey();
    std::vector<std::uint8_t> payload(static_cast<std::size_t>(state.range(0)), 0x5A);
    std::array<std::uint8_t, MAX_PACKET_BYTES> packet{};
    const std::size_t length = PacketIO::WritePayloadPacket(packet, 1234, payload, ProtocolID, key);
    const auto bytes = std::span<const std::uint8_t>(packet).first(length);
    std::array<std::uint8_t, MAX_PACKET_BYTES> plain{};
    for (auto _ : state) {
        const NetcodePacketHeader header = PacketIO::ReadHeader(bytes);
        benchmark::DoNotOptimize(PacketIO::DecryptPacketBody(bytes, header, ProtocolID, key, plain));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_DecryptPayloadPacket)->Arg(64)->Arg(1200);

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return true;
}

void BM_PayloadsThroughServer(benchmark::State& state) {
    const int clientCount = static_cast<int>(state.range(0));
    // Sent round-robin over the clients, then awaited: a burst the server socket's buffer holds.
    constexpr int PacketsPerIteration = 64;
    const NetcodeKey key = KeyUtils::GenerateKey();  // generated per run, never stored

    Server server(clientCount, "127.0.0.1", 0, 0, ProtocolID, key);
    server.SetTickrate(1000);
    std::atomic<std::int64_t> received{0};
    server.OnClientMessageReceived = [&](const auto&, std::span<const std::uint8_t>) { ++received; };
    server.Start();

    TokenFactory factory(ProtocolID, key);
    const std::vector<Endpoint> servers = {
        *Endpoint::Parse("127.0.0.1", static_cast<std::uint16_t>(server.Port()))};
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < clientCount; ++i) {
        auto client = std::make_unique<Client>();
        client->SetTickrate(1000);
        const auto userData = ConnectTokenUserData::Write(i + 1, "", "");
        client->Connect(factory.GenerateConnectToken(servers, 60, 10, static_cast<std::uint64_t>(i + 1),
                                                     static_cast<std::uint64_t>(i + 1), userData));
        clients.push_back(std::move(client));
    }
    const bool connected =
        WaitFor([&] { return server.NumConnectedClients() == clientCount; }, std::chrono::seconds(10));
    if (!connected) {
        state.SkipWithError("clients did not connect");
        return;
    }

    const std::vector<std::uint8_t> payload(100, 0x42);
    std::int64_t expected = 0;
    for (auto _ : state) {
        for (int k = 0; k < PacketsPerIteration; ++k) {
            clients[static_cast<std::size_t>(k % clientCount)]->Send(payload);
        }
        expected += PacketsPerIteration;
        if (!WaitFor([&] { return received.load() >= expected; }, std::chrono::seconds(5))) {
            state.SkipWithError("payloads were lost");
            break;
        }
    }
    state.SetItemsProcessed(received.load());
    state.counters["clients"] = clientCount;
}
BENCHMARK(BM_PayloadsThroughServer)->Arg(1)->Arg(8)->Arg(32)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
