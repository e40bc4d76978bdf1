#pragma once
// A pilot's status effects: the effects container its view creates next to the model (one effects animator
// plays every status; the container colours and shows its own renderers) and three stand-alone sprite
// effects that pilot templates may carry (flame, shield, stun). The seekers' flight is effects/SeekerFlight.

#include <memory>
#include <random>
#include <vector>

#include "engine/Math.h"
#include "engine/MonoBehaviour.h"
#include "engine/ObjectRef.h"
#include "engine/Renderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/animation/Animator.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "presentation/pawns/NameTag.h"

namespace engine {
class Prefab;
}
namespace skyrend::data {
struct RoomConfig;
}

namespace skyrend::presentation {

class AnimatedPointLight;
class BatchInstanceInfo;

class PlayerEffectsContainer final : public engine::MonoBehaviour, public IStencilable {
public:
    // ---- designer references ----
    engine::ObjectRef<engine::Animator> _effectsAnimator;
    engine::ObjectRef<BatchInstanceInfo> _batchInstanceInfo;
    std::vector<engine::Renderer*> _skinnedMeshRenderers;
    engine::ObjectRef<engine::MonoBehaviour> _objectiveArrow;
    // The carried bomb's template; its root carries the BombBackpack.
    const engine::Prefab* _bombBackpackTemplate = nullptr;
    engine::ObjectRef<AnimatedPointLight> _playerLight;
    engine::Transform* _moveDirectionTransform = nullptr;
    engine::ObjectRef<engine::GameObject> _viewDirection;
    engine::ObjectRef<engine::SpriteRenderer> _viewSprite;
    // What Show and SetStencilInfo act on.
    std::vector<engine::Renderer*> _renderers;
    std::vector<engine::Renderer*> _targetCrosshair;

    // A sprite shown while the animator's bool `Parameter` is on; its alpha is `Alpha`, times the float
    // `Strength` when one is named (0: none).
    struct StatusSprite {
        engine::SpriteRenderer* Renderer = nullptr;
        int Parameter = 0;
        int Strength = 0;
        float Alpha = 1.0f;
    };
    std::vector<StatusSprite> _statusSprites;
    // Drawn at the pilot's place while the animator's "Ghosted" is on: the pilot's body is hidden then.
    engine::SpriteRenderer* _ghost = nullptr;

    static constexpr float GhostAlpha = 0.45f;
    static constexpr float GhostShimmer = 0.15f;
    static constexpr float GhostShimmerPeriod = 1.2f;
    // An ally's effects while he is invisible; an invisible enemy's are not drawn at all.
    static constexpr float InvisibleAlpha = 0.4f;

    engine::Animator* EffectsAnimator() const { return _effectsAnimator.Get(); }

    // On each renderer's own material, where its shader has the property.
    void SetStencilInfo(int stencilReferenceValue, int compareFunction) override;
    void SetTargetCrosshairTint(const engine::Color& tint);
    // The renderers and the player light: it rises while the pilot is shown and fades when he is hidden.
    void Show(bool value);
    bool Shown() const { return _shown; }
    // Shows each status sprite and the ghost as the animator's parameters say, `deltaTime` seconds on.
    void Refresh(float deltaTime);
    void LateUpdate() override;

private:
    void ShowPlayerLight(bool value);

    bool _shown = true;
    bool _playerLightShown = false;
    float _ghostTime = 0.0f;
};

// A sprite effect played by its animator: the flame above the pilot, the stun at it.
class SpriteStatusEffect : public zarvo::ZarvoBehaviour {
public:
    static constexpr int AnimationState = 0;

    // ---- designer references ----
    engine::ObjectRef<engine::SpriteRenderer> _renderer;
    engine::ObjectRef<engine::Animator> _animator;

    void Initialize();
    void Dispose() {}
    // Showing a hidden effect plays it from the start; showing a shown one changes nothing.
    void Display(bool show);
    // Alpha from a 0..100 amount.
    void ChangeAlpha(float currentAmount);
    // Under `parent`, keeping the world placement, then at the effect's offset.
    void Parent(engine::Transform* parent);

protected:
    SpriteStatusEffect(engine::Vector3 effectOffset, bool namesItself, bool mirrorsAtRandom)
        : _effectOffset(effectOffset), _namesItself(namesItself), _mirrorsAtRandom(mirrorsAtRandom) {}

private:
    engine::Vector3 _effectOffset;
    bool _namesItself;
    bool _mirrorsAtRandom;
    std::minstd_rand _random{std::random_device{}()};
};

class FlameEffect final : public SpriteStatusEffect {
public:
    FlameEffect() : SpriteStatusEffect({0.0f, 1.0f, 0.0f}, false, true) {}
};

class StunEffect final : public SpriteStatusEffect {
public:
    StunEffect() : SpriteStatusEffect({0.0f, 0.0f, 0.0f}, true, false) {}
};

class ShieldEffect final : public zarvo::ZarvoBehaviour {
public:
    // ---- designer reference ----
    engine::ObjectRef<engine::SpriteRenderer> _spriteRenderer;
    // ---- injected: the full shield is its ShieldMax ----
    std::shared_ptr<const data::RoomConfig> RoomConfig;

    void Initialize();
    void Dispose() { RoomConfig.reset(); }
    void Display(bool show);
    void ChangeAlpha(float currentAmount);
    void Parent(engine::Transform* parent);
};

}  // namespace skyrend::presentation
