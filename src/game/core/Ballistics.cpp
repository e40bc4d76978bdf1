#include "game/core/Ballistics.h"

#include "game/core/MathUtils.h"
#include "game/core/Vector2D.h"

namespace skyrend::game {
namespace {

bool IsZeroGravity(float gravity) noexcept {
    return MathUtils::ApproximatelyZero(gravity);
}

}  // namespace

bool Ballistics::GetLaunchAngle(const Vector2D& ownerPosition, const Vector2D& targetPosition,
                                float projectileVelocity, float projectileGravity, float& launchAngle) {
    launchAngle = 0.0f;
    if (IsZeroGravity(projectileGravity)) return true;
    const Vector2D d = targetPosition - ownerPosition;
    const float v2 = projectileVelocity * projectileVelocity;
    const float g = projectileGravity;
    // The flatter of the two ballistic solutions; a negative root (out of reach) gives NaN.
    const float root = MathUtils::Sqrt(v2 * v2 - g * (g * d.X * d.X + 2.0f * d.Y * v2));
    const float theta = MathUtils::Atan((v2 - root) / (g * d.X));
    if (theta != theta) return false;
    launchAngle = theta * MathUtils::Rad2Deg;
    if (d.X < 0.0f) launchAngle += 180.0f;
    return true;
}

bool Ballistics::GetLaunchAngle(const Vector2D& ownerPosition, const Vector2D& targetPosition,
                                const Vector2D& targetVelocity, float projectileVelocity,
                                float projectileGravity, float maxVerticalFall, float& launchAngle) {
    const Vector2D d = targetPosition - ownerPosition;
    Vector2D velocity = targetVelocity;
    if (velocity.Y < 0.0f && maxVerticalFall < 10.0f) {
        // Scale the whole velocity so that the predicted fall ends at the floor.
        const float t = d.Magnitude() / projectileVelocity;
        const float predicted = targetPosition.Y + velocity.Y * t;
        const float floor = targetPosition.Y - maxVerticalFall;
        if (predicted < floor)
            velocity = velocity * (1.0f - (predicted - floor) / (predicted - targetPosition.Y));
    }
    if (IsZeroGravity(projectileGravity)) {
        const float t = d.Magnitude() / projectileVelocity;
        const Vector2D aim = targetPosition + velocity * t - ownerPosition;
        launchAngle = MathUtils::Atan2(aim.Y, aim.X) * MathUtils::Rad2Deg;
        return true;
    }
    float direct = 0.0f;
    if (!GetLaunchAngle(ownerPosition, targetPosition, projectileVelocity, projectileGravity, direct)) {
        launchAngle = 0.0f;
        return false;
    }
    // For a target on the left the cosine is negative and so is t; sign(dx) * t is the flight time on both
    // sides, so a target on the left is led the same way as one on the right.
    const float s = MathUtils::Sign(d.X);
    const float t = MathUtils::Abs(d.X) / (MathUtils::Cos(direct * MathUtils::Deg2Rad) * projectileVelocity);
    const Vector2D lead = targetPosition + velocity * (s * t);
    float led = 0.0f;
    launchAngle =
        GetLaunchAngle(ownerPosition, lead, projectileVelocity, projectileGravity, led) ? led : direct;
    return true;
}

}  // namespace skyrend::game
