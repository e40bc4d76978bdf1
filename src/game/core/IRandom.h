#pragma once
// A seeded pseudo-random source that client prediction and server authority draw from alike.

#include <cstdint>

namespace skyrend::game {

class IRandom {
public:
    virtual ~IRandom() = default;

    virtual void SetSeed(std::uint32_t seed) = 0;
    virtual std::uint32_t NextUInt() = 0;
    virtual std::int32_t NextInt() = 0;
    virtual double NextDouble() = 0;
};

}  // namespace skyrend::game
