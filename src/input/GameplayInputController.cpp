/*
 * Passes input requests to whichever of two devices is active, together with a flag saying whether
 * the pawn may obey. The menu, pause, phase and pawn handlers all end in RefreshDeviceUI, which
 * works that flag out afresh; GetInput and Tick just read it. A change of UI input swaps the
 * active device and leaves the flag alone. Initialize makes the menu and UI input subscriptions
 * and Dispose undoes them, so both services must outlive that call.
 */
#include "input/GameplayInputController.h"

#include "engine/input/InputSystem.h"

namespace skyrend::input {

GameplayInputController::GameplayInputController(IInputDevice& defaultInputDevice,
                                                 IInputDevice& gamepadInputDevice, Services services)
    : _services(services),
      _defaultInputDevice(&defaultInputDevice),
      _gamepadInputDevice(&gamepadInputDevice),
      _activeInputDevice(&defaultInputDevice) {}

GameplayInputController::~GameplayInputController() {
    Dispose();
}

void GameplayInputController::Initialize() {
    if (_services.MenuVisibility == nullptr) {
        if (_services.Logger != nullptr) {
            _services.Logger->LogError("_menuVisibilityController failed to be injected");
        }
    } else if (!_listeningToMenus) {
        _services.MenuVisibility->MenuVisibilityEvent.Add(this,
                                                          &GameplayInputController::OnMenuVisibilityChanged);
        _listeningToMenus = true;
    }
    if (_services.UIInput != nullptr && !_activeInputToken) {
        _activeInputToken =
            _services.UIInput->ActiveInputChanged.Add([this](InputType type) { OnActiveInputChanged(type); });
        // Run once by hand so that a gamepad already active at start is picked up without waiting
        // for a change.
        OnActiveInputChanged(_services.UIInput->ActiveInput());
        _services.UIInput->SetForceStandaloneInput(true);
    }
}

// The flag and the token record which subscriptions were made, so a second call, such as the
// destructor's after an explicit Dispose, does nothing.
void GameplayInputController::Dispose() {
    if (_listeningToMenus) {
        _services.MenuVisibility->MenuVisibilityEvent.Remove(
            this, &GameplayInputController::OnMenuVisibilityChanged);
        _listeningToMenus = false;
    }
    if (_services.UIInput != nullptr && _activeInputToken) {
        _services.UIInput->ActiveInputChanged.Remove(*_activeInputToken);
        _activeInputToken.reset();
        _services.UIInput->SetForceStandaloneInput(false);
    }
}

game::PlayerInputState GameplayInputController::GetInput() const {
    // The state advanced here lives in the container and the device, not in this object, which is
    // why the core's const pull may run it.
    if (_services.Container == nullptr) {
        return {};
    }
    InputStateContainer& container = *_services.Container;
    // Must be read before the device writes the state. Only the step from released to pressed
    // counts: UsePerk false, true, true, false over four steps adds one press, not two.
    const bool wasUsingPerk = container.State.UsePerk;
    _activeInputDevice->ProcessPawnInput(_canControlPawn, container.State);
    if (container.State.UsePerk && !wasUsingPerk) ++container.PerkPresses;
    return container.State;
}

void GameplayInputController::Tick() {
    if (_gameplayUIState == GameplayUIState::RoundOver) {
        return;
    }
    // The device is asked for its angle even without a pawn; only the write to Aim needs one.
    // After the round ends neither happens, so LookAngle keeps its last value.
    const float angle = _activeInputDevice->ProcessLocalPlayerAngle(_canControlPawn);
    if (_localPlayer != nullptr && _services.Aim != nullptr) {
        _services.Aim->LookAngle = angle;
    }
    _activeInputDevice->ProcessNonPawnInput();
}

void GameplayInputController::RefreshDeviceUI() {
    if (_services.MenuVisibility == nullptr) {
        // Initialize already reported the missing controller; without it nobody can tell whether a
        // menu covers the game, so control stays as it is.
        if (_services.Logger != nullptr) {
            _services.Logger->Log("Device UI not refreshed: no menu visibility controller");
        }
        return;
    }
    // All conditions must hold at once. A spawned pawn in a running match loses control when a
    // menu opens and regains it when the last one closes. A null Match counts as not running.
    const bool canControl =
        !_services.MenuVisibility->IsAnyMenuOpen() &&
        (_gameplayUIState == GameplayUIState::Ghosted || _gameplayUIState == GameplayUIState::Spawned) &&
        _localPlayer != nullptr && _services.Match != nullptr &&
        _services.Match->Match().PauseState == game::ModePauseState::Running;
    _canControlPawn = canControl;
    _activeInputDevice->ShowDeviceUI(canControl);
}

IInputDevice& GameplayInputController::InactiveDevice() const {
    return _activeInputDevice == _gamepadInputDevice ? *_defaultInputDevice : *_gamepadInputDevice;
}

void GameplayInputController::SetCursorVisible(bool visible) {
    if (_services.Cursor != nullptr) {
        _services.Cursor->SetCursorVisible(visible);
    }
}

void GameplayInputController::OnActiveInputChanged(InputType inputType) {
    _isGamepadConnected = inputType == InputType::Gamepad;
    _activeInputDevice = _isGamepadConnected ? _gamepadInputDevice : _defaultInputDevice;
    // Without control no device UI is touched here; the next RefreshDeviceUI addresses the new
    // device. The cursor then shows for Standalone input only.
    if (_canControlPawn) {
        InactiveDevice().ShowDeviceUI(false);
        _activeInputDevice->ShowDeviceUI(true);
        SetCursorVisible(false);
    } else {
        SetCursorVisible(inputType == InputType::Standalone);
    }
}

// Also called with null when the pawn goes, which makes the refresh take control away.
void GameplayInputController::OnLocalPlayerCreated(const online::IClientPawn* pawn) {
    _localPlayer = pawn;
    InactiveDevice().ShowDeviceUI(false);
    RefreshDeviceUI();
}

void GameplayInputController::OnGameplayUIStateChange(GameplayUIState state) {
    _gameplayUIState = state;
    RefreshDeviceUI();
}

// The argument is unused because RefreshDeviceUI reads the pause state from Match.
void GameplayInputController::OnPauseStateChanged(game::ModePauseState) {
    RefreshDeviceUI();
}

void GameplayInputController::OnMenuVisibilityChanged(const MenuVisibilityInfo& info) {
    // A visible menu lets a gamepad drive it through the gamepad pointer; during play the pointer
    // module stays on.
    if (_services.UIInput != nullptr) {
        _services.UIInput->SetForceStandaloneInput(!info.Visible);
    }
    RefreshDeviceUI();
}

}  // namespace skyrend::input
