// Connection-layer costs: payload packet encryption and decryption, payload packets per second through
// one server with 1, 8 and 32 connected clients over UDP on 127.0.0.1, and the server's own CPU per
// received packet with its clients in a separate process.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "netcode/connection/Client.h"
#include "netcode/connection/ConnectTokenUserData.h"
#include "netcode/connection/ConnectionErrors.h"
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

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit,
             std::chrono::microseconds interval = std::chrono::microseconds(50)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(interval);
    }
    return true;
}

// Clients (ticking at 1 kHz) that start connecting to the server on `port` of 127.0.0.1.
std::vector<std::unique_ptr<Client>> ConnectClients(std::uint16_t port, const NetcodeKey& key, int count) {
    TokenFactory factory(ProtocolID, key);
    const std::vector<Endpoint> servers = {*Endpoint::Parse("127.0.0.1", port)};
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < count; ++i) {
        auto client = std::make_unique<Client>();
        client->SetTickrate(1000);
        const auto userData = ConnectTokenUserData::Write(i + 1, "", "");
        client->Connect(factory.GenerateConnectToken(servers, 60, 10, static_cast<std::uint64_t>(i + 1),
                                                     static_cast<std::uint64_t>(i + 1), userData));
        clients.push_back(std::move(client));
    }
    return clients;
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

    const std::vector<std::unique_ptr<Client>> clients =
        ConnectClients(static_cast<std::uint16_t>(server.Port()), key, clientCount);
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

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Encrypting and decrypting one payload of `size` bytes, in CPU seconds of this thread.
double CryptoSecondsPerPacket(std::size_t size) {
    constexpr int Rounds = 20000;
    const NetcodeKey key = KeyUtils::GenerateKey();
    const std::vector<std::uint8_t> payload(size, 0x42);
    std::array<std::uint8_t, MAX_PACKET_BYTES> packet{};
    std::array<std::uint8_t, MAX_PACKET_BYTES> plain{};
    const double before = ThreadCpuSeconds();
    for (int i = 0; i < Rounds; ++i) {
        const std::size_t length =
            PacketIO::WritePayloadPacket(packet, static_cast<std::uint64_t>(i), payload, ProtocolID, key);
        const auto bytes = std::span<const std::uint8_t>(packet).first(length);
        const NetcodePacketHeader header = PacketIO::ReadHeader(bytes);
        benchmark::DoNotOptimize(PacketIO::DecryptPacketBody(bytes, header, ProtocolID, key, plain));
    }
    return (ThreadCpuSeconds() - before) / Rounds;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
    return write(fd, data, size) == static_cast<ssize_t>(size);
}

bool ReadAll(int fd, void* data, std::size_t size) {
    return read(fd, data, size) == static_cast<ssize_t>(size);
}

// The clients' process: connects `clientCount` clients to the server on `port` (read from `in`), reports
// when all are connected, then sends 100-byte payloads round-robin at `rate` per second (as fast as the
// clients go when 0). Asked with a byte on `in`, it answers how many packets went to the wire so far. Runs
// until it is killed.
[[noreturn]] void RunClientProcess(int in, int out, int clientCount, std::int64_t rate,
                                   const NetcodeKey& key) {
    std::uint16_t port = 0;
    if (!ReadAll(in, &port, sizeof(port))) std::_Exit(1);
    const std::vector<std::unique_ptr<Client>> clients = ConnectClients(port, key, clientCount);
    const bool connected = WaitFor(
        [&] {
            for (const auto& client : clients) {
                if (client->State() != ClientState::Connected) return false;
            }
            return true;
        },
        std::chrono::seconds(10));
    const char ready = connected ? 'y' : 'n';
    if (!WriteAll(out, &ready, 1) || !connected) std::_Exit(1);
    fcntl(in, F_SETFL, O_NONBLOCK);

    const std::vector<std::uint8_t> payload(100, 0x42);
    const auto start = std::chrono::steady_clock::now();
    std::int64_t sent = 0;
    for (;;) {
        char asked = 0;
        if (read(in, &asked, 1) == 1) {
            std::int64_t onWire = sent;
            for (const auto& client : clients) onWire -= static_cast<std::int64_t>(client->DroppedSends());
            if (!WriteAll(out, &onWire, sizeof(onWire))) std::_Exit(1);
        }
        std::int64_t due = sent + 256;
        if (rate > 0) {
            const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
            due = static_cast<std::int64_t>(elapsed.count() * double(rate));
            if (due <= sent) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                continue;
            }
        }
        try {
            for (; sent < due; ++sent) clients[static_cast<std::size_t>(sent % clientCount)]->Send(payload);
        } catch (const InvalidConnectionOperationError&) {
            std::_Exit(0);  // the server went away
        }
        if (rate == 0) std::this_thread::yield();
    }
}

// The server's process CPU per delivered payload packet, its clients sending from another process at
// `rate` packets per second (flooding when 0), with the cost of encrypting and decrypting the same
// payload measured in the same run. Each iteration waits for a tenth of a second's worth of packets.
void ServerReceive(benchmark::State& state, int clientCount, std::int64_t rate) {
    const NetcodeKey key = KeyUtils::GenerateKey();  // generated per run, never stored

    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
        state.SkipWithError("no pipe");
        return;
    }
    // Forked before the server starts its threads, so the child copies no lock held by another thread.
    const pid_t child = fork();
    if (child == 0) {
        close(toChild[1]);
        close(fromChild[0]);
        RunClientProcess(toChild[0], fromChild[1], clientCount, rate, key);
    }
    close(toChild[0]);
    close(fromChild[1]);
    const auto endChild = [&] {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        close(toChild[1]);
        close(fromChild[0]);
    };
    if (child < 0) {
        state.SkipWithError("no fork");
        return;
    }

    {
        Server server(clientCount, "127.0.0.1", 0, 0, ProtocolID, key);
        server.SetTickrate(1000);
        std::atomic<std::int64_t> received{0};
        server.OnClientMessageReceived = [&](const auto&, std::span<const std::uint8_t>) {
            received.fetch_add(1, std::memory_order_relaxed);
        };
        server.Start();
        const auto port = static_cast<std::uint16_t>(server.Port());
        char ready = 'n';
        if (!WriteAll(toChild[1], &port, sizeof(port)) || !ReadAll(fromChild[0], &ready, 1) || ready != 'y' ||
            !WaitFor([&] { return server.NumConnectedClients() == clientCount; }, std::chrono::seconds(10))) {
            server.Stop();
            endChild();
            state.SkipWithError("clients did not connect");
            return;
        }
        // Past the first packets, into the steady rate.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));

        const std::int64_t perIteration = rate > 0 ? rate / 10 : 20000;
        const auto askSent = [&] {
            const char ask = 's';
            std::int64_t sent = 0;
            if (!WriteAll(toChild[1], &ask, 1) || !ReadAll(fromChild[0], &sent, sizeof(sent)))
                return std::int64_t{0};
            return sent;
        };
        const std::int64_t sentBefore = askSent();
        const std::int64_t receivedBefore = received.load();
        const double cpuBefore = ProcessCpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        std::int64_t expected = receivedBefore;
        for (auto _ : state) {
            expected += perIteration;
            // Checked each millisecond: this thread's CPU counts as the server process's.
            if (!WaitFor([&] { return received.load() >= expected; }, std::chrono::seconds(10),
                         std::chrono::milliseconds(1))) {
                state.SkipWithError("payloads stopped arriving");
                break;
            }
        }
        const double cpu = ProcessCpuSeconds() - cpuBefore;
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallBefore;
        const auto delivered = static_cast<double>(received.load() - receivedBefore);
        const auto sent = static_cast<double>(askSent() - sentBefore);
        endChild();
        server.Stop();
        state.counters["cpu_us_per_packet"] = cpu * 1e6 / delivered;
        state.counters["delivered_per_s"] = delivered / wall.count();
        state.counters["sent_per_s"] = sent / wall.count();
        state.counters["clients"] = clientCount;
    }
    state.counters["crypto_us_per_packet"] = CryptoSecondsPerPacket(100) * 1e6;
}
constexpr std::int64_t FixedRate = 150000;

void BM_ServerReceive(benchmark::State& state) {
    ServerReceive(state, static_cast<int>(state.range(0)), FixedRate);
}
BENCHMARK(BM_ServerReceive)->Arg(8)->Arg(32)->Iterations(30)->UseRealTime()->Unit(benchmark::kMillisecond);

// The highest delivered rate: the clients send as fast as they can (far beyond what one server takes).
void BM_ServerReceiveFlood(benchmark::State& state) {
    ServerReceive(state, static_cast<int>(state.range(0)), 0);
}
BENCHMARK(BM_ServerReceiveFlood)
    ->Arg(8)
    ->Arg(32)
    ->Iterations(30)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
