#pragma once
// The arena's static edge set: the edges of many closed polygons in one spatial hash, each edge on the layers
// of its own mask. Sweeps treat every edge as two-sided, with its normal turned toward the side the circle
// starts on; rays see an edge only when they cross it. Queries only read the edges and use a scratch list of
// their thread's, so threads may query one instance at once. Point containment is not supported.

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "foundation/logging/IZarvoLog.h"
#include "game/arena/IStaticCollider.h"
#include "game/arena/SpatialHash.h"
#include "game/arena/SpatialHashItemBase.h"
#include "game/core/AABB2D.h"
#include "game/core/Vector2D.h"

namespace skyrend::game {

class StaticPolygonCollision final : public IStaticCollider {
public:
    class EdgeCollider final : public SpatialHashItemBase {
    public:
        EdgeCollider(const Vector2D& p1, const Vector2D& p2, std::int32_t mask) noexcept;

        AABB2D Bounds() const override { return _bounds; }

        Vector2D P1;
        Vector2D P2;
        std::int32_t Mask;
        // (P2 - P1) turned clockwise, unit length.
        Vector2D Normal;

    private:
        AABB2D _bounds;
    };

    // The logger must outlive the collision set.
    StaticPolygonCollision(zarvo::IZarvoLog& logger, const AABB2D& worldBox, std::int32_t cellsX,
                           std::int32_t cellsY, std::int32_t mask = -1);

    // Adds the closed contour `points`, rotated by `angle` degrees and moved by `offset`.
    void AddContour(std::span<const Vector2D> points, const Vector2D& offset, float angle, std::int32_t mask);

    std::int32_t ColliderMask() const override { return _mask; }
    void SetColliderMask(std::int32_t mask) override { _mask = mask; }
    // A NaN start, end or radius is logged and reported as no hit.
    bool SweepCircle(const Vector2D& sweepStart, const Vector2D& sweepEnd, float radius, std::int32_t mask,
                     RayHit2D& hit) override;
    // The record is filled on a miss too: distance = ray length, point = end, normal zero.
    bool Raycast(const Vector2D& rayStart, const Vector2D& rayEnd, std::int32_t mask, RayHit2D& hit) override;
    // Throws NotImplementedError.
    bool ContainsPoint(const Vector2D& point) override;

    const std::deque<EdgeCollider>& Edges() const noexcept { return _edges; }

private:
    zarvo::IZarvoLog& _logger;
    SpatialHash<EdgeCollider> _hash;
    std::deque<EdgeCollider> _edges;  // stable addresses: the hash holds pointers
    std::int32_t _mask;
};

}  // namespace skyrend::game
