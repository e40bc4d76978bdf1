#pragma once
// Makes 2048-byte connect tokens for a set of servers that share a protocol id and a private key.
// The key is supplied by the owner and never logged; it is wiped when the factory goes away.

#include <chrono>
#include <cstdint>
#include <span>

#include "netcode/connection/Defines.h"
#include "netcode/connection/Endpoint.h"

namespace vireo::connection {

class TokenFactory {
public:
    // Raises std::invalid_argument unless the key is 32 bytes.
    TokenFactory(std::uint64_t protocolID, std::span<const std::uint8_t> privateKey);
    ~TokenFactory();
    TokenFactory(const TokenFactory&) = delete;
    TokenFactory& operator=(const TokenFactory&) = delete;

    // Created now (UTC).
    ConnectTokenBytes GenerateConnectToken(std::span<const Endpoint> addressList, int expirySeconds,
                                           std::int32_t serverTimeout, std::uint64_t sequence,
                                           std::uint64_t clientID,
                                           std::span<const std::uint8_t> userData) const;

    // A negative expirySeconds makes a token that never expires (expire timestamp with every bit set).
    // Raises std::invalid_argument for user data over 256 bytes and for an empty or over-long address list.
    ConnectTokenBytes GenerateConnectToken(std::span<const Endpoint> addressList,
                                           std::chrono::system_clock::time_point time, int expirySeconds,
                                           std::int32_t serverTimeout, std::uint64_t sequence,
                                           std::uint64_t clientID,
                                           std::span<const std::uint8_t> userData) const;

    std::uint64_t ProtocolID() const { return _protocolID; }

private:
    std::uint64_t _protocolID;
    NetcodeKey _privateKey{};
};

}  // namespace vireo::connection
