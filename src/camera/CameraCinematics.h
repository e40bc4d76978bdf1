#pragma once
// Short camera flights: the view eases from where it is to each target in turn (position and
// half-height), holds there, then moves on; after the last target it stays where the flight ended.
// While playing it places the rig every frame, ahead of the rig's own follow. Main thread only; the
// targets' points are referenced, not owned.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "camera/CameraRig.h"

namespace skyrend::presentation {

class CameraCinematics final {
public:
    struct Target {
        const IFollowPoint* Point = nullptr;
        float EaseInDuration = 0.0f;
        float HoldDuration = 0.0f;
        float Zoom = 0.0f;  // half-height in world units reached at the target
        CameraEase Ease = CameraEase::InOut;
        // Sent to the scene when the target is reached; empty for none.
        std::string Message;
        std::string MessageArgument;
    };

    explicit CameraCinematics(CameraRig& rig) : _rig(rig) {}

    // insertIndex -1 (or past the end) appends.
    void AddTarget(const IFollowPoint& point, float easeInDuration, float holdDuration, float zoom,
                   CameraEase ease, std::string message, std::string messageArgument, int insertIndex = -1);
    // Also stops a flight in progress: it has nowhere to go.
    void ClearTargets();
    // Starts from the first target; no effect without targets.
    void Play();
    void Stop();
    bool IsPlaying() const { return _current.has_value(); }
    std::span<Target> Targets() { return _targets; }
    std::span<const Target> Targets() const { return _targets; }

    // Advances the flight by a frame and places the rig; call before the rig's update.
    void Update(float deltaTime);

private:
    void Begin(std::size_t index);

    CameraRig& _rig;
    std::vector<Target> _targets;
    std::optional<std::size_t> _current;
    float _elapsed = 0.0f;
    engine::Vector2 _fromPosition;
    float _fromSize = 0.0f;
};

}  // namespace skyrend::presentation
