#pragma once
// A circle swept against a circular collider that stands still (robots, the survival base).

#include "game/arena/CollisionUtils.h"
#include "game/arena/ICollider.h"
#include "game/core/RayHit2D.h"
#include "game/core/Vector2D.h"

namespace skyrend::game {

// Sweeps a circle of `radius` from `start` to `end` against the circle at `centre`: true on a hit. `hit` is
// filled on a miss too, as every collider of the core does; `pointOnRay` puts the hit point on the swept
// path instead of the collider's rim.
inline bool SweepAgainstFixedCircle(const Vector2D& start, const Vector2D& end, float radius,
                                    const Vector2D& centre, float circleRadius, bool pointOnRay,
                                    ICollider& collider, RayHit2D& hit) {
    const Vector2D move = end - start;
    float t = 0.0f;
    const bool hitFound =
        CollisionUtils::SweepCircleCircle(start, radius, move, centre, circleRadius, Vector2D::Zero, t);
    hit = RayHit2D{};
    hit.Distance = move.Magnitude() * t;
    hit.Normal = (start + move * t - centre).Normalized();
    hit.Point = pointOnRay ? start + move * t : centre + hit.Normal * circleRadius;
    hit.TotalHits = 0;
    hit.HitCollider = &collider;
    return hitFound;
}

}  // namespace skyrend::game
