#pragma once
// The capped, locked queue of received datagrams between a socket's receive thread and its owner.
// When full, new datagrams are dropped (and counted) rather than growing without bound.
// The datagrams sit in a ring that grows by doubling up to the cap and then stays, so steady traffic
// allocates nothing (a node-based queue would allocate on the receive thread and free on the reader's).
// An empty queue costs its reader no lock: the count is mirrored in an atomic, published after each push.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "netcode/connection/Datagram.h"

namespace vireo::connection {

class DatagramQueue {
public:
    static constexpr std::size_t DefaultCapacity = 4096;

    explicit DatagramQueue(std::size_t capacity = DefaultCapacity) : _capacity(capacity) {}

    bool Enqueue(Datagram&& datagram);
    // Moves the datagrams in under one lock, in order, as far as the cap allows (the rest are counted as
    // dropped and left as they were); how many went in.
    std::size_t EnqueueBatch(std::span<Datagram> datagrams);
    // Takes the oldest datagram; false when empty.
    bool Dequeue(Datagram& datagram);
    // Appends up to `max` of the oldest datagrams to `out` under one lock; how many were taken.
    std::size_t DequeueBatch(std::vector<Datagram>& out, std::size_t max);
    void Clear();
    std::size_t Count() const;
    std::uint64_t DroppedCount() const;

private:
    // Room for one more; false when at the cap. Called under the lock.
    bool MakeRoom();
    void PushBack(Datagram&& datagram);
    Datagram& Front() { return _ring[_head]; }
    void PopFront();

    const std::size_t _capacity;
    mutable std::mutex _datagramMutex;
    std::vector<Datagram> _ring;  // _count datagrams from _head on, wrapping
    std::size_t _head = 0;
    std::size_t _count = 0;
    // _count as last published under the lock (release); a reader that sees zero skips the lock.
    std::atomic<std::size_t> _published{0};
    std::uint64_t _dropped = 0;
};

}  // namespace vireo::connection
