/*
 * Moves datagrams through a ring guarded by one mutex. Both enqueue calls ask MakeRoom for space
 * before they write at the tail, and both dequeue calls take from the head. Each change of _count
 * is copied to _published before the lock is released, so readers can spot an empty queue without
 * locking.
 */
#include "netcode/connection/DatagramQueue.h"

#include <algorithm>

namespace vireo::connection {

namespace {

constexpr std::size_t FirstRingSize = 64;

}  // namespace

bool DatagramQueue::MakeRoom() {
    if (_count < _ring.size()) {
        return true;
    }
    if (_ring.size() >= _capacity) {
        return false;
    }
    // With a capacity of 100 the ring grows from 0 to 64 and then to 100, not 128.
    std::vector<Datagram> grown(std::min(_capacity, std::max(FirstRingSize, _ring.size() * 2)));
    for (std::size_t i = 0; i < _count; ++i) {
        // Unwraps the old ring, putting the oldest datagram at index 0, which is why _head
        // restarts there.
        grown[i] = std::move(_ring[(_head + i) % _ring.size()]);
    }
    _ring.swap(grown);
    _head = 0;
    return true;
}

// Needs a successful MakeRoom first: an empty ring would make the modulo divide by zero.
void DatagramQueue::PushBack(Datagram&& datagram) {
    _ring[(_head + _count) % _ring.size()] = std::move(datagram);
    ++_count;
    _published.store(_count, std::memory_order_release);
}

void DatagramQueue::PopFront() {
    _head = (_head + 1) % _ring.size();
    --_count;
    _published.store(_count, std::memory_order_relaxed);
}

bool DatagramQueue::Enqueue(Datagram&& datagram) {
    std::lock_guard lock(_datagramMutex);
    if (!MakeRoom()) {
        ++_dropped;
        return false;
    }
    PushBack(std::move(datagram));
    return true;
}

std::size_t DatagramQueue::EnqueueBatch(std::span<Datagram> datagrams) {
    std::lock_guard lock(_datagramMutex);
    std::size_t taken = 0;
    // As many as the ring holds at a time, stepping the tail without a division per datagram.
    while (taken < datagrams.size() && MakeRoom()) {
        // With 60 of 64 places taken and 10 datagrams to add, 4 go in, MakeRoom doubles the ring,
        // and the other 6 follow.
        const std::size_t fitting = std::min(_ring.size() - _count, datagrams.size() - taken);
        std::size_t tail = (_head + _count) % _ring.size();
        for (std::size_t i = 0; i < fitting; ++i) {
            _ring[tail] = std::move(datagrams[taken + i]);
            tail = tail + 1 == _ring.size() ? 0 : tail + 1;
        }
        _count += fitting;
        taken += fitting;
    }
    _published.store(_count, std::memory_order_release);
    _dropped += datagrams.size() - taken;
    return taken;
}

std::size_t DatagramQueue::DequeueBatch(std::vector<Datagram>& out, std::size_t max) {
    if (_published.load(std::memory_order_acquire) == 0) {
        return 0;
    }
    std::lock_guard lock(_datagramMutex);
    const std::size_t taken = std::min(max, _count);
    for (std::size_t i = 0; i < taken; ++i) {
        out.push_back(std::move(_ring[_head]));
        _head = _head + 1 == _ring.size() ? 0 : _head + 1;
    }
    _count -= taken;
    // Relaxed is enough here: a reader that sees an outdated non-zero count takes the lock and
    // checks _count again.
    _published.store(_count, std::memory_order_relaxed);
    return taken;
}

bool DatagramQueue::Dequeue(Datagram& datagram) {
    if (_published.load(std::memory_order_acquire) == 0) {
        return false;
    }
    std::lock_guard lock(_datagramMutex);
    if (_count == 0) {
        return false;
    }
    datagram = std::move(Front());
    PopFront();
    return true;
}

void DatagramQueue::Clear() {
    // The arrays go back to their pool outside this lock.
    std::vector<Datagram> drained;
    {
        std::lock_guard lock(_datagramMutex);
        // Leaves a ring of size 0, so the next enqueue allocates afresh through MakeRoom. The
        // dropped count is kept.
        drained.swap(_ring);
        _head = 0;
        _count = 0;
        _published.store(0, std::memory_order_relaxed);
    }
}

std::size_t DatagramQueue::Count() const {
    return _published.load(std::memory_order_acquire);
}

std::uint64_t DatagramQueue::DroppedCount() const {
    std::lock_guard lock(_datagramMutex);
    return _dropped;
}

}  // namespace vireo::connection
