/*
 * Pause phases with fixed 32-bit values; a zero-initialised one reads as Running.
 */
#pragma once

#include <cstdint>

namespace skyrend::game {

enum class ModePauseState : std::int32_t {
    Running = 0,
    ReconnectPaused = 1,
    ReconnectResuming = 2,
    ManualPaused = 3
};

}  // namespace skyrend::game
