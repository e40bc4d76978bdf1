/*
 * Simulates a trailing ribbon with four target points and three lagging points. Emit sets the
 * start time and the ramp flags, and LateUpdate reads them each frame to work out spacing and
 * alpha, move the lagging points and draw. Both ramps share one start time, so starting one
 * replaces the other. Nothing is updated or drawn while _running is false; Emit(true) sets it, and
 * Clear or a finished fade resets it.
 */
#include "effects/Wake.h"

#include <algorithm>
#include <cmath>

#include "effects/BezierRibbon.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Time.h"

namespace skyrend::effects {

using engine::Vector3;

namespace {

Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}

}  // namespace

void Wake::Start() {
    _pointsLocs = {};
    const Vector3 position = GetTransform().GetPosition();
    for (int k = 1; k <= 3; ++k)
        _trailing[static_cast<std::size_t>(k - 1)] =
            position + Vector3{0.0f, static_cast<float>(k) * _spacing, 0.0f};
    PlayEmitters(false);
}

void Wake::PlayEmitters(bool play) {
    for (const auto& emitter : _sys) {
        engine::ParticleSystem* system = emitter.Get();
        if (system == nullptr) continue;
        if (play)
            system->Play();
        else
            system->Stop();
    }
}

void Wake::Emit(bool emit) {
    // The run goes on during the fade; LateUpdate ends it once the alpha has reached zero.
    if (!emit) {
        _fluxStartTime = engine::Time::ScaledTime();
        _rampUp = false;
        _rampDown = true;
        return;
    }
    presentation::BezierRibbon* ribbon = _ribbon.Get();
    if (ribbon == nullptr) return;
    _fluxStartTime = engine::Time::ScaledTime();
    _running = true;
    _rampUp = true;
    // A wake started again while it was still fading out runs on instead of ending with the old fade.
    _rampDown = false;
    // The trailing points start 0.25, 0.5 and 0.75 below the object, which matches the spacing of
    // -0.25 that the ramp in LateUpdate begins with.
    const Vector3 position = GetTransform().GetPosition();
    for (int k = 1; k <= 3; ++k)
        _trailing[static_cast<std::size_t>(k - 1)] =
            position - Vector3{0.0f, 0.25f * static_cast<float>(k), 0.0f};
    ribbon->Init(RibbonSegments);
    // With any other alpha the emitters stay stopped, and LateUpdate starts them when alpha
    // returns to 1.
    if (alpha == 1.0f) PlayEmitters(true);
}

void Wake::Clear() {
    PlayEmitters(false);
    if (presentation::BezierRibbon* ribbon = _ribbon.Get()) ribbon->Clear();
    _running = false;
}

void Wake::LateUpdate() {
    if (!_running) return;
    const float now = engine::Time::ScaledTime();
    // A duration of zero or less counts as already elapsed, which avoids the division and
    // completes a ramp on the first update.
    const float fraction = _startDuration > 0.0f ? (now - _fluxStartTime) / _startDuration : 1.0f;
    float spacing = _spacing;
    if (_rampUp) {
        if (fraction >= 1.0f)
            _rampUp = false;
        else
            spacing = -0.25f + (_spacing + 0.25f) * fraction;
    }
    float a = StartingAlpha;
    presentation::BezierRibbon* ribbon = _ribbon.Get();
    if (_rampDown) {
        // With StartingAlpha 1, a quarter of the duration leaves 0.75.
        a = StartingAlpha * (1.0f - std::clamp(fraction, 0.0f, 1.0f));
        if (fraction >= 1.0f) {
            _rampDown = false;
            _running = false;
            if (ribbon != nullptr) ribbon->Clear();
            PlayEmitters(false);
        }
    }
    // The ribbon points are passed as world-axis offsets from the position, so the object's own
    // axes are kept aligned with the world.
    GetTransform().SetRotation(engine::Quaternion::Identity());
    // _invis remembers the last state, so the emitters are switched only when alpha leaves or
    // reaches 1, not every frame.
    if (alpha != 1.0f && !_invis) {
        _invis = true;
        PlayEmitters(false);
    } else if (alpha == 1.0f && _invis) {
        _invis = false;
        // A fade that ended earlier in this same update has cleared _running, so the emitters are
        // not started again.
        if (_running) PlayEmitters(true);
    }
    const Vector3 position = GetTransform().GetPosition();
    Vector3 direction{0.0f, 1.0f, 0.0f};
    if (!_faceDown && aimPoint.Get() != nullptr) {
        const Vector3 away = position - aimPoint.Get()->GetPosition();
        const float length = away.Magnitude();
        // If the object sits exactly on the aim point, the default direction stays and nothing is
        // divided by zero.
        if (length > 0.0f) direction = away / length;
    }
    for (int k = 0; k < 4; ++k)
        _pointsLocs[static_cast<std::size_t>(k)] = position + direction * (spacing * k);
    const float speeds[3] = {_lerpSpeed1, _lerpSpeed2, _lerpSpeed3};
    // Each point covers a share of its remaining gap per update: at speed 0.5 a gap of 2 becomes
    // 1, then 0.5. The clamp prevents overshooting.
    for (std::size_t k = 0; k < 3; ++k)
        _trailing[k] = Lerp(_trailing[k], _pointsLocs[k + 1], std::clamp(speeds[k], 0.0f, 1.0f));
    if (ribbon != nullptr) {
        ribbon->Draw(_pointsLocs[0] - position, _trailing[0] - position, _trailing[1] - position,
                     _trailing[2] - position, _minAlpha, _maxAlpha, 1.0f, now * _scrollSpeed, a * alpha);
    }
    if (_faceDown && !_sys.empty() && _plume.Get() != nullptr) {
        const Vector3 up = _pointsLocs[0] - _trailing[2];
        if (up.Magnitude() > 0.0f) {
            // Angle that turns +y onto the wake direction, in degrees: (0, 1) gives 0 and (1, 0)
            // gives -90.
            const float degrees = std::atan2(-up.x, up.y) * 57.29578f;
            _plume.Get()->SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, degrees));
        }
    }
}

}  // namespace skyrend::effects
