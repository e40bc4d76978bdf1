/*
 * Builds the error texts for failed range, resolution and size checks, and holds the logarithm
 * form of the bit count that the header falls back on for wide ranges. The text functions only
 * format their arguments and return the string, so raising the error is left to the caller.
 */
#include "netcode/io/BitCodec.h"

#include <cmath>

#include "netcode/io/NumberText.h"

namespace vireo::BitCodec {

using NumberText::Fixed;
using NumberText::General;

// Needs a range above 0, since the logarithm of 0 is minus infinity and has no integer form;
// NumBitsNeeded answers 0 itself. For 3 * 2^47 the quotient is about 48.58, so the result is 49.
std::int32_t NumBitsNeededByLogarithm(std::uint64_t range) noexcept {
    return std::int32_t(std::floor(std::log(double(range)) / std::log(2.0))) + 1;
}

std::string WriterRangeTooWideText(float min, float max, float resolution) {
    return "The range [" + Fixed(min, 3) + ", " + Fixed(max, 3) + "] with a resolution of " +
           Fixed(resolution, 5) + " cannot be stored in 32 bits";
}

// Differs from the writer's text in the missing space after the comma and in "precision", so
// sharing one function would change a message.
std::string ReaderRangeTooWideText(float min, float max, float resolution) {
    return "The range [" + Fixed(min, 3) + "," + Fixed(max, 3) + "] with a precision of " +
           Fixed(resolution, 5) + " cannot be stored in 32 bits";
}

std::string ImprecisionText(float min, float max, float resolution) {
    return "Cannot store a value in the range [" + Fixed(min, 3) + ", " + Fixed(max, 3) +
           "] with a resolution of " + Fixed(resolution, 5) + " due to floating point imprecision";
}

std::string ReadOutsideRangeText(float value, float min, float max) {
    return "The value " + Fixed(value, 4) + " is outside of the specified range of [" + Fixed(min, 4) + ", " +
           Fixed(max, 4) + "]";
}

std::string PackedValueTooLargeText(float value, std::int32_t bits, float resolution) {
    return "The value " + General(value) + "f cannot be stored in " + std::to_string(bits) +
           " bits at a resolution of " + General(resolution) + "f";
}

std::string StringTooLongText() {
    return "String length exceeds the maximum size of " + std::to_string(MaxStringBytes + 1) + " bytes";
}

// The value comes last here but first in ReadOutsideRangeText; all are floats, so swapped
// arguments still compile.
std::string MeasuredValueOutOfRangeText(float min, float max, float value) {
    return "value was out of range. min: " + General(min) + ", max: " + General(max) +
           ", value: " + General(value);
}

}  // namespace vireo::BitCodec
