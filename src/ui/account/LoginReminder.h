#pragma once
// Counts the matches that reach the in-progress state while the device plays as a guest (not logged in to
// a maker account) and says when the reminder to secure the progress with one is due: after ten such
// matches. The count lives in the user-settings record, which is saved whenever the application is paused,
// so it carries over from one run to the next; showing the reminder starts it again from zero.

#include <functional>
#include <memory>

#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "game/core/GameState.h"

namespace skyrend::app {
class IAccountService;
}
namespace skyrend::data {
class ApplicationPausedSignal;
class UserSettingsData;
}  // namespace skyrend::data
namespace skyrend::online {
class GameStateChangedSignal;
}

namespace skyrend::ui {

class QXIDLoginController final : public zarvo::IInitialize, public zarvo::IDisposable {
public:
    static constexpr int GamesToPlayBeforeShowingPopup = 10;

    // Injected; any may be missing.
    std::shared_ptr<data::UserSettingsData> UserSettingsData;
    std::shared_ptr<online::GameStateChangedSignal> GameStateChanged;
    std::shared_ptr<app::IAccountService> AccountService;
    std::shared_ptr<data::ApplicationPausedSignal> ApplicationPausedSignal;
    // Opens the reminder pop-up.
    std::function<void()> OpenReminder;

    ~QXIDLoginController() override;

    bool ShouldReminderShow() const;
    void ShowReminder();

    void Initialize() override;
    void Dispose() override;

    void OnGameStateChanged(const game::GameState& state);
    void OnApplicationPaused(const bool& paused);

private:
    bool _listening = false;
};

}  // namespace skyrend::ui
