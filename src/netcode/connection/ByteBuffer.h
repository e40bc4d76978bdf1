#pragma once
// A copy of some bytes in a pooled array: the unit of a queued send.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "netcode/connection/BufferPool.h"
#include "netcode/connection/Defines.h"

namespace vireo::connection {

class ByteBuffer {
public:
    ByteBuffer() = default;

    // Raises std::out_of_range for more than MAX_PACKET_BYTES bytes.
    static ByteBuffer Get(std::span<const std::uint8_t> data) {
        if (data.size() > MAX_PACKET_BYTES) {
            throw std::out_of_range("ByteBuffer: more bytes than a packet can hold");
        }
        ByteBuffer buffer;
        buffer.internalBuffer_ = BufferPool::Shared().GetBuffer(MAX_PACKET_BYTES);
        std::copy(data.begin(), data.end(), buffer.internalBuffer_.Data());
        buffer.count_ = data.size();
        return buffer;
    }

    std::span<const std::uint8_t> Data() const { return internalBuffer_.Span().first(count_); }
    std::size_t Count() const { return count_; }

private:
    PooledArray internalBuffer_;
    std::size_t count_ = 0;
};

}  // namespace vireo::connection
