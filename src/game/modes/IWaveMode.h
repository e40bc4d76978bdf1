#pragma once
// A mode that plays numbered waves and can be moved to another one (the survival mode).

#include <cstdint>

namespace skyrend::game {

class IWaveMode {
public:
    virtual ~IWaveMode() = default;
    // Waves shown to players count from 1.
    virtual void JumpToWave(std::int32_t wave) = 0;
    // The wave being played, counting from 1.
    virtual std::int32_t CurrentWaveNumber() const = 0;
};

}  // namespace skyrend::game
