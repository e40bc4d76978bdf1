#pragma once
// The private part of a connect token: 1008 plain bytes (client id, time-out, server addresses, the two
// connection keys, 256 bytes of user data, zero padding), encrypted with the servers' private key into
// 1024 bytes. Nonce: the token sequence; associated data: version info, protocol id, expire timestamp.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "netcode/connection/ByteArrayReaderWriter.h"
#include "netcode/connection/ConnectTokenServerEntry.h"
#include "netcode/connection/Defines.h"

namespace vireo::connection {

struct NetcodePrivateConnectToken {
    static constexpr std::size_t PlainBytes = NETCODE_CONNECT_TOKEN_PRIVATE_BYTES - MAC_SIZE;
    static constexpr std::size_t AssociatedDataBytes = 29;

    std::uint64_t ClientID = 0;
    std::int32_t TimeoutSeconds = 0;
    std::vector<ConnectTokenServerEntry> ConnectServers;
    NetcodeKey ClientToServerKey{};
    NetcodeKey ServerToClientKey{};
    UserDataBytes UserData{};

    void Write(ByteArrayWriter& writer) const;
    // Reads the plain form; none when it is malformed. An unknown address type raises FormatError.
    static std::optional<NetcodePrivateConnectToken> Read(ByteArrayReader& reader);

    PrivateTokenBytes Encrypt(std::uint64_t protocolID, std::uint64_t expireTimestamp, std::uint64_t sequence,
                              const NetcodeKey& privateKey) const;
    // None when the bytes do not authenticate under the key, or their content is malformed.
    static std::optional<NetcodePrivateConnectToken> Decrypt(std::span<const std::uint8_t> encrypted,
                                                             std::uint64_t protocolID,
                                                             std::uint64_t expireTimestamp,
                                                             std::uint64_t sequence,
                                                             const NetcodeKey& privateKey);
};

}  // namespace vireo::connection
