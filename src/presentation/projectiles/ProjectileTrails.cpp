/*
 * Drives the trails of shots: frame-animated tracers and lightning, fragment lines, particle
 * generators, and the coroutine that lets a facade's trails run out before it is released. The
 * base class takes the calls for state and clearing and passes them to Implementation hooks that
 * the kinds override. For tracer, lightning and fragment trails, clearing starts a fade that
 * Update carries on frame by frame until it switches the renderer off. In tracer and fragment
 * trails a running fade also blocks state changes, so the flag must drop before the final
 * switch-off.
 */
#include "presentation/projectiles/ProjectileTrails.h"

#include <algorithm>
#include <cmath>

#include "effects/BezierRibbon.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/WaitInstructions.h"
#include "engine/animation/Animator.h"

namespace skyrend::presentation {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

// A pointer set beforehand wins over the lookup on the object. The result can still be null, which
// is why the trails check their renderers before use.
template <class T>
T* OwnOrFound(T* given, engine::GameObject& object) {
    return given != nullptr ? given : object.GetComponent<T>();
}

// The clamp makes a fade land exactly on its end value even when a frame overshoots: from 1 to 0
// at t = 1.3 gives 0, not -0.3, so the fades' end tests are met.
float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// Positive degrees turn counterclockwise: (1, 0) by 90 becomes (0, 1).
Vector2 Rotate(Vector2 v, float degrees) {
    const float radians = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

// --- base ---

void BaseProjectileTrail::SetTrailState(bool enable) {
    if (enable) _cleared = false;
    SetTrailStateImplementation(enable);
}

void BaseProjectileTrail::ClearTrail() {
    _cleared = true;
    ClearTrailImplementation();
}

void BaseProjectileTrail::SetTrailPosition(Vector3 position) {
    Transform().SetPosition(position);
}

void BaseProjectileTrail::SetTrailRotation(Vector3 rotation) {
    // Only z is kept, so the trail stays in the 2D plane. The angle is local and adds to a
    // parent's rotation, while SetTrailPosition works in world space.
    Transform().SetLocalEulerAngles({0.0f, 0.0f, rotation.z});
}

void BaseProjectileTrail::SetTrailScale(Vector3 scale) {
    Transform().SetLocalScale(scale);
}

void BaseProjectileTrail::AttachTrailToProjectile(engine::Transform* anchor) {
    // Following the projectile takes precedence if both flags are set. A trail attached to the
    // weapon keeps its present parent, and one with neither flag is detached.
    if (_attachToProjectile) {
        Transform().SetParent(anchor);
    } else if (!_attachToWeapon) {
        Transform().SetParent(nullptr);
    }
}

// --- frame animation ---

void MultiTexturedTrail::UpdateTrailImplementation() {
    if (!_updateTrail) return;
    _animationTime += engine::Time::DeltaTime() * AnimationSpeed;
    if (_frameCount <= 0) {
        _currentFrame = 0;
        return;
    }
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const auto frame = static_cast<long long>(std::nearbyint(_animationTime));
    // The second modulo keeps the index in range for negative times too: with 4 frames, -1 % 4 is
    // -1, plus 4 is 3, and 3 % 4 is 3. Going forward, a time of 3.5 rounds to 4 and wraps to 0.
    _currentFrame = static_cast<int>(((frame % _frameCount) + _frameCount) % _frameCount);
}

// --- bullet tracer ---

void BulletTracerTrail::Awake() {
    MultiTexturedTrail::Awake();
    _spriteRenderer = OwnOrFound(_spriteRenderer, GetGameObject());
    SetFrameCount(static_cast<int>(_tracerSprites.size()));
    // Needs the renderer found above, since this call is what switches it off.
    SetTrailStateImplementation(false);
}

void BulletTracerTrail::SetTrailStateImplementation(bool enable) {
    if (_fading) return;
    // A newly enabled tracer has no length until DoTravel stretches it along y.
    if (enable) Transform().SetLocalScale({1.0f, 0.0f, 0.0f});
    if (_spriteRenderer != nullptr) _spriteRenderer->SetEnabled(enable);
    _updateTrail = enable;
}

void BulletTracerTrail::UpdateTrailImplementation() {
    SetFrameCount(static_cast<int>(_tracerSprites.size()));
    MultiTexturedTrail::UpdateTrailImplementation();
    if (_spriteRenderer != nullptr && !_tracerSprites.empty()) {
        _spriteRenderer->SetSprite(_tracerSprites[static_cast<std::size_t>(CurrentFrame())]);
    }
}

void BulletTracerTrail::DoTravel(float distance, engine::Transform*, Vector2) {
    // The capped ratio is kept because clearing reads it later: only a tracer that reached the cap
    // gets the long fade time.
    _lengthRatio = std::min(distance * LengthPerUnit, MaxLengthRatio);
    Transform().SetLocalScale({1.0f, _lengthRatio, 0.0f});
}

void BulletTracerTrail::ClearTrailImplementation() {
    // No fade starts on an inactive object. A fade that Update never finished would leave _fading
    // set and block later state changes.
    if (!GetGameObject().ActiveInHierarchy()) return;
    _fading = true;
    _fadeElapsed = 0.0f;
    _fadeColor = _spriteRenderer != nullptr ? _spriteRenderer->color : Color::White();
    _fadeTime = _lengthRatio >= MaxLengthRatio ? LongFadeTime : FadeTime;
}

void BulletTracerTrail::Update() {
    if (!_fading) return;
    _fadeElapsed += engine::Time::DeltaTime();
    const float alpha = Lerp(1.0f, 0.0f, _fadeElapsed / _fadeTime);
    if (_spriteRenderer != nullptr)
        _spriteRenderer->color = {_fadeColor.r, _fadeColor.g, _fadeColor.b, alpha};
    // Written as a negation so that a NaN alpha, which 0 / 0 would give for a zero fade time and a
    // zero frame time, ends the fade as well.
    if (!(alpha > 0.0f)) {
        // Must be cleared first, because SetTrailStateImplementation returns at once while a fade
        // runs.
        _fading = false;
        SetTrailStateImplementation(false);
        ResetTrailImplementation();
    }
}

void BulletTracerTrail::ResetTrailImplementation() {
    _fading = false;
    SetTrailStateImplementation(false);
    Transform().SetLocalScale({1.0f, 0.0f, 0.0f});
    if (_spriteRenderer != nullptr) _spriteRenderer->color = Color::White();
    // Zeroed so that the length of this shot cannot choose the fade time of the next.
    _lengthRatio = 0.0f;
    ResetAnimation();
}

// --- lightning ---

void LightningTrail::Awake() {
    MultiTexturedTrail::Awake();
    _lineRenderer = OwnOrFound(_lineRenderer, GetGameObject());
    SetFrameCount(static_cast<int>(_trailTextures.size()));
}

void LightningTrail::SetTrailRotation(Vector3 rotation) {
    // The beam runs along the object's right axis, so a given z of 30 points it at 120 degrees
    // when no parent is rotated.
    BaseProjectileTrail::SetTrailRotation({rotation.x, rotation.y, rotation.z + 90.0f});
}

void LightningTrail::SetTrailStateImplementation(bool enable) {
    if (_lineRenderer != nullptr) _lineRenderer->SetEnabled(enable);
    _updateTrail = enable;
    _firing = enable;
}

void LightningTrail::SetLine(int count) {
    if (_lineRenderer == nullptr) return;
    // The count must not exceed the point buffer, as first() does not check it;
    // UpdateTrailImplementation caps it at MaxPathPoints.
    _lineRenderer->SetPositions(std::span<const Vector3>(_pathPoints).first(static_cast<std::size_t>(count)));
}

void LightningTrail::UpdateTrailImplementation() {
    SetFrameCount(static_cast<int>(_trailTextures.size()));
    MultiTexturedTrail::UpdateTrailImplementation();
    if (_lineRenderer != nullptr && !_trailTextures.empty()) {
        _block.SetTexture("_MainTex", _trailTextures[static_cast<std::size_t>(CurrentFrame())]);
        _lineRenderer->SetPropertyBlock(_block);
    }
    if (!_firing || _lineRenderer == nullptr) return;

    const Vector3 axis = Transform().GetRotation() * Vector3::Right();
    const Vector2 d = Vector2{axis.x, axis.y}.Normalized();
    // Without a raycaster the beam counts as hitting nothing and takes the curved path below.
    const int hitCount =
        Raycaster ? std::clamp(Raycaster->Raycast(_startPosition, d, RayLength, RayLayerMask, _hits), 0, 2)
                  : 0;
    Transform().SetPosition({_startPosition.x, _startPosition.y, 0.0f});
    _lineRenderer->SetEnabled(true);

    const Vector2 start = _startPosition;
    // The control points lie one, two and three spacings along the beam: with a spacing of 4, c3
    // is 12 units from the start. It is also where the beam ends when nothing within reach stops
    // it.
    const Vector2 c1 = start + d * ControlPointSpacing;
    const Vector2 c2 = c1 + d * ControlPointSpacing;
    const Vector2 c3 = c2 + d * ControlPointSpacing;
    _destinationPoint = c3;
    const float reach = ControlPointSpacing * ControlPointCount;

    int n = 0;
    if (hitCount > 0) {
        // A hit makes the beam straight: it ends at the hit point when that is within reach,
        // otherwise at c3. Only a beam without hits sways.
        const Vector2 end = _hits[0].distance <= reach ? _hits[0].point : _destinationPoint;
        const Vector2 span = end - start;
        // One point per whole unit of length, up to the cap: a span of 7.8 gives 7 points with t
        // from 0 to 6/7. A span under 1 gives none, and the loop that divides by n is not entered.
        n = std::min(static_cast<int>(span.Magnitude()), MaxPathPoints);
        for (int i = 0; i < n; ++i) {
            const float t = std::clamp(static_cast<float>(i) / static_cast<float>(n), 0.0f, 1.0f);
            const Vector2 p = start + span * t;
            _pathPoints[static_cast<std::size_t>(i)] = {p.x, p.y, 0.0f};
        }
    } else {
        // The first control point sways about the beam's start, so the curve always leaves the muzzle
        // within the sway angle wherever the beam is in the world.
        const float sway =
            std::uniform_real_distribution<float>(-LightningBoltSway, LightningBoltSway)(_rand);
        const Vector2 c1Swayed = start + Rotate(c1 - start, sway);
        n = std::min(static_cast<int>((c3 - start).Magnitude()), MaxPathPoints);
        const Vector3 p0{start.x, start.y, 0.0f};
        for (int i = 0; i < n; ++i) {
            const Vector3 p = CubicBezier(p0, {c1Swayed.x, c1Swayed.y, 0.0f}, {c2.x, c2.y, 0.0f},
                                          {c3.x, c3.y, 0.0f}, static_cast<float>(i) / static_cast<float>(n));
            _pathPoints[static_cast<std::size_t>(i)] = {p.x, p.y, 0.0f};
        }
    }
    SetLine(n);
}

void LightningTrail::ClearTrailImplementation() {
    // A repeated clear does not restart a running fade, and a beam that is not firing has nothing
    // to fade.
    if (!_firing || _fading) return;
    _fading = true;
    _fadeElapsed = 0.0f;
}

void LightningTrail::Update() {
    if (!_fading || _lineRenderer == nullptr) return;
    _fadeElapsed += engine::Time::DeltaTime();
    const float alpha = Lerp(1.0f, 0.0f, _fadeElapsed / LightningBoltDelay);
    _lineRenderer->startColor = {1.0f, 1.0f, 1.0f, alpha};
    _lineRenderer->endColor = {1.0f, 1.0f, 1.0f, alpha};
    if (alpha > 0.0f) return;
    // The colours go back to white before the line is switched off, or the next beam would start
    // out transparent. Dropping the points keeps the old path from showing again.
    _lineRenderer->startColor = Color::White();
    _lineRenderer->endColor = Color::White();
    _lineRenderer->SetEnabled(false);
    _lineRenderer->SetPositionCount(0);
    _fading = false;
    _firing = false;
}

void LightningTrail::ResetTrailImplementation() {
    SetTrailStateImplementation(false);
    _fading = false;
}

// --- fragment ---

void FragmentTrail::Awake() {
    BaseProjectileTrail::Awake();
    _trailRenderer = OwnOrFound(_trailRenderer, GetGameObject());
    if (_trailRenderer == nullptr) {
        LogError("Trail renderer reference not set! GameObject: {0}", GetGameObject().GetName());
        return;
    }
    // The fade overwrites the alpha in the renderer itself, so the original colours are kept here
    // and written back each time the trail is enabled.
    _startColor = _trailRenderer->startColor;
    _endColor = _trailRenderer->endColor;
}

void FragmentTrail::SetTrailStateImplementation(bool enable) {
    if (_fading || _trailRenderer == nullptr) return;
    // A switched-off line keeps its points unaged: switched on again it starts afresh, not from where the
    // last one ended.
    if (enable && !_trailRenderer->IsEnabled()) _trailRenderer->Clear();
    _trailRenderer->SetEnabled(enable);
    if (enable) {
        _trailRenderer->startColor = _startColor;
        _trailRenderer->endColor = _endColor;
    }
}

void FragmentTrail::ClearTrailImplementation() {
    // Reset before the checks, so clearing an inactive trail also cancels an unfinished fade that
    // would otherwise block its next start.
    _fading = false;
    if (_trailRenderer == nullptr || !GetGameObject().ActiveInHierarchy()) return;
    _fading = true;
    _fadeElapsed = 0.0f;
    // The fade starts from the present alpha rather than from 1, so a faint line does not flare
    // up: from 0.6 it is at 0.3 halfway through.
    _fadeStartAlpha = _trailRenderer->startColor.a;
}

void FragmentTrail::Update() {
    if (!_fading || _trailRenderer == nullptr) return;
    _fadeElapsed += engine::Time::DeltaTime();
    const float alpha = Lerp(_fadeStartAlpha, 0.0f, _fadeElapsed / FadeTime);
    _trailRenderer->startColor.a = alpha;
    if (alpha > 0.0f) return;
    // Lowered before the call below, which would otherwise return without disabling the renderer.
    _fading = false;
    SetTrailStateImplementation(false);
}

// --- generators ---

void GeneratorTrail::Awake() {
    BaseProjectileTrail::Awake();
    _particleSystem = OwnOrFound(_particleSystem, GetGameObject());
}

bool GeneratorTrail::IsAtMaxLife() const {
    return _particleSystem != nullptr && _particleSystem->ParticleCount() >= _particleSystem->maxParticles;
}

void GeneratorTrail::SetTrailStateImplementation(bool enable) {
    if (_particleSystem == nullptr) return;
    if (enable) {
        _particleSystem->Play();
    } else {
        _particleSystem->Stop();
    }
}

void GeneratorTrail::ClearTrailImplementation() {
    if (_particleSystem != nullptr) _particleSystem->Stop();
}

void FlameThrowerTrail::SetIsFriendly(bool friendly) {
    if (_particleSystem != nullptr)
        _particleSystem->GetMaterial().SetFloat("_Friendly", friendly ? 1.0f : 0.0f);
}

void FlameThrowerTrail::UpdateTrailImplementation() {
    Transform().SetLocalPosition({_startPosition.x, _startPosition.y, 0.0f});
}

// Counts time by being called repeatedly, on or off, and keeps the flame burning for at least
// _trailMinSeconds after Play. With a minimum of 0.5, switching off at 0.2 stops nothing yet; the
// caller has to go on passing false until the sum exceeds 0.5.
void FlameThrowerTrail::SetTrailStateImplementation(bool enable) {
    if (_particleSystem == nullptr) return;
    if (enable && !_isShooting) {
        _isShooting = true;
        _particleSystem->Play();
        _duration = 0.0f;
    } else if (enable) {
        _duration += engine::Time::DeltaTime();
    } else if (_isShooting) {
        _duration += engine::Time::DeltaTime();
        if (_duration > _trailMinSeconds) {
            _particleSystem->Stop();
            _isShooting = false;
        }
    }
}

// --- trail-off ---

void ReleaseTrails(zarvo::MonoPoolable& facade, TrailOffParts parts) {
    // An inactive facade is released at once, without the wait, the transform reset or the
    // clearTrails callback.
    if (facade.GetGameObject().ActiveInHierarchy()) {
        facade.StartCoroutine(TrailOff(facade, std::move(parts)));
    } else {
        facade.Release();
    }
}

void TrailFade::Start(const TrailOffParts& parts) {
    _elapsed = 0.0f;
    _duration = parts.timeTilDespawn;
    _running = true;
    // The animator may have been destroyed after the parts were gathered, which a null test alone
    // would not show.
    if (parts.trailAnimator != nullptr && engine::IsAlive(parts.trailAnimator))
        parts.trailAnimator->SetSpeed(0.0f);
    if (parts.scaleTrails) {
        for (engine::TrailRenderer* trail : parts.trailRenderers) {
            if (trail == nullptr) continue;
            trail->startWidth = TrailOffParts::DespawnTrailWidth;
            trail->endWidth = TrailOffParts::DespawnTrailWidth;
        }
    }
}

// Returns true once, on the step that passes the duration, and false from then on. With a duration
// of 0.5 and steps of 0.2, the third step, at 0.6, ends it.
bool TrailFade::Step(float deltaTime) {
    if (!_running) return false;
    _elapsed += deltaTime;
    if (_elapsed <= _duration) return false;
    _running = false;
    return true;
}

// The parts are taken by value because the coroutine outlives the call that started it; the facade
// is a reference and must exist until the routine ends.
engine::Routine TrailOff(zarvo::MonoPoolable& facade, TrailOffParts parts) {
    TrailFade fade;
    fade.Start(parts);
    do {
        // Yielding before the first step leaves the trails at least one more frame, even with a
        // duration of zero.
        co_yield engine::WaitForNextFrame{};
    } while (!fade.Step(engine::Time::DeltaTime()));
    engine::Transform& transform = facade.GetTransform();
    transform.SetLocalPosition(Vector3::Zero());
    transform.SetLocalRotation(engine::Quaternion::Identity());
    // Runs after the move back to the local origin, so points a trail picks up from that jump can
    // be cleared too. Release comes last, because the facade may be handed out again from then on.
    if (parts.clearTrails) parts.clearTrails();
    facade.Release();
}

}  // namespace skyrend::presentation
