#include "netcode/connection/DatagramQueue.h"

#include <algorithm>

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

std::size_t DatagramQueue::EnqueueBatch(std::span<Datagram> datagrams) {
    std::lock_guard lock(datagram_mutex_);
    const std::size_t room = capacity_ > datagrams_.size() ? capacity_ - datagrams_.size() : 0;
    const std::size_t taken = std::min(room, datagrams.size());
    for (std::size_t i = 0; i < taken; ++i) datagrams_.push_back(std::move(datagrams[i]));
    dropped_ += datagrams.size() - taken;
    return taken;
}

std::size_t DatagramQueue::DequeueBatch(std::vector<Datagram>& out, std::size_t max) {
    std::lock_guard lock(datagram_mutex_);
    const std::size_t taken = std::min(max, datagrams_.size());
    for (std::size_t i = 0; i < taken; ++i) {
        out.push_back(std::move(datagrams_.front()));
        datagrams_.pop_front();
    }
    return taken;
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
