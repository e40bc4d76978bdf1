#pragma once
// Framing of game messages (one message is one payload of the reliability layer, written as a bit stream).
// Client to server: 16-bit message type, then the 16-bit sequence of the newest snapshot the client has
// processed (0 when none), so every client message acknowledges a snapshot. Server to client: the 16-bit
// type alone. Traffic statistics add a fixed overhead to each message's size: 60 bytes on the client's
// monitors, 58 on the server's.

#include <cstdint>
#include <optional>
#include <span>

#include "netcode/io/IDataWriter.h"

namespace vireo::MessageFraming {

inline constexpr std::int32_t ClientOverheadBytes = 60;
inline constexpr std::int32_t ServerOverheadBytes = 58;

inline void WriteClientHeader(IDataWriter& writer, std::uint16_t messageType, std::uint16_t ackedSequence) {
    writer.WriteUInt16(messageType);
    writer.WriteUInt16(ackedSequence);
}

inline void WriteServerHeader(IDataWriter& writer, std::uint16_t messageType) {
    writer.WriteUInt16(messageType);
}

// The type of a written message: its first 16 bits, which lead the first little-endian word. None for a
// message too short to hold a word.
inline std::optional<std::uint16_t> PeekType(std::span<const std::uint8_t> message) {
    if (message.size() < 4) return std::nullopt;
    const std::uint32_t word = std::uint32_t(message[0]) | std::uint32_t(message[1]) << 8 |
                               std::uint32_t(message[2]) << 16 | std::uint32_t(message[3]) << 24;
    return std::uint16_t(word >> 16);
}

}  // namespace vireo::MessageFraming
