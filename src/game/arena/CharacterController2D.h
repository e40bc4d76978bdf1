#pragma once
// Moves a circle (a pilot's body, a sentry robot) through static geometry: sweeps it along the requested
// displacement, stops it 0.01 short of what it hits, slides the rest along the surface (at most two
// re-sweeps per move), keeps it on the ground when asked, and slides it off ground steeper than about 49.6
// degrees. It knows nothing of time, gravity or input; the owner calls Move once per step. The geometry is
// any collider whose sweeps return normals facing the moving circle (the arena); it must outlive the
// controller or be replaced first.

#include "game/arena/ICharacterController.h"
#include "game/arena/ICollider.h"
#include "game/core/RayHit2D.h"
#include "game/core/Vector2D.h"

namespace skyrend::game {

class CharacterController2D final : public ICharacterController {
public:
    static constexpr int MAX_ITER = 2;
    static constexpr float Skin = 0.01f;
    static constexpr float RegroundStep = 0.25f;

    CharacterController2D(ICollider& staticCollision, float radius) noexcept;

    Vector2D Position() const override { return _position; }
    void SetPosition(const Vector2D& position) override { _position = position; }
    bool HitGround() const override { return _hitGround; }
    bool HitCeiling() const override { return _hitCeiling; }
    Vector2D SurfaceNormal() const override { return _lastRayHit.Normal; }
    Vector2D Velocity() const override { return _velocity; }
    float Slope() const override;
    // One step: horizontal part first, then the vertical part (or, with `reground`, a step down of at most
    // 0.25 onto ground); `preventSliding` stops the vertical part at its first contact.
    void Move(const Vector2D& delta, bool preventSliding, bool reground) override;

    bool Collided() const noexcept { return _collided; }
    Vector2D GroundNormal() const noexcept { return _groundNormal; }
    Vector2D HitPoint() const noexcept { return _lastRayHit.Point; }
    const RayHit2D& LastRayHit() const noexcept { return _lastRayHit; }
    float Radius() const noexcept { return _radius; }
    void SetRadius(float radius) noexcept { _radius = radius; }
    ICollider& StaticCollision() const noexcept { return *_collision; }
    void SetStaticCollision(ICollider& staticCollision) noexcept { _collision = &staticCollision; }

    // Sweeps the whole displacement with a fresh re-sweep budget, recording the surface hit; sets Collided
    // and the position, and leaves the velocity and the ground and ceiling flags alone.
    void SimpleSweep(const Vector2D& delta);
    // Looks for ground within `step` below; when found moves onto it (0.01 short) and returns true.
    bool StepDown(float step);

    static Vector2D ProjectOnLine(const Vector2D& v, const Vector2D& n) noexcept {
        return v - n * Vector2D::Dot(v, n);
    }

private:
    bool Sweep(const Vector2D& start, const Vector2D& delta, bool record, int& iterations, Vector2D& position,
               Vector2D& velocity);
    bool StepDown(const Vector2D& from, float step, Vector2D& position);

    Vector2D _position;
    Vector2D _velocity;
    bool _hitGround = false;
    bool _hitCeiling = false;
    bool _collided = false;
    ICollider* _collision;
    float _radius;
    RayHit2D _lastRayHit;
    Vector2D _groundNormal{0.0f, 1.0f};
};

}  // namespace skyrend::game
