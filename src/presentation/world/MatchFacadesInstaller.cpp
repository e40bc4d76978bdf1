/*
 * Gives each facade two factory providers that share one slot, so whichever contract is requested
 * first makes the object and the other finds it there. The pool is instead made at once and bound
 * as a finished instance under both of its types.
 */
#include "presentation/world/MatchFacadesInstaller.h"

#include <memory>
#include <type_traits>

#include "foundation/di/Providers.h"
#include "presentation/world/GameModeFacade.h"
#include "presentation/world/SessionFacade.h"
#include "presentation/world/WorldFacadePool.h"
#include "presentation/world/WorldTemplates.h"

namespace skyrend::presentation {

namespace {

// One object shared by every contract bound to the same slot; made, pulled and initialised once. The
// container does not run the lifecycle of an object that pulls its own dependencies, so this does.
template <class C, class T>
class SharedFacadeProvider final : public zarvo::ProviderBase<C, T> {
public:
    SharedFacadeProvider(std::shared_ptr<std::shared_ptr<T>> slot, zarvo::IContainer& container)
        : _slot(std::move(slot)), _container(container) {}
    zarvo::ProviderType Type() const override { return zarvo::ProviderType::AsSingle; }
    bool HasInstance() const override { return true; }
    zarvo::ObjectRef Create() override {
        // Pulling must precede Initialize, which in GameModeFacade subscribes only if the signal
        // is already there. The slot is filled last, so an exception in either step leaves it
        // empty and the next request starts again.
        if (!*_slot) {
            auto made = std::make_shared<T>();
            made->PullInject(_container);
            if constexpr (std::is_base_of_v<zarvo::IInitialize, T>) made->Initialize();
            *_slot = made;
        }
        return zarvo::ObjectRef::From<C>(std::shared_ptr<C>(*_slot));
    }

private:
    std::shared_ptr<std::shared_ptr<T>> _slot;
    zarvo::IContainer& _container;
};

template <class T, class Contract>
void BindShared(zarvo::IContainer& container) {
    // The outer pointer is what the two providers share. Copies of the inner one would each start
    // null and lead to two separate objects.
    auto slot = std::make_shared<std::shared_ptr<T>>();
    container.Bind<T>().template ToFactory<T>(std::make_shared<SharedFacadeProvider<T, T>>(slot, container));
    container.Bind<Contract>().template ToFactory<T>(
        std::make_shared<SharedFacadeProvider<Contract, T>>(slot, container));
}

}  // namespace

void MatchFacadesInstaller::InstallBindings(zarvo::IContainer& container) {
    BindShared<GameModeFacade, vireo::IGameModeFacade>(container);
    BindShared<SessionFacade, vireo::ISessionFacade>(container);
    auto pool = std::make_shared<WorldFacadePool>(PickupTemplateNames());
    container.Bind<WorldFacadePool>().AsSingle(pool);
    container.Bind<vireo::IFacadePool>().AsSingle(std::shared_ptr<vireo::IFacadePool>(pool));
}

}  // namespace skyrend::presentation
