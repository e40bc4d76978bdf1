/*
 * Frees the cursor and confines it again through a coroutine that spans two frames, applying each
 * lock through the given function or else the current UI's input system.
 */
#include "ui/widgets/MouseCursor.h"

#include "app/content/TestSettingsRecords.h"
#include "engine/WaitInstructions.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/Installers.h"

namespace skyrend::ui {

MouseCursor::MouseCursor(std::shared_ptr<zarvo::CoroutineStarter> routines,
                         std::shared_ptr<app::TestAccountSettings> test,
                         std::function<void(engine::CursorLockMode)> setLock)
    : _routines(std::move(routines)), _test(std::move(test)), _setLock(std::move(setLock)) {}

MouseCursor::~MouseCursor() {
    // The coroutine uses this object's members, so it must not resume after they are gone.
    if (_reset) _reset->Stop();
}

void MouseCursor::ResetMouseCursor() {
    // A reset stopped halfway may leave the cursor free; the new one runs the whole sequence and
    // confines it at the end.
    if (_reset) _reset->Stop();
    _reset.reset();
    if (_routines) _reset = _routines->ZarvoStartCoroutine(Reset());
}

engine::Routine MouseCursor::Reset() {
    if (!TestAccount()) Lock(engine::CursorLockMode::None);
    co_yield engine::WaitForNextFrame{};
    co_yield engine::WaitForNextFrame{};
    // The account is asked again, since its state may have changed during the wait.
    if (!TestAccount()) Lock(engine::CursorLockMode::Confined);
}

bool MouseCursor::TestAccount() const {
    return _test && _test->IsTestAccount();
}

void MouseCursor::Lock(engine::CursorLockMode mode) const {
    if (_setLock) {
        _setLock(mode);
    } else if (const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
               ui != nullptr && ui->Input()) {
        ui->Input()->SetCursorLockState(mode);
    }
}

}  // namespace skyrend::ui
