/*
 * Builds quaternions from degrees and reads them back as angles. Euler() and EulerAngles() are a
 * pair that must keep the same Y * X * Z product: changing the order in one breaks the round trip.
 */
#include "engine/Math.h"

#include <algorithm>

namespace engine {

namespace {

constexpr float DegToRad = 0.017453292519943295f;
constexpr float RadToDeg = 57.29577951308232f;

// Maps an angle into [0, 360): 725 gives 5, -90 gives 270.
float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // A tiny negative angle wraps to exactly 360 in float.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    const float hx = xDegrees * DegToRad * 0.5f;
    const float hy = yDegrees * DegToRad * 0.5f;
    const float hz = zDegrees * DegToRad * 0.5f;
    const Quaternion qx{std::sin(hx), 0.0f, 0.0f, std::cos(hx)};
    const Quaternion qy{0.0f, std::sin(hy), 0.0f, std::cos(hy)};
    const Quaternion qz{0.0f, 0.0f, std::sin(hz), std::cos(hz)};
    // The rightmost factor acts on a vector first, so Z turns before X and Y.
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.Normalized();
    if (n == Vector3::Zero()) {
        return Identity();
    }
    const float half = degrees * DegToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, hence the absolute value; the cap keeps rounding from
    // pushing acos out of its domain.
    const float dot = std::min(std::fabs(Dot(a, b)), 1.0f);
    // Angles below about 0.16 degrees read as 0.
    return dot > 1.0f - 1e-6f ? 0.0f : std::acos(dot) * 2.0f * RadToDeg;
}

Quaternion Quaternion::Normalized() const {
    const float magnitude = std::sqrt(Dot(*this, *this));
    if (magnitude < 1e-6f) {
        return Identity();
    }
    return {x / magnitude, y / magnitude, z / magnitude, w / magnitude};
}

Vector3 Quaternion::EulerAngles() const {
    // Rotation matrix entries of R = Ry * Rx * Rz (the order Euler() composes).
    const float r12 = 2.0f * (y * z - w * x);
    // For a unit quaternion -r12 is the sine of the X angle; rounding may carry it just past 1,
    // where asin gives NaN.
    const float sinX = std::clamp(-r12, -1.0f, 1.0f);
    float ex = 0.0f;
    float ey = 0.0f;
    float ez = 0.0f;
    if (std::fabs(sinX) < 0.9999999f) {
        ex = std::asin(sinX);
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        // A 90 degree Z turn has z = w = 0.7071, so this is atan2(1, 0), 90 again.
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    } else {
        // Gimbal lock: only y - z (or y + z) is defined; put it all in y.
        ex = sinX > 0.0f ? 1.5707964f : -1.5707964f;
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    }
    return {WrapDegrees(ex * RadToDeg), WrapDegrees(ey * RadToDeg), WrapDegrees(ez * RadToDeg)};
}

}  // namespace engine
