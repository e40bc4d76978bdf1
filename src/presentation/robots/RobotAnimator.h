#pragma once
// The robot model's animator driver and its attachment points. The driver turns the facade's aim angle
// into the model's "Angle" parameter; the bones name the barrel (Prop1) and a second prop point.

#include <memory>

#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/util/Reflection.h"
#include "presentation/pawns/PawnBones.h"
#include "presentation/pawns/PawnSignals.h"
#include "presentation/world/ActorInstallers.h"

namespace engine {
class Animator;
}
namespace zarvo {
class IZarvoLog;
}

namespace skyrend::presentation {

class RobotAnimator final : public IActorAnimator {
public:
    static const int AngleParameter;

    // `animator` (the model's) must outlive this object or be disposed after it.
    RobotAnimator(std::shared_ptr<zarvo::IZarvoLog> logger, std::shared_ptr<ActorAngleChangedSignal> angle,
                  engine::Animator* animator);
    ~RobotAnimator() override { Dispose(); }
    RobotAnimator(const RobotAnimator&) = delete;
    RobotAnimator& operator=(const RobotAnimator&) = delete;

    void PauseAnimation() override {}
    void ShotFired() override {}
    void Dispose() override;

    static void Describe(zarvo::TypeBuilder<RobotAnimator>& t);

private:
    void OnAngleChanged(const float& angle);

    engine::Animator* _animator;
    std::shared_ptr<ActorAngleChangedSignal> _angle;
};

class RobotBones final : public zarvo::ZarvoBehaviour, public IPawnBones {
public:
    // ---- designer references ----
    engine::Transform* _prop1 = nullptr;
    engine::Transform* _prop2 = nullptr;

    engine::Transform* Hips() const override { return nullptr; }
    // The barrel: where shots, muzzle flashes and weapon sounds start.
    engine::Transform* Prop1() const override { return _prop1; }
    engine::Transform* Prop2() const override { return _prop2; }
    engine::Transform* Backpack() const override { return nullptr; }
    engine::Transform* Spine() const override { return nullptr; }
};

}  // namespace skyrend::presentation
