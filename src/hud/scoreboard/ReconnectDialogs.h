#pragma once
// The connection trouble overlays of the gameplay HUD. The reconnect dialog shows while snapshots stop
// arriving (with the upload arrow when this client's inputs are the ones delayed) and goes for the rest of
// the scene once the connection ends; the disconnect-pause dialog shows while the mode waits for a player
// to reconnect and while it resumes, with the seconds left. Both switch only their opacity, so their
// layout survives any number of showings.

#include <functional>
#include <memory>
#include <optional>

#include "engine/GameObject.h"
#include "engine/ObjectRef.h"
#include "engine/ui/Text.h"
#include "foundation/di/IDisposable.h"
#include "foundation/logging/IZarvoLog.h"
#include "game/modes/ModePauseState.h"
#include "hud/controls/AnimateUIElement.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/GameSignals.h"

namespace skyrend::hud {

class ReconnectDialog final : public AnimateUIElement {
public:
    engine::GameObject* UploadArrow = nullptr;  // optional

    void Display(bool active, bool isUploadIssue);
    float Opacity() const { return CanvasGroup != nullptr ? CanvasGroup->alpha : 0.0f; }

protected:
    void Awake() override;
};

class DisconnectPauseDialog final : public AnimateUIElement {
public:
    static constexpr const char* ResumingText = "Player reconnected, resuming in {0} seconds";
    static constexpr const char* WaitingText = "Waiting for player to reconnect, {0} seconds";

    engine::ui::Text* TimerText = nullptr;

    void Display(bool active);
    // The seconds left rounded up.
    void SetTimer(double timeLeft, bool isResuming);
    float Opacity() const { return CanvasGroup != nullptr ? CanvasGroup->alpha : 0.0f; }

protected:
    void Awake() override;
};

class ReconnectController final : public zarvo::IDisposable {
public:
    using PauseStateReader = std::function<std::optional<game::ModePauseState>()>;

    // Missing dialogs and signals are logged and their handling skipped. `pauseState` reads the running
    // mode's pause state (none without a mode); it is applied at once.
    ReconnectController(std::shared_ptr<zarvo::IZarvoLog> logger, ReconnectDialog* reconnectDialog,
                        DisconnectPauseDialog* pauseDialog,
                        std::shared_ptr<vireo::ReconnectingSignal> reconnecting,
                        std::shared_ptr<vireo::ReconnectedSignal> reconnected,
                        std::shared_ptr<vireo::DisconnectedSignal> disconnected,
                        std::shared_ptr<online::PauseTimerChangedSignal> pauseTimerChanged,
                        std::shared_ptr<online::PauseStateChangedSignal> pauseStateChanged,
                        PauseStateReader pauseState);
    ~ReconnectController() override;

    void Dispose() override;
    void OnReconnecting(const bool& isUploadIssue);
    void OnReconnected();
    void OnDisconnected(const vireo::ConnectionStatus& status, const std::string& message);
    void OnPauseStateChanged(const game::ModePauseState& state);
    void OnPauseTimerChanged(const double& seconds);

private:
    void Error(const char* text) const;

    std::shared_ptr<zarvo::IZarvoLog> _logger;
    engine::ObjectRef<ReconnectDialog> _reconnectPopUp;
    engine::ObjectRef<DisconnectPauseDialog> _pausePopUp;
    std::shared_ptr<vireo::ReconnectingSignal> _reconnectingSignal;
    std::shared_ptr<vireo::ReconnectedSignal> _reconnectedSignal;
    std::shared_ptr<vireo::DisconnectedSignal> _disconnectedSignal;
    std::shared_ptr<online::PauseTimerChangedSignal> _pauseTimerChangedSignal;
    std::shared_ptr<online::PauseStateChangedSignal> _pauseStateChangedSignal;
    PauseStateReader _pauseState;
    bool _disposed = false;
};

}  // namespace skyrend::hud
