#include "presentation/pawns/StatusEffects.h"

#include "data/staticdata/RoomConfig.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Transform.h"
#include "rendering/RenderIds.h"

namespace skyrend::presentation {

void PlayerEffectsContainer::SetStencilInfo(int stencilReferenceValue, int compareFunction) {
    for (engine::Renderer* renderer : _renderers) {
        if (!engine::IsAlive(renderer)) continue;
        engine::Material& material = renderer->GetMaterial();
        if (material.HasProperty(ShaderIDs::StencilRefValue))
            material.SetFloat(ShaderIDs::StencilRefValue, static_cast<float>(stencilReferenceValue));
        if (material.HasProperty(ShaderIDs::CompareFunction))
            material.SetFloat(ShaderIDs::CompareFunction, static_cast<float>(compareFunction));
    }
}

void PlayerEffectsContainer::Show(bool value) {
    for (engine::Renderer* renderer : _renderers)
        if (engine::IsAlive(renderer)) renderer->SetEnabled(value);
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
    if (renderer == nullptr || animator == nullptr || renderer->IsEnabled() == show) return;
    if (show) {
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
    renderer->color.a = currentAmount / RoomConfig->ShieldMax;
}

void ShieldEffect::Parent(engine::Transform* parent) {
    if (parent == nullptr) return;
    GetTransform().SetParent(parent, true);
    GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
}

}  // namespace skyrend::presentation
