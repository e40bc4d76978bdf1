#pragma once
// The simulation's source of local input during a match. It owns two devices (the default one and
// the gamepad), uses exactly one at a time as the UI input selection says, decides when the player
// may control the pawn and writes the device's aim into the local pawn once per rendered frame.
//
// Two rhythms: the simulation pulls one step of input per simulation step (CurrentInput), the frame
// loop calls Tick once per rendered frame (the aim angle). The handlers are wired to the match's
// signals by the gameplay scene's installer.

#include <optional>

#include "engine/Event.h"
#include "engine/ui/EventSystem.h"
#include "foundation/logging/IZarvoLog.h"
#include "game/core/IInputController.h"
#include "game/modes/ModePauseState.h"
#include "input/AimState.h"
#include "input/GameplayUIState.h"
#include "input/InputDevice.h"
#include "input/MenuVisibility.h"
#include "online/client/IClientPawn.h"
#include "online/client/ISkyrendClientService.h"

namespace engine {
class InputSystem;
}

namespace skyrend::input {

class GameplayInputController final : public game::IInputController {
public:
    using InputType = engine::ui::UIInputController::InputType;

    // Every pointer may be null: a missing one is logged at Initialize or skips its step.
    struct Services {
        zarvo::IZarvoLog* Logger = nullptr;
        IMenuVisibility* MenuVisibility = nullptr;
        InputStateContainer* Container = nullptr;
        engine::ui::UIInputController* UIInput = nullptr;
        const online::ISkyrendClientService* Match = nullptr;  // the running mode's pause state
        engine::InputSystem* Cursor = nullptr;                 // the platform cursor's owner
        AimState* Aim = nullptr;                               // where each frame's look angle goes
    };

    GameplayInputController(IInputDevice& defaultInputDevice, IInputDevice& gamepadInputDevice,
                            Services services);
    ~GameplayInputController() override;
    GameplayInputController(const GameplayInputController&) = delete;
    GameplayInputController& operator=(const GameplayInputController&) = delete;

    void Initialize();
    void Dispose();

    // One simulation step: the active device advances the container's state, the caller gets a copy
    // (later device writes must not change a state already handed to the simulation).
    game::PlayerInputState GetInput() const;
    game::PlayerInputState CurrentInput() const override { return GetInput(); }
    bool IsGamepadConnected() const { return _isGamepadConnected; }
    bool CanControlPawn() const { return _canControlPawn; }

    // Once per rendered frame.
    void Tick();

    void OnLocalPlayerCreated(const online::IClientPawn* pawn);
    void OnGameplayUIStateChange(GameplayUIState state);
    void OnPauseStateChanged(game::ModePauseState state);
    void OnMenuVisibilityChanged(const MenuVisibilityInfo& info);
    void OnActiveInputChanged(InputType inputType);

private:
    void RefreshDeviceUI();
    IInputDevice& InactiveDevice() const;
    void SetCursorVisible(bool visible);

    Services _services;
    IInputDevice* _defaultInputDevice;
    IInputDevice* _gamepadInputDevice;
    IInputDevice* _activeInputDevice;
    const online::IClientPawn* _localPlayer = nullptr;
    GameplayUIState _gameplayUIState = GameplayUIState::None;
    bool _canControlPawn = false;
    bool _isGamepadConnected = false;
    bool _listeningToMenus = false;
    std::optional<engine::EventToken> _activeInputToken;
};

}  // namespace skyrend::input
