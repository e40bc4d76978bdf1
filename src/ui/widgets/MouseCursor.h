#pragma once
// Re-confines the mouse cursor to the window after a display change (resolution or full-screen mode): the
// cursor is freed, and two frames later confined again. A test account's cursor is never touched. One reset
// runs at a time: a new one replaces a running one. The mouse speed is not the game's on this platform.

#include <functional>
#include <memory>
#include <optional>

#include "engine/Routine.h"
#include "engine/input/InputSystem.h"
#include "foundation/di/ZarvoCoroutine.h"

namespace zarvo {
class CoroutineStarter;
}
namespace skyrend::app {
class TestAccountSettings;
}

namespace skyrend::ui {

class MouseCursor {
public:
    // The desktop system's codes for setting and reading the mouse speed (not used here).
    static constexpr unsigned SPI_SETMOUSESPEED = 113;
    static constexpr unsigned SPI_GETMOUSESPEED = 112;

    // `setLock` applies a cursor lock; the UI's input system when empty.
    MouseCursor(std::shared_ptr<zarvo::CoroutineStarter> routines,
                std::shared_ptr<app::TestAccountSettings> test,
                std::function<void(engine::CursorLockMode)> setLock = {});
    ~MouseCursor();
    MouseCursor(const MouseCursor&) = delete;
    MouseCursor& operator=(const MouseCursor&) = delete;

    void ResetMouseCursor();
    unsigned GetMouseSpeed() const { return 0; }
    void SetMouseSpeed(unsigned) {}
    bool Resetting() const { return _reset && _reset->IsRunning(); }

private:
    engine::Routine Reset();
    bool TestAccount() const;
    void Lock(engine::CursorLockMode mode) const;

    std::shared_ptr<zarvo::CoroutineStarter> _routines;
    std::shared_ptr<app::TestAccountSettings> _test;
    std::function<void(engine::CursorLockMode)> _setLock;
    std::optional<zarvo::ZarvoCoroutine> _reset;
};

}  // namespace skyrend::ui
