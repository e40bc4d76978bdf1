/*
 * Collects stick and button events into flags as they arrive, then spends them in two polled
 * calls: ProcessPawnInput turns the flags into gestures for the fire engine, and
 * ProcessLocalPlayerAngle works out the aim. CalculateAngle serves both, and its result is kept in
 * _lastFireAngle. Both calls compare the sticks with what the previous step stored:
 * ProcessPawnInput records whether the primary stick was pressed, ProcessLocalPlayerAngle whether
 * each fire stick was in its deadzone. Skipping either one leaves the comparisons with old
 * history.
 */
#include "input/TouchInputDevice.h"

#include <string>
#include <string_view>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/input/InputSystem.h"
#include "foundation/logging/IZarvoLog.h"
#include "input/AimAngle.h"
#include "localization/catalogue/Loc.h"

namespace skyrend::input {

TouchInputDevice::TouchInputDevice(Joystick* moveStick, Joystick* primaryStick, Joystick* secondaryStick,
                                   engine::GameObject* mobileHud, Services services)
    : _moveJoystick(moveStick),
      _primaryJoystick(primaryStick),
      _secondaryJoystick(secondaryStick),
      _mobileHud(mobileHud),
      _services(std::move(services)) {
    const InputDeviceSettings& s = _services.Settings;
    if (_moveJoystick != nullptr) {
        _moveJoystick->SetDeadzone(s.JoystickMovementDeadzone);
        _moveDown = _moveJoystick->InputTouchDown.Add([this] { OnMoveJoystickPress(); });
        _moveJoystick->UpdateTitle(Loc::TranslateOrKey("game.move"));
    } else {
        LogError("Left joystick is invalid!");
    }
    if (_primaryJoystick != nullptr) {
        _primaryJoystick->SetDeadzone(s.JoystickPrimaryFireDeadzone);
        // The handlers capture this, so their tokens are kept beside the stick for the destructor
        // to remove.
        _primary = Subscription{
            _primaryJoystick, _primaryJoystick->InputTouchDown.Add([this] { OnPrimaryJoystickPress(); }),
            _primaryJoystick->ValueChanged.Add([this](engine::Vector3 v) { OnPrimaryJoystickChanged(v); }),
            _primaryJoystick->InputTouchUp.Add([this] { OnPrimaryJoystickReleased(); })};
        _primaryJoystick->UpdateTitle(Loc::TranslateOrKey("game.aim"));
    } else {
        LogError("Right joystick is invalid!");
    }
    if (_secondaryJoystick != nullptr) {
        _secondaryJoystick->SetDeadzone(s.JoystickSecondaryFireDeadzone);
        _secondary =
            Subscription{_secondaryJoystick,
                         _secondaryJoystick->InputTouchDown.Add([this] { OnSecondaryFireJoystickPress(); }),
                         _secondaryJoystick->ValueChanged.Add(
                             [this](engine::Vector3 v) { OnSecondaryFireJoystickChanged(v); }),
                         _secondaryJoystick->InputTouchUp.Add([this] { OnSecondaryFireJoystickReleased(); })};
    }
    if (_services.Touches == nullptr) LogError("Input service not found!");
    if (_services.WeaponCooldownChanged != nullptr) {
        _services.WeaponCooldownChanged->AddListener({this, &TouchInputDevice::OnWeaponCooldownChanged});
    }
    if (TouchButtonEvents* buttons = _services.Buttons) {
        ButtonSubscription sub{buttons, std::nullopt, 0, 0, 0, 0};
        // A HUD that is also an engine object is tracked by reference, which lets LiveButtons
        // notice that it has been destroyed. Any other HUD is taken to live as long as the device.
        if (auto* object = dynamic_cast<engine::Object*>(buttons)) sub.Scene.emplace(object);
        sub.Perk = buttons->PerkPressed.Add([this] { OnPerkPressed(); });
        sub.Dodge = buttons->DodgePressed.Add([this] { OnDodgePressed(); });
        sub.JetpackDown = buttons->JetpackPressed.Add([this] { OnDedicatedJetpackPressed(); });
        sub.JetpackUp = buttons->JetpackReleased.Add([this] { OnDedicatedJetpackReleased(); });
        _buttons = sub;
    }
    // The aim assist switch is copied into these settings once, here. ProcessPawnInput reads the
    // current value from Controls at every step instead, so a change at run time must also reach
    // OnAimAssistChanged.
    _autoAimSettings = {true, _services.Controls != nullptr && _services.Controls->AimAssist, true, true};
    if (_mobileHud != nullptr) {
        _mobileHud->SetActive(true);
    }
}

TouchInputDevice::~TouchInputDevice() {
    if (_services.WeaponCooldownChanged != nullptr) {
        _services.WeaponCooldownChanged->RemoveListener({this, &TouchInputDevice::OnWeaponCooldownChanged});
    }
    // The token exists only if the constructor was given a move stick, so the pointer needs no
    // check of its own.
    if (_moveDown) {
        _moveJoystick->InputTouchDown.Remove(*_moveDown);
    }
    for (const std::optional<Subscription>& sub : {_primary, _secondary}) {
        if (sub) {
            sub->Stick->InputTouchDown.Remove(sub->Down);
            sub->Stick->ValueChanged.Remove(sub->Changed);
            sub->Stick->InputTouchUp.Remove(sub->Up);
        }
    }
    // If the HUD has already gone, its events went with it and there is nothing to remove.
    if (TouchButtonEvents* live = LiveButtons()) {
        TouchButtonEvents& buttons = *live;
        buttons.PerkPressed.Remove(_buttons->Perk);
        buttons.DodgePressed.Remove(_buttons->Dodge);
        buttons.JetpackPressed.Remove(_buttons->JetpackDown);
        buttons.JetpackReleased.Remove(_buttons->JetpackUp);
    }
}

// Takes the pawn's present ghosting as the starting point, so ProcessLocalPlayerAngle reacts only
// to a later change. A pawn created ghosted therefore offers the help titles when it stops being
// ghosted, and one created solid does not offer them at once.
void TouchInputDevice::OnLocalPawnCreated(const online::IClientPawn* pawn) {
    _localPlayer = pawn;
    _localPlayerGhosted = pawn != nullptr && pawn->IsGhosted();
}

void TouchInputDevice::OnLocalPlayerGhostStateChange(bool isGhosted) {
    if (isGhosted || ShowHelpText >= MaxHelpShowTimes) return;
    ++ShowHelpText;  // also when a finger is down and nothing fades in
    if (_services.Touches != nullptr && _services.Touches->IsTouching()) return;
    for (Joystick* stick : {_moveJoystick, _primaryJoystick}) {
        if (stick != nullptr) stick->TweenTitle();
    }
}

void TouchInputDevice::HideTitles() {
    for (Joystick* stick : {_moveJoystick, _primaryJoystick}) {
        if (stick != nullptr) stick->HideTitle();
    }
}

// Null when no HUD was given or when its scene component is gone. Callers ask again at each use
// and don't keep the pointer.
TouchButtonEvents* TouchInputDevice::LiveButtons() const {
    return _buttons && (!_buttons->Scene || _buttons->Scene->Get() != nullptr) ? _buttons->Events : nullptr;
}

void TouchInputDevice::OnWeaponCooldownChanged(const bool& isPrimary, const float& progress) {
    // Only a progress of exactly 1 turns the backing on; 0.99 still passes false. Primary weapon
    // reports are ignored.
    if (!isPrimary && _secondaryJoystick != nullptr) _secondaryJoystick->ToggleBacking(progress == 1.0f);
}

void TouchInputDevice::OnAdaptiveControllerChanged(bool adaptive) {
    for (Joystick* stick : {_primaryJoystick, _secondaryJoystick, _moveJoystick}) {
        if (stick != nullptr) {
            stick->FixedControl(adaptive);
        }
    }
}

// With aim assist, holding the stick in its centre is itself a way to fire, so resting there may
// cancel only after a pull. Without it, 0.2 s in the centre is enough.
bool TouchInputDevice::IsCancelled(const Joystick* stick, bool leftDeadzone, bool aimAssist) {
    // Back in the centre for 0.2 s; with aim assist only after the stick had left the centre.
    return stick != nullptr && stick->InDeadZone() &&
           stick->DeadzoneTimeElapsed() >= FireCancelDeadzoneDelay && (!aimAssist || leftDeadzone);
}

// Reads the gestures, settles cancel and fire, ticks the engine, and only then resets the one-step
// flags and records the press for the next step. Without control of the pawn no gesture is read
// from the sticks, yet the engine is still ticked.
void TouchInputDevice::ProcessPawnInput(bool canControlPawn, game::PlayerInputState& state) {
    const InputDeviceSettings& s = _services.Settings;
    const bool dedicatedJetpack = _services.Controls != nullptr && _services.Controls->TouchDedicatedJetpack;
    const float now = Now();
    FireGestures g;
    if (canControlPawn) {
        g.Secondary = _fireSecondaryPressed;
        g.Dodge = _dodgePressed;
        g.Perk = _perkPressed;
        const bool moving = _moveJoystick != nullptr && _moveJoystick->InUse();
        const engine::Vector2 move = _moveJoystick != nullptr ? _moveJoystick->Value() : engine::Vector2{};
        // With the dedicated button on, pushing the stick up no longer gives Up. Otherwise each
        // axis has its own threshold: with 0.5 for the jetpack and 0.2 for movement, a push of
        // (0.3, 0.6) gives Right and Up, and (0.3, 0.4) gives Right alone.
        g.Up = dedicatedJetpack ? _dedicatedJetpackPressed : moving && move.y > s.JoystickJetpackDeadzone;
        g.Down = moving && move.y < -s.JoystickJetpackDeadzone;
        g.Left = moving && move.x < -s.JoystickMovementDeadzone;
        g.Right = moving && move.x > s.JoystickMovementDeadzone;
    }
    const bool primary = canControlPawn && _firePrimaryPressed;
    const bool aimAssist = _services.Controls != nullptr && _services.Controls->AimAssist;
    const bool automatic = _localPlayer != nullptr && !_localPlayer->IsOneShot(true);
    const bool primaryInDeadzone = InDeadZone(_primaryJoystick);

    // The first shot out of the centre leaves in the new direction.
    if (automatic && !primaryInDeadzone && _primaryPrevInDeadzone) {
        // The stored angle dates from before the pull, so it is worked out again here, ahead of
        // the TickAngle call that passes it on.
        _lastFireAngle = CalculateAngle(g.Left, g.Right);
    }
    g.Cancel = (primary && IsCancelled(_primaryJoystick, _primaryLeftDeadzone, aimAssist)) ||
               (g.Secondary && IsCancelled(_secondaryJoystick, _secondaryLeftDeadzone, aimAssist));
    if (_dodgeEligible && (g.Up || g.Down || g.Left || g.Right)) {
        _dodgeEligible = false;
        g.Dodge = true;  // a double tap on the move stick, then a push
    }

    bool fire = false;
    bool aimOnly = false;
    if (aimAssist && automatic) {
        bool waiting = false;
        // A hold in the centre starts firing after 0.15 s. The first step of a press, or of a
        // return to the centre, stamps the time, and later steps measure from it. Pressed at
        // 10.00, the stick still waits at 10.10 and fires at 10.16, then goes on firing until it
        // is released or pulled out.
        if (_firePrimaryPressed && primaryInDeadzone) {
            if (!_primaryFiringFromDeadzone) {
                if (_primaryPrevInDeadzone && _primaryPrevPressed) {
                    if (now - _enteredPrimaryDeadzoneTime >= DeadzoneAutoFireDelay) {
                        _primaryFiringFromDeadzone = true;
                    }
                } else {
                    _enteredPrimaryDeadzoneTime = now;
                }
            }
            waiting = !_primaryFiringFromDeadzone;
        } else if (_primaryFiringFromDeadzone) {
            _primaryFiringFromDeadzone = false;
            // The largest float keeps the elapsed time far below the delay until a new hold stamps
            // a real time.
            _enteredPrimaryDeadzoneTime = std::numeric_limits<float>::max();
        }
        // The second term fires for the step in which the finger lifts, so a short tap fires once.
        fire = (primary && !waiting) || (_primaryPrevPressed && !primary);
    } else if (aimAssist) {
        fire = primary;
    } else {
        const bool inAimZone = _primaryJoystick != nullptr && _primaryJoystick->InAimZone();
        const bool inFireZone = _primaryJoystick != nullptr && _primaryJoystick->InFireZone();
        aimOnly = primary && inAimZone;
        // An automatic weapon fires only while the stick is at the rim. For a one-shot weapon,
        // reaching the rim once is enough: the flag holds until the finger lifts, even if the
        // stick slides back.
        fire = primary && (automatic ? inFireZone : _primaryEnteredFirezone);
    }

    if (_services.Fire != nullptr) {
        FireEngine& engine = *_services.Fire;
        const bool carryingBomb = _localPlayer != nullptr && _localPlayer->IsCarryingBomb();
        // On the step in which a tap ends, the release handler has already cleared
        // _primaryLeftDeadzone. With aim assist the cancel test is then false, so the shot of a
        // short tap keeps its aim.
        const bool primaryAim =
            (fire || aimOnly) && !IsCancelled(_primaryJoystick, _primaryLeftDeadzone, aimAssist);
        const bool secondaryAim =
            g.Secondary && !IsCancelled(_secondaryJoystick, _secondaryLeftDeadzone, aimAssist);
        engine.TickMovement(_localPlayer, state, g.Left, g.Up, g.Right, g.Down);
        engine.TickAiming(_localPlayer, state, primaryAim, secondaryAim, g.Cancel);
        engine.TickWeaponSwitch(_localPlayer, state, fire, g.Secondary);
        engine.TickFiring(_localPlayer, state, fire, g.Secondary, g.Dodge, g.Cancel, carryingBomb,
                          /*fireAllOneShotsOnPress=*/false);
        FireEngine::TickSpecialCommands(_localPlayer, state, g.Dodge, g.Perk);
        FireEngine::TickAngle(state, _lastFireAngle);
    }

    // Cleared whether or not the pawn could be controlled, so a dodge or perk pressed while
    // control was off is dropped and does not go off later.
    _dodgePressed = false;
    _perkPressed = false;
    _primaryPrevPressed = _firePrimaryPressed;
    if (!canControlPawn) {
        // A jetpack button held while control is lost must be pressed again once control returns.
        _dedicatedJetpackPressed = false;
    }
    // A bomb picked up or dropped under the secondary stick: the player must press it again.
    if (_services.Fire != nullptr) {
        const bool bombCancel = _services.Fire->IsCarryingBombChangedSinceLastFirePress();
        // Acts only when the answer changes, so the stick is released once and not at every step
        // for which the bomb cancel lasts.
        if (bombCancel != _isSecondaryJoystickHiddenByBombCancel) {
            _isSecondaryJoystickHiddenByBombCancel = bombCancel;
            if (bombCancel && _secondaryJoystick != nullptr) {
                _secondaryJoystick->ProcessTouchUp();  // raises the release handler
                _secondaryJoystick->Reset();
            }
        }
    }
}

// Picks the aim in order of preference: the auto-aim engine's angle if it gives one, then the
// stick's angle if a pressed fire stick has been pulled, and otherwise the previous angle. Without
// a local pawn the previous angle stands.
float TouchInputDevice::CalculateAngle(bool moveLeft, bool moveRight) {
    const float angle = _lastFireAngle;
    if (_localPlayer == nullptr) {
        return angle;
    }
    const float stickAngle = DeviceAngle({_fireJoystickValue.x, _fireJoystickValue.y});
    // The fire engine's aim state gets the raw stick angle even when another angle is returned
    // below.
    if (AimState* held = _services.Fire != nullptr ? _services.Fire->Aim() : nullptr)
        held->JoystickAngle = stickAngle;
    // Stays true after a pulled stick returns to its centre, until the finger lifts, because only
    // the release handlers clear these flags.
    const bool manual = _primaryLeftDeadzone || _secondaryLeftDeadzone;
    std::optional<float> autoAngle;
    if (_services.AutoAim != nullptr) {
        autoAngle =
            _services.AutoAim->TickAutoAim(_autoAimSettings, _localPlayer, manual, moveLeft, moveRight);
    }
    const bool assisting = !manual && autoAngle && _services.AutoAim->LastTarget() != nullptr;
    for (Joystick* stick : {_primaryJoystick, _secondaryJoystick}) {
        if (stick != nullptr) {
            // The sticks receive the angle from before this call, since the new one has not been
            // chosen yet.
            stick->SetAimAssist(angle, assisting);
        }
    }
    if (autoAngle) {
        return *autoAngle;
    }
    // After a release the aim stays where it was and does not jump to the angle of a stick at
    // rest.
    if (!manual || (!_firePrimaryPressed && !_fireSecondaryPressed)) {
        return angle;
    }
    // The pressed stick has just come back to its centre.
    const bool recentred = _firePrimaryPressed ? InDeadZone(_primaryJoystick) && !_primaryPrevInDeadzone
                                               : InDeadZone(_secondaryJoystick) && !_secondaryPrevInDeadzone;
    if (recentred && _services.Haptics != nullptr) {
        _services.Haptics->Vibrate(engine::HapticStrength::Light);
    }
    return stickAngle;
}

// Also watches the pawn's ghosting by polling, so a change is noticed at the next call and handled
// once.
float TouchInputDevice::ProcessLocalPlayerAngle(bool canControlPawn) {
    if (_localPlayer != nullptr && _localPlayer->IsGhosted() != _localPlayerGhosted) {
        _localPlayerGhosted = !_localPlayerGhosted;
        OnLocalPlayerGhostStateChange(_localPlayerGhosted);
    }
    const InputDeviceSettings& s = _services.Settings;
    const bool moving = canControlPawn && _moveJoystick != nullptr && _moveJoystick->InUse();
    const float x = moving ? _moveJoystick->Value().x : 0.0f;
    _lastFireAngle = CalculateAngle(x<-s.JoystickMovementDeadzone, x> s.JoystickMovementDeadzone);
    // Stored after CalculateAngle, which needs the previous values to see a stick come back to its
    // centre. Stored any earlier, old and new would match and the haptic pulse would not fire.
    _primaryPrevInDeadzone = InDeadZone(_primaryJoystick);
    _secondaryPrevInDeadzone = InDeadZone(_secondaryJoystick);
    return _lastFireAngle;
}

void TouchInputDevice::ProcessNonPawnInput() {
    if (_services.Input != nullptr && _services.Input->GetKeyDown(engine::KeyCode::Escape) &&
        _services.ActivateNavbar != nullptr) {
        _services.ActivateNavbar->Fire(1);
    }
}

void TouchInputDevice::ShowDeviceUI(bool visible) {
    if (_mobileHud != nullptr) {
        _mobileHud->SetActive(visible);
    }
    for (Joystick* stick : {_moveJoystick, _primaryJoystick, _secondaryJoystick}) {
        if (stick != nullptr) {
            stick->SetActive(visible);
        }
    }
    if (TouchButtonEvents* hud = LiveButtons()) {
        hud->SetActive(visible);
    }
    if (visible && _localPlayer != nullptr) {
        _lastFireAngle = _localPlayer->LookAngle();  // aiming resumes where the pawn looks
    }
}

void TouchInputDevice::OnMoveJoystickPress() {
    const float now = Now();
    // With an interval of 0.3 s, presses at 5.0 and 5.2 arm a dodge, while 5.0 and 5.4 do not and
    // also disarm one left unused. The first press of all cannot arm it, because the stored time
    // starts at the lowest float.
    _dodgeEligible = now < _moveInputTime + _services.Settings.DodgeInterval;
    _moveInputTime = now;
    HideTitles();
}

void TouchInputDevice::OnPrimaryJoystickPress() {
    _firePrimaryPressed = true;
    if (_moveJoystick == nullptr || _primaryJoystick == nullptr) {
        LogError("Move/Fire joystick(s) null");
    } else {
        HideTitles();
    }
    SetGaugePressed(true, true);
}

void TouchInputDevice::OnSecondaryFireJoystickPress() {
    _fireSecondaryPressed = true;
    SetGaugePressed(false, true);
}

void TouchInputDevice::SetGaugePressed(bool primary, bool pressed) const {
    if (TouchButtonEvents* buttons = LiveButtons()) buttons->SetWeaponGaugePressed(primary, pressed);
}

void TouchInputDevice::LogError(const char* message) const {
    if (_services.Logger != nullptr) _services.Logger->LogError(message);
}

void TouchInputDevice::OnPrimaryJoystickChanged(engine::Vector3 value) {
    // Both fire sticks write this one value, so the aim follows whichever moved last.
    _fireJoystickValue = value;
    if (!_primaryJoystick->InDeadZone()) {
        // Latched until release: moving back to the centre does not clear it, which is how a pull
        // that was taken back is told from a press that never moved.
        _primaryLeftDeadzone = true;
    }
    if (_primaryJoystick->InFireZone()) {
        _primaryEnteredFirezone = true;
    }
}

void TouchInputDevice::OnPrimaryJoystickReleased() {
    // _primaryPrevPressed is left alone, so the next ProcessPawnInput can still see that a press
    // has just ended and fire for a tap.
    _firePrimaryPressed = false;
    _primaryLeftDeadzone = false;
    _primaryEnteredFirezone = false;
    SetGaugePressed(true, false);
}

void TouchInputDevice::OnSecondaryFireJoystickChanged(engine::Vector3 value) {
    _fireJoystickValue = value;
    if (!_secondaryJoystick->InDeadZone()) {
        _secondaryLeftDeadzone = true;
    }
}

void TouchInputDevice::OnSecondaryFireJoystickReleased() {
    _fireSecondaryPressed = false;
    _secondaryLeftDeadzone = false;
    SetGaugePressed(false, false);
}

}  // namespace skyrend::input
