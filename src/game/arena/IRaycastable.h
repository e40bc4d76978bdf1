#pragma once
// Something a ray (a moving point) can hit. `mask` is a layer mask: only layers that share a bit with it take
// part. On a hit `hit` describes the nearest contact; its content after a miss depends on the implementation.

#include <cstdint>

#include "game/core/RayHit2D.h"
#include "game/core/Vector2D.h"

namespace skyrend::game {

class IRaycastable {
public:
    virtual ~IRaycastable() = default;
    virtual bool Raycast(const Vector2D& rayStart, const Vector2D& rayEnd, std::int32_t mask,
                         RayHit2D& hit) = 0;
};

}  // namespace skyrend::game
