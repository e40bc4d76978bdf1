#pragma once
// Something that answers whether it overlaps a circle (pickups test pawns this way).

#include "game/core/Vector2D.h"

namespace skyrend::game {

class ICircleTestable {
public:
    virtual ~ICircleTestable() = default;
    virtual bool IntersectCircle(const Vector2D& point, float radius) const = 0;
};

}  // namespace skyrend::game
