#pragma once
// Contexts are scene components that own a container and decide when it is filled and injected:
// the project context (one per run), a scene context per scene, and object contexts on scene objects.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/Installers.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace zarvo {

class Context : public ZarvoBehaviour {
public:
    // The designer lists. A null entry stands for a missing one.
    void ListInstaller(MonoInstaller* installer) { _installers.push_back(installer); }
    template <class T>
    void ListComponent(T* component) {
        _components.push_back(component == nullptr ? Entry{} : Entry::For(*component));
    }
    std::size_t InstallerCount() const { return _installers.size(); }
    std::size_t ComponentCount() const { return _components.size(); }

    virtual void InstallBindings() = 0;
    virtual void Inject() = 0;
    void InstallInject() {
        InstallBindings();
        Inject();
    }

protected:
    // A listed component with what the container needs to inject it by its exact type.
    struct Entry {
        engine::Object* object = nullptr;
        ObjectRef ref;
        template <class T>
        static Entry For(T& component) {
            TypeOf<T>();
            return Entry{&component, ObjectRef::From<T>(Unowned(component))};
        }
        bool Exists() const { return engine::IsAlive(object); }
    };

    void InstallAll(IContainer& container, bool warnMissing);
    void InjectComponents(IContainer& container, bool reportMissing);
    void DelayInjectComponents(IContainer& container);
    // Common destruction step: the listed components leave the frame ticker.
    void RemoveComponentsFromTicker();

    std::vector<MonoInstaller*> _installers;
    std::vector<Entry> _components;
};

}  // namespace zarvo
