#pragma once
// Float quantisation shared by the bit stream's float deltas and the entities' network states. The rounding
// of EncodeFloat is part of the wire format: the quotient is formed in single precision, then rounded in
// double precision with ties to even (2.5 steps encode as 2, 3.5 as 4, -2.5 as -2).

#include <cstdint>

namespace vireo::MathUtils {

std::int32_t EncodeFloat(float value, float precision);
float DecodeFloat(std::int32_t encoded, float precision);
std::int32_t EncodeFloat(float value, float min, float max, float precision);
float DecodeFloat(std::int32_t encoded, float min, float max, float precision);

constexpr float Clamp(float value, float min, float max) noexcept {
    if (value <= min) return min;
    if (value >= max) return max;
    return value;
}

bool ApproximatelyEqual(float lhs, float rhs, float range) noexcept;

}  // namespace vireo::MathUtils
