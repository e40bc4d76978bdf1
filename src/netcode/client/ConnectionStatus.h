#pragma once
// Status of a game client's connection as the application sees it.

#include <cstdint>

namespace vireo {

enum class ConnectionStatus : std::int32_t {
    Connecting = 0,
    Connected = 1,
    Disconnected = 2,
    TimedOut = 3,
    Denied = 4,
    Error = 5,
};

const char* ToString(ConnectionStatus status);

}  // namespace vireo
