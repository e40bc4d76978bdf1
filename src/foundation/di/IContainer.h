#pragma once
// The dependency-injection container interface. Typed operations are templates over a small virtual
// core that works on type ids and untyped object references.

#include <memory>
#include <string>

#include "foundation/di/BindCondition.h"
#include "foundation/di/ContainerRef.h"
#include "foundation/di/Exceptions.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Providers.h"
#include "foundation/util/Reflection.h"

namespace zarvo {

template <class... Contracts>
class ContainerBinder;

class IContainer : public IDisposable {
public:
    // --- virtual core ---
    virtual ObjectRef Get(TypeId contract) = 0;
    virtual std::shared_ptr<BindConditionBase> Register(TypeId contract,
                                                        std::shared_ptr<IProvider> provider) = 0;
    virtual void Release(TypeId contract) = 0;
    virtual ObjectRef Inject(const ObjectRef& instance) = 0;
    virtual ObjectRef DelayInject(const ObjectRef& instance) = 0;
    virtual void DelayInject(TypeId injectable) = 0;
    virtual void Parent(IContainer* container) = 0;
    virtual IContainer* GetParent() const = 0;
    virtual void LateInitialize() = 0;
    virtual void DisposeTickers() = 0;
    virtual void AddNonLazyObject(const BindConditionBase& bindCondition) = 0;
    virtual void CreateNoNLazyObjects() = 0;
    virtual void CreateCrossLink(IContainer* container) = 0;
    // The cached single instance of a contract held by this container itself, if any.
    virtual ObjectRef GetCachedInstance(TypeId contract) const = 0;

    // --- typed operations ---
    template <class TContractor>
    ContainerBinder<TContractor> Bind();

    template <class TContractor>
    BindCondition<TContractor> BindSelf();

    // The resolved object; fails when there is none.
    template <class TContractor>
    std::shared_ptr<TContractor> Build() {
        ObjectRef ref = Get(TypeIdOf<TContractor>());
        if (!ref) {
            throw NullReferenceException("Instance failed to be built! Must be register! Type: " +
                                         TypeOf<TContractor>().Name);
        }
        return ref.As<TContractor>();
    }

    // The resolved object, or nullptr when unbound.
    template <class TContract>
    std::shared_ptr<TContract> Get() {
        return Get(TypeIdOf<TContract>()).template As<TContract>();
    }

    template <class TContractor>
    void Release() {
        Release(TypeIdOf<TContractor>());
    }

    // `instance` after property injection and lifecycle registration.
    template <class TContractor>
    std::shared_ptr<TContractor> Inject(std::shared_ptr<TContractor> instance) {
        TypeOf<TContractor>();
        return Inject(ObjectRef::From<TContractor>(std::move(instance))).template As<TContractor>();
    }
    // Injects an object owned elsewhere (a scene component); the container does not keep it alive.
    template <class TContractor>
    TContractor& Inject(TContractor& instance) {
        Inject<TContractor>(Unowned(instance));
        return instance;
    }

    template <class TContractor>
    std::shared_ptr<TContractor> DelayInject(std::shared_ptr<TContractor> instance) {
        TypeOf<TContractor>();
        return DelayInject(ObjectRef::From<TContractor>(std::move(instance))).template As<TContractor>();
    }
    template <class TContractor>
    TContractor& DelayInject(TContractor& instance) {
        DelayInject<TContractor>(Unowned(instance));
        return instance;
    }

    // Delayed injection of the object bound as FInjectable.
    template <class TContractor, class FInjectable>
    void DelayInject() {
        DelayInject(TypeIdOf<FInjectable>());
    }

    template <class T>
    BindCondition<T> Register(TypeId contract, std::shared_ptr<IProvider> provider) {
        return BindCondition<T>(Register(contract, std::move(provider)));
    }
};

// Fluent binder: Bind<IA>().Bind<IB>().AsSingle<C>() binds every contract of the chain.
template <class... Contracts>
class ContainerBinder {
    using Last = std::tuple_element_t<sizeof...(Contracts) - 1, std::tuple<Contracts...>>;

public:
    explicit ContainerBinder(IContainer* container) : _container(container) {}

    // One lazily created T per contract of the chain (separate instances).
    template <class T>
    BindCondition<Last> AsSingle() {
        static_assert((std::is_base_of_v<Contracts, T> && ...) || (std::is_same_v<Contracts, T> && ...),
                      "T must implement every contract of the chain");
        std::shared_ptr<BindConditionBase> last;
        ((last =
              _container->Register(TypeIdOf<Contracts>(), std::make_shared<DefaultProvider<Contracts, T>>())),
         ...);
        return BindCondition<Last>(last);
    }

    // The given object for every contract of the chain.
    template <class T>
    BindCondition<Last> AsSingle(std::shared_ptr<T> instance) {
        if (!instance) throw NullReferenceException("Instance cannot be null! Type: " + TypeOf<T>().Name);
        std::shared_ptr<BindConditionBase> last;
        ((last = _container->Register(TypeIdOf<Contracts>(),
                                      std::make_shared<SingleProvider<Contracts, T>>(instance))),
         ...);
        return BindCondition<Last>(last);
    }
    // An object owned elsewhere (a scene component): bound without ownership.
    template <class T>
    BindCondition<Last> AsSingle(T& instance) {
        return AsSingle<T>(Unowned(instance));
    }

    // A new T for every resolution; only the last contract of a chain is bound.
    template <class T>
    BindCondition<Last> AsTransient() {
        static_assert(std::is_base_of_v<Last, T> || std::is_same_v<Last, T>, "T must implement the contract");
        return BindCondition<Last>(
            _container->Register(TypeIdOf<Last>(), std::make_shared<TransientProvider<Last, T>>()));
    }

    // One copy of a scene-object template, cached after creation; only the last contract of a chain is bound.
    template <class T>
    BindCondition<Last> AsPrefab(const engine::Prefab* prefab, bool dontDestroyOnLoad) {
        static_assert(std::is_base_of_v<engine::Component, T>, "AsPrefab binds a scene component");
        if (prefab == nullptr)
            throw NullReferenceException("Invalid prefab reference! Type: " + TypeOf<Last>().Name);
        return BindCondition<Last>(_container->Register(
            TypeIdOf<Last>(), std::make_shared<PrefabProvider<Last, T>>(prefab, dontDestroyOnLoad)));
    }

    // A provider made by the caller; only the last contract of a chain is bound.
    template <class T>
    BindCondition<Last> ToFactory(std::shared_ptr<IProvider> provider) {
        static_assert(std::is_base_of_v<Last, T> || std::is_same_v<Last, T>, "T must implement the contract");
        return BindCondition<Last>(_container->Register(TypeIdOf<Last>(), std::move(provider)));
    }

    template <class T>
    ContainerBinder<Contracts..., T> Bind() {
        return ContainerBinder<Contracts..., T>(_container);
    }

    IContainer* Container() const { return _container; }

private:
    IContainer* _container;
};

template <class TContractor>
ContainerBinder<TContractor> IContainer::Bind() {
    return ContainerBinder<TContractor>(this);
}

template <class TContractor>
BindCondition<TContractor> IContainer::BindSelf() {
    return Bind<TContractor>().template AsSingle<TContractor>();
}

}  // namespace zarvo
