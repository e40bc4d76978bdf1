#pragma once
// The project context: created on first use from the resource "Context/ProjectContext", kept across
// scene loads, holding the root container for the whole run.

#include <memory>

#include "foundation/di/Container.h"
#include "foundation/di/Context.h"
#include "foundation/signals/ProjectInstalledSignal.h"

namespace zarvo {

class ProjectContext : public Context {
public:
    static constexpr const char* ProjectContextPath = "Context/ProjectContext";

    // The root container; creates the project context on first use (or when the earlier one is gone).
    static IContainer& ProjectContainer();
    static IContainer* SceneContainer();
    static void SetSceneContainer(IContainer* container);
    static ProjectInstalledSignal* ReadySignal();
    static bool Ready();
    static ProjectContext* Instance();

    void InstallBindings() override;
    void Inject() override;

protected:
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    struct State;
    static State& GetState();
    static void Cleanup();
};

}  // namespace zarvo
