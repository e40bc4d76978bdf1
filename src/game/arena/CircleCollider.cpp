/*
 * Answers sweeps, rays and point tests for one fixed circle; a ray is a sweep of radius zero, so
 * both fill the hit record the same way.
 */
#include "game/arena/CircleCollider.h"

#include "game/arena/CollisionUtils.h"

namespace skyrend::game {

bool CircleCollider::SweepCircle(const Vector2D& sweepStart, const Vector2D& sweepEnd, float radius,
                                 std::int32_t mask, RayHit2D& hit) {
    hit = RayHit2D{};
    // With no shared layer the record keeps its default values, unlike a geometric miss, which
    // fills it.
    if ((mask & _mask) == 0) return false;
    const Vector2D v = sweepEnd - sweepStart;
    float t = 0.0f;
    const bool hitFound =
        CollisionUtils::SweepCircleCircle(sweepStart, radius, v, _position, _radius, Vector2D::Zero, t);
    // Filled on a miss too: callers that ignore the result still read a defined record.
    hit.Point = sweepStart + v * t;
    hit.TotalHits = 0;
    hit.Normal = (hit.Point - _position).Normalized();
    hit.Distance = v.Magnitude() * t;
    hit.HitCollider = this;
    return hitFound;
}

bool CircleCollider::Raycast(const Vector2D& rayStart, const Vector2D& rayEnd, std::int32_t mask,
                             RayHit2D& hit) {
    return SweepCircle(rayStart, rayEnd, 0.0f, mask, hit);
}

bool CircleCollider::ContainsPoint(const Vector2D& point) {
    // Comparing squares avoids a square root; a point exactly on the rim counts as inside.
    return (_position - point).SquareMagnitude() <= _radius * _radius;
}

}  // namespace skyrend::game
