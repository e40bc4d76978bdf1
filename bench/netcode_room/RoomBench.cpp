// One room with 32 toy entities and 16 clients, run in virtual time: the CPU the process spends per
// simulated second of the room's work loop (30 steps, one world snapshot and one capped delta snapshot per
// client each), and the bytes each client is sent per simulated second. Clients acknowledge every snapshot
// one send later, as a client a frame behind would.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <vector>

#include "netcode/messages/BuiltinMessageTypes.h"
#include "support/FakeServerClient.h"
#include "support/GameTestSupport.h"

namespace vireo::test {
namespace {

constexpr int EntityCount = 32;
constexpr int ClientCount = 16;
constexpr int TickRate = 30;

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_RoomSimulatedSecond(benchmark::State& state) {
    GameServer server(ClientCount, "127.0.0.1", 0, 0, connection::test::TestProtocolID,
                      connection::test::TestKey(), GameServerOptions{&ToyRegistry(), nullptr, nullptr});
    server.SetDebugLogger(std::make_shared<RecordingLog>());
    server.EntityTable().LoadTypes(ToyManifest());
    auto room = server.AddRoom<ToyRoom>(TickRate, nullptr, "");
    for (int i = std::int32_t(room->Toys.size()); i < EntityCount; ++i) room->AddToy(i);
    auto clock = std::make_shared<ManualRoomClock>();
    room->SetClock(clock);
    room->Start();
    std::vector<std::shared_ptr<FakeServerClient>> clients;
    for (int i = 0; i < ClientCount; ++i) {
        clients.push_back(
            std::make_shared<FakeServerClient>(1, connection::UserDataBytes{}, CountingSpectator));
        room->AddClient(clients.back());
    }
    const double step = 1.0 / TickRate;
    for (int i = 0; i < TickRate; ++i) clock->Advance(step);  // joins and a warm-up second
    for (auto& client : clients) client->BytesSent = 0;

    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        for (int i = 0; i < TickRate; ++i) clock->Advance(step);
    }
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    std::uint64_t bytes = 0;
    for (const auto& client : clients) bytes += client->BytesSent;
    const double seconds = double(state.iterations());
    state.counters["cpu_ms_per_simulated_s"] = cpu * 1000.0 / seconds;
    state.counters["bytes_per_client_per_s"] = double(bytes) / ClientCount / seconds;
    room->Shutdown();
}
BENCHMARK(BM_RoomSimulatedSecond)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vireo::test
