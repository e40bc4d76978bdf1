#pragma once
// Places a point at a per-axis blend between where it started and where a target is: the gameplay
// camera puts one on the audio listener, so sounds are heard from the camera's position (in depth only
// partly while spectating). Main thread only; the target is referenced, not owned.

#include "camera/CameraRig.h"
#include "engine/Math.h"

namespace skyrend::presentation {

class MirrorPosition final {
public:
    explicit MirrorPosition(engine::Vector3 originalPosition) : _originalPosition(originalPosition) {}

    // nullptr: follows nothing.
    void SetMirrorTarget(const IFollowPoint* target) { _mirrorTarget = target; }
    const IFollowPoint* MirrorTarget() const { return _mirrorTarget; }
    engine::Vector3 OriginalPosition() const { return _originalPosition; }

    bool MirrorX = false, MirrorY = false, MirrorZ = false;
    // 0: the starting coordinate, 1: the target's.
    float RatioX = 1.0f, RatioY = 1.0f, RatioZ = 1.0f;

    // The point's position this frame from its current one; without a target, the current one.
    engine::Vector3 Follow(engine::Vector3 current) const;

private:
    engine::Vector3 _originalPosition;
    const IFollowPoint* _mirrorTarget = nullptr;
};

}  // namespace skyrend::presentation
