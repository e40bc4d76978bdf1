#pragma once
// Wire rules shared by the writer, the measurer and the reader, so that the three cannot drift: range bit
// counts, the quantisation layout of ranged floats, the packed-float range table and the fixed error texts.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>

namespace vireo::BitCodec {

inline constexpr std::array<std::int32_t, 7> PACKED_FLOAT_RANGE{10, 12, 16, 20, 24, 28, 32};
inline constexpr float THREE_DIGIT_RESOLUTION = 0.001f;
inline constexpr float FOUR_DIGIT_RESOLUTION = 0.0001f;
// Longest string in UTF-8 bytes; the limit quoted by the error text is one more.
inline constexpr std::int32_t MaxStringBytes = 32767;
inline constexpr double MaxFloatLevels = 655350000.0;

// floor(ln(range) / ln(2)) + 1, computed in double precision as the wire defines it: the significant bits of
// `range` below 2^47, one more than those just below large powers of two (2^48 - 1 takes 49). A range of 0
// needs 0 bits.
std::int32_t NumBitsNeededByLogarithm(std::uint64_t range) noexcept;
inline std::int32_t NumBitsNeeded(std::uint64_t range) noexcept {
    // Below 2^47 the logarithm form equals the significant bits exactly. Wider ranges (64-bit ranged
    // integers) need the logarithm itself: from 2^48 - 1 on it rounds up just below each power of two.
    if (range < (std::uint64_t{1} << 47)) return std::int32_t(std::bit_width(range));
    return NumBitsNeededByLogarithm(range);
}

// How a float in [min, max] at `resolution` is quantised; all arithmetic in single precision.
struct RangedFloatLayout {
    float LevelsF;         // (max - min) / resolution
    std::uint64_t Levels;  // LevelsF rounded up
    std::int32_t Bits;     // bits of the range 0..Levels (above 32: not storable)
};
inline RangedFloatLayout LayoutOf(float min, float max, float resolution) noexcept {
    RangedFloatLayout layout{};
    layout.LevelsF = (max - min) / resolution;
    const double levels = std::ceil(double(layout.LevelsF));
    if (!(levels < 18446744073709551616.0)) {  // also NaN
        layout.Bits = 65;
        return layout;
    }
    layout.Levels = std::uint64_t(levels);
    layout.Bits = NumBitsNeeded(layout.Levels);
    return layout;
}

// Upper bound of a packed-float range entry: (2^bits - 1) * resolution * 0.5 in single precision.
inline float PackedRangeLimit(std::int32_t bits, float resolution) noexcept {
    const float steps = float((std::uint64_t{1} << bits) - 1);
    return steps * resolution * 0.5f;
}
constexpr bool IsValidRangeEntry(std::int32_t bits) noexcept {
    return bits >= 1 && bits <= 32;
}

// Fixed error texts.
std::string WriterRangeTooWideText(float min, float max, float resolution);
std::string ReaderRangeTooWideText(float min, float max, float resolution);
std::string ImprecisionText(float min, float max, float resolution);
std::string ReadOutsideRangeText(float value, float min, float max);
std::string PackedValueTooLargeText(float value, std::int32_t bits, float resolution);
std::string StringTooLongText();
std::string MeasuredValueOutOfRangeText(float min, float max, float value);

inline constexpr const char* ResolutionText =
    "You must provide a positive value greater than zero for the resolution";
inline constexpr const char* QuantizationLevelsText =
    "You must provide a positive value greater than zero for the number of quantization levels";
inline constexpr const char* MissingRangeText = "You must specify a range for this function";
inline constexpr const char* RangeBitsText = "Range bits need to be a positive value between 0 and 32";
inline constexpr const char* BitCountMismatchText = "Bit count mismatch in ReadRangeSingle()";
inline constexpr const char* ReadOutsideIntRangeText = "The read value is outside the specified range";
inline constexpr const char* ReadPastEndText = "Failed to read past end of buffer";

}  // namespace vireo::BitCodec
