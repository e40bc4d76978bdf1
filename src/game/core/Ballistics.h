#pragma once
// Launch angles of projectiles under gravity: what bots aim with and what the player's auto-aim leads with.

namespace skyrend::game {

struct Vector2D;

class Ballistics {
public:
    // The flatter launch angle (degrees) that brings a projectile of speed v and gravity g from the owner
    // to the target; false with angle 0 when the target is out of reach. Zero gravity gives angle 0.
    static bool GetLaunchAngle(const Vector2D& ownerPosition, const Vector2D& targetPosition,
                               float projectileVelocity, float projectileGravity, float& launchAngle);
    // The same, leading a target moving at `targetVelocity`; a falling target's lead stops
    // `maxVerticalFall` below it (pass the largest float for no floor).
    static bool GetLaunchAngle(const Vector2D& ownerPosition, const Vector2D& targetPosition,
                               const Vector2D& targetVelocity, float projectileVelocity,
                               float projectileGravity, float maxVerticalFall, float& launchAngle);
};

}  // namespace skyrend::game
