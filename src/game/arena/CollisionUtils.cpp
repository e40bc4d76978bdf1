/*
 * Solves when a moving point or circle first meets a line or another circle, and builds the other
 * queries on those solvers. The segment tests solve against the infinite line first, then check
 * where along it the contact falls and turn to the circle solver at an end point when it lies
 * outside. The set queries ask each collider through its own SweepCircle or Raycast, and the two
 * that want the nearest hit share one loop. Nothing is kept between calls.
 */
#include "game/arena/CollisionUtils.h"

#include "game/core/MathUtils.h"

namespace skyrend::game {

namespace {

constexpr float ApproachThreshold = 0.00001f;

// The nearest-hit loop shared by sweeps and rays: `test` runs one collider's query.
template <class Test>
bool NearestHit(std::span<ICollider* const> colliders, RayHit2D& hit, Test test) {
    float best = MathUtils::Infinity;
    RayHit2D kept;
    bool result = false;
    for (ICollider* collider : colliders) {
        RayHit2D candidate;
        // Colliders may fill the record on a miss, so a missed candidate is dropped whole and
        // cannot leak into the result.
        if (!test(*collider, candidate)) continue;
        result = true;
        if (best > candidate.Distance) {
            best = candidate.Distance;
            kept.Point = candidate.Point;
            kept.TotalHits = candidate.TotalHits;
            kept.Normal = candidate.Normal;
            kept.HitCollider = candidate.HitCollider;
        }
    }
    hit = kept;
    // The loop copies the other fields but not the distance, which lives in `best`; without this
    // line the caller would get the default one.
    hit.Distance = best;
    return result;
}

}  // namespace

Vector2D CollisionUtils::ClosestPointOnLine(const Vector2D& point, const Vector2D& p1, const Vector2D& p2,
                                            bool clamp) noexcept {
    const Vector2D line = p2 - p1;
    float u = Vector2D::Dot(point - p1, line) / line.SquareMagnitude();
    // Clamping keeps the result between the end points. For p1 (0,0), p2 (4,0) and point (6,3), u
    // is 24 / 16 = 1.5: clamped it gives (4,0), unclamped (6,0).
    if (clamp) u = MathUtils::Clamp01(u);
    return p1 + line * u;
}

float CollisionUtils::DistanceToLine(const Vector2D& point, const Vector2D& p1, const Vector2D& p2,
                                     bool clamp) noexcept {
    return (point - ClosestPointOnLine(point, p1, p2, clamp)).Magnitude();
}

bool CollisionUtils::SweepPointInfiniteLine(const Vector2D& p, const Vector2D& velocity,
                                            const Vector2D& lineStart, const Vector2D& lineDirection,
                                            float& t) noexcept {
    t = 0.0f;
    // The direction turned a quarter clockwise. Distances along it are signed, so the sign of
    // `dist` tells on which side of the line the point starts.
    const Vector2D n(lineDirection.Y, -lineDirection.X);
    const float dist = Vector2D::Dot(n, p) - Vector2D::Dot(n, lineStart);
    const float den = Vector2D::Dot(n, velocity);
    // Only opposite signs mean the point is closing in. The test also rejects a zero `den`, so the
    // division below is defined.
    if (dist * den >= 0.0f) return false;
    t = -dist / den;
    return t <= 1.0f;
}

bool CollisionUtils::SweepPointLineSegment(const Vector2D& start, const Vector2D& end,
                                           const Vector2D& lineStart, const Vector2D& lineEnd,
                                           float& t) noexcept {
    const Vector2D v = end - start;
    const float len = (lineEnd - lineStart).Magnitude();
    const Vector2D dir = (lineEnd - lineStart) / len;
    if (!SweepPointInfiniteLine(start, v, lineStart, dir, t)) return false;
    const float proj = Vector2D::Dot(dir, start + v * t - lineStart);
    // The line is crossed outside the segment. With both radii zero the circle test hits only if
    // the path runs through the end point itself, within rounding.
    if (proj < 0.0f) return SweepCircleCircle(start, 0.0f, v, lineStart, 0.0f, Vector2D::Zero, t);
    if (proj > len) return SweepCircleCircle(start, 0.0f, v, lineEnd, 0.0f, Vector2D::Zero, t);
    return true;
}

bool CollisionUtils::SweepCircleInfiniteLine(const Vector2D& center, float radius, const Vector2D& velocity,
                                             const Vector2D& lineStart, const Vector2D& lineDirection,
                                             float& t) noexcept {
    t = 0.0f;
    const Vector2D n(lineDirection.Y, -lineDirection.X);
    const float dist = Vector2D::Dot(n, center) - Vector2D::Dot(n, lineStart);
    if (radius >= MathUtils::Abs(dist)) return true;
    const float den = Vector2D::Dot(n, velocity);
    if (dist * den >= 0.0f) return false;
    // Contact comes when the centre is one radius from the line on its starting side. With
    // direction (1,0) through the origin, centre (0,3), radius 1 and velocity (0,-4), dist is -3
    // and den 4, so t = (-1 + 3) / 4 = 0.5, with the centre at height 1.
    t = ((dist > 0.0f ? radius : -radius) - dist) / den;
    return t <= 1.0f;
}

// Treats A as standing still and solves a quadratic for the time when the centres are `radii`
// apart. With A at (0,0) moving (10,0), B still at (6,0) and both radii 1: c = 32, b = -60, a =
// 100, d = 400, so t = (60 - 20) / 100 = 0.4 and A stops at x = 4, two units from B.
bool CollisionUtils::SweepCircleCircle(const Vector2D& centreA, float radiusA, const Vector2D& velocityA,
                                       const Vector2D& centreB, float radiusB, const Vector2D& velocityB,
                                       float& t) noexcept {
    t = 0.0f;
    const Vector2D s = centreB - centreA;
    const Vector2D v = velocityB - velocityA;
    const float radii = radiusA + radiusB;
    const float c = Vector2D::Dot(s, s) - radii * radii;
    if (c < 0.0f) return true;
    const float b = Vector2D::Dot(v, s);
    // b is negative while the gap closes; clearly separating circles would only have a contact in
    // the past.
    if (b >= ApproachThreshold) return false;
    const float a = Vector2D::Dot(v, v);
    // Keeps the division below away from zero. Circles not yet overlapping therefore miss when
    // their relative movement is shorter than about 0.0032.
    if (a < ApproachThreshold) return false;
    const float d = b * b - a * c;
    if (d < 0.0f) return false;
    // The smaller root is the first touch; the larger one is where the circles would part again.
    t = (-b - MathUtils::Sqrt(d)) / a;
    return t <= 1.0f;
}

bool CollisionUtils::SweepCircleLineSegment(const Vector2D& start, const Vector2D& end, float radius,
                                            const Vector2D& lineStart, const Vector2D& lineEnd, float& t,
                                            Vector2D& intersectPoint) noexcept {
    const Vector2D v = end - start;
    const float len = (lineEnd - lineStart).Magnitude();
    const Vector2D dir = (lineEnd - lineStart) / len;
    intersectPoint = Vector2D::Zero;
    if (!SweepCircleInfiniteLine(start, radius, v, lineStart, dir, t)) return false;
    const float proj = Vector2D::Dot(dir, start + v * t - lineStart);
    // Touching the line beyond an end does not rule out touching that end later, so the end point
    // is swept as a circle of radius zero and its time replaces t.
    if (proj < 0.0f) {
        if (!SweepCircleCircle(start, radius, v, lineStart, 0.0f, Vector2D::Zero, t)) return false;
    } else if (proj > len) {
        if (!SweepCircleCircle(start, radius, v, lineEnd, 0.0f, Vector2D::Zero, t)) return false;
    }
    intersectPoint = ClosestPointOnLine(start + v.Normalized() * t, lineStart, lineEnd, true);
    return true;
}

bool CollisionUtils::SweepCircleCollisionSet(const Vector2D& start, const Vector2D& end, float radius,
                                             std::int32_t mask, std::span<ICollider* const> colliders,
                                             RayHit2D& hit) {
    return NearestHit(colliders, hit, [&](ICollider& collider, RayHit2D& candidate) {
        return collider.SweepCircle(start, end, radius, mask, candidate);
    });
}

bool CollisionUtils::SweepCircleCollisionSetAll(const Vector2D& start, const Vector2D& end, float radius,
                                                std::int32_t mask, std::span<ICollider* const> colliders,
                                                std::vector<RayHit2D>& hits) {
    bool result = false;
    for (ICollider* collider : colliders) {
        RayHit2D candidate;
        if (!collider->SweepCircle(start, end, radius, mask, candidate)) continue;
        // The result tells whether this call added a hit, since `hits` may already hold earlier
        // ones.
        result = true;
        hits.push_back(candidate);
    }
    return result;
}

bool CollisionUtils::RaycastCollisionSet(const Vector2D& start, const Vector2D& end, std::int32_t mask,
                                         std::span<ICollider* const> colliders, RayHit2D& hit) {
    return NearestHit(colliders, hit, [&](ICollider& collider, RayHit2D& candidate) {
        return collider.Raycast(start, end, mask, candidate);
    });
}

bool CollisionUtils::RaycastCollisionSet(const Vector2D& start, const Vector2D& end, std::int32_t mask,
                                         std::span<ICollider* const> colliders) {
    for (ICollider* collider : colliders) {
        RayHit2D candidate;
        // Only the existence of a hit matters here, so the record is discarded and no distances
        // are compared.
        if (collider->Raycast(start, end, mask, candidate)) return true;
    }
    return false;
}

}  // namespace skyrend::game
