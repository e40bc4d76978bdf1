#pragma once
// How a navigation waypoint is reached: walking, flying, through a jump pad or through a portal. The file
// stores the value as a 32-bit integer; values outside the list are kept and match no rule of the search.

#include <cstdint>

namespace skyrend::game {

enum class NavWaypointType : std::int32_t { Ground = 0, Flying = 1, JumpPad = 2, Portal = 3 };

}  // namespace skyrend::game
