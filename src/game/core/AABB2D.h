#pragma once
// An axis-aligned box as centre and extents (half sizes). Boxes built from corners have non-negative extents;
// nothing else enforces it. Contains includes the edges; Intersects excludes boxes that only touch.

#include "game/core/Vector2D.h"

namespace skyrend::game {

struct AABB2D {
    Vector2D Center;
    Vector2D Extents;

    constexpr AABB2D() = default;
    constexpr AABB2D(Vector2D center, Vector2D extents) : Center(center), Extents(extents) {}

    static AABB2D FromMinMax(const Vector2D& min, const Vector2D& max) noexcept;

    Vector2D Size() const noexcept { return Extents * 2.0f; }
    void SetSize(const Vector2D& size) noexcept { Extents = size * 0.5f; }
    Vector2D Min() const noexcept { return Center - Extents; }
    Vector2D Max() const noexcept { return Center + Extents; }
    // Rebuilds the box from the new corner and the other, old one.
    void SetMin(const Vector2D& min) noexcept { *this = FromMinMax(min, Max()); }
    void SetMax(const Vector2D& max) noexcept { *this = FromMinMax(Min(), max); }

    bool Contains(const Vector2D& point) const noexcept;
    bool Intersects(const AABB2D& other) const noexcept;
    // Slab test of the segment a -> b. On a hit `t` is the entry distance from a along the segment (negative
    // when a lies inside); otherwise t = 0.
    bool IntersectsLineSegment(const Vector2D& a, const Vector2D& b, float& t) const noexcept;

    AABB2D Encompass(const AABB2D& other) const noexcept;
    AABB2D Encompass(const Vector2D& point) const noexcept;
};

}  // namespace skyrend::game
