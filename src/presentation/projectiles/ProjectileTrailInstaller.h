#pragma once
// Binds the scene's one designer-set trail as IProjectileTrail, shared by every request (not owned: the
// trail is a scene component). Without a trail nothing is bound.

#include "foundation/di/Installers.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace zarvo {
class SceneContext;
}  // namespace zarvo

namespace skyrend::presentation {

class BaseProjectileTrail;

class ProjectileTrailInstaller final : public zarvo::MonoInstaller {
public:
    BaseProjectileTrail* _projectileTrail = nullptr;

    void InstallBindings(zarvo::IContainer& container) override;
};

inline constexpr const char* TrajectoryName = "Trajectory";

// The gameplay scene's trajectory: one object TrajectoryName in `scene` carrying a fading trail line (off
// until an owner switches it on) and the installer, listed with the scene's `context`, that binds it.
engine::GameObject& AddTrajectory(engine::Scene& scene, zarvo::SceneContext& context);

}  // namespace skyrend::presentation
