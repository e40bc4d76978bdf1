#include "netcode/connection/DatagramQueue.h"

namespace vireo::connection {

bool DatagramQueue::Enqueue(Datagram&& datagram) {
    std::lock_guard lock(datagram_mutex_);
    if (datagrams_.size() >= capacity_) {
        ++dropped_;
        return false;
    }
    datagrams_.push_back(std::move(datagram));
    return true;
}

bool DatagramQueue::Dequeue(Datagram& datagram) {
    std::lock_guard lock(datagram_mutex_);
    if (datagrams_.empty()) {
        return false;
    }
    datagram = std::move(datagrams_.front());
    datagrams_.pop_front();
    return true;
}

void DatagramQueue::Clear() {
    std::deque<Datagram> drained;
    {
        std::lock_guard lock(datagram_mutex_);
        drained.swap(datagrams_);
    }
}

std::size_t DatagramQueue::Count() const {
    std::lock_guard lock(datagram_mutex_);
    return datagrams_.size();
}

std::uint64_t DatagramQueue::DroppedCount() const {
    std::lock_guard lock(datagram_mutex_);
    return dropped_;
}

}  // namespace vireo::connection
