/*
 * Encodes a bounded float as a step number and back, scaling value and precision by the range so
 * that the two-argument EncodeFloat does the rounding.
 */
#include "netcode/io/FloatQuantisation.h"

#include <cmath>

#include "netcode/io/NetcodeError.h"

namespace vireo::MathUtils {

std::int32_t EncodeFloat(float value, float min, float max, float precision) {
    if (!(min < max)) ThrowError(ErrorKind::ArgumentOutOfRange, "min");
    if (value < min || value > max) ThrowError(ErrorKind::ArgumentOutOfRange, "value");
    const float range = max - min;
    // For 5 in 0..10 at precision 0.5 this passes 0.5 and 0.05, giving step 10.
    return EncodeFloat((value - min) / range, precision / range);
}

float DecodeFloat(std::int32_t encoded, float min, float max, float precision) {
    if (!(min < max)) ThrowError(ErrorKind::ArgumentOutOfRange, "min");
    const float range = max - min;
    return range * (precision / range * float(encoded)) + min;
}

// The bound is inclusive; a NaN operand gives false.
bool ApproximatelyEqual(float lhs, float rhs, float range) noexcept {
    return std::fabs(rhs - lhs) <= range;
}

}  // namespace vireo::MathUtils
