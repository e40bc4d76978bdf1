/*
 * Feeds gamepad controls to the shared fire engine and works out the aim angle, the menu signals
 * and the emoji menu. ProcessLocalPlayerAngle stores the angle that ProcessPawnInput sends with
 * its gestures. In the other direction, the fire engine's aiming step sets IsAiming, which decides
 * whether the stick may turn the pawn. While the emoji menu is visible, pawn gestures and menu
 * signals are held back.
 */
#include "input/GamepadInputDevice.h"

#include "engine/GameObject.h"
#include "engine/input/InputSystem.h"
#include "input/AimAngle.h"

namespace skyrend::input {

GamepadInputDevice::GamepadInputDevice(engine::GameObject* hud, IEmojiMenu* emojiMenu, Services services)
    : _hud(hud), _emojiMenu(emojiMenu), _services(services) {
    _autoAimSettings = {true, services.AimAssist, true, true};
    if (_hud != nullptr) {
        _hud->SetActive(true);
    }
}

void GamepadInputDevice::OnLocalPawnCreated(const online::IClientPawn* pawn) {
    _localPlayer = pawn;
}

void GamepadInputDevice::ProcessPawnInput(bool canControlPawn, game::PlayerInputState& state) {
    FireGestures g;
    const GamepadInput* pad = _services.Gamepad;
    // When control is blocked the gestures stay released, but the engine still ticks below, so its
    // button history and weapon switch keep up.
    if (canControlPawn && !EmojiMenuVisible() && pad != nullptr) {
        g.AimStick = pad->Aim().SqrMagnitude() > 0.0f;
        g.Primary = pad->FirePrimary();
        g.Secondary = pad->FireSecondary();
        g.Dodge = pad->Dodge();
        g.Perk = pad->UsePerk();
        g.Left = pad->MoveLeft();
        g.Up = pad->Jetpack();
        g.Right = pad->MoveRight();
        g.Down = pad->MoveDown();
    }
    g.Cancel = g.Primary && g.Secondary;  // both triggers at once
    g.Angle = _lastFireAngle;
    if (_services.Fire != nullptr) {
        const bool carryingBomb = _localPlayer != nullptr && _localPlayer->IsCarryingBomb();
        // One-shot weapons fire on the press here, so a trigger that reads as released because the
        // emoji menu opened does not shoot.
        _services.Fire->Tick(_localPlayer, state, g, carryingBomb, /*fireAllOneShotsOnPress=*/true);
    }
}

float GamepadInputDevice::ProcessLocalPlayerAngle(bool canControlPawn) {
    const GamepadInput* pad = _services.Gamepad;
    const bool left = canControlPawn && pad != nullptr && pad->MoveLeft();
    const bool right = canControlPawn && pad != nullptr && pad->MoveRight();
    _lastFireAngle = CalculateGetAngle(left, right);
    return _lastFireAngle;
}

// An auto-aim result wins, even when the pilot isn't aiming. Otherwise the stick steers only while
// aiming and off centre, and in the remaining cases the last angle is kept.
float GamepadInputDevice::CalculateGetAngle(bool moveLeft, bool moveRight) {
    if (_localPlayer == nullptr) {
        return _lastFireAngle;
    }
    const engine::Vector2 aim = _services.Gamepad != nullptr ? _services.Gamepad->Aim() : engine::Vector2{};
    const float stickAngle = DeviceAngle(aim);
    AimState* held = _services.Fire != nullptr ? _services.Fire->Aim() : nullptr;
    if (held != nullptr) held->JoystickAngle = stickAngle;
    const bool aiming = held != nullptr && held->IsAiming;
    if (_services.AutoAim != nullptr) {
        if (const std::optional<float> assisted =
                _services.AutoAim->TickAutoAim(_autoAimSettings, _localPlayer, aiming, moveLeft, moveRight)) {
            return *assisted;
        }
    }
    // Holding a trigger can set IsAiming with the stick centred; the zero test then keeps the pawn
    // facing its last direction.
    if (!aiming || aim.SqrMagnitude() == 0.0f) {
        return _lastFireAngle;
    }
    return stickAngle;
}

void GamepadInputDevice::ProcessNonPawnInput() {
    const GamepadInput* pad = _services.Gamepad;
    if (pad == nullptr) {
        return;
    }
    const bool anyMenuOpen = _services.Menus != nullptr && _services.Menus->IsAnyMenuOpen();
    if (!EmojiMenuVisible()) {
        if (pad->ScoreboardOpened()) {
            // The flag lets the open signal fire once per hold, not in every frame the button is
            // down.
            if (!_menuButtonEventFired && _services.MenuButtonPressed != nullptr) {
                _services.MenuButtonPressed->Fire(true);
            }
            _menuButtonEventFired = true;
        } else if (pad->ScoreboardClosed()) {
            if (_services.MenuButtonPressed != nullptr) {
                _services.MenuButtonPressed->Fire(false);
            }
            _menuButtonEventFired = false;
        } else {
            const engine::Gamepad* gamepad =
                _services.Input != nullptr ? _services.Input->CurrentGamepad() : nullptr;
            // East counts as back only with a menu open, so during play it doesn't open the
            // navigation bar from here.
            const bool back = anyMenuOpen && gamepad != nullptr &&
                              gamepad->WasPressedThisFrame(engine::GamepadButton::East);
            if ((pad->MenuSelect() || back) && _services.ActivateNavbar != nullptr) {
                _services.ActivateNavbar->Fire(1);
            }
        }
    }
    // With another menu open the emoji menu is left as it is, neither shown nor hidden.
    if (_emojiMenu == nullptr || anyMenuOpen) {
        return;
    }
    if (pad->EmojiOpened()) {
        if (!_emojiMenu->IsVisible()) {
            _emojiMenu->SetVisible(true);
        }
    } else if (_emojiMenu->IsVisible()) {
        // Letting go of the emoji control confirms: the selection is sent first, then the menu is
        // hidden. Without a selection it just closes.
        if (_emojiMenu->HasSelection() && _services.AnimatedEmojiButtonPressed != nullptr) {
            _services.AnimatedEmojiButtonPressed->Fire(_emojiMenu->SelectedEmojiNumber());
        }
        _emojiMenu->SetVisible(false);
    }
}

void GamepadInputDevice::ShowDeviceUI(bool visible) {
    if (_services.Input != nullptr) {
        // The cursor is the inverse of the gamepad UI: showing one hides the other.
        _services.Input->SetCursorVisible(!visible);
    }
    if (_hud != nullptr) {
        _hud->SetActive(visible);
    }
}

void GamepadInputDevice::Tick() {
    // Once another input type becomes active the menu closes without sending the selection, unlike
    // a release of the emoji control.
    if (EmojiMenuVisible() && _services.UIInput != nullptr &&
        _services.UIInput->ActiveInput() != engine::ui::UIInputController::InputType::Gamepad) {
        _emojiMenu->SetVisible(false);
    }
}

void GamepadInputDevice::OnGameOver() {
    if (EmojiMenuVisible()) {
        _emojiMenu->SetVisible(false);
    }
}

}  // namespace skyrend::input
