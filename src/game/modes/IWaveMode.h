#pragma once
// A mode that plays numbered waves and can be moved to another one (the survival mode).

#include <cstdint>

namespace vireo {
class GameEntity;
}

namespace skyrend::game {

class IWaveMode {
public:
    virtual ~IWaveMode() = default;
    // Waves shown to players count from 1.
    virtual void JumpToWave(std::int32_t wave) = 0;
    // The wave being played, counting from 1.
    virtual std::int32_t CurrentWaveNumber() const = 0;
    // A human player's pawn asked for the next wave (it took the wave-continue marker); a mode without
    // such requests ignores it.
    virtual void PlayerIsReady(const vireo::GameEntity&) {}
};

}  // namespace skyrend::game
