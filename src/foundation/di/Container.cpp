/*
 * Resolves contracts to objects: Get asks the linked and parent containers, then its own cache,
 * and otherwise has CreateBound build the object through its provider, fill its marked properties
 * and start its lifecycle. Constructor parameters and properties go through Get again, so creation
 * recurses, bounded by a depth count per thread. Singles are cached by contract, while tickers and
 * disposables are listed as they are registered so that Dispose can undo them. Containers under
 * the same running engine share one ticker, and one process-wide slot points to the scene's
 * container.
 */
#include "foundation/di/Container.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "foundation/di/SceneContainerSlot.h"
#include "foundation/logging/GlobalLogger.h"
#include "foundation/tickers/FrameTicker.h"

namespace zarvo {

namespace {

// Compares identity, so an alias that hands out an object already cached under its own type is
// recognised. The entry under `contract` itself is skipped because Construct has just added it.
bool CachedUnderAnotherContract(const std::vector<std::pair<TypeId, ObjectRef>>& instances,
                                const ObjectRef& object, TypeId contract) {
    return std::any_of(instances.begin(), instances.end(), [&](const auto& entry) {
        return entry.first != contract && entry.second.Identity() == object.Identity();
    });
}

// The frame ticker belongs to the running engine: one kept across engines would forward to a
// MonoTicker that died with the first, and nothing made later would tick.
struct EngineTicker {
    std::shared_ptr<ITicker> ticker;
};

// Returns a reference so that callers can fill or reset the slot. With no engine running, one
// static slot serves instead.
std::shared_ptr<ITicker>& TickerSlot() {
    if (engine::Engine* running = engine::Engine::Current()) return running->Local<EngineTicker>().ticker;
    static std::shared_ptr<ITicker> withoutEngine;
    return withoutEngine;
}

// Not an owner: the container clears the slot itself in Dispose, so no dangling pointer stays
// behind.
IContainer*& SceneSlot() {
    static IContainer* scene = nullptr;
    return scene;
}

// Depth of nested constructions on this thread, to catch cycles between constructor dependencies.
thread_local int t_resolutionDepth = 0;

// Its own type, so that ConstructorInject can catch just this case and let other failures through.
class ResolutionDepthExceeded : public std::runtime_error {
public:
    ResolutionDepthExceeded() : std::runtime_error("Resolution depth exceeded") {}
};

struct DepthGuard {
    DepthGuard() {
        if (++t_resolutionDepth > Container::MaxResolutionDepth) {
            // The destructor does not run when a constructor throws, so the count is taken back
            // here.
            --t_resolutionDepth;
            throw ResolutionDepthExceeded();
        }
    }
    ~DepthGuard() { --t_resolutionDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

}  // namespace

IContainer* SceneContainerSlot::Get() {
    return SceneSlot();
}
void SceneContainerSlot::Set(IContainer* container) {
    SceneSlot() = container;
}

ITicker* Container::Ticker() {
    return TickerSlot().get();
}
IZarvoLog* Container::Logger() {
    return GlobalLogger::Get();
}

Container::Container(IContainer* parentContainer) : _parentContainer(parentContainer) {
    _providers.reserve(DefaultCapacity);
    _instances.reserve(DefaultCapacity);
    _injectProperties.reserve(DefaultCapacity);
    _lateInjectProperties.reserve(DefaultCapacity);
    _cachedConstructors.reserve(DefaultCapacity);
    _conditionals.reserve(DefaultCapacity);
    _nonLazyCreation.reserve(DefaultCapacity);
    _tickersCreated.reserve(DefaultCapacity);
    _disposables.reserve(DefaultCapacity);
    // The first container to find the slot empty makes the ticker and binds it; later ones share
    // it without a binding of their own.
    if (!TickerSlot()) {
        TickerSlot() = CreateFrameTicker();
        Bind<ITicker>().AsSingle(TickerSlot());
    }
}

// An exception leaving a destructor would end the program, so a failing Dispose is logged instead.
Container::~Container() {
    if (_disposed) return;
    try {
        Dispose();
    } catch (const std::exception& e) {
        if (IZarvoLog* log = Logger()) log->LogException(e);
    }
}

// Linked and parent containers come first, so their binding wins over one made here for the same
// contract. An unbound contract gives an empty reference, and the caller decides whether that is
// an error.
ObjectRef Container::Get(TypeId contract) {
    if (_crossLinkedContainer != nullptr) {
        if (ObjectRef ref = _crossLinkedContainer->Get(contract)) return ref;
    }
    if (_parentContainer != nullptr) {
        if (ObjectRef ref = _parentContainer->Get(contract)) return ref;
    }
    auto provider = _providers.find(contract);
    if (provider == _providers.end()) return {};
    if (ObjectRef cached = GetCachedInstance(contract)) return cached;
    // Keep the provider alive even if creation rebinds the contract.
    std::shared_ptr<IProvider> keep = provider->second;
    return CreateBound(contract, *keep);
}

ObjectRef Container::GetCachedInstance(TypeId contract) const {
    for (const auto& [id, ref] : _instances) {
        if (id == contract) return ref;
    }
    return {};
}

void Container::CacheInstance(TypeId contract, const ObjectRef& object) {
    // The first object cached for a contract stays; a later one does not replace it.
    if (!GetCachedInstance(contract)) _instances.emplace_back(contract, object);
}

ObjectRef Container::CreateBound(TypeId contract, IProvider& provider) {
    ObjectRef object = Construct(provider, contract);
    if (!object) throw NullReferenceException("Instance cannot be null! type: object");
    // One object bound under several contracts is injected, initialised, ticked and disposed once.
    if (CachedUnderAnotherContract(_instances, object, contract)) return object;
    // An object that pulls its own dependencies still gets its lifecycle, as it does through Inject
    // and non-lazy creation; without it a service made on first use was never initialised,
    // ticked or disposed.
    if (IPullInject* pull = object.AsPullInject()) {
        pull->PullInject(*this);
    } else {
        InjectProperties(object, InjectMark::Inject, false);
    }
    // Comes after injection, so Initialize can already use the injected properties.
    RegisterLifecycle(object);
    return object;
}

ObjectRef Container::Construct(IProvider& provider, TypeId contract) {
    DepthGuard depth;
    ObjectRef object;
    if (provider.HasInstance()) {
        object = provider.Create();
    } else {
        auto cached = _cachedConstructors.find(contract);
        if (cached == _cachedConstructors.end()) {
            cached = _cachedConstructors.emplace(contract, &provider.ContractInfo().Constructors).first;
        }
        const auto& forms = *cached->second;
        // The first constructor that takes parameters is chosen: of (), (A) and (A, B) it is (A).
        // With none, or if that one yields nothing, the provider creates the object itself.
        auto form = std::find_if(forms.begin(), forms.end(),
                                 [](const ConstructorInfo& c) { return !c.Parameters.empty(); });
        if (form != forms.end()) object = ConstructorInject(*form, provider, contract);
        if (!object) object = provider.Create();
    }
    // Cached before the callers inject properties, so two singles that hold each other as
    // properties find the cached object instead of recursing.
    if (object && provider.Type() == ProviderType::AsSingle) CacheInstance(contract, object);
    return object;
}

// Each parameter is tried in turn from the container, the WithArguments values and its default;
// otherwise its slot stays an empty any. For a constructor (service, int) with argument 5, Get
// supplies the service and 5 is left for the int.
ObjectRef Container::ConstructorInject(const ConstructorInfo& form, IProvider& provider, TypeId contract) {
    std::vector<std::any> arguments(form.Parameters.size());
    for (std::size_t i = 0; i < form.Parameters.size(); ++i) {
        const ParameterInfo& parameter = form.Parameters[i];
        ObjectRef resolved;
        if (parameter.Kind == SlotKind::Object) {
            try {
                resolved = Get(parameter.Contract);
            } catch (const ResolutionDepthExceeded& e) {
                if (IZarvoLog* log = Logger()) {
                    log->LogError(
                        "Failed to inject parameter due to StackOverflow: {0} parameter: {1} ContractType: "
                        "{2}",
                        e.what(), NameOf(parameter.Contract), NameOf(contract));
                }
                // Neither an argument nor the default is tried for a parameter whose chain went
                // too deep; its slot stays empty and construction goes on.
                continue;
            }
        }
        // `_injectedInstance` is the object that Inject or DelayInject is filling at the moment; a
        // constructor run on its behalf must not ask for it back.
        if (resolved && _injectedInstance != nullptr && resolved.Identity() == _injectedInstance) {
            throw BadPracticeException(
                "You are attempting a circular dependency! Rethink your code design. Constructor "
                "Parameter: " +
                NameOf(parameter.Contract));
        }
        if (resolved) {
            arguments[i] = resolved.Value();
            continue;
        }
        auto condition = _conditionals.find(contract);
        if (condition != _conditionals.end()) {
            std::optional<std::any> value = condition->second->GetArgument(parameter);
            // An argument given as nullptr uses up its turn, then leaves the slot to the default.
            if (value && value->has_value()) {
                arguments[i] = std::move(*value);
                continue;
            }
        }
        if (parameter.Default) arguments[i] = *parameter.Default;
    }
    return provider.Wrap(form.Invoke(arguments));
}

const std::vector<const PropertyInfo*>& Container::MarkedProperties(const TypeInfo& type, InjectMark mark) {
    auto& table = mark == InjectMark::Inject ? _injectProperties : _lateInjectProperties;
    auto it = table.find(type.Id);
    if (it == table.end()) {
        // Filtered once per type and mark. The list points into the type's own property table,
        // which must therefore outlive it.
        std::vector<const PropertyInfo*> list;
        for (const auto& p : type.Properties) {
            if (p.Mark == mark) list.push_back(&p);
        }
        it = table.emplace(type.Id, std::move(list)).first;
    }
    return it->second;
}

bool Container::InjectProperties(const ObjectRef& object, InjectMark mark, bool recordInjected) {
    const TypeInfo& type = object.InjectionType();
    void* target = object.InjectionTarget();
    const auto& properties = MarkedProperties(type, mark);

    const void* previous = _injectedInstance;
    if (recordInjected) _injectedInstance = object.Identity();
    // Puts the outer object back on every way out, including a throwing Get, so nested injections
    // do not lose track of it.
    struct Restore {
        const void*& slot;
        const void* value;
        bool active;
        ~Restore() {
            if (active) slot = value;
        }
    } restore{_injectedInstance, previous, recordInjected};

    bool counted = false;
    for (const PropertyInfo* property : properties) {
        if (property->Kind == SlotKind::Container) {
            // The cast matters: std::any is read back by exact type, so it must hold an IContainer
            // pointer and not a Container pointer. This property does not count towards the
            // result.
            property->Set(target, std::any(static_cast<IContainer*>(this)));
            continue;
        }
        ObjectRef value = Get(property->Contract);
        if (value) {
            property->Set(target, value.Value());
            counted = true;
        } else if (mark == InjectMark::Inject) {
            // Only Inject properties are mandatory; a DelayInject one that cannot be resolved yet
            // is left as it is.
            throw NullReferenceException("Injecting property that is null! PropertyType: " +
                                         NameOf(property->Contract) + " ContractType: " + type.Name);
        }
    }
    return counted;
}

void Container::PullOrInject(const ObjectRef& object, bool recordInjected) {
    if (IPullInject* pull = object.AsPullInject()) {
        pull->PullInject(*this);
    } else {
        InjectProperties(object, InjectMark::Inject, recordInjected);
    }
}

void Container::RegisterLifecycle(const ObjectRef& object) {
    // Initialize runs before the object joins the ticker, so it is not ticked uninitialised.
    if (IInitialize* init = object.AsInitialize()) init->Initialize();
    if (IBaseTicker* tickable = object.AsTicker()) {
        _tickersCreated.push_back(object);
        if (ITicker* ticker = Ticker()) ticker->Add(tickable);
    }
    if (object.AsDisposable() != nullptr) _disposables.push_back(object);
}

std::shared_ptr<BindConditionBase> Container::Register(TypeId contract, std::shared_ptr<IProvider> provider) {
    // The condition and the table share one provider pointer, by which CreateNoNLazyObjects later
    // finds the contract.
    auto condition = std::make_shared<BindConditionBase>(this, contract, provider);
    _providers[contract] = std::move(provider);
    // The cached forms belong to the concrete type of the replaced binding.
    _cachedConstructors.erase(contract);
    _conditionals.try_emplace(contract, condition);
    return condition;
}

// Forgets the binding and the cached object only; the ticker and disposable lists still hold what
// was registered.
void Container::Release(TypeId contract) {
    _providers.erase(contract);
    std::erase_if(_instances, [&](const auto& entry) { return entry.first == contract; });
}

// For objects made elsewhere. The object is not cached, and each call initialises and registers it
// again, so call it once per object.
ObjectRef Container::Inject(const ObjectRef& instance) {
    if (!instance) return {};
    PullOrInject(instance, true);
    RegisterLifecycle(instance);
    return instance;
}

ObjectRef Container::DelayInject(const ObjectRef& instance) {
    if (!instance) return {};
    // DelayedInitialize runs only if at least one property was filled from a resolved contract.
    if (InjectProperties(instance, InjectMark::DelayInject, true)) {
        if (IDelayedInitialize* delayed = instance.AsDelayedInitialize()) delayed->DelayedInitialize();
    }
    return instance;
}

void Container::DelayInject(TypeId injectable) {
    ObjectRef object = GetCachedInstance(injectable);
    // A binding of this container that has not been built yet is not built here, though the
    // parent's Get may create its own.
    if (!object && _parentContainer != nullptr) object = _parentContainer->Get(injectable);
    if (object) DelayInject(object);
}

void Container::LateInitialize() {
    // Works on a copy, because LateInitialize may resolve more objects and grow `_instances`
    // during the loop.
    std::vector<ObjectRef> cached;
    cached.reserve(_instances.size());
    for (const auto& entry : _instances) cached.push_back(entry.second);
    for (const auto& object : cached) {
        if (ILateInitialize* late = object.AsLateInitialize()) late->LateInitialize();
    }
}

void Container::DisposeTickers() {
    if (auto& ticker = TickerSlot()) {
        ticker->Dispose();
        // Emptying the shared slot lets the next container constructed make a fresh ticker.
        ticker.reset();
    }
}

void Container::AddNonLazyObject(const BindConditionBase& bindCondition) {
    _nonLazyCreation.push_back(bindCondition.Provider());
}

void Container::CreateNoNLazyObjects() {
    // Entries added while these objects are built wait for the next call.
    const std::size_t count = _nonLazyCreation.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<IProvider> provider = _nonLazyCreation[i];
        auto bound = std::find_if(_providers.begin(), _providers.end(),
                                  [&](const auto& entry) { return entry.second == provider; });
        // The contract was released or bound again since, so this provider is no longer in use.
        if (bound == _providers.end()) continue;
        const TypeId contract = bound->first;
        if (GetCachedInstance(contract)) continue;
        ObjectRef object = Construct(*provider, contract);
        if (!object) throw NullReferenceException("Instance cannot be null! type: object");
        // An alias may have built and registered its target inside Construct, so a second
        // Initialize is avoided.
        if (CachedUnderAnotherContract(_instances, object, contract)) continue;
        PullOrInject(object, false);
        RegisterLifecycle(object);
    }
}

void Container::Dispose() {
    // Set first, so the destructor does not run this again if a step below throws.
    _disposed = true;
    if (SceneSlot() == this) SceneSlot() = nullptr;
    // From here on this container can create nothing new, even if a dispose call below asks it for
    // an object.
    _providers.clear();
    if (ITicker* ticker = Ticker()) {
        // Ticking stops before anything is disposed, so no tick reaches a disposed object.
        for (const auto& object : _tickersCreated) ticker->Remove(object.AsTicker());
    }
    _tickersCreated.clear();
    _injectProperties.clear();
    _lateInjectProperties.clear();

    // Moved out so that an EarlyDispose that calls back into the container cannot change the list
    // being walked.
    auto instances = std::move(_instances);
    _instances.clear();
    std::vector<const void*> earlyDisposed;
    for (const auto& entry : instances) {
        IEarlyDisposable* early = entry.second.AsEarlyDisposable();
        // An object cached under several contracts appears several times but is disposed early
        // just once.
        if (early == nullptr || std::find(earlyDisposed.begin(), earlyDisposed.end(),
                                          entry.second.Identity()) != earlyDisposed.end()) {
            continue;
        }
        earlyDisposed.push_back(entry.second.Identity());
        early->EarlyDispose();
    }
    instances.clear();

    auto disposables = std::move(_disposables);
    _disposables.clear();
    // Runs in order of registration, after every EarlyDispose has finished.
    for (const auto& object : disposables) object.AsDisposable()->Dispose();
    disposables.clear();

    _conditionals.clear();
    _cachedConstructors.clear();
    _nonLazyCreation.clear();
    _parentContainer = nullptr;
}

}  // namespace zarvo
