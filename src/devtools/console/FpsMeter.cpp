/*
 * Smooths the frame time and, while a run is on, turns it into one stored rate a second and a list
 * of running averages. Frame drives everything: it updates the smoothed time on every call, but
 * goes on to sampling only after SetCalculateAvgFPS has started a run. Text formats whatever the
 * last frames left behind.
 */
#include "devtools/console/FpsMeter.h"

#include <algorithm>
#include <numeric>

namespace skyrend::devtools {

void FpsMeter::SetCalculateAvgFPS(bool on) {
    // Only a change from off to on clears the store, so turning it on again during a run keeps the
    // samples already taken.
    if (on && !_calculating) {
        _fpsSamples.fill(0);
        _sampleCount = 0;
        _elapsedSampleTime = 0.0f;
        _elapsedSimulationTime = 0.0f;
        _averages.clear();
        _currentFPSAvg = 0;
    }
    _calculating = on;
}

void FpsMeter::Frame(float deltaTime) {
    // Moves a tenth of the way to the new frame time: from 0.020 s, one frame of 0.030 s gives
    // 0.021 s, so a single slow frame barely shifts the rate.
    _deltaTime += (deltaTime - _deltaTime) * 0.1f;
    _elapsedSampleTime += deltaTime;
    _elapsedSimulationTime += deltaTime;
    if (!_calculating) return;
    _elapsedSimulationTime += deltaTime;
    if (_elapsedSampleTime >= 1.0f) {
        if (_sampleCount < MaxSampleCount)
            _fpsSamples[static_cast<std::size_t>(_sampleCount++)] = CurrentFPS();
        _elapsedSampleTime = 0.0f;
        const auto stored = _fpsSamples.begin() + _sampleCount;
        const std::int64_t sum = std::accumulate(_fpsSamples.begin(), stored, std::int64_t{0});
        _currentFPSAvg = _sampleCount > 0 ? static_cast<int>(sum / _sampleCount) : 0;
        _averages.push_back(_currentFPSAvg);
    }
    if (_elapsedSimulationTime > SimulationTimeInSeconds) {
        _calculating = false;
        _minFPS = _averages.empty() ? std::numeric_limits<int>::max()
                                    : *std::min_element(_averages.begin(), _averages.end());
        _maxFPS = _averages.empty() ? std::numeric_limits<int>::min()
                                    : *std::max_element(_averages.begin(), _averages.end());
        _averages.clear();
        _fpsSamples.fill(0);
    }
}

const std::string& FpsMeter::Text() {
    _text.clear();
    _text += "FPS: ";
    _text += std::to_string(CurrentFPS());
    _text += " MS: ";
    _text += std::to_string(static_cast<int>(_deltaTime * 1000.0f));
    _text += " Avg FPS ";
    _text += std::to_string(_currentFPSAvg);
    _text += " \n Min FPS ";
    _text += std::to_string(_minFPS);
    _text += " Max FPS ";
    _text += std::to_string(_maxFPS);
    if (_text.size() > TextCapacity) _text.resize(TextCapacity);
    return _text;
}

}  // namespace skyrend::devtools
