#pragma once
// The application's layout of the 256 user-data bytes of a connect token, zero-filled, little-endian:
// signed 32-bit user id; signed 32-bit byte count n and n UTF-8 bytes of the JWT; signed 32-bit byte
// count m and m UTF-8 bytes of the squad invite code (an absent code is the empty text).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "netcode/connection/Defines.h"

namespace vireo::connection {

struct ConnectTokenUserData {
    std::int32_t UserID = 0;
    std::string Jwt;
    std::string InviteCode;

    // Raises std::invalid_argument when the texts do not fit in 256 bytes.
    static UserDataBytes Write(std::int32_t userID, std::string_view jwt, std::string_view inviteCode);
    // The tournament form: only the user id.
    static UserDataBytes WriteUserIDOnly(std::int32_t userID);
    // None when a count is negative or runs past the 256 bytes.
    static std::optional<ConnectTokenUserData> Read(std::span<const std::uint8_t> userData);
};

}  // namespace vireo::connection
