#pragma once
// The result of a ray or sweep test. What `Point` means depends on the test that filled it; `TotalHits` is
// filled by some tests only (0 otherwise). The collider is a reference: the arena or core owns it.

#include <cstdint>

#include "game/core/Vector2D.h"

namespace skyrend::game {

class ICollider;

struct RayHit2D {
    float Distance = 0.0f;
    Vector2D Point;
    std::int32_t TotalHits = 0;
    Vector2D Normal;
    ICollider* HitCollider = nullptr;
};

}  // namespace skyrend::game
