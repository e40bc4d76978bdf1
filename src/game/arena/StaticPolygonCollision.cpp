/*
 * Turns polygon contours into edges held in a spatial hash and answers ray and circle sweeps
 * against them. AddContour stores each edge and enters it in the hash; a query collects candidates
 * by box, filters them by mask, runs the exact test and keeps the earliest hit. AddContour changes
 * what queries read, so it must not run alongside them.
 */
#include "game/arena/StaticPolygonCollision.h"

#include "game/arena/ArenaErrors.h"
#include "game/arena/CollisionUtils.h"
#include "game/core/MathUtils.h"
#include "game/core/Matrix2x2.h"

namespace skyrend::game {

namespace {

// Compared with a dot product against the whole sweep vector, so it acts as a distance: the sweep
// must move more than 0.001 toward an edge. A move of 0.0005 straight at it gives -0.0005 and is
// skipped.
constexpr float FacingThreshold = -0.001f;

// The edges a query examines, kept per thread so that each query's list keeps its room.
std::vector<StaticPolygonCollision::EdgeCollider*>& EdgeScratch() {
    thread_local std::vector<StaticPolygonCollision::EdgeCollider*> scratch;
    // Clearing keeps the capacity. The list is shared by all calls on the thread, so a nested call
    // would empty the one still in use.
    scratch.clear();
    return scratch;
}

}  // namespace

StaticPolygonCollision::EdgeCollider::EdgeCollider(const Vector2D& p1, const Vector2D& p2,
                                                   std::int32_t mask) noexcept
    : P1(p1), P2(p2), Mask(mask), _bounds(AABB2D::FromMinMax(p1, p2)) {
    const Vector2D d = p2 - p1;
    // For an edge from (0, 0) to (2, 0), d is (2, 0) and the normal is (0, -1).
    Normal = Vector2D(d.Y, -d.X).Normalized();
}

StaticPolygonCollision::StaticPolygonCollision(zarvo::IZarvoLog& logger, const AABB2D& worldBox,
                                               std::int32_t cellsX, std::int32_t cellsY, std::int32_t mask)
    : _logger(logger), _hash(worldBox, cellsX, cellsY), _mask(mask) {}

void StaticPolygonCollision::AddContour(std::span<const Vector2D> points, const Vector2D& offset, float angle,
                                        std::int32_t mask) {
    const Matrix2x2 r = Matrix2x2::Rotation(angle);
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2D a = r * points[i] + offset;
        // The modulo closes the contour: with four points, the last edge runs from point 3 to
        // point 0. An empty contour never enters the loop.
        const Vector2D b = r * points[(i + 1) % n] + offset;
        EdgeCollider& edge = _edges.emplace_back(a, b, mask);
        _hash.InsertItem(edge);
    }
}

bool StaticPolygonCollision::Raycast(const Vector2D& rayStart, const Vector2D& rayEnd, std::int32_t mask,
                                     RayHit2D& hit) {
    // The mask and NaN exits leave the record in this default state; only the end of the method
    // fills it.
    hit = RayHit2D{};
    if ((mask & _mask) == 0) return false;
    std::vector<EdgeCollider*>& scratch = EdgeScratch();
    Vector2D normal = Vector2D::Zero;
    const Vector2D ray = rayEnd - rayStart;
    const AABB2D box = AABB2D::FromMinMax(rayStart, rayEnd);
    // The box alone misses a NaN start: the corner minimum and maximum pass over it.
    if (Vector2D::IsNaN(box.Extents) || Vector2D::IsNaN(rayStart)) {
        _logger.LogError("Raycast created invalid AABB (ray start: {0}, ray end: {1})", rayStart.ToString(),
                         rayEnd.ToString());
        return false;
    }
    // Skipping duplicates matters for the count as well: an edge lying in several cells would
    // otherwise be counted once per cell.
    _hash.Query(box, scratch, true);
    std::int32_t count = 0;
    float best = 1.0f;
    bool result = false;
    for (const EdgeCollider* edge : scratch) {
        if ((edge->Mask & mask) == 0) continue;
        float t = 0.0f;
        if (!CollisionUtils::SweepPointLineSegment(rayStart, rayEnd, edge->P1, edge->P2, t)) continue;
        ++count;
        result = true;
        if (best >= t) {  // later edges win ties
            best = t;
            normal = edge->Normal;
        }
    }
    // With hits at 0.6 and 0.3 on a ray from (0, 0) to (10, 0), best is 0.3, the distance 3, the
    // point (3, 0) and the total 2.
    hit.Distance = best * ray.Magnitude();
    hit.Point = rayStart + ray * best;
    hit.Normal = normal;
    hit.HitCollider = this;
    hit.TotalHits = count;
    return result;
}

bool StaticPolygonCollision::SweepCircle(const Vector2D& sweepStart, const Vector2D& sweepEnd, float radius,
                                         std::int32_t mask, RayHit2D& hit) {
    hit = RayHit2D{};
    if ((mask & _mask) == 0) return false;
    std::vector<EdgeCollider*>& scratch = EdgeScratch();
    Vector2D normal = Vector2D::Zero;
    Vector2D point = Vector2D::Zero;
    const Vector2D delta = sweepEnd - sweepStart;
    AABB2D box = AABB2D::FromMinMax(sweepStart, sweepEnd);
    // Extents are half sizes, so this widens the box by the radius on every side. It also carries
    // a NaN radius into the check below.
    box.Extents = box.Extents + Vector2D::One * radius;
    if (Vector2D::IsNaN(box.Extents) || Vector2D::IsNaN(sweepStart)) {
        _logger.LogError(
            "SweepCircle constructed invalid AABB (circle start: {0}, circle end: {1} StackTrace: {2})",
            sweepStart.ToString(), sweepEnd.ToString(), "at StaticPolygonCollision.SweepCircle");
        return false;
    }
    _hash.Query(box, scratch, true);
    std::int32_t count = 0;
    float best = 1.0f;
    // A hit within EPSILON of the sweep's end goes straight to the tie test, since best starts at
    // 1; starting at 1 here lets it win.
    float bestDot = 1.0f;
    bool result = false;
    for (const EdgeCollider* edge : scratch) {
        if ((edge->Mask & mask) == 0) continue;
        Vector2D n = edge->Normal;
        // For the edge (0, 0) to (2, 0) with normal (0, -1) and a start at (1, 3), the dot product
        // is -3, so n becomes (0, 1). A start exactly on the line keeps the stored normal.
        if (Vector2D::Dot(sweepStart - edge->P1, n) < 0.0f) n = Vector2D(-n.X, -n.Y);
        if (Vector2D::Dot(n, delta) >= FacingThreshold) continue;
        float t = 0.0f;
        Vector2D contact;
        if (!CollisionUtils::SweepCircleLineSegment(sweepStart, sweepEnd, radius, edge->P1, edge->P2, t,
                                                    contact)) {
            continue;
        }
        ++count;
        result = true;
        if (t > best) continue;
        if (MathUtils::Abs(t - best) >= MathUtils::EPSILON) {
            best = t;
            point = contact;
            normal = n;
            // A later near tie replaces this hit only if its own dot product is 0 or less.
            bestDot = 0.0f;
            continue;
        }
        // Hit at the same time: the edge the circle meets most head-on wins.
        const float d2 = Vector2D::Dot(
            (CollisionUtils::ClosestPointOnLine(sweepStart, edge->P1, edge->P2, true) - sweepStart)
                .Normalized(),
            n);
        // The value is -1 when the nearest point of the edge lies straight against n and nears 0
        // for a grazing edge, so smaller is more head-on.
        if (d2 <= bestDot) {
            best = t;
            point = contact;
            normal = n;
            bestDot = d2;
        }
    }
    hit.TotalHits = count;
    hit.Normal = normal;
    // On a miss the point stays zero, unlike in Raycast, while the distance is still the full
    // sweep length.
    hit.Point = point;
    hit.Distance = best * delta.Magnitude();
    hit.HitCollider = this;
    return result;
}

bool StaticPolygonCollision::ContainsPoint(const Vector2D&) {
    throw NotImplementedError("StaticPolygonCollision does not support ContainsPoint");
}

}  // namespace skyrend::game
