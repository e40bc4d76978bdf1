/*
 * Builds boxes from corners and answers point, box and segment queries. Corner work ends in
 * FromMinMax, which sorts the corners on each axis, so both Encompass overloads and the header's
 * SetMin and SetMax yield non-negative extents. The queries use the stored extents as they are.
 */
#include "game/core/AABB2D.h"

#include "game/core/MathUtils.h"

namespace skyrend::game {

namespace {

Vector2D MinOf(const Vector2D& a, const Vector2D& b) noexcept {
    return {MathUtils::Min(a.X, b.X), MathUtils::Min(a.Y, b.Y)};
}
Vector2D MaxOf(const Vector2D& a, const Vector2D& b) noexcept {
    return {MathUtils::Max(a.X, b.X), MathUtils::Max(a.Y, b.Y)};
}

}  // namespace

AABB2D AABB2D::FromMinMax(const Vector2D& min, const Vector2D& max) noexcept {
    const Vector2D lo = MinOf(min, max);
    const Vector2D hi = MaxOf(min, max);
    const Vector2D center = (lo + hi) * 0.5f;
    // Corners (4, 2) and (0, 0) sort to lo (0, 0) and hi (4, 2), giving centre (2, 1) and extents
    // (2, 1).
    return {center, hi - center};
}

bool AABB2D::Contains(const Vector2D& point) const noexcept {
    const Vector2D min = Min();
    const Vector2D max = Max();
    return min.X <= point.X && point.X <= max.X && min.Y <= point.Y && point.Y <= max.Y;
}

bool AABB2D::Intersects(const AABB2D& other) const noexcept {
    return MathUtils::Abs(other.Center.X - Center.X) < other.Extents.X + Extents.X &&
           MathUtils::Abs(other.Center.Y - Center.Y) < other.Extents.Y + Extents.Y;
}

bool AABB2D::IntersectsLineSegment(const Vector2D& a, const Vector2D& b, float& t) const noexcept {
    const float length = (b - a).Magnitude();
    const Vector2D dir = (b - a) / length;
    // An axis-parallel segment gives an infinite inverse that the min and max below absorb. From
    // (0, 0) to (10, 0) against centre (5, 0), extents (1, 1): X spans 4 to 6, Y spans minus to
    // plus infinity, so entry is 4 and exit 6.
    const Vector2D inv(1.0f / dir.X, 1.0f / dir.Y);
    const Vector2D t1 = (Min() - a) * inv;
    const Vector2D t2 = (Max() - a) * inv;
    const Vector2D nearT = MinOf(t1, t2);
    const Vector2D farT = MaxOf(t1, t2);
    const float exit = farT.X < farT.Y ? farT.X : farT.Y;
    const float entry = nearT.X > nearT.Y ? nearT.X : nearT.Y;
    if (exit >= entry && exit > 0.0f) {
        t = entry;
        return length >= entry;
    }
    t = 0.0f;
    return false;
}

AABB2D AABB2D::Encompass(const AABB2D& other) const noexcept {
    return FromMinMax(MinOf(Min(), other.Min()), MaxOf(Max(), other.Max()));
}

AABB2D AABB2D::Encompass(const Vector2D& point) const noexcept {
    return FromMinMax(MinOf(Min(), point), MaxOf(Max(), point));
}

}  // namespace skyrend::game
