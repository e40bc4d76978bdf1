#pragma once
// Wrapping 16-bit counter that orders snapshots and input frames. Newer is decided by distance: of two
// different values, the one reached from the other by moving forward at most 32,768 steps is newer; at
// exactly half the range the larger raw value is newer, so exactly one of a > b and a < b holds for a != b.
// The order is not transitive around the whole circle; only compare values that are close together.

#include <cstdint>
#include <functional>
#include <string>

namespace vireo {

struct SequenceNumber {
    std::uint16_t Value = 0;

    constexpr SequenceNumber() = default;
    constexpr SequenceNumber(std::uint16_t value) : Value(value) {}  // NOLINT: implicit by design
    constexpr operator std::uint16_t() const { return Value; }       // NOLINT: implicit by design

    constexpr void Increment() { Value = std::uint16_t(Value + 1); }
    constexpr void Decrement() { Value = std::uint16_t(Value - 1); }

    // True when `a` is newer than `b` under the half-range rule.
    static constexpr bool IsNewer(std::uint16_t a, std::uint16_t b) {
        return (a > b && a - b <= 32768) || (a < b && b - a > 32768);
    }

    friend constexpr bool operator==(SequenceNumber a, SequenceNumber b) { return a.Value == b.Value; }
    friend constexpr bool operator>(SequenceNumber a, SequenceNumber b) { return IsNewer(a.Value, b.Value); }
    friend constexpr bool operator<(SequenceNumber a, SequenceNumber b) { return a != b && !(a > b); }
    friend constexpr bool operator>=(SequenceNumber a, SequenceNumber b) { return a == b || a > b; }
    friend constexpr bool operator<=(SequenceNumber a, SequenceNumber b) { return a == b || a < b; }

    std::string ToString() const { return std::to_string(Value); }
};

}  // namespace vireo

template <>
struct std::hash<vireo::SequenceNumber> {
    std::size_t operator()(vireo::SequenceNumber s) const noexcept {
        return std::hash<std::uint16_t>{}(s.Value);
    }
};
