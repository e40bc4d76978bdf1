#pragma once
// A static circle. Its hit point is the moving circle's centre at contact, and the normal points from this
// circle's centre to that point.

#include <cstdint>

#include "game/arena/IStaticCollider.h"
#include "game/core/Vector2D.h"

namespace skyrend::game {

class CircleCollider final : public IStaticCollider {
public:
    CircleCollider(const Vector2D& position, float radius, std::int32_t mask = -1) noexcept
        : _position(position), _radius(radius), _mask(mask) {}

    std::int32_t ColliderMask() const override { return _mask; }
    void SetColliderMask(std::int32_t mask) override { _mask = mask; }
    bool SweepCircle(const Vector2D& sweepStart, const Vector2D& sweepEnd, float radius, std::int32_t mask,
                     RayHit2D& hit) override;
    bool Raycast(const Vector2D& rayStart, const Vector2D& rayEnd, std::int32_t mask, RayHit2D& hit) override;
    bool ContainsPoint(const Vector2D& point) override;

    const Vector2D& Position() const noexcept { return _position; }
    float Radius() const noexcept { return _radius; }

private:
    Vector2D _position;
    float _radius;
    std::int32_t _mask;
};

}  // namespace skyrend::game
