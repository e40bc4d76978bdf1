#pragma once
// Something a moving circle can hit. The circle of `radius` moves from `sweepStart` to `sweepEnd`; `mask` is
// the layer mask of the query.

#include <cstdint>

#include "game/core/RayHit2D.h"
#include "game/core/Vector2D.h"

namespace skyrend::game {

class ICircleSweepTest {
public:
    virtual ~ICircleSweepTest() = default;
    virtual bool SweepCircle(const Vector2D& sweepStart, const Vector2D& sweepEnd, float radius,
                             std::int32_t mask, RayHit2D& hit) = 0;
};

}  // namespace skyrend::game
