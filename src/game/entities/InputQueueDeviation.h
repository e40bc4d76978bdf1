#pragma once
// How irregularly a client's input frames arrive, measured on the server's input queue: one queue-length
// sample per tick of playback or extrapolation, the standard deviation over the last 128 samples, and a
// level whose number is the count of extra frames the queue buffers before playback (re)starts. The level
// first moves on the tick after the 128th sample.

#include <cstddef>
#include <cstdint>

#include "game/entities/FixedHistory.h"

namespace skyrend::game {

enum class InputQueueDeviationThreshold : std::int32_t { Low = 0, Mid = 1, High = 2 };

const char* ToString(InputQueueDeviationThreshold level) noexcept;

class InputQueueDeviationMeter {
public:
    static constexpr std::size_t SampleCount = 128;
    static constexpr float HighInputQueueDeviation = 1.5f;
    static constexpr float LowInputQueueDeviation = 0.75f;

    // Records the current queue length and returns the level.
    InputQueueDeviationThreshold Update(std::int32_t queueLength);
    InputQueueDeviationThreshold Level() const noexcept { return _level; }
    std::int32_t ExtraFrames() const noexcept { return static_cast<std::int32_t>(_level); }
    void Reset() noexcept;

private:
    FixedHistory<std::int32_t, SampleCount> _samples;
    InputQueueDeviationThreshold _level = InputQueueDeviationThreshold::Low;
};

}  // namespace skyrend::game
