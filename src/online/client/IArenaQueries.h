#pragma once
// What the client asks of the running match's arena: rays, the line of sight a player sees on screen, the
// static polygon edges, the bounds and their centre. Every query answers "nothing" outside a room.

#include <optional>
#include <utility>
#include <vector>

#include "game/core/AABB2D.h"
#include "game/core/RayHit2D.h"
#include "game/core/Vector2D.h"

namespace skyrend::online {

// Where a world point falls on the view the player sees (0..1 across it); none without a view.
class IViewportProjection {
public:
    virtual ~IViewportProjection() = default;
    virtual std::optional<game::Vector2D> ViewportPoint(game::Vector2D world) const = 0;
};

class IArenaQueries {
public:
    virtual ~IArenaQueries() = default;
    // The first static collider the ray meets under `mask`; false without an arena.
    virtual bool Raycast(game::Vector2D start, game::Vector2D end, std::int32_t mask,
                         game::RayHit2D& hit) const = 0;
    // No static collider between the two points (rays pass bridges) and `to` strictly inside the view.
    virtual bool HasLineOfSightOnScreen(game::Vector2D from, game::Vector2D to,
                                        const IViewportProjection& view) const = 0;
    // Overwrites `edges` with every edge of the arena's static polygons, each from a point to the next.
    virtual void StaticEdges(std::vector<std::pair<game::Vector2D, game::Vector2D>>& edges) const = 0;
    // None outside a room.
    virtual std::optional<game::AABB2D> Bounds() const = 0;
    // The centre of the bounds; the origin outside a room.
    virtual game::Vector2D Center() const = 0;
};

}  // namespace skyrend::online
