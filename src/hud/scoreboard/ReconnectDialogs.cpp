/*
 * Connects network and pause signals to two overlay dialogs. The controller registers its handlers
 * in the constructor, and Dispose, which the destructor also calls, removes them. Each handler
 * fetches its dialog through an object reference and does nothing if that yields null. The dialogs
 * do the display work by setting the alpha of a canvas group. The pause state comes in two ways:
 * as a signal when it changes, and through a reader function asked at construction and on each
 * timer change.
 */
#include "hud/scoreboard/ReconnectDialogs.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/util/LUTUtility.h"

namespace skyrend::hud {

using Self = ReconnectController;

void ReconnectDialog::Awake() {
    AnimateUIElement::Awake();
    // A group already assigned is kept; otherwise it is looked up on the dialog's own object. If
    // there is none, Display changes no opacity.
    if (CanvasGroup == nullptr) CanvasGroup = GetGameObject().GetComponent<engine::ui::CanvasGroup>();
    if (CanvasGroup != nullptr) CanvasGroup->alpha = 0.0f;
}

void ReconnectDialog::Display(bool active, bool isUploadIssue) {
    // The arrow is set on showing and left alone on hiding, so the false that OnReconnected passes
    // for the upload issue has no effect on it.
    if (active && UploadArrow != nullptr) UploadArrow->SetActive(isUploadIssue);
    if (CanvasGroup != nullptr) CanvasGroup->alpha = active ? 1.0f : 0.0f;
}

void DisconnectPauseDialog::Awake() {
    AnimateUIElement::Awake();
    if (CanvasGroup == nullptr) CanvasGroup = GetGameObject().GetComponent<engine::ui::CanvasGroup>();
    // The dialog starts invisible and waits for the controller to call Display.
    if (CanvasGroup != nullptr) CanvasGroup->alpha = 0.0f;
}

void DisconnectPauseDialog::Display(bool active) {
    if (CanvasGroup != nullptr) CanvasGroup->alpha = active ? 1.0f : 0.0f;
}

void DisconnectPauseDialog::SetTimer(double timeLeft, bool isResuming) {
    if (TimerText == nullptr) return;
    const double up = std::ceil(timeLeft);
    // The limits keep the value inside the range of int, since casting a larger double is
    // undefined, and an infinite or NaN time is shown as 0. A time left of 4.2 gives 5, and 0.3
    // gives 1.
    const int seconds = std::isfinite(up) ? static_cast<int>(std::clamp(up, -1.0e9, 1.0e9)) : 0;
    std::string text = isResuming ? ResumingText : WaitingText;
    // Both texts must contain "{0}": without it find returns npos and replace throws
    // std::out_of_range.
    text.replace(text.find("{0}"), 3, zarvo::LUTUtility::GetIntStringFromLUT(seconds));
    // Timer changes within the same second produce the same text, for instance 4.8 and 4.2 both
    // give 5, so the label is written only when the text differs.
    if (TimerText->GetText() != text) TimerText->SetText(std::move(text));
}

ReconnectController::ReconnectController(std::shared_ptr<zarvo::IZarvoLog> logger,
                                         ReconnectDialog* reconnectDialog, DisconnectPauseDialog* pauseDialog,
                                         std::shared_ptr<vireo::ReconnectingSignal> reconnecting,
                                         std::shared_ptr<vireo::ReconnectedSignal> reconnected,
                                         std::shared_ptr<vireo::DisconnectedSignal> disconnected,
                                         std::shared_ptr<online::PauseTimerChangedSignal> pauseTimerChanged,
                                         std::shared_ptr<online::PauseStateChangedSignal> pauseStateChanged,
                                         PauseStateReader pauseState)
    : _logger(std::move(logger)),
      _reconnectPopUp(reconnectDialog),
      _pausePopUp(pauseDialog),
      _reconnectingSignal(std::move(reconnecting)),
      _reconnectedSignal(std::move(reconnected)),
      _disconnectedSignal(std::move(disconnected)),
      _pauseTimerChangedSignal(std::move(pauseTimerChanged)),
      _pauseStateChangedSignal(std::move(pauseStateChanged)),
      _pauseState(std::move(pauseState)) {
    if (reconnectDialog == nullptr) Error("_reconnectPopUp is null!");
    if (_reconnectingSignal) {
        // The signals receive a raw pointer to this object, so every registration made here needs
        // its counterpart in Dispose.
        _reconnectingSignal->Register(this, &Self::OnReconnecting);
    } else {
        Error("_reconnectingSignal is null!");
    }
    if (_reconnectedSignal) {
        _reconnectedSignal->Register(this, &Self::OnReconnected);
    } else {
        Error("_reconnectedSignal is null!");
    }
    if (_disconnectedSignal) {
        _disconnectedSignal->Register(this, &Self::OnDisconnected);
    } else {
        Error("_disconnectedSignal is null!");
    }
    if (_pauseTimerChangedSignal) {
        _pauseTimerChangedSignal->Register(this, &Self::OnPauseTimerChanged);
    } else {
        Error("_pauseTimerChangedSignal is null!");
    }
    if (_pauseStateChangedSignal) {
        _pauseStateChangedSignal->Register(this, &Self::OnPauseStateChanged);
    } else {
        Error("_pauseStateChangedSignal is null!");
    }
    // A client joining a paused match sees the pause at once.
    if (const std::optional<game::ModePauseState> state = _pauseState ? _pauseState() : std::nullopt)
        OnPauseStateChanged(*state);
}

ReconnectController::~ReconnectController() {
    // A controller that was not disposed by its owner is still unregistered here, before its
    // members go.
    Dispose();
}

void ReconnectController::Error(const char* text) const {
    if (_logger) _logger->LogError(text, {});
}

void ReconnectController::Dispose() {
    // Makes a repeated call harmless, which is needed because the destructor calls Dispose again
    // after an explicit one.
    if (_disposed) return;
    _disposed = true;
    if (_reconnectingSignal) _reconnectingSignal->UnRegister(this, &Self::OnReconnecting);
    if (_reconnectedSignal) _reconnectedSignal->UnRegister(this, &Self::OnReconnected);
    if (_disconnectedSignal) _disconnectedSignal->UnRegister(this, &Self::OnDisconnected);
    if (_pauseTimerChangedSignal) _pauseTimerChangedSignal->UnRegister(this, &Self::OnPauseTimerChanged);
    if (_pauseStateChangedSignal) _pauseStateChangedSignal->UnRegister(this, &Self::OnPauseStateChanged);
}

void ReconnectController::OnReconnecting(const bool& isUploadIssue) {
    if (ReconnectDialog* dialog = _reconnectPopUp.Get()) dialog->Display(true, isUploadIssue);
}

void ReconnectController::OnReconnected() {
    if (ReconnectDialog* dialog = _reconnectPopUp.Get()) dialog->Display(false, false);
}

void ReconnectController::OnDisconnected(const vireo::ConnectionStatus&, const std::string&) {
    // This switches off the whole object rather than its opacity. A later Display changes just the
    // alpha, so a late reconnecting signal cannot bring the dialog back.
    if (ReconnectDialog* dialog = _reconnectPopUp.Get()) dialog->GetGameObject().SetActive(false);
}

void ReconnectController::OnPauseStateChanged(const game::ModePauseState& state) {
    DisconnectPauseDialog* dialog = _pausePopUp.Get();
    if (dialog == nullptr) return;
    // The dialog is up for these two states; every other state hides it.
    dialog->Display(state == game::ModePauseState::ReconnectPaused ||
                    state == game::ModePauseState::ReconnectResuming);
}

void ReconnectController::OnPauseTimerChanged(const double& seconds) {
    DisconnectPauseDialog* dialog = _pausePopUp.Get();
    if (dialog == nullptr) return;
    const std::optional<game::ModePauseState> state = _pauseState ? _pauseState() : std::nullopt;
    // An empty optional compares unequal to any state, so without a reader or a running mode the
    // waiting text is used.
    dialog->SetTimer(seconds, state == game::ModePauseState::ReconnectResuming);
}

}  // namespace skyrend::hud
