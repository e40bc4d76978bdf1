/*
 * Implements small, independent visual components that mostly follow one pattern: Start, Awake or
 * OnEnable prepares state, and Update advances it from the frame time or the scaled clock. Missing
 * references are generally tolerated by skipping the write, while timers and state still move on.
 * Values meant for a shader go through property blocks, a material or, for the pivot, an image's
 * colour. The components share no state with one another.
 */
#include "effects/SmallVisualBehaviours.h"

#include <algorithm>
#include <cmath>

#include "app/audio/AudioService.h"
#include "effects/RibbonTrail.h"
#include "effects/Wake.h"
#include "engine/Camera.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/LineRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace skyrend::effects {

void ActivateWake::Start() {
    if (Wake* wake = _wake.Get()) wake->Emit(true);
}

// The axis is brought to unit length for AngleAxis, and a zero axis is left alone to avoid
// dividing by zero. The easing is looked up once, so changing _easingType later has no effect.
void Sway::Awake() {
    const float length = _rotationAxis.Magnitude();
    if (length > 0.0f) _rotationAxis = _rotationAxis / length;
    _easeMethod = zarvo::Easing::GetMethod(_easingType);
}

// Each enabling starts the sweep afresh. With _startRandom it begins somewhere within the sweep,
// and half the time in the opposite direction, so that neighbouring objects do not swing in step.
void Sway::OnEnable() {
    _swayTimer = 0.0f;
    _startRot = -_rotationRange;
    _endRot = _rotationRange;
    if (_startRandom) {
        _swayTimer = Range(0.0f, 1.0f) * _swayDuration;
        if (Range(0, 2) == 1) std::swap(_startRot, _endRot);
    }
}

void Sway::Update() {
    _swayTimer += engine::Time::DeltaTime();
    // At the end of a sweep the ends are swapped, so the next one runs back from where this one
    // stopped. Time beyond the duration is dropped.
    if (_swayTimer >= _swayDuration) {
        _swayTimer = 0.0f;
        std::swap(_startRot, _endRot);
    }
    // The easing takes time, start, change and duration. With a range of 15 and linear easing, a
    // quarter of the way gives -15 + 30 × 0.25 = -7.5 degrees.
    _angle = _easeMethod != nullptr && _swayDuration > 0.0f
                 ? _easeMethod(_swayTimer, _startRot, _endRot - _startRot, _swayDuration)
                 : _startRot;
    GetTransform().SetLocalRotation(engine::Quaternion::AngleAxis(_angle, _rotationAxis));
}

void SetRandomRotation::Start() {
    // A whole number of degrees from 0 to 359 about z.
    GetTransform().SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, static_cast<float>(Range(0, 360))));
}

void SetTrailColor::Awake() {
    // The tint is copied once, so later changes to _color do not reach the trail.
    if (presentation::RibbonTrail* trail = _trail.Get()) trail->teamColor = _color;
}

engine::Transform& Trace::Moved() {
    return xform.Get() != nullptr ? *xform.Get() : GetTransform();
}

void Trace::Start() {
    // Place writes all three coordinates, so the designer's depth is kept here first. Placing must
    // come before PickDirection, which starts the leg from the present position.
    _startZ = Moved().GetLocalPosition().z;
    Place();
    PickDirection();
}

void Trace::Place() {
    engine::TrailRenderer* trail = _trail.Get();
    if (trail != nullptr) {
        // Emission is off and the trail emptied during the jump, or a streak would join the old
        // place to the new one.
        trail->emitting = false;
        trail->Clear();
    }
    Moved().SetLocalPosition(
        {_scale * static_cast<float>(Range(-20, 20)), _scale * static_cast<float>(Range(-10, 10)), _startZ});
    if (trail != nullptr) trail->emitting = true;
}

// Runs at the start, at the end of each leg and on each frame of a rest. It either begins or
// continues a rest or sets up the next leg.
void Trace::PickDirection() {
    const float now = engine::Time::ScaledTime();
    const engine::Vector3 at = Moved().GetLocalPosition();
    // The box is tested only between legs, so a leg may end outside it: from x = 30, seven units
    // to the right rest at 37. The limits are not multiplied by _scale.
    if (!_waiting && (std::abs(at.x) > 32.0f || std::abs(at.y) > 18.0f)) {
        _waiting = true;
        _waitStart = now;
    }
    if (_waiting) {
        if (now - _waitStart < _waitTime) return;
        // Once the rest is over, the same call places the object and goes on to choose a leg, so
        // no frame is lost.
        Place();
        _waiting = false;
    }
    // Directions 0 and 1 are horizontal, 2 and 3 vertical, so a horizontal leg is followed by 2 or
    // 3. _direction begins at 0, which makes the first leg vertical.
    const bool wasHorizontal = _direction < 2;
    _direction = wasHorizontal ? 2 + Range(0, 2) : Range(0, 2);
    static constexpr engine::Vector3 Directions[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    _StartPos = Moved().GetLocalPosition();
    _startTime = now;
    // A leg is 1 to 7 steps of _scale. Its duration grows with its length: 4 units at a _speed of
    // 0.5 take 2 seconds.
    _target = _StartPos + Directions[_direction] * (_scale * static_cast<float>(Range(1, 8)));
    _blendTime = _speed * (_target - _StartPos).Magnitude();
}

void Trace::Update() {
    if (_waiting) {
        PickDirection();
        return;
    }
    // A leg without duration counts as finished at once, which avoids dividing by zero.
    const float fraction = _blendTime > 0.0f ? (engine::Time::ScaledTime() - _startTime) / _blendTime : 1.0f;
    const float t = std::clamp(fraction, 0.0f, 1.0f);
    Moved().SetLocalPosition(_StartPos + (_target - _StartPos) * t);
    if (fraction >= 1.0f) PickDirection();
}

void CopyRotations::Update() {
    if (engine::Transform* from = source.Get()) GetTransform().SetRotation(from->GetRotation());
}

void TextureScroller::Start() {
    _renderer = GetGameObject().GetComponent<engine::Renderer>();
    // Logged once here; Update then does nothing.
    if (_renderer == nullptr) engine::Console::LogError("No Renderer Is Present On This GameObject");
}

void TextureScroller::Update() {
    if (_renderer == nullptr) return;
    const float time = engine::Time::ScaledTime();
    // Reading the renderer's block first keeps the other properties already set on it.
    _renderer->GetPropertyBlock(_block);
    _block.SetVector(TextureParameters, {_textureParameters.x * time, _textureParameters.y * time,
                                         _textureParameters.z, _textureParameters.w});
    _renderer->SetPropertyBlock(_block);
}

void Audio_Particle::Update() {
    engine::ParticleSystem* system = _parentParticleSystem.Get();
    if (system == nullptr) return;
    const int count = system->ParticleCount();
    // Only the net count is compared: going from 5 to 8 plays one sound, while one birth and one
    // death in the same frame play none.
    if (count > _currentNumberOfParticles && AudioService && _particleSfxAudioEvent != nullptr)
        AudioService->Play(_particleSfxAudioEvent, static_cast<engine::Transform*>(nullptr), false);
    // Stored on a fall too, so that the next rise is measured from the lower count.
    _currentNumberOfParticles = count;
}

void BurningDeath::SetAmount(float amount) {
    const auto set = [this, amount](engine::Renderer* renderer) {
        if (renderer == nullptr) return;
        // The one block is refilled from each renderer before writing, so values of one renderer
        // do not carry over to the next.
        renderer->GetPropertyBlock(_block);
        _block.SetFloat(DissolveAmount, amount);
        renderer->SetPropertyBlock(_block);
    };
    set(_renderer.Get());
    for (const engine::ObjectRef<engine::Renderer>& renderer : _renderers) set(renderer.Get());
}

// A dissolve left running would go on eating the respawned body.
void BurningDeath::ResetBurningDeath() {
    _startDeath = false;
    _timer = 0.0f;
    SetAmount(0.0f);
}

void BurningDeath::Update() {
    if (!_startDeath) return;
    // The amount is written before the timer advances. At 0.25 s per frame the writes are 0, 0.25,
    // 0.5, 0.75 and 1; the following frame only stops the dissolve and rewinds the timer for
    // another start.
    if (_timer <= 1.0f) {
        SetAmount(_timer);
        _timer += engine::Time::DeltaTime();
        return;
    }
    _startDeath = false;
    _timer = 0.0f;
}

void ToggleAvatarVisor::Start() {
    // The off state is assumed at the start without sending a trigger.
    _on = false;
    _nextChangeTime = engine::Time::ScaledTime() + Range(_minOffDuration, _maxOffDuration);
}

void ToggleAvatarVisor::Update() {
    const float now = engine::Time::ScaledTime();
    if (now < _nextChangeTime) return;
    engine::Animator* animator = _animator.Get();
    // The state and the next change time advance even without an animator; only the trigger is
    // skipped.
    if (_on) {
        _on = false;
        _nextChangeTime = now + Range(_minOffDuration, _maxOffDuration);
        if (animator != nullptr) animator->SetTrigger(_offTrigger);
    } else {
        _on = true;
        _nextChangeTime = now + Range(_minOnDuration, _maxOnDuration);
        if (animator != nullptr) animator->SetTrigger(_onTrigger);
    }
}

void RandomParticleSpawner::Start() {
    Schedule();
    _isRunning = false;
}

void RandomParticleSpawner::Schedule() {
    // The end is counted from the spawn time, not from now: at 10 s, a gap of 3 and a duration of
    // 2 give emission from 13 to 15.
    _spawnTime = engine::Time::ScaledTime() + Range(_spanMin, _spawnMax);
    _endTime = _spawnTime + Range(_durrationMin, _durrationMax);
}

void RandomParticleSpawner::Update() {
    const float now = engine::Time::ScaledTime();
    engine::ParticleSystem* system = _system.Get();
    if (_isRunning && now > _endTime) {
        if (system != nullptr) system->rateOverTime = 0.0f;
        _isRunning = false;
        // The next span is drawn only after this one has ended, so spans cannot overlap.
        Schedule();
    } else if (!_isRunning && now > _spawnTime) {
        if (system != nullptr) system->rateOverTime = _rate;
        _isRunning = true;
    }
}

void MenuBackground::SetTrigger(std::string_view name) {
    engine::Animator* animator = _animator.Get();
    // A trigger the animator has not yet consumed would stay set and could fire after the new one.
    // The value -1 means none has been set.
    if (animator != nullptr && _lastTrigger != -1) animator->ResetTrigger(_lastTrigger);
    const int trigger = engine::Animator::StringToHash(name.empty() ? HomeTrigger : name);
    if (animator != nullptr) animator->SetTrigger(trigger);
    _lastTrigger = trigger;
}

std::string_view AvatarPedestal::RarityName(int rarity) {
    switch (rarity) {
        case 0:
        case 1:
            return "Common";
        case 2:
            return "Rare";
        case 3:
            return "Epic";
        case 4:
            return "Legendary";
        default:
            return "";
    }
}

void AvatarPedestal::InitPedestal(int rarity, bool isOffline, bool skipAnimation) {
    engine::Animator* animator = _animator.Get();
    // A call made while locked is dropped, not kept for the unlocking.
    if (_isLocked || animator == nullptr) return;
    // The old values must be read before the writes below, as they decide whether anything
    // changed.
    const bool wasOffline = animator->GetBool("Offline");
    const int wasRarity = animator->GetInteger("Rarity");
    // 0 and 1 share one look, so storing 1 for both keeps a change between them from playing a
    // swap.
    if (rarity == 0) rarity = 1;
    animator->SetInteger("Rarity", rarity);
    animator->SetBool("Offline", isOffline);
    if (wasOffline == isOffline && wasRarity == rarity) return;
    if (!skipAnimation) {
        animator->SetTrigger("Swap");
        return;
    }
    // Without the swap the state is entered by name: rarity 3 plays "RarityPedestal_Epic".
    animator->Play("RarityPedestal_" + std::string(RarityName(rarity)));
}

void AvatarPedestal::DisablePedestalEffect() {
    if (engine::Animator* animator = _animator.Get(); !_isLocked && animator != nullptr)
        animator->SetBool("Offline", true);
}

void SheenEffect::Start() {
    // The pass runs on the anchored position, which is also what it writes, so a sheen under any anchors
    // starts where the designer put it.
    if (engine::ui::RectTransform* sheen = _sheenObject.Get())
        _startingPosition = sheen->GetAnchoredPosition();
    _endPosition = {_startingPosition.x + _offSet, _startingPosition.y};
    _animationState = AnimationState::Delay;
}

void SheenEffect::Update() {
    // Time is counted in units scaled by _speed, and so are both limits: a _speed of 2 and a
    // _delay of 3 give a pass of 0.5 s and a rest of 1.5 s.
    _elapsedTime += engine::Time::DeltaTime() * _speed;
    if (_animationState == AnimationState::Scroll) {
        if (engine::ui::RectTransform* sheen = _sheenObject.Get()) {
            const float t = std::clamp(_elapsedTime, 0.0f, 1.0f);
            sheen->SetAnchoredPosition({_startingPosition.x + (_endPosition.x - _startingPosition.x) * t,
                                        _startingPosition.y + (_endPosition.y - _startingPosition.y) * t});
        }
        // Checked after the move, so the frame that passes 1 still puts the sheen exactly at its
        // end, where it stays during the rest.
        UpdateStateTime(AnimationState::Delay, 1.0f);
    } else {
        UpdateStateTime(AnimationState::Scroll, _delay);
    }
}

void SheenEffect::UpdateStateTime(AnimationState next, float limit) {
    if (_elapsedTime <= limit) return;
    _elapsedTime = 0.0f;
    _animationState = next;
}

void SetMaterialPivot::Start() {
    if (material) {
        // The aspect is written once, whether or not an image is set.
        if (const engine::Camera* camera = engine::Camera::Main())
            material->SetFloat(Aspect, camera->Aspect());
    }
    if (image.Get() == nullptr) return;
    if (const auto center = Center()) Publish(*center);
}

void SetMaterialPivot::Update() {
    if (image.Get() == nullptr) return;
    const auto center = Center();
    // oldCenter is empty until a publish succeeds, and an empty value differs from any centre, so
    // the first publish is retried each frame.
    if (center && center != oldCenter) Publish(*center);
}

std::optional<engine::Vector3> SetMaterialPivot::Center() const {
    const engine::ui::RectTransform* r = rect.Get();
    if (r == nullptr) return std::nullopt;
    const auto corners = r->GetWorldCorners();
    // Corners 0 and 2 lie opposite each other, so their average is the centre: (0, 0) and (4, 2)
    // give (2, 1).
    return (corners[0] + corners[2]) * 0.5f;
}

void SetMaterialPivot::Publish(engine::Vector3 center) {
    const engine::Camera* camera = engine::Camera::Main();
    const int width = engine::Screen::Width();
    const int height = engine::Screen::Height();
    // Without a camera or a screen there is no screen position: it is published once both exist.
    if (camera == nullptr || width <= 0 || height <= 0) return;
    const engine::Vector3 screen = camera->WorldToScreenPoint(center);
    image->color = {1.0f, 1.0f, screen.x / static_cast<float>(width), screen.y / static_cast<float>(height)};
    // Recorded only after the colour is written; setting it earlier would stop the retries when
    // there is no camera.
    oldCenter = center;
}

void UIMaskOverride::Start() {
    engine::ui::Text* text = GetGameObject().GetComponent<engine::ui::Text>();
    if (text == nullptr) return;
    // Both values go to the label's own copy, since writing to a shared material would change
    // other labels too.
    engine::Material& material = text->GetMaterialCopy();
    material.SetFloat(Stencil, 255.0f);
    material.SetFloat(StencilReadMask, 255.0f);
}

}  // namespace skyrend::effects
