#include "ui/showcase/MenuModelView.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"

namespace skyrend::ui {

void ModelSpin::Drag(float pixels, float frameSeconds) {
    if (std::abs(_speed) < RotationMaxSpeed) _speed += frameSeconds * pixels * -RotationSpeed;
}

float ModelSpin::Step(float secondsSinceStart) {
    if (std::abs(_speed) < StopSpeed) {
        _speed = 0.0f;
    } else {
        const float turn = _speed;
        IdleSpinning = false;
        _speed *= RotationDeceleration;
        return turn;
    }
    if (IdleSpinning) return IdleSpinDegrees;
    if (!Weaving) return 0.0f;
    const float turn = _weaveSpeed;
    _weaveSpeed = std::sin(secondsSinceStart) * WeavingAmount;
    return turn;
}

engine::Quaternion Slerp(engine::Quaternion from, engine::Quaternion to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float dot = engine::Quaternion::Dot(from, to);
    if (dot < 0.0f) {
        to = {-to.x, -to.y, -to.z, -to.w};
        dot = -dot;
    }
    float a = 1.0f - t;
    float b = t;
    if (dot < 0.9995f) {
        const float angle = std::acos(dot);
        const float s = std::sin(angle);
        a = std::sin((1.0f - t) * angle) / s;
        b = std::sin(t * angle) / s;
    }
    return engine::Quaternion{a * from.x + b * to.x, a * from.y + b * to.y, a * from.z + b * to.z,
                              a * from.w + b * to.w}
        .Normalized();
}

void MenuModelView::Awake() {
    ZarvoBehaviour::Awake();
    _originRotation = Transform().GetLocalRotation();
}

void MenuModelView::OnEnable() {
    if (_resetAnchorRotation) Transform().SetLocalRotation(engine::Quaternion::Identity());
}

void MenuModelView::Update() {
    const float turn = _spin.Step(engine::Time::ScaledTime());
    if (turn != 0.0f) {
        engine::Transform& t = Transform();
        t.SetRotation(engine::Quaternion::AngleAxis(turn, {0.0f, 1.0f, 0.0f}) * t.GetRotation());
    }
    AdvanceReturn(engine::Time::DeltaTime());
}

void MenuModelView::BeginVisualRotation(engine::Vector3 position) {
    _spin.Weaving = false;
    _reset.reset();
    _lastDragPosition = position;
}

void MenuModelView::DragVisualRotation(engine::Vector3 position) {
    _spin.Drag(position.x - _lastDragPosition.x, engine::Time::DeltaTime());
    _lastDragPosition = position;
}

void MenuModelView::EndVisalRotation() {
    _lastDragPosition = {};
    _reset.reset();
}

void MenuModelView::UpdateReleaseTime(float waitTime, float resetDuration) {
    _waitDuration = waitTime;
    _resetDuration = resetDuration;
}

void MenuModelView::ResetModelToDefaultRotation() {
    StartReturn(
        {.Wait = _waitDuration, .Duration = _resetDuration, .RaiseEvent = true, .Start = {}, .Elapsed = 0});
}

void MenuModelView::ForceResetRotation(float waitDuration, float resetDuration) {
    _lastDragPosition = {};
    StartReturn({.Wait = std::max(0.0f, waitDuration),
                 .Duration = resetDuration,
                 .RaiseEvent = false,
                 .Start = {},
                 .Elapsed = 0});
}

void MenuModelView::Reset() {
    Transform().SetLocalRotation(_originRotation);
    _reset.reset();
}

void MenuModelView::StartReturn(Return r) {
    _reset = r;
    // Nothing to wait for: the start is now, and a zero duration arrives within the call.
    if (r.Wait <= 0.0f) AdvanceReturn(0.0f);
}

void MenuModelView::AdvanceReturn(float frameSeconds) {
    if (!_reset) return;
    Return& r = *_reset;
    if (!r.Start) {
        r.Wait -= frameSeconds;
        if (r.Wait > 0.0f) return;
        r.Start = Transform().GetLocalRotation();
        frameSeconds = 0.0f;
    }
    r.Elapsed += frameSeconds;
    if (r.Elapsed < r.Duration) {
        Transform().SetLocalRotation(Slerp(*r.Start, _originRotation, r.Elapsed / r.Duration));
        return;
    }
    const bool raise = r.RaiseEvent;
    if (raise) OnRotationResetComplete.Invoke();
    Reset();
}

}  // namespace skyrend::ui
