#pragma once
// Continuous collision routines: a point (ray) or a circle moving along a straight line for one step, against
// lines, segments, circles and collider sets. A "time" t is the fraction 0..1 of the movement; distances are
// t times the movement's length. The floating-point order of every routine is fixed, because client
// prediction and server authority must agree to the bit.

#include <cstdint>
#include <span>
#include <vector>

#include "game/arena/ICollider.h"
#include "game/core/RayHit2D.h"
#include "game/core/Vector2D.h"

namespace skyrend::game {

class CollisionUtils {
public:
    static constexpr std::int32_t MaskAll = -1;
    // Every layer except the bridge layer: shots and scans that pass through bridges.
    static constexpr std::int32_t MaskPenetrateBridge = -65537;
    static constexpr std::int32_t MaskBridgeLayer = 16;

    static Vector2D ClosestPointOnLine(const Vector2D& point, const Vector2D& p1, const Vector2D& p2,
                                       bool clamp) noexcept;
    static float DistanceToLine(const Vector2D& point, const Vector2D& p1, const Vector2D& p2,
                                bool clamp) noexcept;

    // `lineDirection` is a unit vector. A point that starts on the line, moves parallel or moves away misses.
    static bool SweepPointInfiniteLine(const Vector2D& p, const Vector2D& velocity, const Vector2D& lineStart,
                                       const Vector2D& lineDirection, float& t) noexcept;
    static bool SweepPointLineSegment(const Vector2D& start, const Vector2D& end, const Vector2D& lineStart,
                                      const Vector2D& lineEnd, float& t) noexcept;
    // A circle already touching the line hits at t = 0.
    static bool SweepCircleInfiniteLine(const Vector2D& center, float radius, const Vector2D& velocity,
                                        const Vector2D& lineStart, const Vector2D& lineDirection,
                                        float& t) noexcept;
    // Overlapping circles hit at t = 0; circles that only touch do not overlap. On a miss t may hold the
    // time of a contact beyond the step.
    static bool SweepCircleCircle(const Vector2D& centreA, float radiusA, const Vector2D& velocityA,
                                  const Vector2D& centreB, float radiusB, const Vector2D& velocityB,
                                  float& t) noexcept;
    // `intersectPoint` is the point of the segment closest to start + unit direction * t (the polygon
    // colliders report it as the hit point).
    static bool SweepCircleLineSegment(const Vector2D& start, const Vector2D& end, float radius,
                                       const Vector2D& lineStart, const Vector2D& lineEnd, float& t,
                                       Vector2D& intersectPoint) noexcept;

    // Nearest hit over the colliders; on equal distances the earlier collider stays. With no hit the
    // result is false and hit.Distance is +infinity.
    static bool SweepCircleCollisionSet(const Vector2D& start, const Vector2D& end, float radius,
                                        std::int32_t mask, std::span<ICollider* const> colliders,
                                        RayHit2D& hit);
    // Appends every collider's hit, in list order; `hits` is not cleared.
    static bool SweepCircleCollisionSetAll(const Vector2D& start, const Vector2D& end, float radius,
                                           std::int32_t mask, std::span<ICollider* const> colliders,
                                           std::vector<RayHit2D>& hits);
    static bool RaycastCollisionSet(const Vector2D& start, const Vector2D& end, std::int32_t mask,
                                    std::span<ICollider* const> colliders, RayHit2D& hit);
    // True at the first collider that reports a hit.
    static bool RaycastCollisionSet(const Vector2D& start, const Vector2D& end, std::int32_t mask,
                                    std::span<ICollider* const> colliders);
};

}  // namespace skyrend::game
