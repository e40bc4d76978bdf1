#pragma once
// The game's composition registered for a test and taken back when the test ends: the project context
// prefab is bare again, so a later test that makes a project context gets an empty one, as it would had
// the composition never been registered.

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "foundation/di/ProjectContext.h"
#include "skyrend/composition/Composition.h"

namespace skyrend::test {

class ComposedProject {
public:
    ComposedProject() { app::RegisterComposition(); }
    ~ComposedProject() {
        engine::Resources::RegisterPrefab(zarvo::ProjectContext::ProjectContextPath,
                                          engine::Prefab("ProjectContext", [](engine::GameObject& object) {
                                              object.AddComponent<zarvo::ProjectContext>();
                                          }));
    }
    ComposedProject(const ComposedProject&) = delete;
    ComposedProject& operator=(const ComposedProject&) = delete;
};

}  // namespace skyrend::test
