#pragma once
// One step of a found path: how and where to go, the head room there and the fuel (0..1) expected on
// arrival.

#include "game/arena/GraphNode.h"
#include "game/arena/NavWaypointType.h"
#include "game/core/Vector2D.h"

namespace skyrend::game {

struct PathWaypoint {
    PathWaypoint() = default;
    PathWaypoint(NavWaypointType type, const Vector2D& position, float headRoom, float fuelRemaining) noexcept
        : Type(type), Position(position), HeadRoom(headRoom), FuelRemaining(fuelRemaining) {}
    PathWaypoint(const GraphNode& node, float fuelRemaining) noexcept
        : PathWaypoint(node.NodeType, node.Position, node.HeadRoom, fuelRemaining) {}

    NavWaypointType Type = NavWaypointType::Ground;
    Vector2D Position;
    float HeadRoom = 0.0f;
    float FuelRemaining = 0.0f;
};

}  // namespace skyrend::game
