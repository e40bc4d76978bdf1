#pragma once
// Installers add bindings to a context's container. Every installer of the system derives from
// MonoInstaller (a scene component listed on a context).

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/SceneContainerSlot.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace zarvo {

class IInstaller {
public:
    virtual ~IInstaller() = default;
    virtual void InstallBindings(IContainer& container) = 0;
};

class MonoInstaller : public ZarvoBehaviour, public IInstaller {};

// For objects that must be (re)injected with the current scene's bindings; derived installers call
// these from their own start step.
class DelayInstaller : public MonoInstaller {
protected:
    // The object bound as TInjectable gets its [DelayInject] properties from the scene container.
    template <class TContractor, class TInjectable>
    void DelayInject() {
        IContainer* scene = SceneContainerSlot::Get();
        if (scene == nullptr) return ReportMissingScene("DelayInject");
        scene->DelayInject<TContractor, TInjectable>();
    }

    template <class TContractor, class TInjectable>
    void DelayInstallInject(std::shared_ptr<TContractor> instance) {
        IContainer* scene = SceneContainerSlot::Get();
        if (scene == nullptr) return ReportMissingScene("DelayInstallInject");
        scene->Bind<TContractor>().AsSingle(std::move(instance));
        scene->DelayInject<TContractor, TInjectable>();
    }

private:
    void ReportMissingScene(const char* operation) const;
};

// Marks itself to survive scene loads; plain services start their routines on it.
class CoroutineStarter : public ZarvoBehaviour {
protected:
    void Awake() override;
};

class CoroutineInstaller : public MonoInstaller {
public:
    explicit CoroutineInstaller(CoroutineStarter* starter = nullptr) : _starter(starter) {}
    void SetStarter(CoroutineStarter* starter) { _starter = starter; }
    void InstallBindings(IContainer& container) override;

private:
    CoroutineStarter* _starter;
};

}  // namespace zarvo
