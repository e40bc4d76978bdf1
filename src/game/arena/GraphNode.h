#pragma once
// A node of the navigation graph. `NodeID` is the node's position in the graph's list: waypoints keep their
// file position, nodes added when long ground links are split are numbered after them. Links are one-way
// references to nodes of the same graph.

#include <cstdint>
#include <vector>

#include "game/arena/NavWaypointType.h"
#include "game/core/Vector2D.h"

namespace skyrend::game {

struct GraphNode {
    std::int32_t NodeID = 0;
    NavWaypointType NodeType = NavWaypointType::Ground;
    Vector2D Position;
    std::vector<GraphNode*> Neighbors;
    // Free height above the node; 0 for flying nodes.
    float HeadRoom = 0.0f;
};

}  // namespace skyrend::game
