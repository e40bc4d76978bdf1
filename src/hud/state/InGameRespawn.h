#pragma once
// The respawn flow of a dead local pilot. InGameRespawn waits the designer's tap-to-respawn time after the
// death, fades in its prompt and turns the next touch anywhere into GameplayShowLoadoutSignal.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/content/GameSettings.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/animation/Animator.h"
#include "engine/input/InputSystem.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "hud/state/HudServices.h"
#include "hud/state/HudSignals.h"
#include "input/TouchEventService.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/GameSignals.h"

namespace skyrend::online {
class ISkyrendClientService;
}

namespace skyrend::hud {

// Lives on an object that stays active (its routine runs there); the prompt is a child object.
class InGameRespawn final : public zarvo::ZarvoBehaviour,
                            public IInGameRespawn,
                            public zarvo::IPullInject,
                            public zarvo::IInitialize,
                            public zarvo::IDisposable {
public:
    static const int FadeIn;

    // Designer references.
    engine::GameObject* RespawnTextObject = nullptr;
    engine::Animator* RespawnAnimator = nullptr;
    // The desktop's mouse: a left click that is not on the interface counts as the tap. None on touch
    // screens, whose touches come through the touch service.
    const engine::InputSystem* Pointer = nullptr;

    // Injected; a missing one is logged at Initialize and its step skipped.
    std::shared_ptr<online::LocalPlayerKilledSignal> LocalPlayerKilledSignal;
    std::shared_ptr<GameplayShowLoadoutSignal> ShowLoadoutSignal;
    std::shared_ptr<input::ITouchInputService> InputService;
    std::shared_ptr<app::GameSettings> GameSettings;
    std::shared_ptr<GameplayUIStateChangeSignal> GameplayUIStateChanged;

    void PullInject(zarvo::IContainer& container) override;
    void Initialize() override;
    void Dispose() override;

    void DisableInGameRespawnMessage() override;
    void DisableRespawnMessageRoutine();
    void ShowRespawnText(bool show);
    bool IsBlockedByGameState() const;
    bool CanTap() const { return _canTap; }

    void OnLocalPlayerKilled(online::LocalPlayerKilledInfo info);
    void OnTap(const input::InputEventData& data);
    void OnGameplayUIStateChanged(GameplayUIState state);

protected:
    void OnDestroy() override;

private:
    engine::Routine KilledRoutine();
    bool ClickedOffTheInterface() const;
    float TapToRespawnDuration() const {
        return GameSettings ? GameSettings->GameplayUISettings().TapToRespawnDuration() : 0.0f;
    }

    std::optional<zarvo::ZarvoCoroutine> _killedRoutine;
    bool _routineRunning = false;
    bool _routineStarted = false;
    float _timer = 0.0f;
    bool _tapped = false;
    bool _canTap = false;
    GameplayUIState _gameState = GameplayUIState::None;
    std::optional<engine::EventToken> _tapToken;
    bool _initialized = false;
};

}  // namespace skyrend::hud
