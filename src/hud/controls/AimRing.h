#pragma once
// The aiming reticle around the local pawn: an arrow where the aim points (the touch aim sticks, the
// gamepad's aim stick, or the desktop reticle) and a fill ring whose arc shows the weapon's charge, the
// rest of a primary burst while aiming, or the reload cooldown. Main thread only.
//
// It serves the pawn view (as its aim-ring part) and the desktop device (as its reticle); the one
// component answers both seams.

#include "engine/Color.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Geometry.h"
#include "engine/Material.h"
#include "engine/SpriteRenderer.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "input/DesktopInputDevice.h"
#include "input/GamepadInput.h"
#include "input/Joystick.h"
#include "presentation/pawns/PawnViewParts.h"

namespace skyrend::hud {

class AimRing final : public zarvo::ZarvoBehaviour, public presentation::IAimRing, public input::IAimRing {
public:
    static constexpr float RingMaxRadius = 1.25f;
    static constexpr float RingSmoothingFactor = 0.5f;
    // At or past it, a partial deflection shows an opaque arrow.
    static constexpr float FullDeflection = 0.99f;

    // Designer values.
    engine::SpriteRenderer* Arrow = nullptr;
    engine::SpriteRenderer* Fill = nullptr;
    engine::Color RingCooldownColor = engine::Color::Red();
    engine::Color RingReadyColor = engine::Color::White();
    // The z and w of the fill's centre vector handed to its shader.
    engine::Vector2 TextureCenterZW;

    // Works out the fill sprite's centre for the arc shader and empties the arc; once, after the
    // designer values are set (the engine calls it before the first frame).
    void Start() override;

    // The sticks must outlive the ring (or be unbound first with nullptrs).
    void SetTouchJoystick(input::Joystick* primaryJoystick, input::Joystick* secondaryJoystick,
                          float primaryDeadzone, float secondaryDeadzone);
    void SetGamepad(const input::GamepadInput* gamepadInput, float primaryDeadzone, float secondaryDeadzone);
    void SetJoystickPosition(engine::Vector2 input, float deadzone);
    void SetDesktopPosition(engine::Vector2 position);
    void SetDesktopPosition(float x, float y) override { SetDesktopPosition({x, y}); }
    void SetActive(bool newActive, bool forceUse) override;
    void SetCrosshairVisibility(bool showCrosshair) override;
    void SetColor(engine::Color color) override;
    void SetAimAssist(bool isAimAssist) override { _isAimAssist = isAimAssist; }
    void SetWeaponOffset(float weaponOffset) override { _weaponOffset = weaponOffset; }
    void ShowAmmoIndicator(bool firePressed) override { _showAmmoIndicator = firePressed; }
    // Only the primary slot's fill is kept.
    void SetAmmo(bool isPrimary, float fill) override;
    void SetCharge(bool primary, float fill) override;
    void SetReloadCooldown(bool primary, float fill) override;
    void RefreshVisibility();

    bool InUse() const { return _inUse; }
    bool ShowsAmmoIndicator() const { return _showAmmoIndicator; }
    // The arc last handed to the fill's shader (0..1).
    float Arc() const { return _arc; }
    float FillAlpha() const { return _fillAlpha; }
    engine::Vector4 TextureCenter() const { return _textureCenter; }

    void Update() override;

    // The pawn view's part: shown or hidden with the pawn (a stick, the gamepad or the desktop device
    // still decides whether it is in use); destroyed with its object.
    void SetActive(bool active) override { SetActive(active, false); }
    bool IsActive() const override { return _isVisible; }
    engine::Transform& Transform() override { return GetTransform(); }
    void DestroyPart() override { engine::Object::Destroy(GetGameObject()); }

protected:
    void OnDestroy() override;

private:
    struct Binding {
        input::Joystick* Stick = nullptr;
        engine::EventToken Changed = 0, Released = 0;
    };
    void Bind(Binding& binding, input::Joystick* stick, bool primary);
    static void Unbind(Binding& binding);
    void SetArc(float arc);

    Binding _joystick1, _joystick2;
    const input::GamepadInput* _gamepadInput = nullptr;
    engine::Vector2 _lastGamePadInput;
    bool _inUse = false;
    bool _isVisible = false;
    float _weaponOffset = 0.0f;
    float _primaryDeadzone = 0.0f, _secondaryDeadzone = 0.0f;
    bool _isAimAssist = false;
    bool _showCrosshair = false;
    float _fillAlpha = 1.0f;
    float _primaryCooldown = 0.0f, _secondaryCooldown = 0.0f;
    bool _showAmmoIndicator = false;
    bool _repeatLastSetCharge = false;
    bool _lastSetChargeIsPrimary = false;
    engine::Vector4 _textureCenter;
    engine::MaterialPropertyBlock _propertyBlock;
    float _primaryAmmoFill = 0.0f;
    float _arc = 0.0f;
};

}  // namespace skyrend::hud
