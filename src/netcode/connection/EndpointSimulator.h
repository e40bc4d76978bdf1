#pragma once
// Imposes latency, jitter, loss and duplication on packets bound for a reliability endpoint. Owners that
// find it Enabled hand received packets to EnqueueMessage; every PumpMessageQueue first raises the tick
// listeners (the owner's endpoint step) and then delivers each copy whose due time (UTC seconds) has come.
// Copies carry their own due times, so jitter also reorders. The pump runs either on the owner's calls or
// on a background thread that pumps every millisecond.
//
// A pending copy refers to its endpoint: clear the queue before the endpoint goes away. The list lock is
// re-entrant, so an endpoint that enqueues from inside a delivery on the same thread is safe. Start and Stop
// may be called from the tick itself; never destroy the simulator from its own tick.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <span>
#include <thread>
#include <utility>
#include <vector>

#include "netcode/io/ByteBuffer.h"
#include "netcode/io/ObjectPool.h"

namespace vireo {

class ReliableEndpoint;

class EndpointSimulator {
public:
    using TickHandler = std::function<void()>;
    using Clock = std::function<double()>;  // UTC seconds since 1970
    using ListenerId = std::uint64_t;

    // Copies beyond this many pending ones are dropped, as if lost.
    static constexpr std::size_t MaxPendingMessages = 16384;

    // Seeded from the clock, timed by the system UTC clock.
    EndpointSimulator();
    EndpointSimulator(std::uint64_t seed, Clock utcNow);
    ~EndpointSimulator();  // stops the pump thread and waits for it
    EndpointSimulator(const EndpointSimulator&) = delete;
    EndpointSimulator& operator=(const EndpointSimulator&) = delete;

    // Read by the owner; the simulator itself does not check it.
    bool Enabled() const { return _enabled.load(); }
    void SetEnabled(bool enabled) { _enabled = enabled; }

    // Milliseconds and percentages. Out-of-range values raise an argument-out-of-range NetcodeError
    // naming "value" and keep the old setting.
    int BaseLatency() const { return _baseLatency.load(); }
    void SetBaseLatency(int value);
    int PingJitter() const { return _pingJitter.load(); }
    void SetPingJitter(int value);  // each copy is delayed by a draw from [-value, value - 1] ms more
    int PacketLoss() const { return _packetLoss.load(); }
    void SetPacketLoss(int value);  // 0..100
    int PacketDuplication() const { return _packetDuplication.load(); }
    void SetPacketDuplication(int value);  // 0..100

    // Restarts the draws of loss, duplication and delay from `seed`, so a run of the same packets repeats.
    void Seed(std::uint64_t seed);
    // A seed for another simulator drawn from this one's generator: seeding this one repeats those too.
    std::uint64_t DrawSeed();

    ListenerId AddTickListener(TickHandler handler);
    void RemoveTickListener(ListenerId id);

    bool Running() const { return _running.load(); }
    // Starts the pump thread; when a stopped one is still finishing its pass, waits for it first, so at
    // most one loop ever runs. On the pump thread itself, Start keeps the current loop going.
    void Start();
    // Ends the pump thread and waits for it, except on the pump thread itself (it ends after this pass).
    void Stop();

    // Raises NetcodeError (argument-out-of-range "payload" when size exceeds payload.size(), "size" when it
    // is 0 or less). The first `size` bytes are copied; the caller may reuse its array at once.
    void EnqueueMessage(ReliableEndpoint& endpoint, std::span<const std::uint8_t> payload, int size);
    void ClearMessageQueue();
    void PumpMessageQueue();

    std::size_t PendingCount() const;
    std::uint64_t OverflowDrops() const { return _overflowDrops.load(); }

private:
    struct PendingMessage {
        double ScheduleTime = 0;
        ReliableEndpoint* Endpoint = nullptr;
        Pooled<ByteBuffer> Buffer;
        bool Delivered = false;
    };
    using ListenerList = std::vector<std::pair<ListenerId, TickHandler>>;

    void Schedule(ReliableEndpoint& endpoint, std::span<const std::uint8_t> bytes);
    int Draw(int low, int high);  // inclusive
    void RaiseTick();
    void Loop();
    bool OnWorkerThread() const { return std::this_thread::get_id() == _workerId.load(); }

    Clock _utcNow;
    std::atomic<bool> _enabled{false};
    std::atomic<int> _baseLatency{0};
    std::atomic<int> _pingJitter{0};
    std::atomic<int> _packetLoss{0};
    std::atomic<int> _packetDuplication{0};
    std::atomic<std::uint64_t> _overflowDrops{0};

    mutable std::recursive_mutex _pendingMutex;
    std::vector<PendingMessage> _pendingMessages;
    // Raised under the list lock after an append (release), lowered under it when the list empties, so a
    // pump of an empty list takes no lock; a copy appended while a pump looks is seen by the next pump.
    std::atomic<bool> _anyPending{false};
    std::uint64_t _clearGeneration = 0;  // lets a pump notice a clear made from inside a delivery
    int _pumpDepth = 0;

    std::mutex _randMutex;
    std::mt19937_64 _rand;

    std::mutex _listenerMutex;
    std::shared_ptr<const ListenerList> _listeners = std::make_shared<const ListenerList>();
    ListenerId _nextListenerId = 1;

    // Serialises Start and Stop of other threads; the pump thread never takes it.
    std::mutex _controlMutex;
    std::atomic<bool> _running{false};
    std::atomic<bool> _joinRequested{false};  // another thread waits for the loop to end
    std::atomic<std::thread::id> _workerId{};
    std::thread _workerThread;
};

}  // namespace vireo
