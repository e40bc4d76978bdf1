/*
 * Draws a pilot's statuses from the effects animator: Refresh reads its parameters every
 * LateUpdate and writes the sprites' enabled flags and alphas. Show stores the overall visibility
 * that Refresh combines with those parameters, so a status can be on in the animator and still not
 * be drawn. The stand-alone sprite and shield effects read no such parameters; they change when
 * Display, ChangeAlpha or Parent is called.
 */
#include "presentation/pawns/StatusEffects.h"

#include <algorithm>
#include <cmath>

#include "data/staticdata/RoomConfig.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "rendering/Lights.h"
#include "rendering/RenderIds.h"

namespace skyrend::presentation {

void PlayerEffectsContainer::SetStencilInfo(int stencilReferenceValue, int compareFunction) {
    for (engine::Renderer* renderer : _renderers) {
        // The lists hold plain pointers, so each entry is tested before use; a dead one is skipped
        // and the rest are still set.
        if (!engine::IsAlive(renderer)) continue;
        engine::Material& material = renderer->GetMaterial();
        if (material.HasProperty(ShaderIDs::StencilRefValue))
            material.SetFloat(ShaderIDs::StencilRefValue, static_cast<float>(stencilReferenceValue));
        if (material.HasProperty(ShaderIDs::CompareFunction))
            material.SetFloat(ShaderIDs::CompareFunction, static_cast<float>(compareFunction));
    }
}

void PlayerEffectsContainer::SetTargetCrosshairTint(const engine::Color& tint) {
    for (engine::Renderer* renderer : _targetCrosshair) {
        if (engine::IsAlive(renderer)) renderer->GetMaterial().SetColor(ShaderIDs::TintColor, tint);
    }
}

void PlayerEffectsContainer::Show(bool value) {
    _shown = value;
    for (engine::Renderer* renderer : _renderers)
        if (engine::IsAlive(renderer)) renderer->SetEnabled(value);
    ShowPlayerLight(value);
    // Must come after the loop: a status sprite or ghost that is also in _renderers was just
    // switched with the others, and this puts it back to what its parameter says. The zero step
    // keeps the shimmer's phase.
    Refresh(0.0f);
}

void PlayerEffectsContainer::ShowPlayerLight(bool value) {
    AnimatedPointLight* light = _playerLight.Get();
    // The view repeats its visibility each change of state: a blend already on its way is left to run.
    if (light == nullptr || _playerLightShown == value) return;
    // Recorded only when a light exists, so a light set later is still raised by the next
    // Show(true).
    _playerLightShown = value;
    if (value)
        light->ShowLight(false);
    else
        light->HideLight();
}

namespace {

struct ContainerParams {
    int Ghosted = engine::Animator::StringToHash("Ghosted");
    int Invisible = engine::Animator::StringToHash("Invisible");
    int Enemy = engine::Animator::StringToHash("Enemy");

    static const ContainerParams& Get() {
        // The names are hashed once, on first use, and shared by all containers; the reads each
        // frame then pass integers.
        static const ContainerParams params;
        return params;
    }
};

void ShowSprite(engine::SpriteRenderer* renderer, bool show, float alpha) {
    if (!engine::IsAlive(renderer)) return;
    renderer->SetEnabled(show);
    if (show) renderer->color.a = alpha;
}

}  // namespace

// Without an animator every status sprite and the ghost are hidden. Otherwise the alphas multiply:
// a sprite with Alpha 0.8 and strength 0.5 on an invisible ally is drawn at 0.8 * 0.5 * 0.4 =
// 0.16.
void PlayerEffectsContainer::Refresh(float deltaTime) {
    const engine::Animator* animator = _effectsAnimator.Get();
    const ContainerParams& p = ContainerParams::Get();
    const bool ghosted = animator != nullptr && animator->GetBool(p.Ghosted);
    const bool invisible = animator != nullptr && animator->GetBool(p.Invisible);
    // Testing `invisible` first also guards the pointer, since it is true only when there is an
    // animator.
    const bool hiddenEnemy = invisible && animator->GetBool(p.Enemy);
    const float fade = invisible ? InvisibleAlpha : 1.0f;
    for (const StatusSprite& sprite : _statusSprites) {
        const bool on =
            _shown && !ghosted && !hiddenEnemy && animator != nullptr && animator->GetBool(sprite.Parameter);
        // `on` implies an animator, so the float is read only when it can be.
        const float strength =
            sprite.Strength != 0 && on ? std::clamp(animator->GetFloat(sprite.Strength), 0.0f, 1.0f) : 1.0f;
        ShowSprite(sprite.Renderer, on, sprite.Alpha * strength * fade);
    }
    const bool ghostShown = _shown && ghosted;
    // Wrapping keeps the time below 1.2 s however long the ghost lasts; hiding resets it, so each
    // ghosting starts at the middle alpha.
    _ghostTime = ghostShown ? std::fmod(_ghostTime + deltaTime, GhostShimmerPeriod) : 0.0f;
    constexpr float twoPi = 6.2831853f;
    // The alpha swings between 0.30 and 0.60: 0.45 at 0 s, 0.60 at 0.3 s, 0.30 at 0.9 s.
    ShowSprite(_ghost, ghostShown,
               GhostAlpha + GhostShimmer * std::sin(twoPi * _ghostTime / GhostShimmerPeriod));
}

void PlayerEffectsContainer::LateUpdate() {
    Refresh(engine::Time::DeltaTime());
}

void SpriteStatusEffect::Initialize() {
    const std::string& name = GetGameObject().GetName();
    if (!_renderer) {
        if (_namesItself)
            LogError("Sprite renderer not set on {0}!", name);
        else
            LogError("Sprite renderer not set!");
    }
    if (!_animator) {
        if (_namesItself)
            LogError("Animator not set on {0}!", name);
        else
            LogError("Animator not set!");
    }
}

void SpriteStatusEffect::Display(bool show) {
    engine::SpriteRenderer* renderer = _renderer.Get();
    engine::Animator* animator = _animator.Get();
    // The renderer's enabled flag is the only record of whether the effect is shown, so repeated
    // calls don't restart the animation.
    if (renderer == nullptr || animator == nullptr || renderer->IsEnabled() == show) return;
    if (show) {
        // Rolled once per showing, so the sprite keeps its side until it is hidden and shown
        // again.
        if (_mirrorsAtRandom)
            renderer->flipX = std::uniform_real_distribution<float>(0.0f, 1.0f)(_random) > 0.5f;
        renderer->SetEnabled(true);
        animator->Play(AnimationState, 0.0f);
    } else {
        renderer->SetEnabled(false);
        animator->Stop();
    }
}

void SpriteStatusEffect::ChangeAlpha(float currentAmount) {
    if (engine::SpriteRenderer* renderer = _renderer.Get()) renderer->color.a = currentAmount / 100.0f;
}

void SpriteStatusEffect::Parent(engine::Transform* parent) {
    if (parent == nullptr) return;
    GetTransform().SetParent(parent, true);
    // Set after parenting, because the offset is in the parent's space; world rotation and scale
    // stay as they were.
    GetTransform().SetLocalPosition(_effectOffset);
}

void ShieldEffect::Initialize() {
    if (!RoomConfig) LogError("Room config not injected!");
}

void ShieldEffect::Display(bool show) {
    if (engine::SpriteRenderer* renderer = _spriteRenderer.Get()) renderer->SetEnabled(show);
}

void ShieldEffect::ChangeAlpha(float currentAmount) {
    engine::SpriteRenderer* renderer = _spriteRenderer.Get();
    // A room without a full shield amount has no fraction to show.
    if (renderer == nullptr || !RoomConfig || RoomConfig->ShieldMax <= 0.0f) return;
    // With a ShieldMax of 50, an amount of 25 gives alpha 0.5. Dispose drops the config, after
    // which the last alpha stays.
    renderer->color.a = currentAmount / RoomConfig->ShieldMax;
}

void ShieldEffect::Parent(engine::Transform* parent) {
    if (parent == nullptr) return;
    GetTransform().SetParent(parent, true);
    GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
}

}  // namespace skyrend::presentation
