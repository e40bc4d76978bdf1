#pragma once
// The scene slot of the dependency-injection contexts for tests that make object contexts: an empty
// project context, and the given container as the scene's while the guard lives.

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/ProjectContext.h"

namespace skyrend::presentation::test {

class SceneSlot {
public:
    explicit SceneSlot(zarvo::IContainer& scene) {
        engine::Resources::RegisterPrefab(zarvo::ProjectContext::ProjectContextPath,
                                          engine::Prefab("ProjectContext", [](engine::GameObject& object) {
                                              object.AddComponent<zarvo::ProjectContext>();
                                          }));
        zarvo::ProjectContext::ProjectContainer();
        zarvo::ProjectContext::SetSceneContainer(&scene);
    }
    ~SceneSlot() { zarvo::ProjectContext::SetSceneContainer(nullptr); }
    SceneSlot(const SceneSlot&) = delete;
    SceneSlot& operator=(const SceneSlot&) = delete;
};

}  // namespace skyrend::presentation::test
