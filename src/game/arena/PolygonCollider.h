#pragma once
// A static closed polygon: a contour in local coordinates (the last point joins the first), rotated by
// `angle` degrees and moved by `position`. Only edges that face against the motion are hit. Point
// containment is not supported.

#include <cstdint>
#include <vector>

#include "game/arena/IStaticCollider.h"
#include "game/core/AABB2D.h"
#include "game/core/Vector2D.h"

namespace skyrend::game {

class PolygonCollider final : public IStaticCollider {
public:
    PolygonCollider(std::vector<Vector2D> contour, const Vector2D& position, float angle,
                    std::int32_t mask = -1);

    std::int32_t ColliderMask() const override { return _mask; }
    void SetColliderMask(std::int32_t mask) override { _mask = mask; }
    bool SweepCircle(const Vector2D& sweepStart, const Vector2D& sweepEnd, float radius, std::int32_t mask,
                     RayHit2D& hit) override;
    bool Raycast(const Vector2D& rayStart, const Vector2D& rayEnd, std::int32_t mask, RayHit2D& hit) override;
    // Throws NotImplementedError.
    bool ContainsPoint(const Vector2D& point) override;

    const std::vector<Vector2D>& Contour() const noexcept { return _contour; }
    // World end points of edge i, from contour point i to the next (the last joins the first).
    std::size_t EdgeCount() const noexcept { return _edges.size(); }
    const Vector2D& EdgeStart(std::size_t i) const noexcept { return _edges[i].A; }
    const Vector2D& EdgeEnd(std::size_t i) const noexcept { return _edges[i].B; }

private:
    // World form of contour edge i: from A to B, with its box and the normal (edge turned clockwise).
    struct Edge {
        Vector2D A;
        Vector2D B;
        AABB2D Box;
        Vector2D Normal;
    };

    std::vector<Vector2D> _contour;
    Vector2D _position;
    float _angle;
    std::int32_t _mask;
    std::vector<Edge> _edges;
};

}  // namespace skyrend::game
