#pragma once
// The running engine's clock, read-only except for the time scale and the fixed step. Values
// are those of the current frame; during a fixed step DeltaTime() is the fixed step and
// ScaledTime() the fixed time. Without an engine everything reads zero (scale 1, step 0.02).
// Main thread, except RealtimeSinceStartup*, which any thread may read.

#include <cstdint>

namespace engine {

class Time {
public:
    // Scaled frame time (unscaled time multiplied by the time scale).
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeScale();
    // Takes effect from the next frame. Values outside [0, 100] (or NaN) are refused with a
    // logged error.
    static void SetTimeScale(float scale);
    // Scaled seconds since start, at the beginning of this frame.
    static float ScaledTime();
    static float UnscaledTime();
    // Sum of the real frame times handed to the engine.
    static float RealtimeSinceStartup();
    static double RealtimeSinceStartupAsDouble();
    // Frames completed so far: 0 during the first frame.
    static std::int64_t FrameCount();
    static float FixedDeltaTime();
    // At least 0.0001 s; other values (or NaN) are refused with a logged error.
    static void SetFixedDeltaTime(float seconds);
    // Scaled time at which the latest fixed step began.
    static float FixedTime();
    static bool InFixedTimeStep();
};

}  // namespace engine
