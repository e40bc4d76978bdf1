/*
 * Pins down how the container resolves, builds, injects, initialises, ticks and disposes objects.
 * Small fixture types describe their constructors and injected members through a static Describe,
 * and the tests bind them, resolve them and check the resulting pointers or exception messages.
 * Lifecycle tests instead compare a shared event log that the tracked types append to, so they
 * clear it just before the step they measure. Ticking needs a live engine, which therefore has to
 * be created before the containers and outlive them.
 */
#include "foundation/di/Container.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "foundation/tickers/ITickable.h"

namespace zarvo {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// One log for the whole process, created on first use. Entries survive from test to test until
// somebody clears them.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

class IService {
public:
    virtual ~IService() = default;
    virtual std::string Id() const = 0;
};

class ServiceA : public IService {
public:
    std::string Id() const override { return "A"; }
};

class ServiceB : public IService {
public:
    std::string Id() const override { return "B"; }
};

// No test binds this contract, so any request for it shows how an unresolved dependency is
// treated.
class IUnbound {
public:
    virtual ~IUnbound() = default;
};

class Unbound : public IUnbound {};

// Two unresolvable parameters with declared defaults, one resolvable.
class Configured {
public:
    // The container can supply the service when it is bound; the int and the string have to come
    // from WithArguments or from the declared defaults.
    Configured(std::shared_ptr<IService> service, int size, std::string label)
        : Service(std::move(service)), Size(size), Label(std::move(label)) {}
    std::shared_ptr<IService> Service;
    int Size;
    std::string Label;
    static void Describe(TypeBuilder<Configured>& t) {
        // Two defaults for three parameters line up with the last two: 7 goes to the int and
        // "default" to the string.
        t.Name("Configured")
            .Constructor<std::shared_ptr<IService>, int, std::string>(7, std::string("default"));
    }
};

// Two concrete types of one contract, each built through its own parameterised form.
class IWidget {
public:
    virtual ~IWidget() = default;
    virtual std::string Kind() const = 0;
};
// Can be built with or without a service. Default construction would succeed silently, so a null
// Service is the sign that the declared form was not used.
class WidgetA : public IWidget {
public:
    WidgetA() = default;
    explicit WidgetA(std::shared_ptr<IService> service) : Service(std::move(service)) {}
    std::shared_ptr<IService> Service;
    std::string Kind() const override { return "A"; }
    static void Describe(TypeBuilder<WidgetA>& t) {
        t.Name("WidgetA").Constructor<std::shared_ptr<IService>>();
    }
};
class WidgetB : public IWidget {
public:
    WidgetB() = default;
    WidgetB(std::shared_ptr<IService> service, int size) : Service(std::move(service)), Size(size) {}
    std::shared_ptr<IService> Service;
    int Size = 0;
    std::string Kind() const override { return "B"; }
    static void Describe(TypeBuilder<WidgetB>& t) {
        // The 5 fills the size, which is 0 after default construction, so the value shows which
        // constructor ran.
        t.Name("WidgetB").Constructor<std::shared_ptr<IService>, int>(5);
    }
};

// Covers two kinds of injected member: a bound service held by shared_ptr, and a plain pointer
// that receives the injecting container itself.
class Holder : public IInitialize {
public:
    std::shared_ptr<IService> Service;
    IContainer* Owner = nullptr;
    bool Initialized = false;
    void Initialize() override { Initialized = true; }
    static void Describe(TypeBuilder<Holder>& t) {
        t.Name("Holder").Inject("Service", &Holder::Service).Inject("Owner", &Holder::Owner);
    }
};

class NeedsUnbound {
public:
    std::shared_ptr<IUnbound> Missing;
    static void Describe(TypeBuilder<NeedsUnbound>& t) {
        t.Name("NeedsUnbound").Inject("Missing", &NeedsUnbound::Missing);
    }
};

// NeverThere stays null throughout, which lets a test show that one filled member is enough to
// trigger DelayedInitialize.
class Delayed : public IDelayedInitialize {
public:
    std::shared_ptr<IService> Late;
    std::shared_ptr<IUnbound> NeverThere;
    int DelayedCalls = 0;
    void DelayedInitialize() override { ++DelayedCalls; }
    static void Describe(TypeBuilder<Delayed>& t) {
        // Members registered this way may stay unresolved without an error, unlike those
        // registered with Inject.
        t.Name("Delayed").DelayInject("Late", &Delayed::Late).DelayInject("NeverThere", &Delayed::NeverThere);
    }
};

// Records every lifecycle call under its name.
class Tracked : public IInitialize,
                public ILateInitialize,
                public IEarlyDisposable,
                public IDisposable,
                public ITickable {
public:
    explicit Tracked(std::string name = "tracked") : Name(std::move(name)) {
        // Reads the member, because the parameter has already been moved from by the time the body
        // runs.
        Events().push_back("ctor " + Name);
    }
    std::string Name;
    void Initialize() override { Events().push_back("init " + Name); }
    void LateInitialize() override { Events().push_back("late " + Name); }
    void EarlyDispose() override { Events().push_back("early " + Name); }
    void Dispose() override { Events().push_back("dispose " + Name); }
    void Tick() override { Events().push_back("tick " + Name); }
};

// Each N is a type of its own, so one test can hold several separate bindings and still tell their
// events apart by the names T1, T2 and so on.
template <int N>
class TrackedN : public Tracked {
public:
    TrackedN() : Tracked("T" + std::to_string(N)) {}
};

// Property-injects an object whose constructor needs the injection target itself.
class InjectTarget;
class NeedsTarget {
public:
    // Together with the target's Dependency member this closes a loop: filling the member builds
    // this type, and its constructor asks for the target again.
    explicit NeedsTarget(std::shared_ptr<InjectTarget> target) : Target(std::move(target)) {}
    std::shared_ptr<InjectTarget> Target;
    static void Describe(TypeBuilder<NeedsTarget>& t) {
        t.Name("NeedsTarget").Constructor<std::shared_ptr<InjectTarget>>();
    }
};
class InjectTarget {
public:
    std::shared_ptr<NeedsTarget> Dependency;
    static void Describe(TypeBuilder<InjectTarget>& t) {
        t.Name("InjectTarget").Inject("Dependency", &InjectTarget::Dependency);
    }
};

class CycleB;
// Each of the two types needs the other in its constructor, so neither can be completed without
// cutting the chain somewhere.
class CycleA {
public:
    explicit CycleA(std::shared_ptr<CycleB> b) : B(std::move(b)) {}
    std::shared_ptr<CycleB> B;
    static void Describe(TypeBuilder<CycleA>& t) { t.Name("CycleA").Constructor<std::shared_ptr<CycleB>>(); }
};
class CycleB {
public:
    explicit CycleB(std::shared_ptr<CycleA> a) : A(std::move(a)) {}
    std::shared_ptr<CycleA> A;
    static void Describe(TypeBuilder<CycleB>& t) { t.Name("CycleB").Constructor<std::shared_ptr<CycleA>>(); }
};

class Puller : public IPullInject {
public:
    std::shared_ptr<IService> Pulled;
    // Has no Describe; it fetches what it needs from the container that is handed in.
    void PullInject(IContainer& container) override { Pulled = container.Get<IService>(); }
};

class IFirst {
public:
    virtual ~IFirst() = default;
};
class ISecond {
public:
    virtual ~ISecond() = default;
};
// The two bases are unrelated, so pointers to them within one object hold different addresses.
// Identity checks have to go back to the full object.
class Both : public IFirst, public ISecond {};

// Gives each test an empty log, a running engine and a root container.
class ContainerTest : public ::testing::Test {
protected:
    void SetUp() override { Events().clear(); }
    void TearDown() override {
        // Tickers are released separately from the container's objects, so both calls are needed
        // before the engine goes away.
        root.Dispose();
        root.DisposeTickers();
    }
    // Declared before root, so it is constructed first and destroyed last, and the container has
    // an engine for its whole life.
    engine::Engine engine;
    Container root;
};

// Resolution order, strongest first: cross-linked container, ancestor, own binding.
TEST_F(ContainerTest, AncestorBindingShadowsDescendantAndCrossLinkWinsOverBoth) {
    Container scene(&root);
    root.Bind<IService>().AsSingle<ServiceA>();
    scene.Bind<IService>().AsSingle<ServiceB>();
    // The scene has its own binding to ServiceB, yet the answer is "A", because the parent's
    // binding takes precedence.
    EXPECT_EQ(scene.Get<IService>()->Id(), "A");

    Container sibling;
    sibling.Bind<IService>().AsSingle(std::make_shared<ServiceB>());
    Container object(&scene);
    object.CreateCrossLink(&sibling);
    // Without the link, this container would get "A" from root through its parent scene.
    EXPECT_EQ(object.Get<IService>()->Id(), "B");
}

TEST_F(ContainerTest, UnboundContractResolvesToNoneAndBuildFailsWithTheMessage) {
    // Get reports a missing binding with null, while Build on the same contract throws.
    EXPECT_EQ(root.Get<IService>(), nullptr);
    // Catches by hand rather than with EXPECT_THROW so that the message can be checked too. FAIL
    // covers the case where nothing is thrown.
    try {
        root.Build<IService>();
        FAIL() << "Build of an unbound contract must fail";
    } catch (const NullReferenceException& e) {
        EXPECT_THAT(e.what(), HasSubstr("Instance failed to be built! Must be register! Type: "));
    }
}

TEST_F(ContainerTest, WithArgumentsAreConsumedOnceAndOnlyByUnresolvedParameters) {
    root.Bind<IService>().AsSingle<ServiceA>();
    // The values match unresolved parameters in order: the service is resolved and skipped, 42
    // goes to the int and "given" to the string.
    root.Bind<Configured>().AsTransient<Configured>().WithArguments(42, std::string("given"));

    auto first = root.Build<Configured>();
    EXPECT_EQ(first->Service->Id(), "A");  // resolved: took no value
    EXPECT_EQ(first->Size, 42);
    EXPECT_EQ(first->Label, "given");

    auto second = root.Build<Configured>();
    EXPECT_NE(first, second);
    // The first build used up both values, so this one falls back to the declared defaults.
    EXPECT_EQ(second->Size, 7);
    EXPECT_EQ(second->Label, "default");
}

TEST_F(ContainerTest, ArgumentOfTheWrongTypeFailsWithItsPosition) {
    // IService is not bound in this test, so the service parameter is unresolved and takes a value
    // of its own. Positions in the message count from 1.
    root.Bind<Configured>().AsTransient<Configured>().WithArguments(nullptr, std::string("not an int"));
    // Value 1 (empty) goes to the unresolved service without a check; value 2 meets the int.
    try {
        root.Build<Configured>();
        FAIL() << "a string for an int parameter must fail";
    } catch (const TypeMismatchException& e) {
        EXPECT_THAT(e.what(), HasSubstr("cannot be assigned for argument: not an int Index: 2"));
    }
}

TEST_F(ContainerTest, RebindingUsesTheNewProviderButKeepsTheCacheAndTheFirstArguments) {
    root.Bind<IService>().AsSingle<ServiceA>();
    auto cached = root.Get<IService>();
    root.Bind<IService>().AsSingle<ServiceB>();
    // The instance made by ServiceA is already cached, so a new provider does not replace it.
    EXPECT_EQ(root.Get<IService>(), cached);

    root.Bind<Configured>().AsTransient<Configured>().WithArguments(1, std::string("first"));
    root.Bind<Configured>().AsTransient<Configured>().WithArguments(2, std::string("second"));
    // The second WithArguments does not override the first while its values are still unused, so
    // the size is 1 and not 2.
    EXPECT_EQ(root.Build<Configured>()->Size, 1);

    Container other;
    other.Bind<IService>().AsTransient<ServiceA>();
    other.Bind<IService>().AsTransient<ServiceB>();
    // Transients are not cached, so here the rebinding shows at once.
    EXPECT_EQ(other.Get<IService>()->Id(), "B");
}

TEST_F(ContainerTest, RebindingToAnotherTypeBuildsThroughTheNewTypesConstructor) {
    root.Bind<IService>().AsSingle<ServiceA>();
    root.Bind<IWidget>().AsTransient<WidgetA>();
    // Builds through the first type before rebinding, so that any constructor choice remembered
    // for the contract would be WidgetA's.
    ASSERT_EQ(root.Build<IWidget>()->Kind(), "A");

    root.Bind<IWidget>().AsTransient<WidgetB>();
    // Gives null if the object is still a WidgetA, which the next assertion catches before any
    // member is read.
    const auto built = std::dynamic_pointer_cast<WidgetB>(root.Build<IWidget>());
    ASSERT_NE(built, nullptr);
    ASSERT_NE(built->Service, nullptr) << "built by default construction instead of its own form";
    EXPECT_EQ(built->Service->Id(), "A");
    EXPECT_EQ(built->Size, 5);
}

TEST_F(ContainerTest, PropertyInjectionFillsServicesAndTheContainerThenInitializes) {
    root.Bind<IService>().AsSingle<ServiceA>();
    // Inject works on an object made outside the container and hands the same object back.
    auto holder = root.Inject(std::make_shared<Holder>());
    EXPECT_EQ(holder->Service->Id(), "A");
    EXPECT_EQ(holder->Owner, &root);
    EXPECT_TRUE(holder->Initialized);

    try {
        root.Inject(std::make_shared<NeedsUnbound>());
        FAIL() << "an unresolvable [Inject] property must fail";
    } catch (const NullReferenceException& e) {
        EXPECT_THAT(e.what(), HasSubstr("Injecting property that is null!"));
        // The message names the type that owns the member, not the type that was missing.
        EXPECT_THAT(e.what(), HasSubstr("ContractType: NeedsUnbound"));
    }
}

TEST_F(ContainerTest, DelayedInitializeRunsOnlyWhenAPropertyWasFilled) {
    // Nothing is bound yet, so no member can be filled. The call neither throws nor runs
    // DelayedInitialize.
    auto delayed = root.DelayInject(std::make_shared<Delayed>());
    EXPECT_EQ(delayed->DelayedCalls, 0);
    EXPECT_EQ(delayed->Late, nullptr);

    root.Bind<IService>().AsSingle<ServiceA>();
    // The same object can be passed again once more bindings exist. Late is filled this time, and
    // the count reaches 1 although NeverThere is still null.
    root.DelayInject(delayed);
    EXPECT_EQ(delayed->DelayedCalls, 1);
    EXPECT_EQ(delayed->Late->Id(), "A");
}

// Marks the types in the order 2, 1, 3, so creation sorted by number or name would not pass.
TEST_F(ContainerTest, NonLazyObjectsAreCreatedInMarkingOrderAndOnlyOnce) {
    root.Bind<TrackedN<2>>().AsSingle<TrackedN<2>>().NonLazy();
    root.Bind<TrackedN<1>>().AsSingle<TrackedN<1>>().NonLazy();
    root.Bind<TrackedN<3>>().AsSingle<TrackedN<3>>().NonLazy();
    root.Get<TrackedN<3>>();  // already cached before the non-lazy pass
    Events().clear();
    root.CreateNoNLazyObjects();
    // T3 is missing because its instance was already cached; its own events were cleared before
    // the pass.
    EXPECT_THAT(Events(), ElementsAre("ctor T2", "init T2", "ctor T1", "init T1"));
}

TEST_F(ContainerTest, LateInitializeReachesCachedSinglesInCacheOrderOnly) {
    root.Bind<TrackedN<1>>().AsSingle<TrackedN<1>>();
    root.Bind<TrackedN<2>>().AsSingle<TrackedN<2>>();
    root.Bind<TrackedN<3>>().AsTransient<TrackedN<3>>();
    // Resolving T2 before T1 reverses the binding order, which shows that the late pass follows
    // the order of caching.
    root.Get<TrackedN<2>>();
    root.Get<TrackedN<1>>();
    root.Get<TrackedN<3>>();
    root.Inject(std::make_shared<Tracked>("injected"));
    Events().clear();
    root.LateInitialize();
    // The transient T3 and the injected object are not in the cache, so neither gets the late
    // call.
    EXPECT_THAT(Events(), ElementsAre("late T2", "late T1"));
}

TEST_F(ContainerTest, DisposeRemovesTickersThenEarlyDisposesThenDisposesInInjectionOrder) {
    Container scene(&root);
    scene.Bind<TrackedN<1>>().AsSingle<TrackedN<1>>();
    scene.Bind<Tracked>().AsSingle(std::make_shared<Tracked>("given"));
    scene.Get<Tracked>();
    // Fetched after the given instance, so the cache order differs from the binding order and the
    // expected lists can tell the two apart.
    scene.Get<TrackedN<1>>();
    scene.Inject(std::make_shared<Tracked>("injected"));

    engine.Step(0.016f);
    // Proves that the object was ticking before disposal; without this, the silence checked at the
    // end would mean little.
    EXPECT_THAT(Events(), ::testing::Contains("tick injected"));
    Events().clear();

    scene.Dispose();
    // Every early call comes before the first dispose call. The injected object is disposed but
    // gets no early call, as it is not a cached single.
    EXPECT_THAT(Events(),
                ElementsAre("early given", "early T1", "dispose given", "dispose T1", "dispose injected"));
    Events().clear();
    engine.Step(0.016f);
    EXPECT_TRUE(Events().empty()) << "disposed tickables must have left the ticker";
}

// A process runs engines one after another (tests, reloads); a ticker left undisposed by the first
// must not swallow the second's tickables.
TEST(ContainerAcrossEngines, TickablesOfALaterEngineTickThoughTheFirstLeftItsTickerUndisposed) {
    // This test runs without the fixture, because it controls the lifetime of two engines itself,
    // so it has to clear the log by hand.
    Events().clear();
    {
        engine::Engine first;
        Container root;
        root.Inject(std::make_shared<Tracked>("first"));
        first.Step(0.016f);
        // The container and then the first engine are destroyed at the end of this block, before
        // the second engine exists.
        root.Dispose();  // its tickers are left: no DisposeTickers
    }
    engine::Engine second;
    Container root;
    root.Inject(std::make_shared<Tracked>("second"));
    // Drops the construction and initialisation events of the second object, leaving just its tick
    // to compare.
    Events().clear();
    second.Step(0.016f);
    EXPECT_THAT(Events(), ElementsAre("tick second"));
    EXPECT_NE(root.Get<ITicker>(), nullptr) << "the first container of each engine binds its ticker";
    root.Dispose();
    root.DisposeTickers();
}

TEST_F(ContainerTest, CircularDependencyIsReportedOnlyWhileItsTargetIsBeingInjected) {
    auto target = std::make_shared<InjectTarget>();
    // The target is bound as a ready instance, so the constructor parameter would resolve to it if
    // no injection were running.
    root.Bind<InjectTarget>().AsSingle(target);
    root.Bind<NeedsTarget>().AsTransient<NeedsTarget>();
    try {
        root.Inject(target);
        FAIL() << "resolving the injection target as a constructor parameter must fail";
    } catch (const BadPracticeException& e) {
        EXPECT_THAT(e.what(), HasSubstr("You are attempting a circular dependency! Rethink your code design. "
                                        "Constructor Parameter: InjectTarget"));
    }
    // The same resolution works once the injection is over, even though it ended in an exception,
    // so the mark on the target must have been cleared.
    EXPECT_EQ(root.Build<NeedsTarget>()->Target, target);
}

TEST_F(ContainerTest, ConstructorCycleIsLoggedAndBroken) {
    // Both are transient, so every step of the cycle builds a new object and no cached instance
    // can end it.
    root.Bind<CycleA>().AsTransient<CycleA>();
    root.Bind<CycleB>().AsTransient<CycleB>();
    auto a = root.Build<CycleA>();
    ASSERT_NE(a, nullptr);
    int depth = 0;
    // Follows the chain until a null pointer marks the cut. One round covers an A and its B, so
    // depth counts pairs, not objects.
    for (auto p = a; p && p->B; p = p->B->A) ++depth;
    EXPECT_GT(depth, 0);
    EXPECT_LT(depth, Container::MaxResolutionDepth);
}

TEST_F(ContainerTest, PullInjectReplacesPropertyInjection) {
    root.Bind<IService>().AsSingle<ServiceA>();
    root.Bind<Puller>().AsSingle<Puller>();
    // Puller declares no injected members, so a filled pointer can only come from its own
    // PullInject.
    EXPECT_EQ(root.Get<Puller>()->Pulled->Id(), "A");
}

// A service made on first use that pulls its own dependencies is initialised, ticked and disposed
// like any other.
class TrackedPuller : public Tracked, public IPullInject {
public:
    TrackedPuller() : Tracked("puller") {}
    void PullInject(IContainer& container) override {
        // Logs whether the service could be resolved, so a pull that runs without usable bindings
        // shows up as "none".
        Events().push_back(std::string("pull ") + (container.Get<IService>() ? "found" : "none"));
    }
};

TEST_F(ContainerTest, AnObjectThatPullsItsDependenciesStillGetsItsLifecycle) {
    root.Bind<IService>().AsSingle<ServiceA>();
    root.Bind<TrackedPuller>().AsSingle<TrackedPuller>();
    ASSERT_NE(root.Get<TrackedPuller>(), nullptr);
    engine.Step(0.016f);
    root.Dispose();
    // The pull falls between construction and Initialize, so Initialize can already use what was
    // pulled.
    EXPECT_THAT(Events(), ElementsAre("ctor puller", "pull found", "init puller", "tick puller",
                                      "early puller", "dispose puller"));
}

TEST_F(ContainerTest, ChainedBindingsRegisterEveryContract) {
    root.Bind<IFirst>().Bind<ISecond>().AsSingle<Both>();
    auto first = root.Get<IFirst>();
    auto second = root.Get<ISecond>();
    ASSERT_TRUE(first && second);
    // A cast to const void* gives the address of the whole object, so this compares objects and
    // not base parts. Binding by type creates one instance per contract.
    EXPECT_NE(dynamic_cast<const void*>(first.get()), dynamic_cast<const void*>(second.get()));

    Container shared;
    auto both = std::make_shared<Both>();
    shared.Bind<IFirst>().Bind<ISecond>().AsSingle(both);
    // With a ready instance, both contracts lead to the same object.
    EXPECT_EQ(dynamic_cast<Both*>(shared.Get<IFirst>().get()), both.get());
    EXPECT_EQ(dynamic_cast<Both*>(shared.Get<ISecond>().get()), both.get());

    Container transient;
    transient.Bind<IFirst>().Bind<ISecond>().AsTransient<Both>();
    // For a transient, the chain binds just its last contract, ISecond, and the earlier one
    // resolves to null.
    EXPECT_EQ(transient.Get<IFirst>(), nullptr);
    EXPECT_NE(transient.Get<ISecond>(), nullptr);
}

TEST_F(ContainerTest, OneObjectUnderTwoContractsGetsOneLifecycle) {
    auto shared = std::make_shared<Tracked>("shared");
    root.Bind<Tracked>().AsSingle(shared);
    // The cast pointer shares ownership with the original but may hold another address, since it
    // points at the ITickable part. Recognising the object under its other contracts cannot rest
    // on comparing these pointers.
    root.Bind<ITickable>().AsSingle(std::static_pointer_cast<ITickable>(shared)).NonLazy();
    root.Bind<IInitialize>().AsSingle(std::static_pointer_cast<IInitialize>(shared));
    EXPECT_EQ(root.Get<Tracked>().get(), shared.get());
    root.CreateNoNLazyObjects();
    EXPECT_EQ(root.Get<IInitialize>().get(), static_cast<IInitialize*>(shared.get()));
    engine.Step(0.016f);
    root.Dispose();
    // Three bindings and a non-lazy pass still give one entry per stage; a second "init" or "tick"
    // would mean the object had been registered twice.
    EXPECT_THAT(Events(),
                ElementsAre("ctor shared", "init shared", "tick shared", "early shared", "dispose shared"));
}

TEST_F(ContainerTest, ReleaseDropsBindingAndCache) {
    root.Bind<IService>().AsSingle<ServiceA>();
    // Fills the cache first, so the null below shows that both parts went: a surviving cache entry
    // could still be returned, and a surviving binding would build a new object.
    root.Get<IService>();
    root.Release<IService>();
    EXPECT_EQ(root.Get<IService>(), nullptr);
}

}  // namespace
}  // namespace zarvo
