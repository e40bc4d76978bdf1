#pragma once
// A small pooled two-sided dust puff: the left, the right or both sprites play the smoke animation once,
// then the puff reports that it has finished.

#include <string_view>

#include "engine/Prefab.h"
#include "engine/SpriteRenderer.h"
#include "engine/animation/Animator.h"
#include "foundation/di/Factories.h"
#include "netcode/messages/MulticastEvent.h"

namespace skyrend::presentation {

class DustParticle final : public zarvo::MonoPoolable {
public:
    enum class ParticleEffectType : int { Left = 0, Right = 1, Air = 2 };
    static constexpr std::string_view StateName = "SmokeJumpController";
    static constexpr std::string_view ToggleSpriteEvent = "ToggleSprite";

    // Designer references; ShowEffect needs all four.
    engine::SpriteRenderer* LeftRenderer = nullptr;
    engine::SpriteRenderer* RightRenderer = nullptr;
    engine::Animator* LeftAnimator = nullptr;
    engine::Animator* RightAnimator = nullptr;

    vireo::MulticastEvent<DustParticle*> OnAnimationCompleteHandler;

    void ShowEffect(ParticleEffectType type);
    void SetScale(float x, float y);
    bool IsFinished() const { return _finished; }
    bool IsPlayed() const { return _played; }

protected:
    void Start() override;
    void Update() override;

private:
    float _clipLength = 0.0f;
    bool _played = false;
    bool _finished = false;
    float _animationTimer = 0.0f;
};

// The pool of puffs.
class DustParticleFactory final : public zarvo::MonoFactory<DustParticle> {
public:
    using MonoFactory::MonoFactory;
};

// Our own puff: a soft grey cloud on each side, its references set; its animators get their controller
// from the content.
const engine::Prefab& DustParticleTemplate();

}  // namespace skyrend::presentation
