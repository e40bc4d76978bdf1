/*
 * Places the aiming arrow and fill ring and draws a charge or cooldown arc through the fill's
 * shader. Touch sticks by event and the gamepad by polling both end in SetJoystickPosition, which
 * decides whether the ring is in use; the desktop position is written directly. Charge, ammo and
 * cooldown calls share the ammo-indicator flag, so aiming changes what SetCharge draws. Both
 * renderers show only while the ring is in use, active and has its crosshair on.
 */
#include "hud/controls/AimRing.h"

#include <algorithm>

#include "engine/Shader.h"

namespace skyrend::hud {
namespace {

constexpr float AlphaStep = 0.1f;
// Ten steps of 0.1 do not sum to exactly 1 in floats: a remainder this small counts as spent.
constexpr float AlphaSpent = 1e-3f;

engine::Vector3 Towards(engine::Vector3 from, engine::Vector3 to, float factor) {
    return from + (to - from) * std::clamp(factor, 0.0f, 1.0f);
}

}  // namespace

void AimRing::Start() {
    if (Fill != nullptr && Fill->GetSprite() != nullptr) {
        // The centre is in atlas coordinates: a sprite at x 0.25 with width 0.5 gives 0.5.
        const engine::Rect uv = Fill->GetSprite()->UvRect();
        _textureCenter = {uv.x + uv.width * 0.5f, uv.y + uv.height * 0.5f, TextureCenterZW.x,
                          TextureCenterZW.y};
    }
    engine::Shader::SetGlobalVector("_Center", _textureCenter);
    SetArc(0.0f);
    RefreshVisibility();
}

void AimRing::OnDestroy() {
    Unbind(_joystick1);
    Unbind(_joystick2);
    ZarvoBehaviour::OnDestroy();
}

void AimRing::Bind(Binding& binding, input::Joystick* stick, bool primary) {
    // Drops the old stick's handlers first, so rebinding the same stick never leaves two sets
    // attached.
    Unbind(binding);
    binding.Stick = stick;
    if (stick == nullptr) return;
    // The deadzone is read when the event fires, so a later SetTouchJoystick or SetGamepad changes
    // the limit without rebinding.
    binding.Changed = stick->ValueChanged.Add([this, primary](engine::Vector3 value) {
        SetJoystickPosition({value.x, value.y}, primary ? _primaryDeadzone : _secondaryDeadzone);
    });
    binding.Released = stick->InputTouchUp.Add([this] { SetJoystickPosition({}, _primaryDeadzone); });
}

void AimRing::Unbind(Binding& binding) {
    if (binding.Stick == nullptr) return;
    binding.Stick->ValueChanged.Remove(binding.Changed);
    binding.Stick->InputTouchUp.Remove(binding.Released);
    // Clearing the stick pointer turns a second Unbind into a no-op.
    binding = {};
}

void AimRing::SetTouchJoystick(input::Joystick* primaryJoystick, input::Joystick* secondaryJoystick,
                               float primaryDeadzone, float secondaryDeadzone) {
    _primaryDeadzone = primaryDeadzone;
    _secondaryDeadzone = secondaryDeadzone;
    Bind(_joystick1, primaryJoystick, true);
    Bind(_joystick2, secondaryJoystick, false);
}

void AimRing::SetGamepad(const input::GamepadInput* gamepadInput, float primaryDeadzone,
                         float secondaryDeadzone) {
    _gamepadInput = gamepadInput;
    // These are the same two fields the touch sticks use, so the last setter decides the deadzones
    // for both kinds of input.
    _primaryDeadzone = primaryDeadzone;
    _secondaryDeadzone = secondaryDeadzone;
}

void AimRing::Update() {
    if (_gamepadInput == nullptr || !_gamepadInput->IsConnected()) return;
    const engine::Vector2 aim = _gamepadInput->Aim();
    const engine::Vector2 zero{};
    // Release is reported once, on the change from aiming to zero. An idle gamepad therefore does
    // not keep resetting a ring driven by a touch stick or the desktop.
    if (aim == zero && _lastGamePadInput != zero) {
        SetJoystickPosition({}, _primaryDeadzone);  // released
    } else if (aim != zero) {
        SetJoystickPosition(aim, _primaryDeadzone);
    }
    _lastGamePadInput = aim;
}

void AimRing::SetJoystickPosition(engine::Vector2 input, float deadzone) {
    if (Arrow == nullptr) return;
    const float magnitude = input.Magnitude();
    if (magnitude < deadzone) {
        _inUse = false;
        _showAmmoIndicator = false;
        // Released, the arrow and fill snap back to the pawn's centre without smoothing, so the
        // next aim starts from there.
        Arrow->GetTransform().SetLocalPosition({});
        if (Fill != nullptr) Fill->GetTransform().SetLocalPosition({});
    } else {
        _inUse = true;
        _showAmmoIndicator = true;
        Arrow->color.a = _isAimAssist || magnitude >= FullDeflection ? 1.0f : 0.5f;
        // With no weapon offset, an input of (0.6, 0.8) targets (0.75, 1.0); the offset raises
        // only y.
        const engine::Vector3 target{input.x * RingMaxRadius, input.y * RingMaxRadius + _weaponOffset, 0.0f};
        engine::Transform& arrow = Arrow->GetTransform();
        // Each call covers half of the remaining distance: towards 1.25 from 0 it goes to 0.625,
        // then 0.9375. The speed thus follows the number of calls, not elapsed time.
        arrow.SetLocalPosition(Towards(arrow.GetLocalPosition(), target, RingSmoothingFactor));
        if (Fill != nullptr) {
            engine::Transform& fill = Fill->GetTransform();
            fill.SetLocalPosition(Towards(fill.GetLocalPosition(), target, RingSmoothingFactor));
        }
    }
    RefreshVisibility();
}

void AimRing::SetDesktopPosition(engine::Vector2 position) {
    if (Arrow == nullptr) return;
    // World position, unlike the stick path's local one, with no smoothing; whether the ring is in
    // use is left unchanged.
    Arrow->GetTransform().SetPosition({position.x, position.y, 0.0f});
    if (Fill != nullptr) Fill->GetTransform().SetPosition({position.x, position.y, 0.0f});
}

void AimRing::SetActive(bool newActive, bool forceUse) {
    _isVisible = newActive;
    // forceUse can only switch use on; passing false keeps the current state, and only an input
    // below the deadzone clears it.
    _inUse = _inUse || forceUse;
    RefreshVisibility();
}

void AimRing::SetCrosshairVisibility(bool showCrosshair) {
    _showCrosshair = showCrosshair;
    RefreshVisibility();
}

void AimRing::SetColor(engine::Color color) {
    if (Arrow != nullptr) Arrow->color = color;
}

void AimRing::SetAmmo(bool isPrimary, float fill) {
    // Only stored here; the ring shows it at the next SetCharge.
    if (isPrimary) _primaryAmmoFill = fill;
}

void AimRing::SetCharge(bool primary, float fill) {
    // A partly used primary burst shows its rest while aiming.
    if (_showAmmoIndicator && primary && _primaryAmmoFill > 0.0f && _primaryAmmoFill < 1.0f) {
        fill = _primaryAmmoFill;
    }
    engine::Color color = RingReadyColor;
    if (fill == 0.0f && _showAmmoIndicator) {
        // Nothing charged while aiming: the cooldown shows, repeated as it changes.
        _repeatLastSetCharge = true;
        _lastSetChargeIsPrimary = primary;
        color = RingCooldownColor;
        fill = primary ? _primaryCooldown : _secondaryCooldown;
    } else {
        _repeatLastSetCharge = false;
    }
    float alpha = 1.0f;
    if (fill >= 1.0f) {
        // Each call with a full arc fades the ring one step, from 1 to 0.9 and on down to about
        // 0.1; the tenth call finds the alpha spent and starts again at 1. Any call with a smaller
        // fill resets it to 1 at once.
        alpha = _fillAlpha - AlphaStep;
        if (!(alpha > AlphaSpent)) alpha = 1.0f;
    }
    _fillAlpha = alpha;
    if (Fill != nullptr) {
        color.a = alpha;
        Fill->color = color;
    }
    SetArc(fill);
}

void AimRing::SetReloadCooldown(bool primary, float fill) {
    if (primary) {
        _primaryCooldown = fill;
        // A primary reload back at 0 redraws the ring through SetCharge, but only if the primary
        // cooldown was the last thing shown.
        if (fill == 0.0f && _repeatLastSetCharge && _lastSetChargeIsPrimary) SetCharge(true, 0.0f);
    } else {
        _secondaryCooldown = fill;
    }
    // Acts only for the slot whose cooldown is displayed; the other slot finishing just stores its
    // value.
    if (fill >= 1.0f && _repeatLastSetCharge && _lastSetChargeIsPrimary == primary) {
        // The cooldown is over: the ready colour with an empty arc.
        _showAmmoIndicator = false;
        // The indicator flag must be cleared before this call: left set, a charge of 0 would take
        // the cooldown branch again and draw the finished cooldown as a full arc in the cooldown
        // colour.
        SetCharge(primary, 0.0f);
    }
}

void AimRing::SetArc(float arc) {
    _arc = arc;
    if (Fill == nullptr) return;
    // Reads the renderer's current block before changing the arc, so other properties set on it
    // survive the write back.
    Fill->GetPropertyBlock(_propertyBlock);
    _propertyBlock.SetFloat("_Arc", arc);
    Fill->SetPropertyBlock(_propertyBlock);
}

void AimRing::RefreshVisibility() {
    // All three flags must hold, so each method that changes one calls this afterwards; aiming
    // alone shows nothing while the pawn or crosshair is hidden.
    const bool shown = _inUse && _isVisible && _showCrosshair;
    if (Arrow != nullptr) Arrow->SetEnabled(shown);
    if (Fill != nullptr) Fill->SetEnabled(shown);
}

}  // namespace skyrend::hud
