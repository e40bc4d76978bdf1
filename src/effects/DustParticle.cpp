#include "effects/DustParticle.h"

#include <algorithm>
#include <string>

#include "engine/Time.h"
#include "engine/animation/AnimatorController.h"

namespace skyrend::presentation {

void DustParticle::Start() {
    if (RightAnimator == nullptr || !RightAnimator->Controller() ||
        RightAnimator->Controller()->clips.empty())
        return;
    engine::AnimationClip& clip = RightAnimator->Controller()->clips.front();
    _clipLength = clip.length;
    // The controller is shared by every puff made from one template: its end event is added once.
    const bool present =
        std::any_of(clip.Events().begin(), clip.Events().end(), [&](const engine::AnimationEvent& e) {
            return e.functionName == ToggleSpriteEvent && e.time == clip.length;
        });
    if (!present) {
        engine::AnimationEvent event;
        event.time = clip.length;
        event.functionName = std::string(ToggleSpriteEvent);
        event.intParameter = 10;
        clip.AddEvent(std::move(event));
    }
}

void DustParticle::ShowEffect(ParticleEffectType type) {
    if (LeftRenderer == nullptr || RightRenderer == nullptr || LeftAnimator == nullptr ||
        RightAnimator == nullptr) {
        return;
    }
    _played = true;
    _finished = false;
    const bool left = type == ParticleEffectType::Left || type == ParticleEffectType::Air;
    const bool right = type == ParticleEffectType::Right || type == ParticleEffectType::Air;
    if (!left && !right) return;
    LeftRenderer->SetEnabled(left);
    LeftAnimator->SetEnabled(left);
    RightRenderer->SetEnabled(right);
    RightAnimator->SetEnabled(right);
    if (left) LeftAnimator->Play(StateName);
    if (right) RightAnimator->Play(StateName);
}

void DustParticle::SetScale(float x, float y) {
    if (LeftRenderer != nullptr) LeftRenderer->GetTransform().SetLocalScale({x, y, 0.0f});
    if (RightRenderer != nullptr) RightRenderer->GetTransform().SetLocalScale({x, y, 0.0f});
}

void DustParticle::Update() {
    if (!_played) return;
    _animationTimer += engine::Time::DeltaTime();
    if (_animationTimer <= _clipLength) return;
    _animationTimer = 0.0f;
    _played = false;
    _finished = true;
    if (LeftAnimator != nullptr) LeftAnimator->Stop();
    if (RightAnimator != nullptr) RightAnimator->Stop();
    OnAnimationCompleteHandler.Raise(this);
}

}  // namespace skyrend::presentation
