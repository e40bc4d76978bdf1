#include "netcode/connection/DatagramQueue.h"

namespace vireo::connection {

bool DatagramQueue::Enqueue(Datagram&& datagram) {
    std::lock_guard lock(datagram_mutex_);
    if (_datagrams.size() >= _capacity) {
        ++_dropped;
        return false;
    }
    _datagrams.push_back(std::move(datagram));
    return true;
}

bool DatagramQueue::Dequeue(Datagram& datagram) {
    std::lock_guard lock(datagram_mutex_);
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
        std::lock_guard lock(datagram_mutex_);
        drained.swap(_datagrams);
    }
}

std::size_t DatagramQueue::Count() const {
    std::lock_guard lock(datagram_mutex_);
    return _datagrams.size();
}

std::uint64_t DatagramQueue::DroppedCount() const {
    std::lock_guard lock(datagram_mutex_);
    return _dropped;
}

}  // namespace vireo::connection
