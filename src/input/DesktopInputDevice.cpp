/*
 * Turns mouse and keyboard into pawn input, an aim angle and a moving reticle. Initialize
 * subscribes to the signals and places the reticle on the pointer; Dispose undoes the
 * subscriptions. While the pawn is controlled, ProcessLocalPlayerAngle turns the stored direction
 * into the angle and then moves the reticle, which yields the direction for the next call.
 * ProcessPawnInput hands the last angle to the fire logic together with the buttons. Weapon
 * signals go straight to the aim ring, and AimRingLink passes such calls on to a ring that may be
 * absent.
 */
#include "input/DesktopInputDevice.h"
#include "data/caches/ApplicationSignals.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/input/InputSystem.h"
#include "foundation/signals/SignalListening.h"
#include "input/AimAngle.h"

namespace skyrend::input {

DesktopInputDevice::DesktopInputDevice(IAimRing* aimRing, engine::GameObject* hud, Services services)
    : _aimRing(aimRing), _hud(hud), _services(std::move(services)) {
    if (_hud != nullptr) {
        _hud->SetActive(true);
    }
}

// Listeners hold a pointer to this device, so they must be gone before it is.
DesktopInputDevice::~DesktopInputDevice() {
    Dispose();
}

// May be called again: the _subscribed flag keeps listeners from being added twice, while the
// ring, cursor and reticle are set up anew. Missing services are logged and skipped.
void DesktopInputDevice::Initialize() {
    zarvo::IZarvoLog* log = _services.Logger;
    if (_aimRing != nullptr) {
        _aimRing->SetActive(false, false);
    } else if (log != nullptr) {
        log->LogError("_aimRing not valid!");
    }
    if (_services.Cameras == nullptr && log != nullptr) {
        log->LogError("SceneCameras reference not valid!");
    }
    if (!_subscribed) {
        if (_services.MouseSensitivityChanged != nullptr) {
            _services.MouseSensitivityChanged->AddListener(
                {this, &DesktopInputDevice::OnMouseSensitivityChanged});
        } else if (log != nullptr) {
            log->LogError("MouseSensitivityChangedSignal reference not valid!");
        }
        if (_services.ApplicationPaused != nullptr) {
            _services.ApplicationPaused->AddListener({this, &DesktopInputDevice::OnApplicationPaused});
        } else if (log != nullptr) {
            log->LogError("ApplicationPausedSignal reference not set!");
        }
        Listen(true);
        _subscribed = true;
    }
    if (!_services.IsTestAccount && _services.Input != nullptr) {
        // Confining keeps the pointer inside the window during play; test accounts keep it free.
        _services.Input->SetCursorLockState(engine::CursorLockMode::Confined);
    }
    ResetMousePosition();
}

// Does nothing unless Initialize has subscribed, so an explicit call followed by the destructor is
// harmless.
void DesktopInputDevice::Dispose() {
    if (!_subscribed) {
        return;
    }
    _subscribed = false;
    if (_services.Input != nullptr) {
        // ShowDeviceUI may have hidden the cursor; it must not stay hidden once the device is
        // gone.
        _services.Input->SetCursorVisible(true);
    }
    if (_services.MouseSensitivityChanged != nullptr) {
        _services.MouseSensitivityChanged->RemoveListener(
            {this, &DesktopInputDevice::OnMouseSensitivityChanged});
    }
    if (_services.ApplicationPaused != nullptr) {
        _services.ApplicationPaused->RemoveListener({this, &DesktopInputDevice::OnApplicationPaused});
    }
    Listen(false);
}

// Adds and removes through the same list, so a signal entered here is also released by Dispose.
void DesktopInputDevice::Listen(bool add) {
    using Self = DesktopInputDevice;
    zarvo::SetListening(add, _services.WeaponChargeChanged,
                        WeaponFillSignal::ListenerType(this, &Self::OnWeaponChargeChanged));
    zarvo::SetListening(add, _services.WeaponCooldownChanged,
                        WeaponFillSignal::ListenerType(this, &Self::OnWeaponCooldownChanged));
    zarvo::SetListening(add, _services.UpdateWeaponFill,
                        WeaponFillSignal::ListenerType(this, &Self::OnUpdateWeaponFill));
}

// Collects the held controls into one gesture record and lets the fire logic write the player
// state. Without control the record stays as constructed, with no button read.
void DesktopInputDevice::ProcessPawnInput(bool canControlPawn, game::PlayerInputState& state) {
    FireGestures g;
    if (canControlPawn && _services.Input != nullptr && _services.Buttons != nullptr) {
        const engine::InputSystem& in = *_services.Input;
        const DesktopButtons& b = *_services.Buttons;
        g.Primary = b.Fire.GetKey(in);
        g.Secondary = b.FireSecondary.GetKey(in);
        g.Dodge = b.Dodge.GetKey(in);
        g.Perk = b.UsePerk.GetKey(in);
        g.Left = b.MoveLeft.GetKey(in);
        g.Up = b.MoveUp.GetKey(in);
        g.Right = b.MoveRight.GetKey(in);
        g.Down = b.MoveDown.GetKey(in);
    }
    // Both fire controls together cancel the shot.
    g.Cancel = g.Primary && g.Secondary;
    // This is the angle last stored by ProcessLocalPlayerAngle, so the order of the two calls
    // within a frame decides how fresh it is.
    g.Angle = _lastFireAngle;
    // Runs without control too, so that released controls reach the state.
    if (_services.Fire != nullptr) {
        const bool carryingBomb = _localPlayer != nullptr && _localPlayer->IsCarryingBomb();
        _services.Fire->Tick(_localPlayer, state, g, carryingBomb, /*fireAllOneShotsOnPress=*/false);
    }
    if (_aimRing != nullptr) {
        _aimRing->ShowAmmoIndicator(g.Primary || g.Secondary);
    }
}

float DesktopInputDevice::ProcessLocalPlayerAngle(bool canControlPawn) {
    // Without control the last angle is held and the reticle stays where it is.
    if (!canControlPawn) {
        return _lastFireAngle;
    }
    // The previous frame's direction: the angle lags the reticle by one frame. Zero gives 90.
    _lastFireAngle = DeviceAngle({_direction.x, _direction.y});
    if (_localPlayer != nullptr) {
        const engine::Vector3 at = _localPlayer->Position();
        ProcessMousePosition({at.x, at.y});
    }
    return _lastFireAngle;
}

engine::Vector2 DesktopInputDevice::PointerPosition() const {
    return _services.Input != nullptr ? _services.Input->MousePosition() : engine::Vector2{};
}

// Moves the reticle by the pointer's motion rather than to its position, so that sensitivity can
// scale it, then derives the aim direction and the ring's place from it.
void DesktopInputDevice::ProcessMousePosition(engine::Vector2 pawnPosition) {
    const engine::Vector2 p = PointerPosition();
    const float sensitivity = _services.MouseSensitivity ? _services.MouseSensitivity() : 0.0f;
    // A setting of no speed (or no number) would freeze or flip the aim: the pointer's own motion then.
    const float scale =
        std::isfinite(sensitivity) && sensitivity > 0.0f ? sensitivity * PointerMotionPerSensitivity : 1.0f;
    // With a scale of 2, a pointer that moved 10 pixels moves the reticle 20.
    _mousePosition.x += (p.x - _previousMousePosition.x) * scale;
    _mousePosition.y += (p.y - _previousMousePosition.y) * scale;
    // Stores the raw pointer, not the scaled reticle, so the next call measures only new motion.
    // It precedes the camera check, so motion is not counted twice without cameras.
    _previousMousePosition = {p.x, p.y, 0.0f};
    // A faster reticle than the pointer would leave the screen while the confined pointer stops at its edge.
    if (const int width = engine::Screen::Width(), height = engine::Screen::Height();
        width > 0 && height > 0) {
        // Skipped when the screen has no size, as clamping to 0 would pin the reticle to the
        // corner.
        _mousePosition.x = std::clamp(_mousePosition.x, 0.0f, static_cast<float>(width));
        _mousePosition.y = std::clamp(_mousePosition.y, 0.0f, static_cast<float>(height));
    }
    // The reticle position is still tracked without cameras; direction and ring keep their last
    // values.
    if (_services.Cameras == nullptr) {
        return;
    }
    _localPlayerScreenPos = _services.Cameras->WorldToScreen({pawnPosition.x, pawnPosition.y, 0.0f});
    // Pawn and reticle are compared on the screen plane, so depth must not enter the direction.
    _localPlayerScreenPos.z = 0.0f;
    _mousePosition.z = 0.0f;
    const engine::Vector3 toCursor{_mousePosition.x - _localPlayerScreenPos.x,
                                   _mousePosition.y - _localPlayerScreenPos.y, 0.0f};
    // A reticle exactly on the pawn has no direction; the zero vector avoids normalizing a length
    // of 0.
    _direction = toCursor.SqrMagnitude() > 0.0f ? toCursor.Normalized() : engine::Vector3{};
    _reticlePosition = _services.Cameras->ScreenToUIWorld(_mousePosition);
    // The weapon offset shifts only the drawn ring. The direction is already set, so the aim angle
    // does not change with it.
    _reticlePosition.y += _localPlayer != nullptr ? _localPlayer->WeaponOffset() : 0.0f;
    _reticlePosition.z = 0.0f;
    if (_aimRing != nullptr) {
        _aimRing->SetDesktopPosition(_reticlePosition.x, _reticlePosition.y);
    }
}

// Puts the reticle on the pointer and forgets earlier motion, so the next call starts from a
// difference of zero.
void DesktopInputDevice::ResetMousePosition() {
    const engine::Vector2 p = PointerPosition();
    _previousMousePosition = {p.x, p.y, 0.0f};
    _mousePosition = _previousMousePosition;
}

// Handles the scoreboard and settings keys, which work without a pawn. The scoreboard comes first,
// so the settings key is ignored while it is held or just released.
void DesktopInputDevice::ProcessNonPawnInput() {
    if (_services.Input == nullptr) {
        return;
    }
    const engine::InputSystem& in = *_services.Input;
    if (DesktopButtons::Scoreboard().GetKeyHeld(in)) {
        // The key reports held on every frame; the flag lets the opening signals fire once per
        // press.
        if (_menuButtonEventFired) {
            return;
        }
        if (_services.ActivateScoreboard != nullptr) {
            _services.ActivateScoreboard->Fire(true);
        }
        if (_services.MenuButtonPressed != nullptr) {
            _services.MenuButtonPressed->Fire(true);
        }
        _menuButtonEventFired = true;
    } else if (DesktopButtons::Scoreboard().GetKeyUp(in)) {
        if (_services.MenuButtonPressed != nullptr) {
            _services.MenuButtonPressed->Fire(false);
        }
        if (_services.ActivateScoreboard != nullptr) {
            _services.ActivateScoreboard->Fire(false);
        }
        // Rearms the opening signals for the next press.
        _menuButtonEventFired = false;
    } else if (DesktopButtons::SettingsMenu().GetKeyDown(in) && _services.ActivateNavbarButton != nullptr) {
        _services.ActivateNavbarButton->Fire(1);
    }
}

void DesktopInputDevice::ShowDeviceUI(bool visible) {
    if (_hud != nullptr) {
        _hud->SetActive(visible);
    }
    // The pointer may have travelled while the HUD was hidden; without the reset that whole way
    // would reach the aim in one jump.
    ResetMousePosition();
    if (_services.Input != nullptr) {
        // The system cursor shows exactly when the HUD does not, since the reticle replaces it
        // during play.
        _services.Input->SetCursorVisible(!visible);
    }
    if (_aimRing != nullptr) {
        _aimRing->SetActive(visible, true);
        _aimRing->SetCrosshairVisibility(true);
        // The colour is fetched on each showing, so a change made in the meantime is picked up.
        if (visible && _services.CrosshairColor) {
            _aimRing->SetColor(_services.CrosshairColor());
        }
    }
}

void DesktopInputDevice::OnApplicationPaused(bool paused) {
    // Acts on resuming only, dropping any pointer motion from the time of the pause.
    if (!paused) {
        ResetMousePosition();
    }
}

void DesktopInputDevice::OnCrosshairColorChanged(engine::Color color) {
    if (_aimRing != nullptr) {
        _aimRing->SetColor(color);
    }
}

// The weapon handlers may be called before or without a ring, so each checks for it and drops the
// value otherwise.
void DesktopInputDevice::OnWeaponChargeChanged(bool primary, float fill) {
    if (_aimRing != nullptr) {
        _aimRing->SetCharge(primary, fill);
    }
}

void DesktopInputDevice::OnWeaponCooldownChanged(bool primary, float fill) {
    if (_aimRing != nullptr) {
        _aimRing->SetReloadCooldown(primary, fill);
    }
}

void DesktopInputDevice::OnUpdateWeaponFill(bool primary, float fill) {
    if (_aimRing != nullptr) {
        _aimRing->SetAmmo(primary, fill);
    }
}

// Each method of the link asks for the ring anew and does nothing when there is none. Calls made
// in that time are not stored, so a ring that appears later starts with its own state.
void AimRingLink::SetDesktopPosition(float x, float y) {
    if (IAimRing* ring = _ring.Get()) ring->SetDesktopPosition(x, y);
}
void AimRingLink::ShowAmmoIndicator(bool show) {
    if (IAimRing* ring = _ring.Get()) ring->ShowAmmoIndicator(show);
}
void AimRingLink::SetActive(bool active, bool forceUse) {
    if (IAimRing* ring = _ring.Get()) ring->SetActive(active, forceUse);
}
void AimRingLink::SetCrosshairVisibility(bool visible) {
    if (IAimRing* ring = _ring.Get()) ring->SetCrosshairVisibility(visible);
}
void AimRingLink::SetColor(engine::Color color) {
    if (IAimRing* ring = _ring.Get()) ring->SetColor(color);
}
void AimRingLink::SetCharge(bool primary, float fill) {
    if (IAimRing* ring = _ring.Get()) ring->SetCharge(primary, fill);
}
void AimRingLink::SetReloadCooldown(bool primary, float fill) {
    if (IAimRing* ring = _ring.Get()) ring->SetReloadCooldown(primary, fill);
}
void AimRingLink::SetAmmo(bool primary, float fill) {
    if (IAimRing* ring = _ring.Get()) ring->SetAmmo(primary, fill);
}

}  // namespace skyrend::input
