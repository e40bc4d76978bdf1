/*
 * Rates jitter from a window of queue lengths. Update appends one sample and, if the window was
 * already full, recomputes the population deviation over it to choose the level. Reset empties the
 * window and returns to Low, so a whole window must be gathered again before the level can move.
 */
#include "game/entities/InputQueueDeviation.h"

#include <cmath>

namespace skyrend::game {

const char* ToString(InputQueueDeviationThreshold level) noexcept {
    switch (level) {
        case InputQueueDeviationThreshold::Low:
            return "Low";
        case InputQueueDeviationThreshold::Mid:
            return "Mid";
        case InputQueueDeviationThreshold::High:
            return "High";
    }
    return "Unknown";
}

InputQueueDeviationThreshold InputQueueDeviationMeter::Update(std::int32_t queueLength) {
    if (!_samples.Full()) {
        _samples.Append(queueLength);
        return _level;
    }
    _samples.Append(queueLength);
    double sum = 0.0;
    for (std::size_t i = 0; i < SampleCount; ++i) sum += _samples[i];
    const double mean = sum / static_cast<double>(SampleCount);
    // A window averaging zero or less keeps the earlier level instead of counting as steady.
    if (!(mean > 0.0)) return _level;
    double squares = 0.0;
    for (std::size_t i = 0; i < SampleCount; ++i) {
        const double d = _samples[i] - mean;
        squares += d * d;
    }
    const double deviation = std::sqrt(squares / static_cast<double>(SampleCount));
    // Samples alternating between 1 and 3 deviate by 1.0, giving Mid.
    if (deviation >= HighInputQueueDeviation) {
        _level = InputQueueDeviationThreshold::High;
    } else if (deviation >= LowInputQueueDeviation) {
        _level = InputQueueDeviationThreshold::Mid;
    } else {
        _level = InputQueueDeviationThreshold::Low;
    }
    return _level;
}

void InputQueueDeviationMeter::Reset() noexcept {
    _samples.Clear();
    _level = InputQueueDeviationThreshold::Low;
}

}  // namespace skyrend::game
