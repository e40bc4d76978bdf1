#pragma once
// The capped, locked queue of received datagrams between a socket's receive thread and its owner.
// When full, new datagrams are dropped (and counted) rather than growing without bound.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

#include "netcode/connection/Datagram.h"

namespace vireo::connection {

class DatagramQueue {
public:
    static constexpr std::size_t DefaultCapacity = 4096;

    explicit DatagramQueue(std::size_t capacity = DefaultCapacity) : _capacity(capacity) {}

    bool Enqueue(Datagram&& datagram);
    // Takes the oldest datagram; false when empty.
    bool Dequeue(Datagram& datagram);
    void Clear();
    std::size_t Count() const;
    std::uint64_t DroppedCount() const;

private:
    const std::size_t _capacity;
    mutable std::mutex datagram_mutex_;
    std::deque<Datagram> _datagrams;
    std::uint64_t _dropped = 0;
};

}  // namespace vireo::connection
