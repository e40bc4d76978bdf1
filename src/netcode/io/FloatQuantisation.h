#pragma once
// Float quantisation shared by the bit stream's float deltas and the entities' network states. The rounding
// of EncodeFloat is part of the wire format: the quotient is formed in single precision, then rounded in
// double precision with ties to even (2.5 steps encode as 2, 3.5 as 4, -2.5 as -2).

#include <cmath>
#include <cstdint>
#include <limits>

namespace vireo::MathUtils {

// Saturating conversion: an out-of-range quotient gives the nearest representable step, NaN gives 0.
inline std::int32_t RoundToInt32(double q) noexcept {
    if (std::isnan(q)) return 0;
    const double rounded = std::nearbyint(q);  // the default rounding mode: ties to even
    if (rounded >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (rounded <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(rounded);
}

// In line: the states' builders and the float deltas encode several values each.
inline std::int32_t EncodeFloat(float value, float precision) {
    const float q = value / precision;
    return RoundToInt32(double(q));
}
inline float DecodeFloat(std::int32_t encoded, float precision) {
    return float(encoded) * precision;
}
std::int32_t EncodeFloat(float value, float min, float max, float precision);
float DecodeFloat(std::int32_t encoded, float min, float max, float precision);

constexpr float Clamp(float value, float min, float max) noexcept {
    if (value <= min) return min;
    if (value >= max) return max;
    return value;
}

bool ApproximatelyEqual(float lhs, float rhs, float range) noexcept;

}  // namespace vireo::MathUtils
