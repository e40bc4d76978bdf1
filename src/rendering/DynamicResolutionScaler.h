#pragma once
// Lowers the rendering resolution in a match when the measured frame rate falls clearly below the
// user's target, and raises it again when there is headroom. Frames are counted over windows of
// 5 s of unscaled time, only while gameplay is active and the dynamic option is selected.

#include <memory>

#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/signals/GenericSignals.h"
#include "foundation/tickers/ITickable.h"
#include "rendering/RenderingSignals.h"

namespace skyrend::presentation {

// What the scaler reads of the user's gameplay settings.
struct ResolutionSettings {
    int FPS = 60;
    // 0 is the dynamic option.
    int ResolutionScaleIndex = 0;
};

class DynamicResolutionScaler final : public zarvo::IInitialize,
                                      public zarvo::IDisposable,
                                      public zarvo::ITickable {
public:
    static constexpr int MinHorizontalResolution = 960;
    static constexpr int MaxTimesScaled = 5;
    static constexpr float ScaleChangeInterval = 5.0f;
    static constexpr float FPSRatioScaleDecreaseThreshold = 0.85f;
    static constexpr float FPSRatioScaleIncreaseThreshold = 0.97f;
    static constexpr float ScaleStep = 0.25f;
    static constexpr float MaxScale = 1.0f;

    // The native size is the screen recorded at boot; 0 in either switches the scaler off. Any
    // signal may be missing.
    DynamicResolutionScaler(std::shared_ptr<zarvo::IZarvoLog> logger, ResolutionSettings settings,
                            int nativeScreenWidth, int nativeScreenHeight,
                            std::shared_ptr<DynamicResolutionScaleChangedSignal> dynamicChanged,
                            std::shared_ptr<zarvo::FrameRateChangedSignal> frameRateChanged,
                            std::shared_ptr<GameplayActiveSignal> gameplayActive);

    float MinScale = 0.5f;

    void Initialize() override;
    void Dispose() override;
    void Tick() override;

    void OnGameplayActive(bool active);
    void OnFrameRateChanged(int fps);
    void OnDynamicResolutionScaleChanged(bool dynamic);
    void SetDynamicResolution();

    float CurrentResolutionScale() const { return _currentResolutionScale; }
    int TargetFPS() const { return _targetFPS; }
    float AverageFps() const { return _averageFps; }
    int TimesScaled() const { return _timesScaled; }

private:
    static int ClampTargetFps(int fps);

    std::shared_ptr<zarvo::IZarvoLog> _logger;
    ResolutionSettings _settings;
    std::shared_ptr<DynamicResolutionScaleChangedSignal> _dynamicChanged;
    std::shared_ptr<zarvo::FrameRateChangedSignal> _frameRateChanged;
    std::shared_ptr<GameplayActiveSignal> _gameplayActive;
    int _nativeScreenWidth;
    int _nativeScreenHeight;
    int _targetScreenWidth = 0;
    int _targetScreenHeight = 0;
    int _targetFPS = 60;
    float _currentResolutionScale = 1.0f;
    int _frameCountAvg = 0;
    float _averageFps = 0.0f;
    float _lastUpdateAvg = 0.0f;
    bool _isEnabled = false;
    int _timesScaled = 0;
    bool _isGameplayActive = false;
};

}  // namespace skyrend::presentation
