/*
 * Turns a displayed model and fits it into given bounds. Update first applies the turn from the
 * spin, then advances a running return towards the rotation stored on waking, so a return that has
 * begun moving overrides the spin. LateUpdate refits the model while a collider is followed.
 * Beginning or ending a drag cancels a return, and starting another replaces it.
 */
#include "ui/showcase/MenuModelView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/UiUtilities.h"

namespace skyrend::ui {

// The limit is tested before adding, so one drag can carry the speed past it. From then on drags
// in both directions are ignored until Step has brought the speed back under the limit.
void ModelSpin::Drag(float pixels, float frameSeconds) {
    if (std::abs(_speed) < RotationMaxSpeed) _speed += frameSeconds * pixels * -RotationSpeed;
}

// Returns the degrees to turn this frame. Drag momentum comes first and ends idle spinning for
// good unless it is set again; idle spin comes next, then weaving. Weaving returns the value
// computed on the previous call, so it lags by one frame.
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
    // A quaternion and its negation are the same rotation; flipping the sign takes the shorter way
    // round.
    if (dot < 0.0f) {
        to = {-to.x, -to.y, -to.z, -to.w};
        dot = -dot;
    }
    float a = 1.0f - t;
    float b = t;
    // Close to parallel, s nears zero and the division would lose precision, so the linear weights
    // stay and normalizing corrects the length. With dot 0 and t 0.5, both weights are about
    // 0.707.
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
        // Multiplying on the left turns about the world's vertical axis, however the model is
        // tilted.
        t.SetRotation(engine::Quaternion::AngleAxis(turn, {0.0f, 1.0f, 0.0f}) * t.GetRotation());
    }
    AdvanceReturn(engine::Time::DeltaTime());
}

void MenuModelView::LateUpdate() {
    if (_autoScaleCollider == nullptr) return;
    if (!engine::IsAlive(_autoScaleCollider)) {
        _autoScaleCollider = nullptr;
        return;
    }
    ScaleToBounds(engine::ui::GetWorldSpaceBounds(_autoScaleCollider));
}

namespace {

// The smallest display-to-model ratio over the axes the model has an extent along; none when it has none.
std::optional<float> FitFactor(const engine::Vector3& display, const engine::Vector3& model) {
    std::optional<float> factor;
    for (const auto& [d, m] : {std::pair{display.x, model.x}, {display.y, model.y}, {display.z, model.z}}) {
        // Skips flat axes, which would divide by zero, and unbounded display axes. Display (2, 1,
        // 1) against model (1, 1, 0.25) gives ratios 2, 1 and 4, so the factor is 1.
        if (!(m > 1e-6f) || !std::isfinite(d)) continue;
        const float ratio = d / m;
        if (!factor || ratio < *factor) factor = ratio;
    }
    return factor;
}

}  // namespace

// Measures the model detached, at unit scale, in its store rotation and with the anchor unturned,
// so that the current spin does not change the size. Detaching makes local values world values;
// the parent is restored last, keeping the world placement.
void MenuModelView::ScaleToBounds(const engine::Bounds& display) {
    const engine::Renderer* measured =
        BoundsOverrideRenderer != nullptr ? BoundsOverrideRenderer : ModelRenderer;
    if (measured == nullptr) return;
    engine::Transform& t = Transform();
    engine::Transform* parent = t.GetParent();
    t.SetParent(nullptr, true);
    const engine::Quaternion rotation = t.GetLocalRotation();
    t.SetLocalRotation(StorePlacement.Rotation());
    t.SetLocalScale({1.0f, 1.0f, 1.0f});
    t.SetLocalPosition({});
    const engine::Quaternion anchorRotation =
        Anchor != nullptr ? Anchor->GetLocalRotation() : engine::Quaternion::Identity();
    if (Anchor != nullptr) Anchor->SetLocalRotation(engine::Quaternion::Identity());

    if (const std::optional<float> factor = FitFactor(display.extents, measured->GetBounds().extents)) {
        const float scale = *factor * ScaleMultiplier;
        t.SetLocalScale({scale, scale, scale});
    }
    t.SetLocalRotation(rotation);
    if (Anchor != nullptr) Anchor->SetLocalRotation(anchorRotation);
    // Centring needs the bounds after scaling and after the rotations are restored, because both
    // can move the renderer's centre away from the pivot.
    t.SetPosition(t.GetPosition() + (display.center - measured->GetBounds().center));
    t.SetParent(parent, true);
}

void MenuModelView::ShowScaledToBounds(const engine::Bounds& display) {
    if (Anchor != nullptr) {
        Anchor->SetLocalPosition({});
        Anchor->SetLocalRotation(engine::Quaternion::Identity());
        Anchor->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    _show = true;
    Transform().SetLocalRotation(StorePlacement.Rotation());
    ScaleToBounds(display);
}

void MenuModelView::ShowAutoScaleToBounds(engine::BoxCollider* box) {
    if (Anchor != nullptr) {
        Anchor->SetLocalPosition({});
        Anchor->SetLocalRotation(engine::Quaternion::Identity());
        Anchor->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    _show = true;
    // No scaling happens here; the next LateUpdate does it and repeats it each frame. A null box
    // ends the following.
    _autoScaleCollider = box;
    Transform().SetLocalRotation(StorePlacement.Rotation());
}

void MenuModelView::SetLockedColor(engine::Color color) {
    if (ModelRenderer != nullptr) {
        engine::MaterialPropertyBlock block;
        // Reads the existing block first so that its other properties survive the write.
        ModelRenderer->GetPropertyBlock(block);
        block.SetColor("_Color", color);
        block.SetFloat("_GrayScalePercentage", 1.0f);
        ModelRenderer->SetPropertyBlock(block);
    }
    if (WeaponEffects != nullptr) WeaponEffects->SetActive(false);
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

// Counts down the wait, then captures the start rotation, so spin during the wait is included. The
// frame that ends the wait adds no elapsed time: a wait of 0.5 with 0.2 second frames starts
// moving from 0 on the third. A zero duration skips the interpolation and its division.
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
    // Listeners run before the final snap, and Reset then clears the return, including one a
    // listener has just started.
    if (raise) OnRotationResetComplete.Invoke();
    Reset();
}

}  // namespace skyrend::ui
