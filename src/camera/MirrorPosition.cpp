/*
 * Moves the mirrored axes along the line from the starting position to the target's, and leaves
 * the others at their current coordinate.
 */
#include "camera/MirrorPosition.h"

namespace skyrend::presentation {
namespace {

// With an original of 2, a target of 10 and a ratio of 0.25 the result is 4.
float Axis(bool mirrored, float current, float original, float target, float ratio) {
    return mirrored ? original + (target - original) * ratio : current;
}

}  // namespace

engine::Vector3 MirrorPosition::Follow(engine::Vector3 current) const {
    if (_mirrorTarget == nullptr) return current;
    const engine::Vector3 target = _mirrorTarget->FollowPosition();
    return {Axis(MirrorX, current.x, _originalPosition.x, target.x, RatioX),
            Axis(MirrorY, current.y, _originalPosition.y, target.y, RatioY),
            Axis(MirrorZ, current.z, _originalPosition.z, target.z, RatioZ)};
}

}  // namespace skyrend::presentation
