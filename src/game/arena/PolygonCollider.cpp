/*
 * Tests circle sweeps and rays against the world-space edges of a fixed polygon. The constructor
 * transforms the contour once into _edges, and both queries walk that list, skip edges whose box
 * misses the motion's box, and keep the earliest contact as a fraction from 0 to 1 of the motion.
 * A query whose mask shares no bit with the collider's returns false with a cleared hit.
 */
#include "game/arena/PolygonCollider.h"

#include "game/arena/ArenaErrors.h"
#include "game/arena/CollisionUtils.h"
#include "game/core/MathUtils.h"
#include "game/core/Matrix2x2.h"

namespace skyrend::game {

namespace {

// Compared with the dot product of an edge normal and the whole motion, so it is a distance:
// moving less than about 0.001 units into an edge does not count as a hit.
constexpr float FacingThreshold = -0.001f;

}  // namespace

PolygonCollider::PolygonCollider(std::vector<Vector2D> contour, const Vector2D& position, float angle,
                                 std::int32_t mask)
    : _contour(std::move(contour)), _position(position), _angle(angle), _mask(mask) {
    // The world edges are computed once, with the same operations a per-query transform would use.
    const Matrix2x2 r = Matrix2x2::Rotation(_angle);
    const std::size_t n = _contour.size();
    _edges.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2D a = r * _contour[i] + _position;
        const Vector2D b = r * _contour[(i + 1) % n] + _position;
        const Vector2D d = b - a;
        // An edge along (1, 0) gets the normal (0, -1), so with Y up the normals point outward
        // when the contour runs counter-clockwise.
        _edges.push_back({a, b, AABB2D::FromMinMax(a, b), Vector2D(d.Y, -d.X).Normalized()});
    }
}

bool PolygonCollider::SweepCircle(const Vector2D& sweepStart, const Vector2D& sweepEnd, float radius,
                                  std::int32_t mask, RayHit2D& hit) {
    hit = RayHit2D{};
    if ((mask & _mask) == 0) return false;
    const Vector2D delta = sweepEnd - sweepStart;
    AABB2D box = AABB2D::FromMinMax(sweepStart, sweepEnd);
    // Without the radius, an edge reached only by the circle's rim would be rejected by the box
    // test.
    box.Extents = box.Extents + Vector2D(radius, radius);
    float best = 1.0f;
    float bestDot = 1.0f;
    Vector2D normal = Vector2D::Zero;
    Vector2D point = Vector2D::Zero;
    bool result = false;
    for (const Edge& edge : _edges) {
        if (!edge.Box.Intersects(box)) continue;
        if (!(Vector2D::Dot(edge.Normal, delta) < FacingThreshold)) continue;
        // Tells how squarely the edge faces the start point: -1 is head-on, and values nearer 0
        // are more oblique.
        const float d2 = Vector2D::Dot(
            (CollisionUtils::ClosestPointOnLine(sweepStart, edge.A, edge.B, true) - sweepStart).Normalized(),
            edge.Normal);
        float t = 0.0f;
        Vector2D contact;
        if (!CollisionUtils::SweepCircleLineSegment(sweepStart, sweepEnd, radius, edge.A, edge.B, t,
                                                    contact)) {
            continue;
        }
        result = true;
        // A clearly earlier contact replaces the best one. When two are within EPSILON, as at a
        // shared corner, the more head-on edge wins: at equal t, -1 replaces -0.7 but not the
        // reverse.
        if (t <= best && (d2 <= bestDot || MathUtils::Abs(t - best) >= MathUtils::EPSILON)) {
            best = t;
            normal = edge.Normal;
            point = contact;
            bestDot = d2;
        }
    }
    // The hit is filled on a miss too, with the full length as distance and this collider set, so
    // callers must go by the return value.
    hit.Distance = best * delta.Magnitude();
    hit.Point = point;
    hit.Normal = normal;
    hit.HitCollider = this;
    hit.TotalHits = 0;
    return result;
}

bool PolygonCollider::Raycast(const Vector2D& rayStart, const Vector2D& rayEnd, std::int32_t mask,
                              RayHit2D& hit) {
    hit = RayHit2D{};
    if ((mask & _mask) == 0) return false;
    const Vector2D ray = rayEnd - rayStart;
    const AABB2D box = AABB2D::FromMinMax(rayStart, rayEnd);
    float best = 1.0f;
    Vector2D normal = Vector2D::Zero;
    bool result = false;
    for (const Edge& edge : _edges) {
        if (!edge.Box.Intersects(box)) continue;
        float t = 0.0f;
        if (!CollisionUtils::SweepPointLineSegment(rayStart, rayEnd, edge.A, edge.B, t)) continue;
        result = true;
        if (t <= best) {  // later edges win ties
            best = t;
            normal = edge.Normal;
        }
    }
    // On a miss best is still 1, which puts the point at rayEnd.
    hit.Distance = best * ray.Magnitude();
    hit.Point = rayStart + ray * best;
    hit.Normal = normal;
    hit.HitCollider = this;
    return result;
}

bool PolygonCollider::ContainsPoint(const Vector2D&) {
    throw NotImplementedError("PolygonCollider does not support ContainsPoint");
}

}  // namespace skyrend::game
