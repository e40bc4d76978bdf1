/*
 * Turns shake requests into one summed view offset and rotation per frame. Shake claims a slot and
 * aims its first waypoint; Advance moves the running slots on by the frame time, has NextWaypoint
 * pick a new target when a segment is used up, and adds the blended results into _offset and
 * _rotation. Both sums are rebuilt from zero on each Advance, and the slots draw from one shared
 * random generator.
 */
#include "camera/CameraShaker.h"

#include <algorithm>
#include <cmath>

namespace skyrend::presentation {
namespace {

constexpr float DegToRad = 3.14159265358979f / 180.0f;

float Fade(const CameraShake& shake, float elapsed) {
    return std::clamp(1.0f - elapsed / shake.Duration, 0.0f, 1.0f);
}

}  // namespace

void CameraShaker::Shake(const CameraShake& shake) {
    // The negated comparison also turns away a NaN duration. Past this point the duration is
    // positive, which the divisions in Fade and Advance rely on.
    if (!(shake.Duration > 0.0f) || (shake.Strength.SqrMagnitude() <= 0.0f && shake.Rotation.x == 0.0f &&
                                     shake.Rotation.y == 0.0f && shake.Rotation.z == 0.0f)) {
        return;
    }
    Running running;
    running.Shake = shake;
    // Out and back at the least, so even a shake without vibrato moves once.
    running.Segments = std::max(
        2, static_cast<int>(std::lround(static_cast<float>(std::max(0, shake.Vibrato)) * shake.Duration)));
    running.Angle = shake.InitialAngle - 180.0f;  // the first turn brings it to the initial angle
    NextWaypoint(running);

    auto slot = std::find_if(_running.begin(), _running.end(), [](const auto& r) { return !r.has_value(); });
    if (slot == _running.end()) {
        // Reached when no slot is free, so the comparison may read through both optionals
        // unchecked.
        slot = std::min_element(_running.begin(), _running.end(), [](const auto& a, const auto& b) {
            return a->Shake.Duration - a->Elapsed < b->Shake.Duration - b->Elapsed;
        });
    }
    *slot = running;
}

void CameraShaker::NextWaypoint(Running& running) {
    running.From = running.To;
    running.RotationFrom = running.RotationTo;
    ++running.Segment;
    // The last waypoint is the centre with no rotation, so the view is already at rest when the
    // slot is freed.
    if (running.Segment >= running.Segments) {
        running.To = {};
        running.RotationTo = 0.0f;
        return;
    }
    const float spread = std::max(0.0f, running.Shake.Randomness) * 0.5f;
    std::uniform_real_distribution<float> turn(-spread, spread);
    running.Angle += 180.0f + (spread > 0.0f ? turn(_random) : 0.0f);
    // A vibrato of 10 over 0.5 seconds makes 5 segments of 0.1 seconds, with waypoints faded to
    // 0.8, 0.6, 0.4, 0.2 and then the centre.
    const float segmentTime = running.Shake.Duration / static_cast<float>(running.Segments);
    const float fade = Fade(running.Shake, segmentTime * static_cast<float>(running.Segment));
    const float radians = running.Angle * DegToRad;
    running.To = {std::cos(radians) * running.Shake.Strength.x * fade,
                  std::sin(radians) * running.Shake.Strength.y * fade};
    running.RotationTo = (running.Segment % 2 == 1 ? 1.0f : -1.0f) * fade;
}

engine::Vector2 CameraShaker::Advance(float deltaTime) {
    deltaTime = std::max(0.0f, deltaTime);
    _offset = {};
    _rotation = {};
    for (auto& slot : _running) {
        if (!slot) continue;
        Running& running = *slot;
        running.Elapsed += deltaTime;
        if (running.Elapsed >= running.Shake.Duration) {
            slot.reset();
            continue;
        }
        const float segmentTime = running.Shake.Duration / static_cast<float>(running.Segments);
        // A long frame can pass several waypoints, hence a loop; the bound on Segments keeps it
        // from stepping beyond the final return.
        while (running.Elapsed >= segmentTime * static_cast<float>(running.Segment) &&
               running.Segment < running.Segments) {
            NextWaypoint(running);
        }
        const float start = segmentTime * static_cast<float>(running.Segment - 1);
        float t = std::clamp((running.Elapsed - start) / segmentTime, 0.0f, 1.0f);
        const float smooth = std::clamp(running.Shake.Smoothness, 0.0f, 1.0f);
        // Smoothness blends linear progress towards an S-curve: at t = 0.25, full smoothness gives
        // about 0.156 and half gives about 0.203.
        t += (t * t * (3.0f - 2.0f * t) - t) * smooth;
        _offset += engine::Vector2::Lerp(running.From, running.To, t);
        const float swing = running.RotationFrom + (running.RotationTo - running.RotationFrom) * t;
        _rotation += running.Shake.Rotation * swing;
    }
    return _offset;
}

bool CameraShaker::IsShaking() const {
    return std::any_of(_running.begin(), _running.end(), [](const auto& r) { return r.has_value(); });
}

void CameraShaker::Stop() {
    for (auto& slot : _running) slot.reset();
    _offset = {};
    _rotation = {};
}

}  // namespace skyrend::presentation
