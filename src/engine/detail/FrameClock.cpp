/*
 * Returns the shared clock to its starting state with a caller-chosen fixed step, and defines the
 * single instance GetClock hands out.
 */
#include "engine/detail/FrameClock.h"

namespace engine::detail {

void Clock::Reset(float fixedStep) {
    deltaTime = 0.0f;
    unscaledDeltaTime = 0.0f;
    timeScale = 1.0f;
    fixedDeltaTime = fixedStep;
    time = 0.0;
    unscaledTime = 0.0;
    fixedTime = 0.0;
    realtime.store(0.0);
    frameCount = 0;
    inFixedTimeStep = false;
    inFrame = false;
}

constinit Clock frameClock;

}  // namespace engine::detail
