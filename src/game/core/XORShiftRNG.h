#pragma once
// The per-entity deterministic generator. One xorshift step keeps the bits that x << 13 pushes above bit 31
// (a 64-bit intermediate) and brings them back with >> 17, so it differs from the plain 32-bit xorshift for
// values of 2^19 and above; the output is the state times 1332534557 modulo 2^32. NextDouble covers [0, 1]
// with both ends (it divides by 2^32 - 1).

#include <cstdint>

#include "game/core/IRandom.h"

namespace skyrend::game {

class XORShiftRNG final : public IRandom {
public:
    static constexpr std::uint32_t Multiplier = 1332534557u;  // 0x4F6CDD1D

    explicit XORShiftRNG(std::uint32_t seed) { SetSeed(seed); }

    // A seed of 0 acts as 0xFFFFFFFF.
    void SetSeed(std::uint32_t seed) override;
    std::uint32_t NextUInt() override;
    std::int32_t NextInt() override { return static_cast<std::int32_t>(NextUInt()); }
    double NextDouble() override { return static_cast<double>(NextUInt()) / 4294967295.0; }

    std::uint32_t State() const noexcept { return _state; }

    static constexpr std::uint32_t Step(std::uint32_t x) noexcept {
        const std::uint64_t y = std::uint64_t{x} ^ (std::uint64_t{x} << 13);
        const auto z = static_cast<std::uint32_t>(y ^ (y >> 17));
        return z ^ (z << 5);
    }

private:
    std::uint32_t _state = 0;
};

}  // namespace skyrend::game
