#include "skyrend/composition/RunControl.h"

#include "app/boot/MessageBox.h"
#include "app/scenes/SceneNames.h"
#include "engine/Application.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "foundation/di/ProjectContext.h"

namespace skyrend::app {

void RunControl::Update() {
    ++_frames;
    _sinceReport += engine::Time::UnscaledDeltaTime();
    if (_sinceReport >= 1.0f) {
        _sinceReport = 0;
        Log("Running: {0} frames", _frames);
    }
    // In a match Escape belongs to the in-game menu, and over a message box to the box, which may already
    // have closed on it this frame: a box up at the end of the last frame counts too.
    const bool boxUp = _boxShownLastFrame || MessageBoxShown();
    const bool quitKey = _input.GetKeyDown(engine::KeyCode::Escape) && !boxUp &&
                         engine::SceneManager::GetSceneByName(scenes::Gameplay) == nullptr;
    if (quitKey || _interrupted.load() || (_frameLimit > 0 && _frames >= _frameLimit)) {
        Log("Stopping after {0} frames", _frames);
        engine::Application::Quit();
    }
}

void RunControl::LateUpdate() {
    _boxShownLastFrame = MessageBoxShown();
}

bool RunControl::MessageBoxShown() {
    if (!zarvo::ProjectContext::Ready()) return false;
    const auto box = zarvo::ProjectContext::ProjectContainer().Get<MessageBox>();
    return box != nullptr && box->Shown();
}

}  // namespace skyrend::app
