#pragma once

#include <cstdint>

namespace skyrend::game {

// The room's own settings of a match, handed to the core by the room.
struct RoomParameters {
    bool IsCustom = false;
    bool IsPrivate = false;
    bool AllowSpectatorsPastSkirmish = false;
    std::int32_t Tickrate = 0;
    float Timestep = 0.0f;
    std::int32_t CustomHostUserID = 0;
};

}  // namespace skyrend::game
