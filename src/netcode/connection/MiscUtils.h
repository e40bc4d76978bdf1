#pragma once
// Small helpers of the wire code: sequence width, constant-time comparisons, endpoint matching.

#include <cstdint>
#include <span>

#include "netcode/connection/Endpoint.h"

namespace vireo::connection::MiscUtils {

// Bytes needed to hold the sequence: 1 for 0, else up to the highest non-zero byte.
int SequenceBytesRequired(std::uint64_t sequence);

// Equal-length comparison that does not exit early; different lengths compare unequal.
bool CompareByteArraysConstantTime(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);
bool CompareHMACConstantTime(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

// Same address as b, and port equal to the given one.
bool CompareEndpoint(const Endpoint& a, const Endpoint& b, std::uint16_t port);
bool AddressEqual(const Endpoint& a, const Endpoint& b);

}  // namespace vireo::connection::MiscUtils
