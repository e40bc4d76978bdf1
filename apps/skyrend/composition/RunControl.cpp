#include "skyrend/composition/RunControl.h"

#include "app/boot/MessageBox.h"
#include "app/scenes/SceneNames.h"
#include "engine/Application.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "foundation/di/ProjectContext.h"
#include "ui/menus/MenuBackInput.h"

namespace skyrend::app {

void RunControl::Update() {
    ++_frames;
    _sinceReport += engine::Time::UnscaledDeltaTime();
    if (_sinceReport >= 1.0f) {
        _sinceReport = 0;
        Log("Running: {0} frames", _frames);
    }
    if (_interrupted.load() || (_frameLimit > 0 && _frames >= _frameLimit)) Stop();
}

// After every update, so that the menus have had this frame's Escape.
void RunControl::LateUpdate() {
    // In a match Escape belongs to the in-game menu, over a message box to the box, which may already have
    // closed on it this frame (a box up at the end of the last frame counts too), and in the menus to their
    // back input while it has somewhere to go back to.
    const bool boxUp = _boxShownLastFrame || MessageBoxShown();
    const bool quitKey = _input.GetKeyDown(engine::KeyCode::Escape) && !boxUp && !MenusUsedBack() &&
                         engine::SceneManager::GetSceneByName(scenes::Gameplay) == nullptr;
    _boxShownLastFrame = MessageBoxShown();
    if (quitKey) Stop();
}

void RunControl::Stop() {
    Log("Stopping after {0} frames", _frames);
    engine::Application::Quit();
}

bool RunControl::MenusUsedBack() {
    if (!zarvo::ProjectContext::Ready()) return false;
    const auto back = zarvo::ProjectContext::ProjectContainer().Get<ui::MenuBackInput>();
    return back != nullptr && back->UsedIn(engine::Time::FrameCount());
}

bool RunControl::MessageBoxShown() {
    if (!zarvo::ProjectContext::Ready()) return false;
    const auto box = zarvo::ProjectContext::ProjectContainer().Get<MessageBox>();
    return box != nullptr && box->Shown();
}

}  // namespace skyrend::app
