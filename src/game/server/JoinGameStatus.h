#pragma once

#include <cstdint>

namespace skyrend::game {

// Admission answer of a match room. RoomFull and Rejoin are part of the wire enumeration but never sent.
enum class JoinGameStatus : std::uint8_t {
    Allowed = 0,
    RoomFull = 1,
    Rejoin = 2,
    InProgress = 3,
    LastMinute = 4
};

}  // namespace skyrend::game
