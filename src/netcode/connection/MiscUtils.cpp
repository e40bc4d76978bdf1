/*
 * Gives the packet and token code its sequence width, byte comparisons and endpoint matching; the
 * byte comparisons go through libsodium and make sure it is initialised first.
 */
#include "netcode/connection/MiscUtils.h"

#include <sodium.h>

#include "netcode/connection/Aead.h"

namespace vireo::connection::MiscUtils {

int SequenceBytesRequired(std::uint64_t sequence) {
    int bytes = 1;
    // The bound is tested first because shifting a 64-bit value by 64 is undefined. For 0x1FF the
    // loop stops at 2 bytes.
    while (bytes < 8 && (sequence >> (8 * bytes)) != 0) {
        ++bytes;
    }
    return bytes;
}

bool CompareByteArraysConstantTime(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    if (a.size() != b.size()) {
        return false;
    }
    if (a.empty()) {
        return true;
    }
    Aead::EnsureInitialised();
    return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool CompareHMACConstantTime(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    return CompareByteArraysConstantTime(a, b);
}

bool CompareEndpoint(const Endpoint& a, const Endpoint& b, std::uint16_t port) {
    return a.AddressEquals(b) && a.Port() == port;
}

bool AddressEqual(const Endpoint& a, const Endpoint& b) {
    return a.AddressEquals(b);
}

}  // namespace vireo::connection::MiscUtils
