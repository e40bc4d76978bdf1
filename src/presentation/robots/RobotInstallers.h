#pragma once
// The installers of a robot's two object contexts. The facade's context holds the actor signals; the
// model's context, cross-linked with the facade's when the model has loaded, makes the model's animator
// driver (hearing the facade's angle), its weapon presenter over the model's bones, and the sound and
// effect adapters the view and the weapon play through.

#include "presentation/robots/RobotAnimator.h"
#include "presentation/world/ActorInstallers.h"

namespace skyrend::presentation {

class RobotViewInstaller : public ActorVisualInstaller<RobotAnimator> {
public:
    // ---- designer reference: the model's bones ----
    RobotBones* _actorbones = nullptr;

    void InstallBindings(zarvo::IContainer& container) override;
};

class RobotFacadeInstaller : public ActorFacadeInstaller {};

}  // namespace skyrend::presentation
