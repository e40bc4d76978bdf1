#pragma once
// The challenge token a server hands out and gets back: client id and user data (284 plain bytes with
// zero padding), encrypted with the server's challenge key under the challenge sequence, no associated data.

#include <cstdint>
#include <optional>
#include <span>

#include "netcode/connection/Defines.h"

namespace vireo::connection {

struct NetcodeChallengeToken {
    static constexpr std::size_t PlainBytes = NETCODE_CHALLENGE_TOKEN_BYTES - MAC_SIZE;

    std::uint64_t ClientID = 0;
    UserDataBytes UserData{};

    ChallengeTokenBytes Encrypt(std::uint64_t sequence, const NetcodeKey& challengeKey) const;
    static std::optional<NetcodeChallengeToken> Decrypt(std::span<const std::uint8_t> encrypted,
                                                        std::uint64_t sequence,
                                                        const NetcodeKey& challengeKey);
};

}  // namespace vireo::connection
