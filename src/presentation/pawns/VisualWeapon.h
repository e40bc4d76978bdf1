#pragma once
// The scene component on the root of a weapon model in a pilot's hand: the drawing, its barrel tip (where
// the muzzle flash and its light show) and breach (where the shells leave), the trail drawn from the weapon,
// the double-damage glow (with its faint form while the holder is invisible), the rapid-fire glow, the charge
// particles and the XP flash. Each part is a designer reference and may be missing. The weapon view drives
// it; it ticks from its weapon view. Main thread only; nothing is allocated per frame.

#include <memory>
#include <vector>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/ObjectRef.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace engine {
class Animator;
class Material;
class ParticleSystem;
}  // namespace engine

namespace skyrend::presentation {

class AnimatedPointLight;
class BaseProjectileTrail;

class VisualWeapon final : public zarvo::ZarvoBehaviour {
public:
    static constexpr float XPFlashAnimDuration = 3.0f;
    static int XPFlashParam();

    // ---- designer references ----
    engine::GameObject* _weaponAsset = nullptr;
    engine::Transform* _barrelTip = nullptr;
    engine::Transform* _breach = nullptr;
    BaseProjectileTrail* _projectileTrail = nullptr;
    // Flashes with every muzzle flash.
    AnimatedPointLight* _light = nullptr;
    engine::GameObject* _powerUpEffect = nullptr;
    engine::GameObject* _powerUpEffectInvisible = nullptr;
    engine::GameObject* _rapidFireEffect = nullptr;
    // Shown over the drawing while the XP flash runs, fading out over its length.
    engine::GameObject* _xpFlash = nullptr;
    std::vector<engine::ParticleSystem*> _chargeEffects;
    // Taken from the component's own object when not set; runs only during the XP flash.
    engine::Animator* _animator = nullptr;

    void Show(bool show);
    void SetPowerUpEffect(bool enabled, bool isInvisible);
    void SetRapidFireEffect(bool enabled);
    // Switches the muzzle light on and flashes it (it fades out by itself).
    void DisplayMuzzleFlash();
    // Every frame, whether the weapon fires: a particle stream hears each report, a drawn trail (tracer,
    // beam) switches on when firing starts and fades out when it ends.
    void UpdateFiringTrailEffect(bool isFiring);
    void SetTrailFriendly(bool isFriendly);
    // The drawing's tint (the shared material stays as it is).
    void SetTint(const engine::Color& colour);
    engine::Color Tint() const;
    // Draws `sprite` on the drawing and every glow made from it.
    void SetDrawing(const std::shared_ptr<engine::Sprite>& sprite);
    void PlayXPEffect();
    void PlayChargeEffect();
    void StopChargeEffect();
    // Runs down the XP flash.
    void LateTick(float deltaTime);

    engine::Transform* BarrelTip() const { return _barrelTip; }
    engine::Transform* Breach() const { return _breach; }
    engine::SpriteRenderer* Renderer() const { return _renderer; }
    engine::Material* Material() const;
    bool IsShown() const { return _shown; }
    bool IsPowerUpEnabled() const { return _isPowerUpEnabled; }
    bool IsRapidFireEnabled() const { return _isRapidFireEnabled; }
    float XPFlashTimeLeft() const { return _timeLeftUntilAnimatorDisable; }

protected:
    void Awake() override;

private:
    void RefreshEffects();
    void RefreshXPFlash();

    engine::SpriteRenderer* _renderer = nullptr;
    bool _isPowerUpEnabled = false;
    bool _isRapidFireEnabled = false;
    bool _shown = true;
    bool _isInvisible = false;
    float _timeLeftUntilAnimatorDisable = 0.0f;
    // The trail last switched, and whether it was switched on.
    const BaseProjectileTrail* _switchedTrail = nullptr;
    bool _trailFiring = false;
};

// The look of a weapon skin: the tint of the drawing for the skin's weapon row. Skin rows (ids from 1000)
// carry their rarity in the last digit; every other row is a type's stock weapon and keeps the stock look.
engine::Color WeaponSkinTint(int skinID);

}  // namespace skyrend::presentation
