/*
 * Counts the games a guest plays, tells when enough have been played for the log-in reminder, and
 * saves the settings when the application pauses. Signals drive the counting and saving between
 * Initialize and Dispose, while ShouldReminderShow and ShowReminder read and reset the same
 * counter in UserSettingsData.
 */
#include "ui/account/LoginReminder.h"

#include "app/boot/BootServices.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/UserSettingsData.h"
#include "online/client/GameSignals.h"

namespace skyrend::ui {

// Unregisters on destruction, so the signals don't keep calling a dead object.
QXIDLoginController::~QXIDLoginController() {
    Dispose();
}

bool QXIDLoginController::ShouldReminderShow() const {
    return UserSettingsData &&
           UserSettingsData->GameplayCounters.GamesPlayedThisSession >= GamesToPlayBeforeShowingPopup;
}

void QXIDLoginController::ShowReminder() {
    // Reset before opening, so the guest must play the full number again before the next reminder.
    if (UserSettingsData) UserSettingsData->GameplayCounters.GamesPlayedThisSession = 0;
    if (OpenReminder) OpenReminder();
}

void QXIDLoginController::Initialize() {
    // The flag keeps a repeated call from registering twice, which would count each game double.
    if (_listening) return;
    _listening = true;
    if (GameStateChanged) GameStateChanged->Register(this, &QXIDLoginController::OnGameStateChanged);
    if (ApplicationPausedSignal)
        ApplicationPausedSignal->Register(this, &QXIDLoginController::OnApplicationPaused);
}

void QXIDLoginController::Dispose() {
    if (!_listening) return;
    _listening = false;
    if (GameStateChanged) GameStateChanged->UnRegister(this, &QXIDLoginController::OnGameStateChanged);
    if (ApplicationPausedSignal)
        ApplicationPausedSignal->UnRegister(this, &QXIDLoginController::OnApplicationPaused);
}

void QXIDLoginController::OnGameStateChanged(const game::GameState& state) {
    if (state != game::GameState::Progress || !UserSettingsData) return;
    // Without an account service the player counts as a guest.
    if (AccountService && AccountService->IsKestroLoggedIn()) return;
    ++UserSettingsData->GameplayCounters.GamesPlayedThisSession;
}

void QXIDLoginController::OnApplicationPaused(const bool& paused) {
    if (paused && UserSettingsData) UserSettingsData->Save();
}

}  // namespace skyrend::ui
