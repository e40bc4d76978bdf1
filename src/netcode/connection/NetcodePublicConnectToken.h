#pragma once
// The 2048-byte connect token a client holds: version info, protocol id, create and expire timestamps,
// token sequence, the encrypted private part, time-out, server addresses and the two connection keys;
// the rest is zero.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "netcode/connection/ConnectTokenServerEntry.h"
#include "netcode/connection/Defines.h"

namespace vireo::connection {

struct NetcodePublicConnectToken {
    std::uint64_t ProtocolID = 0;
    std::uint64_t CreateTimestamp = 0;
    std::uint64_t ExpireTimestamp = 0;
    std::uint64_t ConnectTokenSequence = 0;
    PrivateTokenBytes PrivateConnectTokenBytes{};
    std::vector<ConnectTokenServerEntry> ConnectServers;
    NetcodeKey ClientToServerKey{};
    NetcodeKey ServerToClientKey{};
    std::int32_t TimeoutSeconds = 0;

    ConnectTokenBytes Write() const;
    // None unless the data starts with the version info and names 1 to 32 servers within its length.
    // An unknown address type raises FormatError.
    static std::optional<NetcodePublicConnectToken> Read(std::span<const std::uint8_t> data);
};

}  // namespace vireo::connection
