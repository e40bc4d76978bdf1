/*
 * Switches the parts of a held weapon's model on and off and plays its short effects. The setters
 * store their state (shown, powered up, rapid fire, XP time left), and the visibility of a glow is
 * worked out from that state together with `_shown`, so a glow switched on while the weapon is
 * hidden appears once it is shown. The firing trail keeps its last state separately, and the XP
 * flash ends only through repeated LateTick calls.
 */
#include "presentation/pawns/VisualWeapon.h"

#include <algorithm>
#include <array>

#include "engine/ParticleSystem.h"
#include "engine/animation/Animator.h"
#include "presentation/projectiles/ProjectileTrails.h"
#include "rendering/Lights.h"

namespace skyrend::presentation {

namespace {

void SetActive(engine::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

engine::SpriteRenderer* RendererOf(engine::GameObject* object) {
    return object != nullptr ? object->GetComponent<engine::SpriteRenderer>() : nullptr;
}

// The model's renderer, also before the component woke (a pilot made inactive wakes later).
engine::SpriteRenderer* ModelOf(const VisualWeapon& weapon) {
    // `_renderer` is filled in by Awake, so before that the component is looked up on the asset,
    // and tints or sprites set early still reach the drawing.
    return weapon.Renderer() != nullptr ? weapon.Renderer() : RendererOf(weapon._weaponAsset);
}

}  // namespace

int VisualWeapon::XPFlashParam() {
    // The name is hashed once, on the first call, and the result is kept.
    static const int param = engine::Animator::StringToHash("XPFlash");
    return param;
}

void VisualWeapon::Awake() {
    ZarvoBehaviour::Awake();
    if (_weaponAsset == nullptr)
        LogError("Weapon asset reference not found! GameObject: {0}", GetGameObject().GetName());
    else
        _renderer = _weaponAsset->GetComponent<engine::SpriteRenderer>();
    if (_animator == nullptr) _animator = GetGameObject().GetComponent<engine::Animator>();
    // The animator rests between XP flashes: PlayXPEffect enables it and LateTick disables it
    // again.
    if (_animator != nullptr) _animator->SetEnabled(false);
    SetPowerUpEffect(false, false);
    RefreshXPFlash();
}

engine::Material* VisualWeapon::Material() const {
    engine::SpriteRenderer* renderer = ModelOf(*this);
    return renderer != nullptr ? &renderer->GetMaterial() : nullptr;
}

// Hiding keeps the power-up, rapid-fire and XP state, so showing the weapon again brings back
// whatever is still running.
void VisualWeapon::Show(bool show) {
    _shown = show;
    SetActive(_weaponAsset, show);
    if (_barrelTip != nullptr) _barrelTip->GetGameObject().SetActive(show);
    // A flash in progress goes out with the weapon.
    if (!show && _light != nullptr && _light->Blending()) _light->HideLight();
    // The glows of a power-up that is off stay as they are.
    if (_isPowerUpEnabled) RefreshEffects();
    SetActive(_rapidFireEffect, show && _isRapidFireEnabled);
    RefreshXPFlash();
}

void VisualWeapon::SetPowerUpEffect(bool enabled, bool isInvisible) {
    _isPowerUpEnabled = enabled;
    _isInvisible = isInvisible;
    RefreshEffects();
}

void VisualWeapon::RefreshEffects() {
    // At most one of the two glows is on: the invisible flag picks which, and a hidden weapon has
    // neither.
    SetActive(_powerUpEffect, _isPowerUpEnabled && !_isInvisible && _shown);
    SetActive(_powerUpEffectInvisible, _isPowerUpEnabled && _isInvisible && _shown);
}

void VisualWeapon::SetRapidFireEffect(bool enabled) {
    _isRapidFireEnabled = enabled;
    SetActive(_rapidFireEffect, enabled && _shown);
}

void VisualWeapon::DisplayMuzzleFlash() {
    if (_light == nullptr) return;
    _light->SetEnable(true);
    _light->ShowLight(true);
}

void VisualWeapon::UpdateFiringTrailEffect(bool isFiring) {
    if (_projectileTrail == nullptr) return;
    // A stream hears every frame's state: its least run counts the reports.
    if (dynamic_cast<GeneratorTrail*>(_projectileTrail) != nullptr) {
        _projectileTrail->SetTrailState(isFiring);
        return;
    }
    // A drawn trail switches on a change, and fades out going off (its clear ends it).
    if (_projectileTrail != _switchedTrail) {
        _switchedTrail = _projectileTrail;
        // A trail not seen before counts as off, so swapping the trail while the trigger is held
        // still switches the new one on.
        _trailFiring = false;
    }
    if (isFiring == _trailFiring) return;
    _trailFiring = isFiring;
    if (isFiring)
        _projectileTrail->SetTrailState(true);
    else
        _projectileTrail->ClearTrail();
}

void VisualWeapon::SetTrailFriendly(bool isFriendly) {
    if (_projectileTrail != nullptr) _projectileTrail->SetIsFriendly(isFriendly);
}

void VisualWeapon::SetTint(const engine::Color& colour) {
    if (engine::SpriteRenderer* renderer = ModelOf(*this))
        renderer->color = {colour.r, colour.g, colour.b, colour.a};
}

engine::Color VisualWeapon::Tint() const {
    const engine::SpriteRenderer* renderer = ModelOf(*this);
    // Without a renderer the tint reads as white, and SetTint does nothing.
    if (renderer == nullptr) return engine::Color::White();
    const engine::Color c = renderer->color;
    return {c.r, c.g, c.b, c.a};
}

void VisualWeapon::SetDrawing(const std::shared_ptr<engine::Sprite>& sprite) {
    if (engine::SpriteRenderer* renderer = ModelOf(*this)) renderer->SetSprite(sprite);
    // The glows lie over the drawing, so they take the same sprite to keep matching its outline.
    for (engine::GameObject* glow : {_powerUpEffect, _powerUpEffectInvisible, _rapidFireEffect, _xpFlash})
        if (engine::SpriteRenderer* renderer = RendererOf(glow)) renderer->SetSprite(sprite);
}

void VisualWeapon::PlayXPEffect() {
    // A flash asked for while the weapon is hidden is dropped, not saved for later.
    if (!_shown) return;
    if (_animator != nullptr) {
        _animator->SetEnabled(true);
        _animator->SetTrigger(XPFlashParam());
    }
    // A repeated call starts the full duration again rather than adding to what is left.
    _timeLeftUntilAnimatorDisable = XPFlashAnimDuration;
    RefreshXPFlash();
}

void VisualWeapon::LateTick(float deltaTime) {
    if (_timeLeftUntilAnimatorDisable <= 0.0f) return;
    // The time runs down while the weapon is hidden too, so a weapon hidden for one second of the
    // flash returns with the flash one second further on.
    _timeLeftUntilAnimatorDisable -= deltaTime;
    if (_timeLeftUntilAnimatorDisable <= 0.0f) {
        _timeLeftUntilAnimatorDisable = 0.0f;
        if (_animator != nullptr) _animator->SetEnabled(false);
    }
    RefreshXPFlash();
}

void VisualWeapon::RefreshXPFlash() {
    const bool on = _shown && _timeLeftUntilAnimatorDisable > 0.0f;
    SetActive(_xpFlash, on);
    // The alpha is the share of time left: with 1.5 of 3 seconds to go it is 0.5.
    if (engine::SpriteRenderer* renderer = RendererOf(_xpFlash); renderer != nullptr && on)
        renderer->color.a = _timeLeftUntilAnimatorDisable / XPFlashAnimDuration;
}

void VisualWeapon::PlayChargeEffect() {
    for (engine::ParticleSystem* effect : _chargeEffects)
        if (effect != nullptr) effect->Play();
}

void VisualWeapon::StopChargeEffect() {
    // Effects that are not playing are left alone, so this may be called without a charge in
    // progress.
    for (engine::ParticleSystem* effect : _chargeEffects)
        if (effect != nullptr && effect->IsPlaying()) effect->Stop();
}

engine::Color WeaponSkinTint(int skinID) {
    // Stock, then rarities 1 to 4: our own tints over the drawing.
    static constexpr std::array<engine::Color, 5> Tints{
        engine::Color::White(),
        engine::Color{0.72f, 1.0f, 0.74f, 1.0f},
        engine::Color{0.66f, 0.84f, 1.0f, 1.0f},
        engine::Color{0.88f, 0.7f, 1.0f, 1.0f},
        engine::Color{1.0f, 0.86f, 0.5f, 1.0f},
    };
    if (skinID < 1000) return Tints[0];
    // The last digit picks the tint: 1003 gives index 3, 1010 gives the stock look, and 1017 is
    // clamped from 7 to 4 so that it stays inside the table.
    const int rarity = std::clamp(skinID % 10, 0, static_cast<int>(Tints.size()) - 1);
    return Tints[static_cast<std::size_t>(rarity)];
}

}  // namespace skyrend::presentation
