#pragma once
// One received datagram: its bytes in a pooled array (returned when the datagram is destroyed) and its
// sender.

#include <cstddef>
#include <cstdint>
#include <span>

#include "netcode/connection/BufferPool.h"
#include "netcode/connection/Endpoint.h"

namespace vireo::connection {

struct Datagram {
    PooledArray payload;
    std::size_t payloadSize = 0;
    Endpoint sender;

    std::span<const std::uint8_t> Bytes() const { return payload.Span().first(payloadSize); }
};

}  // namespace vireo::connection
