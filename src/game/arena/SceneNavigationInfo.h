#pragma once
// The navigation waypoints of an arena, in file order.

#include <vector>

#include "game/arena/SceneNavigationWaypoint.h"

namespace skyrend::game {

struct SceneNavigationInfo {
    std::vector<SceneNavigationWaypoint> Waypoints;
};

}  // namespace skyrend::game
