#pragma once
// The clock state behind engine::Time, written by the frame loop.

#include <atomic>
#include <cstdint>

namespace engine::detail {

struct Clock {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    // Sums are kept in double so long sessions do not lose frame-sized steps.
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    std::atomic<double> realtime{0.0};
    std::int64_t frameCount = 0;
    bool inFixedTimeStep = false;
    bool inFrame = false;  // inside Engine::Step

    // The frame a wait or addition made now belongs to: between frames, the one that just ended.
    std::int64_t CurrentFrame() const { return inFrame ? frameCount : frameCount - 1; }

    void Reset(float fixedStep);
};

// Constant-initialized: ready before any dynamic initializer reads it.
extern Clock frameClock;
inline Clock& GetClock() {
    return frameClock;
}

}  // namespace engine::detail
