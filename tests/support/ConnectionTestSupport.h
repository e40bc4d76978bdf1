/*
 * Builds connect tokens for tests with one shared protocol ID and a repeatable key, and parses
 * their public part back. MakeToken signs with TestKey unless a test passes another key.
 */
#pragma once
// Shared helpers of the connection-layer tests: test keys and tokens.

#include <string>
#include <vector>

#include "netcode/connection/ConnectTokenUserData.h"
#include "netcode/connection/Defines.h"
#include "netcode/connection/Endpoint.h"
#include "netcode/connection/NetcodePublicConnectToken.h"
#include "netcode/connection/TokenFactory.h"
#include "support/WaitUntil.h"

namespace vireo::connection::test {

using skyrend::test::WaitUntil;

inline constexpr std::uint64_t TestProtocolID = 0x1122334455667788ull;

// A fixed key for tests only; production keys come from settings.
inline NetcodeKey TestKey(std::uint8_t seed = 7) {
    NetcodeKey key{};
    for (std::size_t i = 0; i < key.size(); ++i) {
        // The cast keeps the low byte: seed 7 gives 7, 20, 33, and a sum of 267 would wrap to 11.
        // Different seeds give different keys.
        key[i] = static_cast<std::uint8_t>(seed + 13 * i);
    }
    return key;
}

inline ConnectTokenBytes MakeToken(const std::vector<Endpoint>& servers, std::uint64_t clientID,
                                   int expirySeconds = 600, std::int32_t timeout = NETCODE_TIMEOUT_SECONDS,
                                   const NetcodeKey& key = TestKey()) {
    TokenFactory factory(TestProtocolID, key);
    // The user data carries the ID cut to 32 bits, while the token call below gets all 64.
    const UserDataBytes userData =
        ConnectTokenUserData::Write(static_cast<std::int32_t>(clientID), "test.jwt", "INVITE");
    return factory.GenerateConnectToken(servers, expirySeconds, timeout, clientID, clientID, userData);
}

inline NetcodePublicConnectToken ParseToken(const ConnectTokenBytes& token) {
    // The result is dereferenced unchecked, so pass only tokens that parse.
    return *NetcodePublicConnectToken::Read(token);
}

}  // namespace vireo::connection::test
