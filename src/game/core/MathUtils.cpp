/*
 * Gives the out-of-line bodies of the shared numeric routines: library wrappers, angle wrapping,
 * float coding in steps, a ray-circle solve and a signed remainder. Wrapping runs ReduceHugeAngle
 * before its loops, and the ranged EncodeFloat normalizes its value before handing it to the plain
 * one. No routine keeps state, so a result depends on the arguments alone.
 */
#include "game/core/MathUtils.h"

#include <cmath>

#include "game/core/CoreErrors.h"
#include "game/core/Vector2D.h"

namespace skyrend::game {

namespace {
// Beyond this magnitude the wrap loops are replaced by an exact remainder (see ReduceHugeAngle).
constexpr float HugeAngleBound = 1.0e6f;
}  // namespace

float MathUtils::Sqrt(float x) noexcept {
    return std::sqrt(x);
}
float MathUtils::Floor(float x) noexcept {
    return std::floor(x);
}
float MathUtils::Ceil(float x) noexcept {
    return std::ceil(x);
}
float MathUtils::Pow(float x, float e) noexcept {
    return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(e)));
}
float MathUtils::Cos(float radians) noexcept {
    return static_cast<float>(std::cos(static_cast<double>(radians)));
}
float MathUtils::Sin(float radians) noexcept {
    return static_cast<float>(std::sin(static_cast<double>(radians)));
}
float MathUtils::Acos(float x) noexcept {
    return static_cast<float>(std::acos(static_cast<double>(x)));
}
float MathUtils::Atan(float x) noexcept {
    return static_cast<float>(std::atan(static_cast<double>(x)));
}
float MathUtils::Atan2(float y, float x) noexcept {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

float MathUtils::ReduceHugeAngle(float angle) noexcept {
    if (!std::isfinite(angle) || Abs(angle) <= HugeAngleBound) return angle;
    // The remainder keeps the angle's sign: 1000001 gives 281, and -1000001 gives -281, which the
    // first wrap loop then lifts to 79.
    return std::fmod(angle, 360.0f);  // exact in single precision
}

float MathUtils::WrapOutsideAngle(float angle) noexcept {
    angle = ReduceHugeAngle(angle);
    // Adding or subtracting 360 leaves an infinity unchanged, so the loops below would never end
    // for one.
    if (!std::isfinite(angle)) return angle;
    while (angle < 0.0f) angle += 360.0f;
    while (angle > 360.0f) angle -= 360.0f;
    return angle;
}

Vector2D MathUtils::QuantizeVector(const Vector2D& v, float precision) noexcept {
    // Each axis goes down to a multiple of precision, also below zero: with 0.5, 0.7 becomes 0.5
    // and -0.7 becomes -1.
    return Vector2D(Floor(v.X / precision), Floor(v.Y / precision)) * precision;
}

std::int32_t MathUtils::EncodeFloat(float value, float precision) noexcept {
    return TruncateToInt32(Floor(value / precision));
}

std::int32_t MathUtils::EncodeFloat(float value, float min, float max, float precision) {
    if (value < min) throw ArgumentOutOfRangeError("value");
    if (value > max) throw ArgumentOutOfRangeError("value");
    if (min >= max) throw ArgumentOutOfRangeError("min");
    // Here precision is a share of the range, not a step in the value's units: 5 in [0, 10] with
    // 0.25 encodes as 0.5 / 0.25 = 2, and DecodeFloat returns 10 * (2 * 0.25) + 0 = 5.
    return EncodeFloat((value - min) / (max - min), precision);
}

float MathUtils::DecodeFloat(std::int32_t encoded, float min, float max, float precision) {
    if (min >= max) throw ArgumentOutOfRangeError("min");
    return (max - min) * (static_cast<float>(encoded) * precision) + min;
}

Vector2D MathUtils::ProjectRayOntoCircle(const Vector2D& origin, const Vector2D& direction,
                                         float radius) noexcept {
    // Solves a t^2 + b t + c = 0 for the larger t. The direction must be nonzero but need not be a
    // unit vector: from (0, 0) along (2, 0) with radius 10, a = 4, b = 0, c = -100, root = 40 and
    // t = 5, giving (10, 0). A start inside the circle makes c negative, which keeps the square
    // root real.
    const float a = direction.SquareMagnitude();
    const float b = 2.0f * Vector2D::Dot(direction, origin);
    const float c = origin.SquareMagnitude() - radius * radius;
    const float root = Sqrt(b * b + a * -4.0f * c);
    const float k = 1.0f / (a + a);
    const float t = k * root - k * b;
    return direction * t + origin;
}

float MathUtils::Repeat(float value, float length) noexcept {
    return value - std::trunc(value / length) * length;
}

}  // namespace skyrend::game
