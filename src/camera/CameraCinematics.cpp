/*
 * Plays a queue of camera targets one after another on the rig: each is eased to, held, and
 * followed by the next. Play starts at the first target, and Update, called with the frame's time,
 * moves the rig until the last hold ends. The queue survives both that end and Stop, so it can be
 * played again.
 */
#include "camera/CameraCinematics.h"

#include <algorithm>
#include <utility>

namespace skyrend::presentation {

// The point is kept by address and must outlive its place in the queue. Negative durations become
// 0, and an insertIndex that is negative or past the end appends.
void CameraCinematics::AddTarget(const IFollowPoint& point, float easeInDuration, float holdDuration,
                                 float zoom, CameraEase ease, std::string message,
                                 std::string messageArgument, int insertIndex) {
    Target target{&point,
                  std::max(0.0f, easeInDuration),
                  std::max(0.0f, holdDuration),
                  zoom,
                  ease,
                  std::move(message),
                  std::move(messageArgument)};
    if (insertIndex < 0 || static_cast<std::size_t>(insertIndex) >= _targets.size()) {
        _targets.push_back(std::move(target));
    } else {
        _targets.insert(_targets.begin() + insertIndex, std::move(target));
    }
}

void CameraCinematics::ClearTargets() {
    _targets.clear();
    // Update indexes the queue with _current, so it must not outlast the targets.
    _current.reset();
}

void CameraCinematics::Play() {
    if (_targets.empty()) return;
    Begin(0);
}

void CameraCinematics::Stop() {
    _current.reset();
}

void CameraCinematics::Begin(std::size_t index) {
    _current = index;
    _elapsed = 0.0f;
    // Each leg starts from where the rig really is, so restarting midway causes no jump back.
    _fromPosition = _rig.LocalPosition();
    _fromSize = _rig.Size();
}

void CameraCinematics::Update(float deltaTime) {
    if (!_current) return;
    _elapsed += std::max(0.0f, deltaTime);
    const Target& target = _targets[*_current];
    const float t = target.EaseInDuration > 0.0f ? _elapsed / target.EaseInDuration : 1.0f;
    const float share = CameraEased(target.Ease, t);
    if (target.Point != nullptr) {
        // The position is read anew on each update, so a moving target is followed during the hold
        // too.
        const engine::Vector3 to = target.Point->FollowPosition();
        _rig.MoveInstantly(engine::Vector2::Lerp(_fromPosition, {to.x, to.y}, share));
    }
    // A zoom of 0 or less leaves the size alone. From size 10 to zoom 4, a share of 0.5 gives 7.
    if (target.Zoom > 0.0f) _rig.Zoom(_fromSize + (target.Zoom - _fromSize) * share, 0.0f, CameraEase::InOut);
    if (_elapsed < target.EaseInDuration + target.HoldDuration) return;
    if (*_current + 1 < _targets.size()) {
        Begin(*_current + 1);
    } else {
        _current.reset();
    }
}

}  // namespace skyrend::presentation
