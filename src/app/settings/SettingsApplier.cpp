/*
 * Passes display settings on to the engine's screen and replays the stored ones at start. The
 * stored values go through the same scale table and mode numbers that the options model uses, so a
 * choice looks the same after a restart.
 */
#include "app/settings/SettingsApplier.h"

#include "app/boot/BootLoader.h"
#include "app/settings/GameplayOptions.h"
#include "data/caches/UserSettingsData.h"
#include "engine/Screen.h"

namespace skyrend::app {

engine::FullScreenMode EngineFullScreenMode(int fullScreenMode) {
    switch (fullScreenMode) {
        case 0:
            return engine::FullScreenMode::ExclusiveFullScreen;
        case 1:
            return engine::FullScreenMode::FullScreenWindow;
        default:
            return engine::FullScreenMode::Windowed;
    }
}

void ApplyStoredDisplaySettings(ISettingsApplier& applier, const data::UserSettingsData& record) {
    const data::GameplaySettingsData& g = record.GameplaySettings;
    applier.SetRenderScale(ResolutionScale::ScaleOf(g.ResolutionScaleIndex));
    // A missing list or an index of -1, which an empty mode list leaves behind, keeps the
    // display's present size and mode.
    if (g.Resolutions && g.ResolutionIndex >= 0 &&
        g.ResolutionIndex < static_cast<int>(g.Resolutions->size())) {
        const data::ResolutionData& mode = (*g.Resolutions)[static_cast<std::size_t>(g.ResolutionIndex)];
        applier.SetResolution(mode.Width, mode.Height, g.FullScreenMode);
    }
}

EngineSettingsApplier::EngineSettingsApplier(std::shared_ptr<const BootProcessState> boot)
    : _boot(std::move(boot)) {}

void EngineSettingsApplier::SetTargetFrameRate(int fps) {
    engine::Screen::SetTargetFrameRate(fps);
}

void EngineSettingsApplier::SetVSync(bool on) {
    engine::Screen::SetVSync(on);
}

void EngineSettingsApplier::SetResolution(int width, int height, int fullScreenMode) {
    engine::Screen::SetResolution(width, height, EngineFullScreenMode(fullScreenMode));
}

void EngineSettingsApplier::SetRenderScale(float scale) {
    engine::Screen::SetRenderScale(scale);
}

std::pair<int, int> EngineSettingsApplier::NativeSize() const {
    // The boot state may be null, and both sides must be positive for its size to count. The
    // fallback is the current size, so it changes with the resolution, whereas the recorded one
    // stays independent of it.
    if (_boot && _boot->NativeScreenWidth > 0 && _boot->NativeScreenHeight > 0)
        return {_boot->NativeScreenWidth, _boot->NativeScreenHeight};
    return {engine::Screen::Width(), engine::Screen::Height()};
}

}  // namespace skyrend::app
