#pragma once
// The match-wide generator of a core: uniform doubles in [0, 1) and bounded integers from a 32-bit seed.
// The same seed gives the same sequence on every run and platform (no library distribution is involved).

#include <cstdint>
#include <random>

namespace skyrend::game {

class MatchRandom {
public:
    explicit MatchRandom(std::int32_t seed) : _engine(static_cast<std::uint32_t>(seed)) {}

    // Uniform in [0, 1).
    double NextDouble() noexcept {
        return static_cast<double>(_engine() >> 11) * (1.0 / 9007199254740992.0);  // 53 bits / 2^53
    }
    // Uniform in [0, maxExclusive); 0 when maxExclusive is 0 or less.
    std::int32_t Next(std::int32_t maxExclusive) noexcept {
        if (maxExclusive <= 0) return 0;
        const auto value = static_cast<std::int32_t>(NextDouble() * maxExclusive);
        return value < maxExclusive ? value : maxExclusive - 1;
    }

private:
    std::mt19937_64 _engine;
};

}  // namespace skyrend::game
