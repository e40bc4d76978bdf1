#pragma once
// The 2D camera rig: frames the weighted average of its follow targets, smooths the motion per axis,
// tweens the view's half-height, lets position influences shift the view and zoom influences change
// its height after the follow, and keeps the whole view inside numeric boundaries. It writes the result
// into an engine camera when one is attached; otherwise it is pure arithmetic (the tests drive it so).
//
// Main thread only. Targets are referenced, not owned: whoever adds a point removes it before the point
// dies (RemoveTarget with duration 0 forgets it at once).

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Camera.h"
#include "engine/Math.h"

namespace skyrend::presentation {

// Anything the rig can follow.
class IFollowPoint {
public:
    virtual ~IFollowPoint() = default;
    virtual engine::Vector3 FollowPosition() const = 0;
};

// A free point the owner places by hand (position caches of the controller).
class FollowPoint final : public IFollowPoint {
public:
    engine::Vector3 Position;
    engine::Vector3 FollowPosition() const override { return Position; }
};

enum class CameraEase { InOut, QuintOut };

// The eased share of a tween at t in 0..1 (clamped).
float CameraEased(CameraEase ease, float t);

// One critically damped smoothing step; a smoothing time of 0 is taken as a tiny one (no division by 0).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

// A shift applied after the rig has moved: a target offset in -1..1 per axis scaled by the maxima and
// smoothed with the smoothness while at rest (ZoomIn) or while moving (ZoomOut).
class CameraPositionInfluence final {
public:
    struct Data {
        float MaxHorizontal = 0.0f;
        float MaxVertical = 0.0f;
        float SmoothnessAtRest = 0.0f;
        float SmoothnessMoving = 0.0f;
    };
    Data Settings;

    void SetOffset(engine::Vector3 offset) { _targetOffset = offset; }
    engine::Vector3 TargetOffset() const { return _targetOffset; }
    engine::Vector2 Influence() const { return _influence; }
    engine::Vector2 Apply(float deltaTime);
    void Reset();

private:
    engine::Vector3 _targetOffset;
    engine::Vector2 _influence;
    engine::Vector2 _velocity;
};

// A change of the view height: magnitude 0..1 picks a height between the bounds, reached smoothly.
// Only a frame after a new magnitude adjusts the height (dirty flag).
class CameraZoomInfluence final {
public:
    float ZoomInSmoothness = 1.0f;
    float ZoomOutSmoothness = 1.0f;
    float MinScreenHeight = 0.0f;
    float MaxScreenHeight = 0.0f;

    void SetMagnitude(float magnitude) {
        _magnitude = magnitude;
        _isDirty = true;
    }
    float Magnitude() const { return _magnitude; }
    // The height change so far plus this influence's share.
    float AdjustSize(float deltaTime, float currentHeight, float originalDelta);
    void Reset();

private:
    float _magnitude = 0.0f;
    float _zoomVelocity = 0.0f;
    float _previousHeight = 0.0f;
    bool _isDirty = false;
};

// A displacement added to the view after the boundaries (a shake may briefly show past the arena's edge).
class ICameraViewOffset {
public:
    virtual ~ICameraViewOffset() = default;
    // Advances by the frame and returns this frame's displacement.
    virtual engine::Vector2 Advance(float deltaTime) = 0;
    // This frame's turn of the view in degrees per axis, as of the latest Advance.
    virtual engine::Vector3 Rotation() const { return {}; }
};

class CameraRig final {
public:
    using TargetId = std::uint32_t;
    static constexpr float MinimumSize = 0.01f;

    struct Boundaries {
        float Top = 0.0f, Bottom = 0.0f, Left = 0.0f, Right = 0.0f;
        bool Enabled = false;
    };

    // Aspect = view width / height; a non-positive aspect is taken as 1.
    explicit CameraRig(float aspect = 16.0f / 9.0f);

    void AttachCamera(engine::Camera* camera) { _camera = camera; }
    engine::Camera* AttachedCamera() const { return _camera; }
    void SetAspect(float aspect) { _aspect = aspect > 0.0f ? aspect : 1.0f; }
    float Aspect() const { return _aspect; }

    // The follow smoothness is the smoothing time per axis in seconds (0: the view snaps).
    float HorizontalFollowSmoothness = 0.15f;
    float VerticalFollowSmoothness = 0.15f;
    Boundaries NumericBoundaries;
    // The view's tilt about the x axis in degrees; the view offset's turn adds to it.
    float TiltDegrees = 0.0f;

    TargetId AddTarget(const IFollowPoint& point, float horizontal, float vertical, float duration);
    // Fades the target's weight to 0 over the duration, then forgets it (0: at once).
    void RemoveTarget(const IFollowPoint& point, float duration);
    void RemoveAllTargets(float duration);
    void AdjustInfluence(TargetId id, float horizontal, float vertical, float duration);
    // Points the record at another point, keeping its weight.
    bool SwitchTarget(TargetId id, const IFollowPoint& point);
    bool HasTarget(TargetId id) const;
    // The point the record follows; none once it is forgotten.
    const IFollowPoint* TargetPoint(TargetId id) const;
    bool IsFollowing(const IFollowPoint& point) const;
    std::size_t TargetCount() const { return _targets.size(); }

    void Zoom(float size, float duration, CameraEase ease);
    void MoveInstantly(engine::Vector2 position);
    // Snaps to the targets and/or stops the zoom tween and clears the influences' state.
    void Reset(bool centerOnTargets, bool resetSize, bool resetExtensions);

    void AddPositionInfluence(CameraPositionInfluence& influence) {
        _positionInfluences.push_back(&influence);
    }
    void AddZoomInfluence(CameraZoomInfluence& influence) { _zoomInfluences.push_back(&influence); }
    // Referenced, not owned; nullptr removes it.
    void SetViewOffset(ICameraViewOffset* offset) { _viewOffset = offset; }

    // One frame: target blends, follow, zoom, influences, boundaries, then the attached camera.
    void Update(float deltaTime);

    // The followed position without influences (the rig's local position).
    engine::Vector2 LocalPosition() const { return _position; }
    engine::Vector2 SummedInfluences() const { return _influenceSum; }
    // Where the view is centred this frame, after influences, boundaries and the view offset.
    engine::Vector2 ViewCenter() const { return _viewCenter; }
    // Half the view's height in world units.
    float Size() const { return _size; }
    // The view's turn this frame (Euler degrees): the tilt plus the view offset's turn.
    engine::Vector3 ViewRotation() const { return _viewRotation; }
    engine::Vector2 VisibleSize() const { return {2.0f * _size * _aspect, 2.0f * _size}; }

private:
    struct Target {
        TargetId Id = 0;
        const IFollowPoint* Point = nullptr;
        engine::Vector2 From, To, Weight;
        float Elapsed = 0.0f, Duration = 0.0f;
        bool Removing = false;
    };
    struct ZoomTween {
        float From = 0.0f, To = 0.0f, Elapsed = 0.0f, Duration = 0.0f;
        CameraEase Ease = CameraEase::InOut;
    };

    Target* Find(TargetId id);
    const Target* Find(TargetId id) const;
    void BlendTo(Target& target, engine::Vector2 weight, float duration);
    std::optional<engine::Vector2> Framed() const;
    engine::Vector2 Clamped(engine::Vector2 center) const;

    float _aspect;
    engine::Camera* _camera = nullptr;
    std::vector<Target> _targets;
    TargetId _lastId = 0;
    std::optional<ZoomTween> _zoom;
    std::vector<CameraPositionInfluence*> _positionInfluences;
    std::vector<CameraZoomInfluence*> _zoomInfluences;
    ICameraViewOffset* _viewOffset = nullptr;
    engine::Vector2 _position, _velocity, _influenceSum, _viewCenter;
    engine::Vector3 _viewRotation;
    float _size = 5.0f;
};

}  // namespace skyrend::presentation
