#pragma once
// The HUD's phase of the local player; the HUD's state service fires it, the input follows it.

#include <cstdint>

namespace skyrend::input {

enum class GameplayUIState : std::int32_t {
    None = 0,
    Intro = 1,
    Ghosted = 2,
    Spawned = 3,
    SelectLoadout = 4,
    Dead = 5,
    Pending = 6,
    Spectating = 7,
    RoundOver = 8,
};

}  // namespace skyrend::input
