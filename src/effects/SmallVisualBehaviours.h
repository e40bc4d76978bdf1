#pragma once
// Small decoration components designers put on gameplay and menu objects: the wake starter, a sway, a
// random start rotation, a ribbon-trail tint, a rotation copier, a texture scroller, a particle sound, the
// burning-death dissolve, the blinking visor, a random particle spawner, the menu background's trigger, the
// avatar pedestal, and three for UI elements: a sliding sheen, a material pivot and a text's stencil
// override. Random values come from a generator each component owns (SetSeed for tests).

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/MonoBehaviour.h"
#include "engine/ObjectRef.h"
#include "foundation/util/Easing.h"

namespace engine {
class Animator;
class ParticleSystem;
class Renderer;
class TrailRenderer;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui
namespace skyrend::presentation {
class RibbonTrail;
}
namespace skyrend::app {
class AudioEvent;
class AudioService;
}  // namespace skyrend::app

namespace skyrend::effects {

class Wake;

// A component with its own random sequence.
class RandomBehaviour : public engine::MonoBehaviour {
public:
    void SetSeed(std::uint32_t seed) { _rand.seed(seed); }

protected:
    // Uniform in [min, max].
    float Range(float min, float max) { return std::uniform_real_distribution<float>(min, max)(_rand); }
    // Uniform in [min, max).
    int Range(int min, int max) {
        return max > min ? std::uniform_int_distribution<int>(min, max - 1)(_rand) : min;
    }

    std::mt19937 _rand{std::random_device{}()};
};

class ActivateWake : public engine::MonoBehaviour {
public:
    engine::ObjectRef<Wake> _wake;

protected:
    void Start() override;
};

// Eased back-and-forth rotation about an axis, `_rotationRange` degrees each way per `_swayDuration`.
class Sway : public RandomBehaviour {
public:
    zarvo::EasingTypes _easingType = zarvo::EasingTypes::LinearNone;
    engine::Vector3 _rotationAxis{0.0f, 1.0f, 0.0f};
    float _rotationRange = 15.0f;
    float _swayDuration = 1.0f;
    bool _startRandom = false;

    float Angle() const { return _angle; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    zarvo::Easing::EaseMethod _easeMethod = nullptr;
    float _swayTimer = 0.0f;
    float _startRot = 0.0f;
    float _endRot = 0.0f;
    float _angle = 0.0f;
};

class SetRandomRotation : public RandomBehaviour {
protected:
    void Start() override;
};

class SetTrailColor : public engine::MonoBehaviour {
public:
    engine::Color _color = engine::Color::White();
    engine::ObjectRef<presentation::RibbonTrail> _trail;

protected:
    void Awake() override;
};

// A trail wandering in straight horizontal and vertical legs, alternating, on a grid of `_scale`; once it
// leaves the box |x| <= 32, |y| <= 18 it rests for `_waitTime` and starts again elsewhere.
class Trace : public RandomBehaviour {
public:
    engine::ObjectRef<engine::Transform> xform;
    float _speed = 0.0f;  // seconds per unit of distance
    engine::ObjectRef<engine::TrailRenderer> _trail;
    float _scale = 1.0f;
    float _waitTime = 2.0f;

    bool Waiting() const { return _waiting; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Transform& Moved();
    void Place();
    void PickDirection();

    engine::Vector3 _target{};
    engine::Vector3 _StartPos{};
    float _startTime = 0.0f;
    float _blendTime = 0.0f;
    int _direction = 0;  // 0 right, 1 left, 2 up, 3 down
    bool _waiting = false;
    float _waitStart = 0.0f;
    float _startZ = 0.0f;
};

class CopyRotations : public engine::MonoBehaviour {
public:
    engine::ObjectRef<engine::Transform> source;

protected:
    void Update() override;
};

// Scrolls a texture: "_TextureParameters" = (x × time, y × time, z, w) through a property block.
class TextureScroller : public engine::MonoBehaviour {
public:
    static constexpr std::string_view TextureParameters = "_TextureParameters";

    engine::Vector4 _textureParameters{0.0f, 0.0f, 1.0f, 1.0f};

protected:
    void Start() override;
    void Update() override;

private:
    engine::Renderer* _renderer = nullptr;
    engine::MaterialPropertyBlock _block;
};

// Plays its sound each frame its emitter has more live particles than the frame before.
class Audio_Particle : public engine::MonoBehaviour {
public:
    const app::AudioEvent* _particleSfxAudioEvent = nullptr;
    engine::ObjectRef<engine::ParticleSystem> _parentParticleSystem;
    std::shared_ptr<app::AudioService> AudioService;

protected:
    void Update() override;

private:
    int _currentNumberOfParticles = 0;
};

// One second of "_DissolveAmount" from 0 up on a renderer (and on the other renderers of a model drawn by
// several); the amount keeps its last value at the end. The amount goes through each renderer's property
// block, so no material is copied. ResetBurningDeath also stops a dissolve still running.
class BurningDeath : public engine::MonoBehaviour {
public:
    static constexpr std::string_view DissolveAmount = "_DissolveAmount";

    engine::ObjectRef<engine::Renderer> _renderer;
    std::vector<engine::ObjectRef<engine::Renderer>> _renderers;

    void StartBurningDeath() { _startDeath = true; }
    void ResetBurningDeath();
    bool Burning() const { return _startDeath; }

protected:
    void Update() override;

private:
    void SetAmount(float amount);

    bool _startDeath = false;
    float _timer = 0.0f;
    engine::MaterialPropertyBlock _block;
};

// Alternates on and off triggers after random times.
class ToggleAvatarVisor : public RandomBehaviour {
public:
    engine::ObjectRef<engine::Animator> _animator;
    float _minOffDuration = 0.0f;
    float _maxOffDuration = 0.0f;
    float _minOnDuration = 0.0f;
    float _maxOnDuration = 0.0f;
    std::string _onTrigger;
    std::string _offTrigger;

    bool On() const { return _on; }

protected:
    void Start() override;
    void Update() override;

private:
    bool _on = false;
    float _nextChangeTime = 0.0f;
};

// Switches an emitter's emission on for random spans at random intervals.
class RandomParticleSpawner : public RandomBehaviour {
public:
    engine::ObjectRef<engine::ParticleSystem> _system;
    float _rate = 0.0f;
    float _durrationMin = 0.0f;
    float _durrationMax = 0.0f;
    float _spanMin = 0.0f;
    float _spawnMax = 0.0f;

    bool Running() const { return _isRunning; }

protected:
    void Start() override;
    void Update() override;

private:
    void Schedule();

    float _spawnTime = 0.0f;
    float _endTime = 0.0f;
    bool _isRunning = false;
};

class MenuBackground : public engine::MonoBehaviour {
public:
    static constexpr std::string_view HomeTrigger = "Home";

    engine::ObjectRef<engine::Animator> _animator;

    // An empty name sets "Home"; the trigger set before is reset first.
    void SetTrigger(std::string_view name);

private:
    int _lastTrigger = -1;
};

// The pedestal under a menu avatar: its rarity and offline look, held while locked.
class AvatarPedestal : public engine::MonoBehaviour {
public:
    engine::ObjectRef<engine::Animator> _animator;

    static std::string_view RarityName(int rarity);

    void InitPedestal(int rarity, bool isOffline, bool skipAnimation);
    void DisablePedestalEffect();
    void LockPedestalUpdates() { _isLocked = true; }
    void UnlockPedestalUpdates() { _isLocked = false; }

private:
    bool _isLocked = false;
};

// Slides a highlight `_offSet` units to the right across a UI element in one pass of 1 / `_speed` seconds,
// resting `_delay` / `_speed` seconds between passes.
class SheenEffect : public engine::MonoBehaviour {
public:
    enum class AnimationState { Delay = 0, Scroll = 1 };

    float _delay = 0.0f;
    float _speed = 1.0f;
    engine::ObjectRef<engine::ui::RectTransform> _sheenObject;
    float _offSet = 0.0f;

    AnimationState State() const { return _animationState; }

protected:
    // Takes its path before the first frame, once the fields are set.
    void Start() override;
    void Update() override;

private:
    void UpdateStateTime(AnimationState next, float limit);

    engine::Vector2 _startingPosition{};
    engine::Vector2 _endPosition{};
    float _elapsedTime = 0.0f;
    AnimationState _animationState = AnimationState::Delay;
};

// Hands a UI image's screen-space centre to its material through the image's colour: (1, 1, x / screen
// width, y / screen height), republished whenever the centre moves; "_Aspect" gets the main camera's aspect.
class SetMaterialPivot : public engine::MonoBehaviour {
public:
    static constexpr std::string_view Aspect = "_Aspect";

    engine::ObjectRef<engine::ui::RectTransform> rect;
    engine::ObjectRef<engine::ui::Image> image;
    std::shared_ptr<engine::Material> material;

protected:
    void Start() override;
    void Update() override;

private:
    std::optional<engine::Vector3> Center() const;
    void Publish(engine::Vector3 center);

    std::optional<engine::Vector3> oldCenter;
};

// Lets the text label on its object draw through any stencil mask ("_Stencil" and "_StencilReadMask" 255 on
// the label's own copy of its material, so other labels keep theirs).
class UIMaskOverride : public engine::MonoBehaviour {
public:
    static constexpr std::string_view Stencil = "_Stencil";
    static constexpr std::string_view StencilReadMask = "_StencilReadMask";

protected:
    void Start() override;
};

}  // namespace skyrend::effects
