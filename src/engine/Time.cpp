/*
 * Static accessors over the one clock that GetClock returns; no state is kept here. Getters read
 * it on each call, and the two setters refuse a bad value before anything is written. DeltaTime
 * and ScaledTime switch to the fixed-step values while inFixedTimeStep is set, so the same caller
 * code works in either phase.
 */
#include "engine/Time.h"

#include <cmath>
#include <string>

#include "engine/Console.h"
#include "engine/detail/FrameClock.h"

namespace engine {

using detail::GetClock;

namespace {

// Out of line, so the setters' usual path needs no frame for the message.
[[gnu::noinline]] void LogRejected(const char* what, float value, const char* rule) {
    Console::LogError(std::string(what) + " " + std::to_string(value) + " is " + rule);
}

}  // namespace

float Time::DeltaTime() {
    const auto& c = GetClock();
    return c.inFixedTimeStep ? c.fixedDeltaTime : c.deltaTime;
}

float Time::UnscaledDeltaTime() {
    return GetClock().unscaledDeltaTime;
}

float Time::TimeScale() {
    return GetClock().timeScale;
}

void Time::SetTimeScale(float scale) {
    // Written as a negated range test because comparisons with NaN are false, so NaN lands in the
    // refusal branch too.
    if (!(scale >= 0.0f && scale <= 100.0f)) {
        LogRejected("Time scale", scale, "out of range; it must be between 0 and 100");
        return;
    }
    GetClock().timeScale = scale;
}

float Time::ScaledTime() {
    const auto& c = GetClock();
    return static_cast<float>(c.inFixedTimeStep ? c.fixedTime : c.time);
}

float Time::UnscaledTime() {
    return static_cast<float>(GetClock().unscaledTime);
}

float Time::RealtimeSinceStartup() {
    // Relaxed order is enough: the value must be read whole, but it orders no other memory.
    return static_cast<float>(GetClock().realtime.load(std::memory_order_relaxed));
}

double Time::RealtimeSinceStartupAsDouble() {
    return GetClock().realtime.load(std::memory_order_relaxed);
}

std::int64_t Time::FrameCount() {
    return GetClock().frameCount;
}

float Time::FixedDeltaTime() {
    return GetClock().fixedDeltaTime;
}

void Time::SetFixedDeltaTime(float seconds) {
    // Infinity passes the lower bound, so it needs its own test; NaN already fails the comparison.
    if (!(seconds >= 0.0001f) || std::isinf(seconds)) {
        LogRejected("Fixed delta time", seconds, "invalid; it must be at least 0.0001");
        return;
    }
    GetClock().fixedDeltaTime = seconds;
}

float Time::FixedTime() {
    return static_cast<float>(GetClock().fixedTime);
}

bool Time::InFixedTimeStep() {
    return GetClock().inFixedTimeStep;
}

}  // namespace engine
