/*
 * Steers an angle by PID, choosing the short or the long way round before the gains are applied.
 * Compute relies on ArcIntersect to see whether the short way meets the forbidden arc, and
 * ArcIntersect on AngleInArc. The integral and last error carry over between calls, so each
 * controlled angle needs its own instance.
 */
#include "game/core/AnglePIDController.h"

#include <cmath>

#include "game/core/MathUtils.h"

namespace skyrend::game {

float AnglePIDController::NormalizeAngle(float angle) {
    angle = MathUtils::ReduceHugeAngle(angle);
    // Infinity would never leave the loops below, since subtracting 360 does not change it.
    if (!std::isfinite(angle)) return angle;
    while (angle < -180.0f) angle += 360.0f;
    while (angle > 180.0f) angle -= 360.0f;
    return angle;
}

bool AnglePIDController::AngleInArc(float angle, float a, float b) {
    const float theta = NormalizeAngle(angle);
    // Measured from theta, the ends of an arc around it have opposite signs. For 180 in the arc
    // 170 to -170, da is -10 and db is 10, 20 apart, so it is inside.
    const float da = NormalizeAngle(a - theta);
    const float db = NormalizeAngle(b - theta);
    if (da * db >= 0.0f) return false;
    return MathUtils::Abs(da - db) < 180.0f;
}

bool AnglePIDController::ArcIntersect(float a1, float a2, float b1, float b2) {
    a1 = MathUtils::WrapAngle(a1);
    a2 = MathUtils::WrapAngle(a2);
    b1 = MathUtils::WrapAngle(b1);
    b2 = MathUtils::WrapAngle(b2);
    // Both directions are tested because one arc may lie wholly inside the other, and then only
    // the inner one's ends are found.
    return AngleInArc(b1, a1, a2) || AngleInArc(b2, a1, a2) || AngleInArc(a1, b1, b2) ||
           AngleInArc(a2, b1, b2);
}

bool AnglePIDController::ValidAngle(float angle) const {
    return !_enableLimits || !AngleInArc(angle, _limitMin, _limitMax);
}

float AnglePIDController::Compute(float current, float target, float dt) {
    float error = MathUtils::ShortestDelta(current, target);
    if (_enableLimits && !AngleInArc(current, _limitMin, _limitMax) &&
        ArcIntersect(target, current, _limitMin, _limitMax)) {
        // A short way of 90 becomes -270: the same target, reached from the other side. A current
        // angle already inside the forbidden arc skips this and keeps the short way.
        error = (360.0f - MathUtils::Abs(error)) * MathUtils::Sign(-error);
    }
    _errorSum += error * dt;
    float derivative = (error - _lastError) / dt;
    if (std::isnan(derivative)) derivative = 0.0f;
    _lastError = error;
    return (error * _kp + _ki * _errorSum) + derivative * _kd;
}

}  // namespace skyrend::game
