#pragma once
// Bit-pattern conversions between floating-point values and integers, and the zigzag map of signed integers.

#include <bit>
#include <cstdint>

namespace vireo::NumericConversion {

constexpr std::uint32_t ToInt32(float value) noexcept {
    return std::bit_cast<std::uint32_t>(value);
}
constexpr float ToSingle(std::uint32_t bits) noexcept {
    return std::bit_cast<float>(bits);
}
constexpr std::uint64_t ToInt64(double value) noexcept {
    return std::bit_cast<std::uint64_t>(value);
}
constexpr double ToDouble(std::uint64_t bits) noexcept {
    return std::bit_cast<double>(bits);
}

// 0, -1, 1, -2, 2 map to 0, 1, 2, 3, 4.
constexpr std::uint32_t IntToUnsigned(std::int32_t n) noexcept {
    return (std::uint32_t(n) << 1) ^ std::uint32_t(n >> 31);
}
constexpr std::int32_t UnsignedToInt(std::uint32_t n) noexcept {
    return std::int32_t((n >> 1) ^ (0u - (n & 1u)));
}

}  // namespace vireo::NumericConversion
