/*
 * Converts times and checks numbers before they are cast, leaving the clock texts to NumberFormat
 * and the near-zero test to MathUtility.
 */
#include "foundation/util/NumberExtensions.h"

#include <cmath>

#include "foundation/util/MathUtility.h"
#include "foundation/util/NumberFormat.h"

namespace zarvo {

float FloatExtensions::ToSeconds(float milliseconds) {
    return milliseconds * 0.001f;
}

std::string FloatExtensions::ToTime(float seconds) {
    const double whole = std::trunc(static_cast<double>(seconds));
    // Casting NaN, an infinity or a value beyond int64 is undefined, so these are turned away
    // first. 75.9 passes as 75 and shows as 1:15.
    if (!std::isfinite(whole) || std::fabs(whole) > 9.0e15) {
        return NumberFormat::MinutesAndSeconds(0);
    }
    return NumberFormat::MinutesAndSeconds(static_cast<std::int64_t>(whole));
}

bool FloatExtensions::IsZero(float value) {
    return MathUtility::Approximately(value, 0.0f);
}

std::optional<std::int32_t> DoubleExtensions::ToClampedInt(double value, std::int32_t low,
                                                           std::int32_t high) {
    // NaN must go first, because it would fail both bound tests and reach the cast. After them the
    // value lies strictly between two ints: 2.9 within 0..10 gives 2, 300 within 0..255 gives 255.
    if (std::isnan(value)) return std::nullopt;
    if (value <= static_cast<double>(low)) return low;
    if (value >= static_cast<double>(high)) return high;
    return static_cast<std::int32_t>(value);
}

float IntExtensions::ToSeconds(std::int32_t milliseconds) {
    return static_cast<float>(milliseconds) * 0.001f;
}

std::string ShortExtensions::ToTime(std::int16_t seconds) {
    return NumberFormat::MinutesAndSeconds(seconds);
}

}  // namespace zarvo
