#pragma once
// The run's own stop: Ctrl-C or SIGTERM (a flag the signal handler sets), a frame limit, or Escape where
// nothing else owns it (outside a match, with no message box up, and not taken by the menus' back input).
// Reports progress once a second.

#include <atomic>

#include "engine/input/InputSystem.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace skyrend::app {

class RunControl : public zarvo::ZarvoBehaviour {
public:
    // `frameLimit` 0: no limit. `interrupted` outlives the run.
    RunControl(long frameLimit, const engine::InputSystem& input, const std::atomic<bool>& interrupted)
        : _frameLimit(frameLimit), _input(input), _interrupted(interrupted) {}

protected:
    void Update() override;
    void LateUpdate() override;

private:
    static bool MessageBoxShown();
    static bool MenusUsedBack();
    void Stop();

    long _frameLimit;
    const engine::InputSystem& _input;
    const std::atomic<bool>& _interrupted;
    long _frames = 0;
    float _sinceReport = 0;
    bool _boxShownLastFrame = false;
};

}  // namespace skyrend::app
