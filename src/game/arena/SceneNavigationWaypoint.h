#pragma once
// One navigation waypoint as stored in the scene-info file. `WaypointID` is informational: links name their
// targets by zero-based position in the waypoint list, and the navigation graph numbers nodes the same way.

#include <cstdint>
#include <vector>

#include "game/arena/NavWaypointType.h"
#include "game/core/Vector2D.h"

namespace skyrend::game {

struct SceneNavigationWaypoint {
    std::int32_t WaypointID = 0;
    NavWaypointType Type = NavWaypointType::Ground;
    Vector2D Position;
    // One-way links; a two-way link is listed at both ends.
    std::vector<std::int32_t> Neighbors;
};

}  // namespace skyrend::game
