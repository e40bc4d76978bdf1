#pragma once

#include "engine/Math.h"

namespace zarvo {

class Geometry {
public:
    // True only strictly inside: a point on an edge or corner is outside, and a degenerate
    // triangle has no inside.
    static bool IsPointInTriangle(engine::Vector2 p1, engine::Vector2 p2, engine::Vector2 p3,
                                  engine::Vector2 p);
};

}  // namespace zarvo
