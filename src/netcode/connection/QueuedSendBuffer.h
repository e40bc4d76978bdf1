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
        buffer._internalBuffer = BufferPool::Shared().GetBuffer(MAX_PACKET_BYTES);
        std::copy(data.begin(), data.end(), buffer._internalBuffer.Data());
        buffer._count = data.size();
        return buffer;
    }

    std::span<const std::uint8_t> Data() const { return _internalBuffer.Span().first(_count); }
    std::size_t Count() const { return _count; }

private:
    PooledArray _internalBuffer;
    std::size_t _count = 0;
};

}  // namespace vireo::connection
