#include "netcode/io/FloatQuantisation.h"

#include <cmath>
#include <limits>

#include "netcode/io/NetcodeError.h"

namespace vireo::MathUtils {

namespace {

// Saturating conversion: an out-of-range quotient gives the nearest representable step, NaN gives 0.
std::int32_t RoundToInt32(double q) noexcept {
    if (std::isnan(q)) return 0;
    double rounded = std::nearbyint(q);  // the default rounding mode: ties to even
    if (rounded >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (rounded <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(rounded);
}

}  // namespace

std::int32_t EncodeFloat(float value, float precision) {
    const float q = value / precision;
    return RoundToInt32(double(q));
}

float DecodeFloat(std::int32_t encoded, float precision) {
    return float(encoded) * precision;
}

std::int32_t EncodeFloat(float value, float min, float max, float precision) {
    if (!(min < max)) ThrowError(ErrorKind::ArgumentOutOfRange, "min");
    if (value < min || value > max) ThrowError(ErrorKind::ArgumentOutOfRange, "value");
    const float range = max - min;
    return EncodeFloat((value - min) / range, precision / range);
}

float DecodeFloat(std::int32_t encoded, float min, float max, float precision) {
    if (!(min < max)) ThrowError(ErrorKind::ArgumentOutOfRange, "min");
    const float range = max - min;
    return range * (precision / range * float(encoded)) + min;
}

bool ApproximatelyEqual(float lhs, float rhs, float range) noexcept {
    return std::fabs(rhs - lhs) <= range;
}

}  // namespace vireo::MathUtils
