/*
 * Passes each aim angle fired on the signal to the model's animator. The constructor subscribes
 * with a plain `this`, so Dispose, which the destructor also calls, has to remove that listener
 * before the object goes.
 */
#include "presentation/robots/RobotAnimator.h"

#include "engine/animation/Animator.h"
#include "foundation/logging/IZarvoLog.h"

namespace skyrend::presentation {

// Hashed once and shared by all instances, so no string lookup is needed for each angle change.
const int RobotAnimator::AngleParameter = engine::Animator::StringToHash("Angle");

RobotAnimator::RobotAnimator(std::shared_ptr<zarvo::IZarvoLog> logger,
                             std::shared_ptr<ActorAngleChangedSignal> angle, engine::Animator* animator)
    : _animator(animator), _angle(std::move(angle)) {
    if (_angle) {
        _angle->AddListener({this, &RobotAnimator::OnAngleChanged});
    } else if (logger) {
        logger->LogError("Actor angle changed signal not injected", {});
    }
}

void RobotAnimator::Describe(zarvo::TypeBuilder<RobotAnimator>& t) {
    t.Name("Skyrend.RobotAnimator").Base<IActorAnimator>();
    t.Constructor<std::shared_ptr<zarvo::IZarvoLog>, std::shared_ptr<ActorAngleChangedSignal>,
                  engine::Animator*>();
}

void RobotAnimator::Dispose() {
    // Resetting the signal afterwards makes a second Dispose do nothing, as when the owner
    // disposes first and the destructor follows.
    if (_angle) _angle->RemoveListener({this, &RobotAnimator::OnAngleChanged});
    _angle.reset();
}

void RobotAnimator::OnAngleChanged(const float& angle) {
    if (_animator != nullptr && _animator->IsActiveAndEnabled()) _animator->SetFloat(AngleParameter, angle);
}

}  // namespace skyrend::presentation
