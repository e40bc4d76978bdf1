// One room with 32 toy entities and 16 clients, run in virtual time: the CPU the process spends per
// simulated second of the room's work loop (30 steps, one world snapshot and one capped delta snapshot per
// client each), and the bytes each client is sent per simulated second. Clients acknowledge every snapshot
// one send later, as a client a frame behind would.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <vector>

#include "netcode/client/BuiltinMessageTypes.h"
#include "netcode/server/GameTestSupport.h"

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

// A client without transport: counts the bytes it is sent and acknowledges each snapshot at the next one.
class CountingClient final : public IServerClient {
public:
    std::uint64_t BytesSent = 0;

    MessageReceivedEvent& OnMessageReceived() override { return _event; }
    bool Approved() const override { return true; }
    void SetApproved(bool) override {}
    std::span<const std::uint8_t> UserData() const override { return {}; }
    IServerRoom* Room() const override { return _room.load(); }
    void SetRoom(IServerRoom* room) override { _room = room; }
    std::uint32_t ClientID() const override { return 1; }
    void SetClientID(std::uint32_t) override {}
    std::optional<connection::Endpoint> ClientEndpoint() const override { return std::nullopt; }
    EndpointSimulator& EndpointSim() override { return _sim; }
    SequenceNumber LastAckedSnapshotSequence() const override { return _acked; }
    void SetLastAckedSnapshotSequence(SequenceNumber sequence) override { _acked = sequence; }
    const WorldSnapshot* LastAckedSnapshot() const override { return _sent.FindBySequence(_acked); }
    const WorldSnapshot* NewestSentSnapshot() const override { return _sent.FindRelative(0); }
    float RTT() const override { return 60.0f; }
    void SetRTT(float) override {}
    std::int32_t CongestionControlLevel() const override { return 0; }
    void SetCongestionControlLevel(std::int32_t) override {}
    double TimeSinceLastSnapshot() const override { return _sinceLast; }
    void SetTimeSinceLastSnapshot(double seconds) override { _sinceLast = seconds; }
    float PacketLoss() const override { return 0.0f; }
    void SendPayload(std::span<const std::uint8_t>, std::int32_t size, QoSChannel) override {
        BytesSent += std::uint64_t(size);
        if (_pendingAck) _acked = *_pendingAck;
        if (const WorldSnapshot* newest = _sent.FindRelative(0)) _pendingAck = newest->Sequence();
    }
    void ReceivePacket(std::span<const std::uint8_t>) override {}
    void UpdateEndpoint() override {}
    void AddSnapshot(Pooled<WorldSnapshot> snapshot) override { _sent.AddSnapshot(std::move(snapshot)); }
    void PushEntityOntoQueue(INetworkedEntity* entity, bool startsAtTop) override {
        if (startsAtTop) {
            _queue.Enqueue(entity, 0, true);
        } else if (const std::int32_t priority = entity->GetUpdatePriority(this); priority != -1) {
            _queue.Enqueue(entity, priority, false);
        }
    }
    void RemoveEntityFromQueue(INetworkedEntity* entity) override { _queue.Remove(entity); }
    void UpdateQueue() override { _queue.UpdateQueue(); }
    bool DequeueEntity(INetworkedEntity*& entity) override { return _queue.Dequeue(entity); }
    EntityPriorityQueue& EntityUpdateQueue() override { return _queue; }
    void ResetReplication() override {
        _queue.Clear();
        _sent.Clear();
        _acked = SequenceNumber(0);
        _pendingAck.reset();
    }
    void Disconnect(const std::string&) override {}

private:
    MessageReceivedEvent _event;
    std::atomic<IServerRoom*> _room{nullptr};
    EndpointSimulator _sim;
    EntityPriorityQueue _queue;
    SnapshotBuffer _sent{64};
    SequenceNumber _acked;
    std::optional<SequenceNumber> _pendingAck;
    double _sinceLast = 0.0;
};

void BM_RoomSimulatedSecond(benchmark::State& state) {
    GameServer server(ClientCount, "127.0.0.1", 0, 0, connection::test::TestProtocolID, connection::test::TestKey(),
                      GameServerOptions{&ToyRegistry(), nullptr});
    server.SetDebugLogger(std::make_shared<RecordingLog>());
    server.EntityTable().LoadTypes(ToyManifest());
    auto room = server.AddRoom<ToyRoom>(TickRate, nullptr, "");
    for (int i = std::int32_t(room->Toys.size()); i < EntityCount; ++i) room->AddToy(i);
    auto clock = std::make_shared<ManualRoomClock>();
    room->SetClock(clock);
    room->Start();
    std::vector<std::shared_ptr<CountingClient>> clients;
    for (int i = 0; i < ClientCount; ++i) {
        clients.push_back(std::make_shared<CountingClient>());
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
