#include "netcode/connection/DatagramQueue.h"

#include <algorithm>

namespace vireo::connection {

bool DatagramQueue::Enqueue(Datagram&& datagram) {
    std::lock_guard lock(_datagramMutex);
    if (_datagrams.size() >= _capacity) {
        ++_dropped;
        return false;
    }
    _datagrams.push_back(std::move(datagram));
    return true;
}

std::size_t DatagramQueue::EnqueueBatch(std::span<Datagram> datagrams) {
    std::lock_guard lock(_datagramMutex);
    const std::size_t room = _capacity > _datagrams.size() ? _capacity - _datagrams.size() : 0;
    const std::size_t taken = std::min(room, datagrams.size());
    for (std::size_t i = 0; i < taken; ++i) _datagrams.push_back(std::move(datagrams[i]));
    _dropped += datagrams.size() - taken;
    return taken;
}

std::size_t DatagramQueue::DequeueBatch(std::vector<Datagram>& out, std::size_t max) {
    std::lock_guard lock(_datagramMutex);
    const std::size_t taken = std::min(max, _datagrams.size());
    for (std::size_t i = 0; i < taken; ++i) {
        out.push_back(std::move(_datagrams.front()));
        _datagrams.pop_front();
    }
    return taken;
}

bool DatagramQueue::Dequeue(Datagram& datagram) {
    std::lock_guard lock(_datagramMutex);
    if (_datagrams.empty()) {
        return false;
    }
    datagram = std::move(_datagrams.front());
    _datagrams.pop_front();
    return true;
}

void DatagramQueue::Clear() {
    std::deque<Datagram> drained;
    {
        std::lock_guard lock(_datagramMutex);
        drained.swap(_datagrams);
    }
}

std::size_t DatagramQueue::Count() const {
    std::lock_guard lock(_datagramMutex);
    return _datagrams.size();
}

std::uint64_t DatagramQueue::DroppedCount() const {
    std::lock_guard lock(_datagramMutex);
    return _dropped;
}

}  // namespace vireo::connection
