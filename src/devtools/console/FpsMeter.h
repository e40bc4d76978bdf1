#pragma once
// The frame-rate panel's figures: the smoothed frame time and rate, and a measuring run that stores one
// sample a second and keeps the running average after each; when the run clock (twice real time during a
// run) passes 120 s the run ends with the smallest and largest of those averages. Each run starts from an
// empty store, and the store never takes more than its 120 samples.

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace skyrend::devtools {

class FpsMeter {
public:
    static constexpr int MaxSampleCount = 120;
    static constexpr float SimulationTimeInSeconds = 120.0f;
    static constexpr std::size_t TextCapacity = 100;

    bool CalculateAvgFPS() const { return _calculating; }
    // Turning it on starts a run from an empty store and a run clock at 0.
    void SetCalculateAvgFPS(bool on);

    // One frame of `deltaTime` seconds.
    void Frame(float deltaTime);

    int CurrentFPS() const { return _deltaTime > 0.0f ? static_cast<int>(1.0f / _deltaTime) : 0; }
    float DeltaTime() const { return _deltaTime; }
    int GetCurrentFPSAvg() const { return _currentFPSAvg; }
    int GetMinFPS() const { return _minFPS; }
    int GetMaxFPS() const { return _maxFPS; }
    int SampleCount() const { return _sampleCount; }

    // "FPS: {0} MS: {1} Avg FPS {2} \n Min FPS {3} Max FPS {4}", at most TextCapacity characters.
    const std::string& Text();

private:
    float _deltaTime = 0.0f;
    float _elapsedSampleTime = 0.0f;
    float _elapsedSimulationTime = 0.0f;
    int _sampleCount = 0;
    int _minFPS = 0;
    int _maxFPS = 0;
    int _currentFPSAvg = 0;
    bool _calculating = false;
    std::array<int, MaxSampleCount> _fpsSamples{};
    std::vector<int> _averages;
    std::string _text;
};

}  // namespace skyrend::devtools
