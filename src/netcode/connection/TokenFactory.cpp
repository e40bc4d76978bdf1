/*
 * Builds one serialized connect token from a server list and the client's details. The overload
 * without a time takes the current clock and forwards to the other, which checks its input, fills
 * a private part with session keys and encrypts it under the factory's private key. The public
 * part then takes that ciphertext plus plain copies of the servers, session keys and timeout, so
 * both parts must be filled from the same values.
 */
#include "netcode/connection/TokenFactory.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "netcode/connection/KeyUtils.h"
#include "netcode/connection/NetcodePrivateConnectToken.h"
#include "netcode/connection/NetcodePublicConnectToken.h"
#include "netcode/io/DateTimeEx.h"

namespace vireo::connection {

TokenFactory::TokenFactory(std::uint64_t protocolID, std::span<const std::uint8_t> privateKey)
    : _protocolID(protocolID) {
    // Checked before the copy, which writes as many bytes as the span holds into an array of fixed
    // size.
    if (privateKey.size() != NETCODE_KEY_BYTES) {
        throw std::invalid_argument("Private key must be 32 bytes");
    }
    std::copy(privateKey.begin(), privateKey.end(), _privateKey.begin());
}

TokenFactory::~TokenFactory() {
    // sodium_memzero is not optimised away, as a plain memset on a dying object may be.
    sodium_memzero(_privateKey.data(), _privateKey.size());
}

ConnectTokenBytes TokenFactory::GenerateConnectToken(std::span<const Endpoint> addressList, int expirySeconds,
                                                     std::int32_t serverTimeout, std::uint64_t sequence,
                                                     std::uint64_t clientID,
                                                     std::span<const std::uint8_t> userData) const {
    return GenerateConnectToken(addressList, std::chrono::system_clock::now(), expirySeconds, serverTimeout,
                                sequence, clientID, userData);
}

ConnectTokenBytes TokenFactory::GenerateConnectToken(std::span<const Endpoint> addressList,
                                                     std::chrono::system_clock::time_point time,
                                                     int expirySeconds, std::int32_t serverTimeout,
                                                     std::uint64_t sequence, std::uint64_t clientID,
                                                     std::span<const std::uint8_t> userData) const {
    // This limit also keeps the copy into UserData below within its array.
    if (userData.size() > NETCODE_USER_DATA_BYTES) {
        throw std::invalid_argument("User data cannot be larger than 256 bytes");
    }
    if (addressList.empty()) {
        throw std::invalid_argument("Address list cannot be empty");
    }
    if (addressList.size() > MAX_SERVER_ADDRESSES) {
        throw std::invalid_argument("Address list cannot contain more than " +
                                    std::to_string(MAX_SERVER_ADDRESSES) + " entries");
    }

    NetcodePrivateConnectToken privateToken;
    privateToken.ClientID = clientID;
    privateToken.TimeoutSeconds = serverTimeout;
    for (const Endpoint& address : addressList) {
        privateToken.ConnectServers.push_back(ConnectTokenServerEntry::FromEndpoint(address));
    }
    KeyUtils::GenerateKey(privateToken.ClientToServerKey);
    KeyUtils::GenerateKey(privateToken.ServerToClientKey);
    // Shorter user data fills only the front; the remaining bytes stay as the token was
    // constructed.
    std::copy(userData.begin(), userData.end(), privateToken.UserData.begin());

    NetcodePublicConnectToken publicToken;
    publicToken.ProtocolID = _protocolID;
    publicToken.CreateTimestamp = DateTimeEx::ToUnixTimestamp(time);
    // A create timestamp of 1000 with 30 seconds gives 1030, with 0 it gives 1000, and with -1 all
    // 64 bits are set.
    publicToken.ExpireTimestamp =
        expirySeconds < 0 ? ~std::uint64_t{0}
                          : publicToken.CreateTimestamp + static_cast<std::uint64_t>(expirySeconds);
    publicToken.ConnectTokenSequence = sequence;
    // The expiry must be settled before this call, since it goes into the encryption together with
    // the protocol id and sequence that the public part carries.
    publicToken.PrivateConnectTokenBytes =
        privateToken.Encrypt(_protocolID, publicToken.ExpireTimestamp, sequence, _privateKey);
    publicToken.ConnectServers = privateToken.ConnectServers;
    publicToken.ClientToServerKey = privateToken.ClientToServerKey;
    publicToken.ServerToClientKey = privateToken.ServerToClientKey;
    publicToken.TimeoutSeconds = serverTimeout;

    return publicToken.Write();
}

}  // namespace vireo::connection
