#pragma once
// A model of the menus that the player turns about the vertical axis: a drag changes its spin speed, which
// decays every frame; a stick sets the speed directly; without a spin it may idle-spin or weave gently; and
// it returns to its rest rotation in a timed spherical interpolation. ModelSpin is the per-frame spin rule
// on its own, in degrees per frame (only the drag uses the frame time); MenuModelView applies it to its
// transform and runs the returns to rest. A model can be fitted into a display box (once, or every frame
// to a box collider), centred on it, and greyed out with a colour while it is locked.

#include <optional>

#include "engine/Color.h"
#include "engine/Event.h"
#include "engine/Geometry.h"
#include "engine/Math.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "ui/widgets/SmallWidgets.h"

namespace engine {
class BoxCollider;
class GameObject;
class Renderer;
}  // namespace engine

namespace skyrend::ui {

class ModelSpin {
public:
    static constexpr float RotationSpeed = 2.0f;         // drag gain per pixel and second
    static constexpr float RotationMaxSpeed = 10.0f;     // drag adds speed only below this
    static constexpr float RotationDeceleration = 0.9f;  // kept every frame
    static constexpr float StopSpeed = 0.05f;
    static constexpr float IdleSpinDegrees = 0.1f;
    static constexpr float WeavingAmount = 0.1f;

    // A drag step of `pixels` horizontally in a frame of `frameSeconds`.
    void Drag(float pixels, float frameSeconds);
    void SetSpeed(float degreesPerFrame) { _speed = degreesPerFrame; }
    float Speed() const { return _speed; }

    bool IdleSpinning = false;
    bool Weaving = false;

    // The degrees to turn this frame; `secondsSinceStart` paces the weave.
    float Step(float secondsSinceStart);

private:
    float _speed = 0.0f;
    float _weaveSpeed = 0.0f;
};

// Spherical interpolation between unit rotations, along the shorter way.
engine::Quaternion Slerp(engine::Quaternion from, engine::Quaternion to, float t);

class MenuModelView : public zarvo::ZarvoBehaviour {
public:
    static constexpr float WaitForSecondsTime = 5.0f;
    static constexpr float ResetDuration = 2.0f;

    // Raised when ResetModelToDefaultRotation's return has arrived (not for ForceResetRotation).
    engine::Event<> OnRotationResetComplete;

    void BeginVisualRotation(engine::Vector3 position);
    void DragVisualRotation(engine::Vector3 position);
    void EndVisalRotation();
    // The gamepad's stick: the spin speed itself.
    void DirectRotate(float influence) { _spin.SetSpeed(influence); }

    void ResetModelToDefaultRotation();
    // Waits `waitDuration` (when above 0), then turns back over `resetDuration`; 0 snaps within the call.
    void ForceResetRotation(float waitDuration, float resetDuration);
    void Reset();
    void UpdateReleaseTime(float waitTime, float resetDuration);
    void SetOriginRotation(engine::Quaternion origin) { _originRotation = origin; }
    engine::Quaternion OriginRotation() const { return _originRotation; }

    void StartShowCaseSpin() { _spin.IdleSpinning = true; }
    void StopShowCaseSpin() { _spin.IdleSpinning = false; }
    void StartWeaving() { _spin.Weaving = true; }
    void StopWeaving() { _spin.Weaving = false; }

    // Designer references and data; any may be missing.
    engine::Renderer* ModelRenderer = nullptr;
    // Measured for the fitting; the model renderer when not set.
    engine::Renderer* BoundsOverrideRenderer = nullptr;
    // A child carrying an extra rotation, set aside while the model is measured.
    engine::Transform* Anchor = nullptr;
    engine::GameObject* WeaponEffects = nullptr;
    HRListPlacement StorePlacement;
    float ScaleMultiplier = 1.0f;

    // The store placement's rotation as the rest rotation.
    void SetStoreOriginRotation() { _originRotation = StorePlacement.Rotation(); }
    // Scales the model uniformly to fit `display` (world space) in its display rotation and centres it
    // there. Axes the model has no extent along (a flat drawing's depth) do not limit the scale.
    void ScaleToBounds(const engine::Bounds& display);
    // Shown in its display rotation and fitted to `display` once.
    void ShowScaledToBounds(const engine::Bounds& display);
    // Shown in its display rotation and fitted to `box` after every frame's updates, while the box lives.
    void ShowAutoScaleToBounds(engine::BoxCollider* box);
    // Locked: the model renderer draws `color` in grey scale; the model's effects go.
    void SetLockedColor(engine::Color color);

    const ModelSpin& Spin() const { return _spin; }
    bool Resetting() const { return _reset.has_value(); }
    bool Shown() const { return _show; }
    void SetShown(bool show) { _show = show; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

    // Whether enabling resets the local rotation to identity (the pilot switches it off).
    bool _resetAnchorRotation = true;

private:
    struct Return {
        float Wait = 0.0f;
        float Duration = 0.0f;
        bool RaiseEvent = false;
        std::optional<engine::Quaternion> Start;  // taken when the wait is over
        float Elapsed = 0.0f;
    };
    void StartReturn(Return r);
    void AdvanceReturn(float frameSeconds);

    ModelSpin _spin;
    engine::Quaternion _originRotation = engine::Quaternion::Identity();
    float _waitDuration = WaitForSecondsTime;
    float _resetDuration = ResetDuration;
    engine::Vector3 _lastDragPosition{};
    std::optional<Return> _reset;
    bool _show = false;
    engine::BoxCollider* _autoScaleCollider = nullptr;
};

}  // namespace skyrend::ui
