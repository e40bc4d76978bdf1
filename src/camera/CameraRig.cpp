/*
 * Turns weighted follow points, zoom requests and influences into one view centre, size and
 * rotation per frame. Calls such as AddTarget and Zoom record a blend or tween that Update
 * advances, or act at once when the duration is 0. _position is the smoothed follow and is carried
 * from frame to frame unclamped, while _viewCenter is rebuilt from it. Update settles the size
 * before the centre, because the clamp depends on how much is visible.
 */
#include "camera/CameraRig.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace skyrend::presentation {
namespace {

// Keeps 2 / smoothTime finite. At this value a frame of 1/60 s closes more than 99.9% of the gap,
// which looks like a snap.
constexpr float MinimumSmoothTime = 0.0001f;

}  // namespace

// QuintOut does most of its travel early: t = 0.5 already gives 0.96875. InOut joins two parabolas
// at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float CameraEased(CameraEase ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (ease == CameraEase::QuintOut) {
        const float u = 1.0f - t;
        return 1.0f - u * u * u * u * u;
    }
    return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
}

// The caller keeps the velocity between steps, one for each smoothed value. From 0 towards 10 at
// rest, with a smoothing time of 0.15 and a step of 0.015, x is 0.2 and decay about 0.819, so the
// value moves to about 0.17 and the velocity rises to about 21.8.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // A paused frame changes neither value nor velocity, and the division by deltaTime below stays
    // valid.
    if (deltaTime <= 0.0f) {
        return current;
    }
    smoothTime = std::max(MinimumSmoothTime, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        // Comes out as 0, since the result was just set to the target, so the next step starts
        // from rest.
        velocity = (result - target) / deltaTime;
    }
    return result;
}

engine::Vector2 CameraPositionInfluence::Apply(float deltaTime) {
    engine::Vector2 goal;
    if (!(_targetOffset == engine::Vector3{})) {
        // With maxima of 4 and 3, an offset of (0.5, -2) aims at (2, -3): the -2 is cut to -1
        // first.
        goal = {std::clamp(_targetOffset.x, -1.0f, 1.0f) * Settings.MaxHorizontal,
                std::clamp(_targetOffset.y, -1.0f, 1.0f) * Settings.MaxVertical};
    }
    // Judged by the velocity the previous step left, and picked once before either axis moves, so
    // both axes use the same time.
    const float smoothTime =
        _velocity.SqrMagnitude() > 0.0f ? Settings.SmoothnessMoving : Settings.SmoothnessAtRest;
    _influence.x = SmoothDamp(_influence.x, goal.x, _velocity.x, smoothTime, deltaTime);
    _influence.y = SmoothDamp(_influence.y, goal.y, _velocity.y, smoothTime, deltaTime);
    return _influence;
}

// Also forgets the offset, so the shift drops to zero without easing and stays there until the
// next SetOffset.
void CameraPositionInfluence::Reset() {
    _targetOffset = {};
    _influence = {};
    _velocity = {};
}

float CameraZoomInfluence::AdjustSize(float deltaTime, float currentHeight, float originalDelta) {
    if (!_isDirty) {
        return originalDelta;
    }
    // The height has not changed since the last adjustment, so speed left over from then no longer
    // matches any motion.
    if (_previousHeight == currentHeight) {
        _zoomVelocity = 0.0f;
    }
    // The bounds may be given in either order, but std::clamp needs low <= high. With a minimum of
    // 20, a maximum of 10 and a magnitude of 0.25 the goal is 17.5.
    const float low = std::min(MinScreenHeight, MaxScreenHeight);
    const float high = std::max(MinScreenHeight, MaxScreenHeight);
    const float goal =
        std::clamp(MinScreenHeight + _magnitude * (MaxScreenHeight - MinScreenHeight), low, high);
    const float smoothTime = goal < currentHeight ? ZoomInSmoothness : ZoomOutSmoothness;
    const float next = SmoothDamp(currentHeight, goal, _zoomVelocity, smoothTime, deltaTime);
    _isDirty = false;
    _previousHeight = currentHeight;
    return (next - currentHeight) + originalDelta;
}

// Leaves the influence clean as well as at magnitude 0, so it does not pull the height to
// MinScreenHeight until a magnitude is set again.
void CameraZoomInfluence::Reset() {
    _magnitude = 0.0f;
    _zoomVelocity = 0.0f;
    _previousHeight = 0.0f;
    _isDirty = false;
}

CameraRig::CameraRig(float aspect) : _aspect(aspect > 0.0f ? aspect : 1.0f) {
    _targets.reserve(8);
    _positionInfluences.reserve(4);
    _zoomInfluences.reserve(2);
}

CameraRig::TargetId CameraRig::AddTarget(const IFollowPoint& point, float horizontal, float vertical,
                                         float duration) {
    Target target;
    // Ids start at 1, which leaves 0 free to mean no target. Adding a point twice makes two
    // records with separate ids.
    target.Id = ++_lastId;
    target.Point = &point;
    BlendTo(target, {horizontal, vertical}, duration);
    _targets.push_back(target);
    return target.Id;
}

void CameraRig::BlendTo(Target& target, engine::Vector2 weight, float duration) {
    // Starts from the weight reached so far, so a blend interrupted at 0.4 goes on from 0.4
    // without a jump.
    target.From = target.Weight;
    target.To = weight;
    target.Elapsed = 0.0f;
    target.Duration = std::max(0.0f, duration);
    if (target.Duration == 0.0f) {
        target.Weight = weight;
    }
}

// Acts on each record of the point. During a fade the point is still asked for its position, so it
// must outlive the duration.
void CameraRig::RemoveTarget(const IFollowPoint& point, float duration) {
    for (auto& target : _targets) {
        if (target.Point == &point) {
            target.Removing = true;
            BlendTo(target, {}, duration);
        }
    }
    if (duration <= 0.0f) {
        std::erase_if(_targets, [&point](const Target& t) { return t.Point == &point; });
    }
}

void CameraRig::RemoveAllTargets(float duration) {
    if (duration <= 0.0f) {
        _targets.clear();
        return;
    }
    for (auto& target : _targets) {
        target.Removing = true;
        BlendTo(target, {}, duration);
    }
}

void CameraRig::AdjustInfluence(TargetId id, float horizontal, float vertical, float duration) {
    if (Target* target = Find(id)) {
        BlendTo(*target, {horizontal, vertical}, duration);
    }
}

bool CameraRig::SwitchTarget(TargetId id, const IFollowPoint& point) {
    Target* target = Find(id);
    if (target == nullptr) {
        return false;
    }
    // The framed spot jumps to the new point, but the view glides there, because Update smooths
    // the position.
    target->Point = &point;
    return true;
}

bool CameraRig::HasTarget(TargetId id) const {
    return Find(id) != nullptr;
}

const IFollowPoint* CameraRig::TargetPoint(TargetId id) const {
    const Target* target = Find(id);
    return target != nullptr ? target->Point : nullptr;
}

// A target that is fading out no longer counts here, though HasTarget still finds it until it is
// erased.
bool CameraRig::IsFollowing(const IFollowPoint& point) const {
    return std::any_of(_targets.begin(), _targets.end(),
                       [&point](const Target& t) { return t.Point == &point && !t.Removing; });
}

// The pointer leads into _targets and holds until a target is added or erased.
CameraRig::Target* CameraRig::Find(TargetId id) {
    auto it = std::find_if(_targets.begin(), _targets.end(), [id](const Target& t) { return t.Id == id; });
    return it == _targets.end() ? nullptr : &*it;
}

const CameraRig::Target* CameraRig::Find(TargetId id) const {
    return const_cast<CameraRig*>(this)->Find(id);
}

void CameraRig::Zoom(float size, float duration, CameraEase ease) {
    size = std::max(MinimumSize, size);
    if (duration <= 0.0f) {
        // Drops a running tween, which would otherwise overwrite the new size in the next Update.
        _zoom.reset();
        _size = size;
        return;
    }
    _zoom = ZoomTween{_size, size, 0.0f, duration, ease};
}

void CameraRig::MoveInstantly(engine::Vector2 position) {
    _position = position;
    // Speed from before the jump would carry the view away from the new position.
    _velocity = {};
    _viewCenter = Clamped(_position + _influenceSum);
}

void CameraRig::Reset(bool centerOnTargets, bool resetSize, bool resetExtensions) {
    if (centerOnTargets) {
        if (const auto framed = Framed()) {
            MoveInstantly(*framed);
        }
    }
    if (resetSize) {
        // The size stays where the tween had brought it; no earlier size is restored.
        _zoom.reset();
    }
    if (resetExtensions) {
        for (auto* influence : _positionInfluences) influence->Reset();
        for (auto* influence : _zoomInfluences) influence->Reset();
        _influenceSum = {};
    }
}

// Averages each axis by its own weights: x = 0 with weight 1 and x = 10 with weight 3 give 7.5.
// Because the sum is divided by the weight, a lone target that fades out holds the view in place
// instead of pulling it towards the origin.
std::optional<engine::Vector2> CameraRig::Framed() const {
    engine::Vector2 sum, weight;
    for (const auto& target : _targets) {
        const engine::Vector3 p = target.Point->FollowPosition();
        sum.x += p.x * target.Weight.x;
        sum.y += p.y * target.Weight.y;
        weight += target.Weight;
    }
    if (weight.x <= 0.0f && weight.y <= 0.0f) {
        return std::nullopt;
    }
    // An axis without weight keeps the current position on that axis.
    return engine::Vector2{weight.x > 0.0f ? sum.x / weight.x : _position.x,
                           weight.y > 0.0f ? sum.y / weight.y : _position.y};
}

engine::Vector2 CameraRig::Clamped(engine::Vector2 center) const {
    if (!NumericBoundaries.Enabled) {
        return center;
    }
    const auto& b = NumericBoundaries;
    const engine::Vector2 half = VisibleSize() * 0.5f;
    const auto clampAxis = [](float value, float low, float high, float halfView) {
        // A view wider than the bounds is centred on them.
        if (high - low <= 2.0f * halfView) {
            return (low + high) * 0.5f;
        }
        // With bounds of -20 and 20 and half a view of 8, the centre stays within -12 and 12. The
        // branch above also keeps std::clamp from getting a low end above its high end.
        return std::clamp(value, low + halfView, high - halfView);
    };
    return {clampAxis(center.x, b.Left, b.Right, half.x), clampAxis(center.y, b.Bottom, b.Top, half.y)};
}

void CameraRig::Update(float deltaTime) {
    deltaTime = std::max(0.0f, deltaTime);
    for (auto& target : _targets) {
        if (target.Elapsed < target.Duration) {
            target.Elapsed = std::min(target.Duration, target.Elapsed + deltaTime);
            target.Weight = engine::Vector2::Lerp(target.From, target.To, target.Elapsed / target.Duration);
        } else {
            target.Weight = target.To;
        }
    }
    // Runs before framing, so a point whose fade has ended is not asked for its position again.
    std::erase_if(_targets, [](const Target& t) { return t.Removing && t.Elapsed >= t.Duration; });

    if (const auto framed = Framed()) {
        _position.x = SmoothDamp(_position.x, framed->x, _velocity.x, HorizontalFollowSmoothness, deltaTime);
        _position.y = SmoothDamp(_position.y, framed->y, _velocity.y, VerticalFollowSmoothness, deltaTime);
    }

    if (_zoom) {
        _zoom->Elapsed = std::min(_zoom->Duration, _zoom->Elapsed + deltaTime);
        const float t = CameraEased(_zoom->Ease, _zoom->Elapsed / _zoom->Duration);
        // Sets the size outright, so while a tween runs it replaces what the zoom influences added
        // in the frame before. Without a tween their changes build up.
        _size = _zoom->From + (_zoom->To - _zoom->From) * t;
        if (_zoom->Elapsed >= _zoom->Duration) {
            _zoom.reset();
        }
    }
    float heightDelta = 0.0f;
    for (auto* influence : _zoomInfluences) {
        // Each influence measures from the same height and adds its share: +0.4 and -0.1 make
        // +0.3, which raises the half-height by 0.15.
        heightDelta = influence->AdjustSize(deltaTime, 2.0f * _size, heightDelta);
    }
    _size = std::max(MinimumSize, _size + heightDelta * 0.5f);

    _influenceSum = {};
    for (auto* influence : _positionInfluences) {
        _influenceSum += influence->Apply(deltaTime);
    }
    _viewCenter = Clamped(_position + _influenceSum);
    _viewRotation = {TiltDegrees, 0.0f, 0.0f};
    if (_viewOffset != nullptr) {
        // Advance must come before Rotation, which reports the turn as of the latest Advance.
        _viewCenter += _viewOffset->Advance(deltaTime);
        _viewRotation += _viewOffset->Rotation();
    }

    if (_camera != nullptr) {
        _camera->orthographicSize = _size;
        auto& transform = _camera->GetTransform();
        const engine::Vector3 at = transform.GetPosition();
        // The camera keeps its own depth; the rig moves it in x and y alone.
        transform.SetPosition({_viewCenter.x, _viewCenter.y, at.z});
        transform.SetRotation(engine::Quaternion::Euler(_viewRotation));
    }
}

}  // namespace skyrend::presentation
