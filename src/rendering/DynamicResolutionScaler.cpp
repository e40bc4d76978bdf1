/*
 * Measures the average frame rate of a match and steps the render scale down or up to hold the
 * target. Tick counts frames into a window and, when the window closes, hands the average to
 * SetDynamicResolution, which moves the scale by at most one step. Signal handlers change the
 * target, the enabled flag and the gameplay gate between ticks. Initialize must run before Tick,
 * which does nothing while the target size is 0, and Dispose takes the listeners off again.
 */
#include "rendering/DynamicResolutionScaler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/Time.h"

namespace skyrend::presentation {

namespace {

// One decimal, as a percentage: 0.75 -> "75.0 %".
std::string Percent(float scale) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%", static_cast<double>(scale) * 100.0);
    return text;
}

}  // namespace

DynamicResolutionScaler::DynamicResolutionScaler(
    std::shared_ptr<zarvo::IZarvoLog> logger, ResolutionSettings settings, int nativeScreenWidth,
    int nativeScreenHeight, std::shared_ptr<DynamicResolutionScaleChangedSignal> dynamicChanged,
    std::shared_ptr<zarvo::FrameRateChangedSignal> frameRateChanged,
    std::shared_ptr<GameplayActiveSignal> gameplayActive)
    : _logger(std::move(logger)),
      _settings(settings),
      _dynamicChanged(std::move(dynamicChanged)),
      _frameRateChanged(std::move(frameRateChanged)),
      _gameplayActive(std::move(gameplayActive)),
      _nativeScreenWidth(nativeScreenWidth),
      _nativeScreenHeight(nativeScreenHeight) {}

// Values outside 30 to 120 become 60 instead of the nearest bound: 144 gives 60, and so does 0.
int DynamicResolutionScaler::ClampTargetFps(int fps) {
    return fps >= 30 && fps <= 120 ? fps : 60;
}

void DynamicResolutionScaler::Initialize() {
    _targetScreenWidth = _nativeScreenWidth;
    _targetScreenHeight = _nativeScreenHeight;
    // The setting goes through the same range rule as a change: a target of 0 would divide by zero.
    _targetFPS = ClampTargetFps(_settings.FPS);
    _isEnabled = _settings.ResolutionScaleIndex == 0;
    _currentResolutionScale = 1.0f;
    // Raises the floor by one step on narrow screens: at 1280 wide, 0.5 gives 640, below 960, so
    // the floor becomes 0.75. At 1920 wide, 0.5 gives exactly 960 and the floor stays.
    if (MinScale * static_cast<float>(_targetScreenWidth) < static_cast<float>(MinHorizontalResolution)) {
        MinScale += ScaleStep;
    }
    if (_gameplayActive) {
        _gameplayActive->AddListener({this, &DynamicResolutionScaler::OnGameplayActive});
    }
    if (_frameRateChanged) {
        _frameRateChanged->AddListener({this, &DynamicResolutionScaler::OnFrameRateChanged});
    }
    if (_dynamicChanged) {
        _dynamicChanged->AddListener({this, &DynamicResolutionScaler::OnDynamicResolutionScaleChanged});
    }
}

void DynamicResolutionScaler::Dispose() {
    if (_gameplayActive) {
        _gameplayActive->RemoveListener({this, &DynamicResolutionScaler::OnGameplayActive});
    }
    if (_frameRateChanged) {
        _frameRateChanged->RemoveListener({this, &DynamicResolutionScaler::OnFrameRateChanged});
    }
    if (_dynamicChanged) {
        _dynamicChanged->RemoveListener({this, &DynamicResolutionScaler::OnDynamicResolutionScaleChanged});
    }
    // The scenes after the match draw at the full size again.
    if (engine::Engine::Current() != nullptr && engine::Screen::RenderScale() < MaxScale) {
        engine::Screen::SetRenderScale(MaxScale);
    }
}

void DynamicResolutionScaler::Tick() {
    if (_targetScreenWidth == 0 || _targetScreenHeight == 0 || !_isGameplayActive) {
        return;
    }
    ++_frameCountAvg;
    const float now = engine::Time::UnscaledTime();
    const float elapsed = now - _lastUpdateAvg;
    // The average divides by the real elapsed time, since a window closes on the first frame past
    // 5 s. It is computed even when scaling is disabled, so AverageFps stays current.
    if (elapsed > ScaleChangeInterval) {
        _averageFps = static_cast<float>(_frameCountAvg) / elapsed;
        _lastUpdateAvg = now;
        _frameCountAvg = 0;
        if (_isEnabled) {
            SetDynamicResolution();
        }
    }
}

// With a target of 60, an average of 50 gives a ratio of 0.83 and lowers the scale from 1.0 to
// 0.75. Ratios between 0.85 and 0.97 change nothing, which keeps the scale from flipping around
// one threshold.
void DynamicResolutionScaler::SetDynamicResolution() {
    const float ratio = _averageFps / static_cast<float>(_targetFPS);
    const float current = _currentResolutionScale;
    float next = current;
    if (ratio <= FPSRatioScaleDecreaseThreshold && current > MinScale) {
        next = current - ScaleStep;
    } else if (current < MaxScale && ratio >= FPSRatioScaleIncreaseThreshold &&
               _timesScaled < MaxTimesScaled) {
        next = current + ScaleStep;
    }
    // The tolerance is the smallest positive float, so in effect this returns when neither branch
    // chose a step.
    if (std::fabs(next - current) <= std::numeric_limits<float>::denorm_min()) {
        return;
    }
    if (_logger) {
        _logger->Log("Resolution scaled to: {0}  FPS: {1}  Target: {2}", Percent(next), _averageFps,
                     _targetFPS);
    }
    next = std::clamp(next, MinScale, MaxScale);
    _currentResolutionScale = next;
    // The cameras draw at scale × the native size and are stretched over the screen: the window and the
    // screen-space UI keep their size (a display mode change would take a windowed game full screen).
    const int screenWidth = std::max(engine::Screen::Width(), 1);
    // The render scale is relative to the current window, hence the division: a native width of
    // 1920 at 0.75 in a 1280 wide window gives 1440 / 1280 = 1.125.
    engine::Screen::SetRenderScale(next * static_cast<float>(_targetScreenWidth) /
                                   static_cast<float>(screenWidth));
    // Steps in both directions count, but only raising is limited by the count. After five changes
    // the scale can still fall to MinScale and no longer rises, which ends any back and forth.
    ++_timesScaled;
}

void DynamicResolutionScaler::OnGameplayActive(bool active) {
    if (active && !_isGameplayActive) {
        // The first window of a match starts here, so its average holds only the match's frames.
        _lastUpdateAvg = engine::Time::UnscaledTime();
        _frameCountAvg = 0;
    }
    _isGameplayActive = active;
}

// A new target clears the change count, so raising is allowed again.
void DynamicResolutionScaler::OnFrameRateChanged(int fps) {
    _targetFPS = ClampTargetFps(fps);
    _currentResolutionScale = 1.0f;
    _timesScaled = 0;
}

void DynamicResolutionScaler::OnDynamicResolutionScaleChanged(bool dynamic) {
    _isEnabled = dynamic;
    if (dynamic) {
        _currentResolutionScale = 1.0f;
    }
}

}  // namespace skyrend::presentation
