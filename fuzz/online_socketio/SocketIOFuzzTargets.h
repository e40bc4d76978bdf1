#pragma once
// The entry point shared by the socket.io packet fuzzer and the corpus replay test. The bytes are a
// sequence of WebSocket text frames as a server would send them, separated by the byte 0x1e. Malformed
// input may only be refused by the parsers; an escaping exception or a broken round trip
// (std::logic_error) is a bug.

#include <cstddef>
#include <cstdint>

namespace skyrend::online {

inline constexpr char FuzzFrameSeparator = '\x1e';

void FuzzSocketIOFrames(const std::uint8_t* data, std::size_t size);

}  // namespace skyrend::online
