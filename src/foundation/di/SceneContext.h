#pragma once
// One per scene: its container is a child of the project container and becomes the current scene
// container when the context starts.

#include <memory>

#include "foundation/di/Container.h"
#include "foundation/di/Context.h"

namespace zarvo {

class SceneContext : public Context {
public:
    IContainer* GetContainer() const { return _container.get(); }

    void InstallBindings() override;
    void Inject() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnProjectReady();

    std::unique_ptr<Container> _container;
    bool _listening = false;
};

}  // namespace zarvo
