#pragma once
// The numeric routines every simulation component shares. Server authority and client prediction run the
// same code, so each routine fixes its precision and operation order: single precision throughout, except the
// trigonometric and power functions, which are computed in double and rounded to single.

#include <cstdint>
#include <limits>

namespace skyrend::game {

struct Vector2D;

class MathUtils {
public:
    // The smallest positive single (bit pattern 0x00000001): "|a - b| < EPSILON" holds only for equal values.
    static constexpr float EPSILON = std::numeric_limits<float>::denorm_min();
    static constexpr float PI = 3.1415927f;
    static constexpr float Deg2Rad = 0.017453292f;
    static constexpr float Rad2Deg = 57.29578f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static float Sign(float x) noexcept { return x > EPSILON ? 1.0f : (x < -EPSILON ? -1.0f : 0.0f); }
    static bool NonZero(float x) noexcept { return x > EPSILON || x < -EPSILON; }
    static bool ApproximatelyZero(float x) noexcept { return -EPSILON <= x && x <= EPSILON; }

    // NaN passes through.
    static float Clamp01(float x) noexcept { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }
    static float Clamp(float x, float min, float max) noexcept { return x < min ? min : (x > max ? max : x); }
    static float Min(float a, float b) noexcept { return a <= b ? a : b; }
    static float Max(float a, float b) noexcept { return a >= b ? a : b; }
    static std::int32_t Min(std::int32_t a, std::int32_t b) noexcept { return b < a ? b : a; }
    static std::int32_t Max(std::int32_t a, std::int32_t b) noexcept { return a < b ? b : a; }
    static float Abs(float x) noexcept { return x < 0.0f ? -x : x; }
    // The minimum integer stays itself (two's-complement negation), as the hardware gives it.
    static std::int32_t Abs(std::int32_t x) noexcept {
        return x < 0 ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(x)) : x;
    }

    static float Sqrt(float x) noexcept;
    static float Floor(float x) noexcept;
    static float Ceil(float x) noexcept;
    static float Pow(float x, float e) noexcept;
    static float Cos(float radians) noexcept;
    static float Sin(float radians) noexcept;
    static float Acos(float x) noexcept;
    static float Atan(float x) noexcept;
    static float Atan2(float y, float x) noexcept;

    // Degrees into [0, 360]: 360 stays 360. In line for an angle already there, as nearly every one is.
    static float WrapAngle(float angle) noexcept {
        return angle >= 0.0f && angle <= 360.0f ? angle : WrapOutsideAngle(angle);
    }
    // Signed difference from `from` to `to` the short way round, in [-180, 180].
    static float ShortestDelta(float from, float to) noexcept {
        const float d = WrapAngle(to) - WrapAngle(from);
        if (d > 180.0f) return -(360.0f - d);
        if (d < -180.0f) return d + 360.0f;
        return d;
    }
    static float Lerp(float a, float b, float t) noexcept { return (b - a) * t + a; }
    static double Lerp(double a, double b, double t) noexcept { return (b - a) * t + a; }
    static float LerpAngle(float a, float b, float t) noexcept {
        const float from = WrapAngle(a);
        return WrapAngle(from + ShortestDelta(from, b) * t);
    }

    static Vector2D QuantizeVector(const Vector2D& v, float precision) noexcept;
    // Floor (not truncation) of value / precision. A quotient outside the 32-bit range (or NaN) gives the
    // minimum integer, as the hardware conversion does.
    static std::int32_t EncodeFloat(float value, float precision) noexcept;
    // Throws ArgumentOutOfRangeError for a value outside [min, max] or min >= max.
    static std::int32_t EncodeFloat(float value, float min, float max, float precision);
    static float DecodeFloat(std::int32_t encoded, float precision) noexcept {
        return static_cast<float>(encoded) * precision;
    }
    // Throws ArgumentOutOfRangeError for min >= max.
    static float DecodeFloat(std::int32_t encoded, float min, float max, float precision);

    // The far intersection of origin + direction * t with the circle of `radius` around (0, 0); the ray is
    // expected to start inside the circle.
    static Vector2D ProjectRayOntoCircle(const Vector2D& origin, const Vector2D& direction,
                                         float radius) noexcept;
    // value - trunc(value / length) * length: a negative value gives a result in (-length, 0].
    static float Repeat(float value, float length) noexcept;

    // Single to 32-bit integer, truncating; NaN and out-of-range values give the minimum integer. In line:
    // every spatial-hash query converts its corners with it.
    static std::int32_t TruncateToInt32(float value) noexcept {
        // 2^31 is exactly representable; every float below it and at or above -2^31 converts without
        // overflow.
        if (!(value >= -2147483648.0f && value < 2147483648.0f))
            return std::numeric_limits<std::int32_t>::min();
        return static_cast<std::int32_t>(value);
    }

    // Brings a huge finite angle near the circle first: the add/subtract loops would otherwise run for
    // billions of steps or forever (once 360 is below the value's precision). Non-finite values are returned
    // as they are. Values within the bound are untouched, so ordinary angles keep the exact loop result.
    static float ReduceHugeAngle(float angle) noexcept;
    // WrapAngle of an angle outside [0, 360] (or NaN).
    static float WrapOutsideAngle(float angle) noexcept;
};

}  // namespace skyrend::game
