#pragma once
// Entry functions of the connection-layer fuzzers, shared by the libFuzzer harnesses and by the corpus
// replay test. Each returns false when an invariant broke (a harness then traps); bad input itself is fine.

#include <cstddef>
#include <cstdint>

#include "netcode/connection/Defines.h"
#include "netcode/connection/Endpoint.h"

namespace vireo::connection::fuzz {

inline constexpr std::uint64_t FuzzProtocolID = 0xF0220001;
// The fixed key the seed corpus is encrypted with; it protects nothing.
NetcodeKey FuzzKey();
Endpoint FuzzServerEndpoint();
Endpoint FuzzSenderEndpoint();

// Every packet reader (header, each encrypted body, request, reassign), then the server's processing.
bool FuzzPacketReader(const std::uint8_t* data, std::size_t size);
// Public token reading and its write/read round trip.
bool FuzzPublicConnectToken(const std::uint8_t* data, std::size_t size);
// Private token decryption and plain reading, with the round trip of what reads.
bool FuzzPrivateConnectToken(const std::uint8_t* data, std::size_t size);

}  // namespace vireo::connection::fuzz
