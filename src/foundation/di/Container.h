#pragma once
// The dependency-injection container: bindings by contract type, a cache of single instances,
// constructor and property injection, lifecycle hooks, ticker registration and disposal.
// Resolution asks the cross-linked container, then the parent chain, then the own bindings, so an
// ancestor's binding shadows a descendant's. Main thread only.

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/di/IContainer.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/tickers/ITicker.h"

namespace zarvo {

class Container : public IContainer {
public:
    static constexpr int DefaultCapacity = 1000;
    // Constructor parameters nested deeper than this are treated as a dependency cycle.
    static constexpr int MaxResolutionDepth = 128;

    // The running engine's one frame-ticker registry: created by the first container constructed
    // while that engine runs, cleared by DisposeTickers or with the engine.
    static ITicker* Ticker();
    // The global logger (set by the engine logger); may be null.
    static IZarvoLog* Logger();

    explicit Container(IContainer* parentContainer = nullptr);
    ~Container() override;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    using IContainer::DelayInject;
    using IContainer::Get;
    using IContainer::Inject;
    using IContainer::Register;
    using IContainer::Release;

    ObjectRef Get(TypeId contract) override;
    std::shared_ptr<BindConditionBase> Register(TypeId contract,
                                                std::shared_ptr<IProvider> provider) override;
    void Release(TypeId contract) override;
    ObjectRef Inject(const ObjectRef& instance) override;
    ObjectRef DelayInject(const ObjectRef& instance) override;
    void DelayInject(TypeId injectable) override;
    void Parent(IContainer* container) override { _parentContainer = container; }
    IContainer* GetParent() const override { return _parentContainer; }
    void LateInitialize() override;
    void DisposeTickers() override;
    void AddNonLazyObject(const BindConditionBase& bindCondition) override;
    void CreateNoNLazyObjects() override;
    void CreateCrossLink(IContainer* container) override { _crossLinkedContainer = container; }
    ObjectRef GetCachedInstance(TypeId contract) const override;
    void Dispose() override;

private:
    ObjectRef CreateBound(TypeId contract, IProvider& provider);
    ObjectRef Construct(IProvider& provider, TypeId contract);
    ObjectRef ConstructorInject(const ConstructorInfo& form, IProvider& provider, TypeId contract);
    bool InjectProperties(const ObjectRef& object, InjectMark mark, bool recordInjected);
    void PullOrInject(const ObjectRef& object, bool recordInjected);
    void RegisterLifecycle(const ObjectRef& object);
    const std::vector<const PropertyInfo*>& MarkedProperties(const TypeInfo& type, InjectMark mark);
    void CacheInstance(TypeId contract, const ObjectRef& object);

    IContainer* _parentContainer = nullptr;
    std::unordered_map<TypeId, std::shared_ptr<IProvider>> _providers;
    // Single instances in the order they were cached.
    std::vector<std::pair<TypeId, ObjectRef>> _instances;
    std::unordered_map<TypeId, std::vector<const PropertyInfo*>> _injectProperties;
    std::unordered_map<TypeId, std::vector<const PropertyInfo*>> _lateInjectProperties;
    std::unordered_map<TypeId, const std::vector<ConstructorInfo>*> _cachedConstructors;
    std::unordered_map<TypeId, std::shared_ptr<BindConditionBase>> _conditionals;
    const void* _injectedInstance = nullptr;
    std::vector<std::shared_ptr<IProvider>> _nonLazyCreation;
    IContainer* _crossLinkedContainer = nullptr;
    std::vector<ObjectRef> _tickersCreated;
    std::vector<ObjectRef> _disposables;
    bool _disposed = false;
};

}  // namespace zarvo
