#pragma once
// Per-connection replay window of 256 entries indexed by sequence mod 256.
// AlreadyReceived checks and records; WouldBeReplay only checks, so that a packet can be tested
// before its MAC is verified and recorded only once it has been authenticated.

#include <array>
#include <cstdint>

#include "netcode/connection/Defines.h"

namespace vireo::connection {

class NetcodeReplayProtection {
public:
    NetcodeReplayProtection() { Reset(); }

    void Reset() { _received.fill(Empty); }

    bool WouldBeReplay(std::uint64_t sequence) const {
        if ((sequence & TopBit) != 0) {
            return false;
        }
        const std::uint64_t entry = _received[sequence % _received.size()];
        return entry != Empty && entry >= sequence;
    }

    bool AlreadyReceived(std::uint64_t sequence) {
        if (WouldBeReplay(sequence)) {
            return true;
        }
        if ((sequence & TopBit) == 0) {
            _received[sequence % _received.size()] = sequence;
        }
        return false;
    }

private:
    static constexpr std::uint64_t Empty = ~std::uint64_t{0};
    static constexpr std::uint64_t TopBit = std::uint64_t{1} << 63;
    std::array<std::uint64_t, NETCODE_REPLAY_PROTECTION_BUFFER_SIZE> _received{};
};

}  // namespace vireo::connection
