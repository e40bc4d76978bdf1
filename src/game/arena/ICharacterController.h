#pragma once
// A body moved through static geometry one step at a time, reporting what the last move touched.

#include "game/core/Vector2D.h"

namespace skyrend::game {

class ICharacterController {
public:
    virtual ~ICharacterController() = default;

    virtual Vector2D Position() const = 0;
    virtual void SetPosition(const Vector2D& position) = 0;
    virtual bool HitGround() const = 0;
    virtual bool HitCeiling() const = 0;
    virtual Vector2D SurfaceNormal() const = 0;
    virtual Vector2D Velocity() const = 0;
    // Radians between the ground's normal and straight up; 0 when not on the ground.
    virtual float Slope() const = 0;
    virtual void Move(const Vector2D& delta, bool preventSliding, bool reground) = 0;
};

}  // namespace skyrend::game
