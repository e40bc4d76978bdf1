#pragma once
// Where a settings choice takes effect at once: the target frame rate, vertical sync, the window's size and
// full-screen mode, and the render scale. EngineSettingsApplier applies them to the running engine's
// display; the native screen size is the one the boot recorded.

#include <memory>
#include <utility>

#include "engine/Platform.h"

namespace skyrend::data {
class UserSettingsData;
}

namespace skyrend::app {

struct BootProcessState;

class ISettingsApplier {
public:
    virtual ~ISettingsApplier() = default;
    // -1: as fast as possible.
    virtual void SetTargetFrameRate(int fps) = 0;
    virtual void SetVSync(bool on) = 0;
    // `fullScreenMode` as the record keeps it: 0 exclusive full screen, 1 full-screen window, 2 maximised
    // window, 3 windowed.
    virtual void SetResolution(int width, int height, int fullScreenMode) = 0;
    virtual void SetRenderScale(float scale) = 0;
    // The screen size recorded at boot; the current size when none was recorded.
    virtual std::pair<int, int> NativeSize() const = 0;
};

// The engine's mode for the record's: a maximised window is a window here.
engine::FullScreenMode EngineFullScreenMode(int fullScreenMode);

// At start: the stored render scale, and the stored display mode when the record lists one (the boot
// applies the frame rate and vertical sync).
void ApplyStoredDisplaySettings(ISettingsApplier& applier, const data::UserSettingsData& record);

class EngineSettingsApplier final : public ISettingsApplier {
public:
    explicit EngineSettingsApplier(std::shared_ptr<const BootProcessState> boot = nullptr);

    void SetTargetFrameRate(int fps) override;
    void SetVSync(bool on) override;
    void SetResolution(int width, int height, int fullScreenMode) override;
    void SetRenderScale(float scale) override;
    std::pair<int, int> NativeSize() const override;

private:
    std::shared_ptr<const BootProcessState> _boot;
};

}  // namespace skyrend::app
