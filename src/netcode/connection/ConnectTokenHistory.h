#pragma once
// The server's record of used connect tokens, by the MAC of their private part: one token connects
// from at most one IPv4 and one IPv6 endpoint at a time. When full, the oldest entry makes room.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "netcode/connection/Defines.h"
#include "netcode/connection/Endpoint.h"

namespace vireo::connection {

class ConnectTokenHistory {
public:
    explicit ConnectTokenHistory(std::size_t entries);

    void Clear();
    // Whether an endpoint a token was used from still holds a handshake or connection of it.
    using InUse = std::function<bool(const Endpoint&)>;

    // True when the token is new, or was used from this endpoint, or not yet from any endpoint of the
    // sender's family (an IPv4 address mapped into IPv6 counts as IPv4), or only from one that `inUse`
    // no longer holds, whose place the sender then takes. Without `inUse` every endpoint counts as held.
    bool FindOrAddConnectToken(std::span<const std::uint8_t> mac, const Endpoint& sender, double time,
                               const InUse& inUse = {});

private:
    struct Entry {
        std::array<std::uint8_t, MAC_SIZE> mac{};
        std::optional<Endpoint> endpointV4;
        std::optional<Endpoint> endpointV6;
        double time = -1;
        bool used = false;
    };
    std::vector<Entry> _entries;
};

}  // namespace vireo::connection
