#pragma once
// States of the connection client: negative values are final errors.

#include <cstdint>

namespace vireo::connection {

enum class ClientState : std::int32_t {
    ConnectTokenExpired = -6,
    InvalidConnectToken = -5,
    ConnectionTimedOut = -4,
    ChallengeResponseTimedOut = -3,
    ConnectionRequestTimedOut = -2,
    ConnectionDenied = -1,
    Disconnected = 0,
    SendingConnectionRequest = 1,
    SendingChallengeResponse = 2,
    Connected = 3,
    Reconnecting = 4,
};

}  // namespace vireo::connection
