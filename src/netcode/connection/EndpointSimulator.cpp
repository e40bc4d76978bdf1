/*
 * Holds copies of packets until a computed due time, then hands them to their endpoint, losing or
 * doubling some on the way. EnqueueMessage draws loss and duplication and Schedule stamps and
 * queues each copy; PumpMessageQueue delivers what is due, called by the owner or by the worker
 * loop. Separate locks guard the queue, the generator, the listeners and the thread control, so
 * tick handlers run with none of the first three held by the pump itself.
 */
#include "netcode/connection/EndpointSimulator.h"

#include <chrono>

#include "netcode/connection/ReliableEndpoint.h"
#include "netcode/io/DateTimeEx.h"
#include "netcode/io/NetcodeError.h"

namespace vireo {
namespace {

void CheckRange(int value, int high) {
    if (value < 0 || value > high) ThrowError(ErrorKind::ArgumentOutOfRange, "value");
}

constexpr int NoUpperLimit = 0x7FFFFFFF;

}  // namespace

EndpointSimulator::EndpointSimulator()
    : EndpointSimulator(std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()),
                        &DateTimeEx::UtcNowSeconds) {}

EndpointSimulator::EndpointSimulator(std::uint64_t seed, Clock utcNow)
    : _utcNow(std::move(utcNow)), _rand(seed) {}

EndpointSimulator::~EndpointSimulator() {
    // A std::thread destroyed while still joinable terminates the process, so the loop is joined
    // first.
    Stop();
}

void EndpointSimulator::SetBaseLatency(int value) {
    CheckRange(value, NoUpperLimit);
    _baseLatency = value;
}

void EndpointSimulator::SetPingJitter(int value) {
    CheckRange(value, NoUpperLimit);
    _pingJitter = value;
}

void EndpointSimulator::SetPacketLoss(int value) {
    CheckRange(value, 100);
    _packetLoss = value;
}

void EndpointSimulator::SetPacketDuplication(int value) {
    CheckRange(value, 100);
    _packetDuplication = value;
}

void EndpointSimulator::Seed(std::uint64_t seed) {
    std::lock_guard lock(_randMutex);
    _rand.seed(seed);
}

// Advances the shared generator, so the simulator's own later draws change too.
std::uint64_t EndpointSimulator::DrawSeed() {
    std::lock_guard lock(_randMutex);
    return _rand();
}

EndpointSimulator::ListenerId EndpointSimulator::AddTickListener(TickHandler handler) {
    std::lock_guard lock(_listenerMutex);
    // The published list is never altered: a changed copy replaces it, so a RaiseTick already
    // walking the old one is undisturbed.
    auto next = std::make_shared<ListenerList>(*_listeners);
    const ListenerId id = _nextListenerId++;
    next->emplace_back(id, std::move(handler));
    _listeners = std::move(next);
    return id;
}

// A raise that took its list before the swap may still call the removed handler once. An unknown
// id changes nothing.
void EndpointSimulator::RemoveTickListener(ListenerId id) {
    std::lock_guard lock(_listenerMutex);
    auto next = std::make_shared<ListenerList>(*_listeners);
    std::erase_if(*next, [id](const auto& entry) { return entry.first == id; });
    _listeners = std::move(next);
}

void EndpointSimulator::RaiseTick() {
    std::shared_ptr<const ListenerList> listeners;
    {
        std::lock_guard lock(_listenerMutex);
        // Holding a reference to the list lets handlers run outside the lock, so they may add or
        // remove listeners themselves.
        listeners = _listeners;
    }
    for (const auto& [id, handler] : *listeners) handler();
}

void EndpointSimulator::Start() {
    if (OnWorkerThread()) {
        // A Stop of another thread is waiting for this loop: it must end, not be revived.
        if (!_joinRequested.load()) _running = true;
        return;
    }
    std::lock_guard control(_controlMutex);
    if (_running.load() && _workerThread.joinable()) return;
    // A loop stopped from its own tick may still be finishing its pass.
    if (_workerThread.joinable()) {
        // Makes the old loop end even if its tick calls Start, which would otherwise set _running
        // again and leave this join waiting.
        _joinRequested = true;
        _workerThread.join();
    }
    // Must be lowered before the new thread starts, or its loop would exit at once.
    _joinRequested = false;
    _running = true;
    _workerThread = std::thread([this] { Loop(); });
    _workerId = _workerThread.get_id();
}

void EndpointSimulator::Stop() {
    _running = false;
    if (OnWorkerThread()) return;
    std::lock_guard control(_controlMutex);
    if (_workerThread.joinable()) {
        _joinRequested = true;
        _workerThread.join();
        _joinRequested = false;
    }
    // The system may reuse the id of a finished thread, and a later thread must not pass for the
    // worker.
    _workerId = std::thread::id{};
}

void EndpointSimulator::Loop() {
    while (_running.load() && !_joinRequested.load()) {
        PumpMessageQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

int EndpointSimulator::Draw(int low, int high) {
    std::lock_guard lock(_randMutex);
    return std::uniform_int_distribution<int>(low, high)(_rand);
}

void EndpointSimulator::EnqueueMessage(ReliableEndpoint& endpoint, std::span<const std::uint8_t> payload,
                                       int size) {
    // Tests size > 0 first because a negative size would become huge as size_t and be reported as
    // "payload" instead of "size".
    if (size > 0 && std::size_t(size) > payload.size()) ThrowError(ErrorKind::ArgumentOutOfRange, "payload");
    if (size <= 0) ThrowError(ErrorKind::ArgumentOutOfRange, "size");
    // Draws 0 to 99 against a percentage: 0 never drops, 100 always does, and 30 drops on 0 to 29.
    // A lost packet gets no duplication draw.
    if (Draw(0, 99) < _packetLoss.load()) return;
    const auto bytes = payload.first(std::size_t(size));
    Schedule(endpoint, bytes);
    if (Draw(0, 99) < _packetDuplication.load()) Schedule(endpoint, bytes);
}

void EndpointSimulator::Schedule(ReliableEndpoint& endpoint, std::span<const std::uint8_t> bytes) {
    PendingMessage message;
    message.Buffer = ByteBuffer::Get(bytes, std::int32_t(bytes.size()));
    message.Endpoint = &endpoint;
    const double now = _utcNow();
    const int jitter = _pingJitter.load();
    // Zero jitter skips the draw because the range [0, -1] is invalid for the distribution.
    const int j = jitter == 0 ? 0 : Draw(-jitter, jitter - 1);
    // The sum is made in 64 bits so that a large latency plus jitter cannot overflow. With now
    // 100.0, latency 50 and a draw of -10, the copy is due at 100.04; jitter above the latency can
    // give a time already past.
    message.ScheduleTime = now + double(std::int64_t(_baseLatency.load()) + j) / 1000.0;

    std::lock_guard lock(_pendingMutex);
    if (_pendingMessages.size() >= MaxPendingMessages) {
        ++_overflowDrops;
        return;
    }
    _pendingMessages.push_back(std::move(message));
    _anyPending.store(true, std::memory_order_release);
}

void EndpointSimulator::ClearMessageQueue() {
    std::lock_guard lock(_pendingMutex);
    _pendingMessages.clear();
    _anyPending.store(false, std::memory_order_relaxed);
    // Tells a pump further up this thread's stack that its indexes no longer hold.
    ++_clearGeneration;
}

void EndpointSimulator::PumpMessageQueue() {
    RaiseTick();
    if (!_anyPending.load(std::memory_order_acquire)) return;  // the usual case, with the simulator off
    std::lock_guard lock(_pendingMutex);
    if (_pendingMessages.empty()) return;
    // One reading serves the whole pass. Due copies go out in queue order, not by due time.
    const double now = _utcNow();
    const std::uint64_t generation = _clearGeneration;
    // Deliveries may re-enter on this thread: an enqueue appends, a nested pump delivers but never erases,
    // a clear ends this walk. So walk by index over the copies present at the start and hold no reference
    // into the list across a delivery.
    const std::size_t count = _pendingMessages.size();
    ++_pumpDepth;
    for (std::size_t i = 0; i < count && generation == _clearGeneration; ++i) {
        PendingMessage& pending = _pendingMessages[i];
        if (pending.Delivered || pending.ScheduleTime > now) continue;
        // Marked before the call so that a nested pump skips this copy.
        pending.Delivered = true;
        // The buffer moves to a local because an enqueue during delivery may reallocate the list
        // and a clear may empty it; `pending` must not be used after the call.
        Pooled<ByteBuffer> buffer = std::move(pending.Buffer);
        ReliableEndpoint* endpoint = pending.Endpoint;
        try {
            endpoint->ReceivePacket(buffer->Bytes());
        } catch (...) {
            // A failing receive still consumes the copy; the simulator reports nothing.
        }
    }
    --_pumpDepth;
    // Only the outermost pump erases, since a nested erase would shift the entries an outer walk
    // still indexes.
    if (_pumpDepth == 0 && generation == _clearGeneration) {
        std::erase_if(_pendingMessages, [](const PendingMessage& m) { return m.Delivered; });
        if (_pendingMessages.empty()) _anyPending.store(false, std::memory_order_relaxed);
    }
}

std::size_t EndpointSimulator::PendingCount() const {
    std::lock_guard lock(_pendingMutex);
    return _pendingMessages.size();
}

}  // namespace vireo
