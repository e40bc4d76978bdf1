#pragma once
// A context on a scene object: its container hangs below the current scene container and is
// re-parented one frame after every change of the active scene.

#include <memory>
#include <optional>

#include "engine/Event.h"
#include "foundation/di/Container.h"
#include "foundation/di/Context.h"
#include "foundation/di/ZarvoCoroutine.h"

namespace zarvo {

class GameObjectContext : public Context {
public:
    explicit GameObjectContext(bool manualInjection = false) : _manualInjection(manualInjection) {}

    IContainer* GetContainer() const { return _container.get(); }
    // Injects now when the context waits for manual injection.
    void ManualInject();
    // This context's container consults `crossLink`'s container first (one way).
    void CreateCrossLink(GameObjectContext& crossLink);

    void InstallBindings() override;
    void Inject() override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnProjectReady();
    void InstallMaybeInject();
    void OnActiveSceneChanged();
    engine::Routine ReparentNextFrame();

    std::unique_ptr<Container> _container;
    std::optional<ZarvoCoroutine> _delayInjectionRoutine;
    bool _listeningForReady = false;
    std::optional<engine::EventToken> _sceneChangedToken;
    bool _manualInjection;
};

}  // namespace zarvo
