/*
 * Runs pooled coin fountains through whole lifetimes on a headless engine: one is started under a
 * parent, its particles fly to a point or a Transform, and it goes back to its pool when it
 * finishes or is stopped. One fixture uses a small template built here and another the menus'
 * template, while the installer tests get their pool from a container. Results are read from
 * counters fed by the handlers and the shared signals, and from the pool's own counts. Both
 * fixtures initialise the factory before starting a fountain and dispose it before their members
 * go, and time passes only through the engine's steps.
 */
#include "hud/feed/CoinFountainFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "foundation/di/Container.h"
#include "foundation/di/ProjectContext.h"
#include "hud/state/HudStateTestSupport.h"

namespace skyrend::hud {
namespace {

using presentation::ParticleAttractor;
using Type = ParticleAttractor::ParticleType;

// At 0.05 s a step, the 120 steps used to wait out a fountain are 6 s.
constexpr float Dt = 0.05f;
constexpr int ParticlesPerFountain = 4;

// A fountain whose coin emitter emits only when told and whose fixed destination is its own child.
const engine::Prefab& FountainTemplate() {
    // A function-local static is built once and lasts to the end of the program, so the address
    // given to factories and installers stays good.
    static const engine::Prefab prefab("CoinFountain", [](engine::GameObject& root) {
        engine::GameObject& emitterObject = engine::GameObject::Create("Emitter");
        emitterObject.GetTransform().SetParent(&root.GetTransform(), false);
        auto& emitter = emitterObject.AddComponent<engine::ParticleSystem>();
        // With play on awake, looping and emission all off, the emitter gives out nothing by
        // itself, so the particles a test counts are the ones its fountain asked for.
        emitter.playOnAwake = false;
        emitter.loop = false;
        emitter.duration = 0.01f;
        emitter.emissionEnabled = false;
        // Particles start at rest, so it is the attraction that has to bring them to their
        // destination.
        emitter.startSpeedMin = emitter.startSpeedMax = 0.0f;
        // 30 s is far longer than the 6 s a test waits, so a coin that goes within that time did
        // not simply run out of life.
        emitter.startLifetimeMin = emitter.startLifetimeMax = 30.0f;
        engine::GameObject& destination = engine::GameObject::Create("Destination");
        destination.GetTransform().SetParent(&root.GetTransform(), false);
        auto& fountain = root.AddComponent<ParticleAttractor>();
        fountain.DefaultAttractor = &destination.GetTransform();
        ParticleAttractor::ParticleData coin;
        coin.Type = Type::Coin;
        coin.ParticleSystem = &emitter;
        // One tier covers the amounts of 25, 10, 5 and 3 used with this template, so each start
        // gives four coins whatever its amount.
        coin.Tiers = {{1, 100, ParticlesPerFountain}};
        fountain.ParticleReferences.push_back(coin);
    });
    return prefab;
}

// Keeps the text and the menu flag of each request and ignores the position and the sprite.
class RecordedPopText final : public presentation::IPopTextFactory {
public:
    void CreateNewPopText(const std::string& text, engine::Vector3, const std::shared_ptr<engine::Sprite>&,
                          bool closeOnMenuChange) override {
        Texts.push_back(text);
        ClosesOnMenuChange.push_back(closeOnMenuChange);
    }
    std::vector<std::string> Texts;
    std::vector<bool> ClosesOnMenuChange;
};

// Handlers and signals are given a Tally's address, so it has to stay in place while a fountain
// can still report to it.
struct Tally {
    int arrivals = 0, started = 0, ended = 0, firstDeaths = 0, completions = 0;
    void OnArrival(Type) { ++arrivals; }
    void OnStarted() { ++started; }
    void OnEnded() { ++ended; }
    void OnFirstDeath(ParticleAttractor*) { ++firstDeaths; }
    void OnComplete(ParticleAttractor*) { ++completions; }
};

class CoinFountainFactoryTest : public ::testing::Test {
protected:
    CoinFountainFactoryTest() {
        // The shared signals are registered once for the whole fixture, whereas first-death and
        // completion handlers are passed with each start.
        services.ParticleLifetimeComplete->Register(&tally, &Tally::OnArrival);
        services.CoinFountainStarted->Register(&tally, &Tally::OnStarted);
        services.CoinFountainEnded->Register(&tally, &Tally::OnEnded);
        fountains.Initialize();
        engine->Step(Dt);
    }
    // The body runs before any member is destroyed, so the factory is disposed while the engine,
    // the counter and the tally still exist.
    ~CoinFountainFactoryTest() override { fountains.Dispose(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(Dt);
    }
    int InUse() const { return fountains.GetTotalActive(); }
    void RequestMenu() {
        services.RequestActiveMenu->Fire(app::ScreenTransitionType::Push, vireo::ScreenId{}, nullptr);
    }
    // Always passes the fixture's own tally as the handlers; a test that has to tell two uses
    // apart calls the factory directly with another one.
    ParticleAttractor* StartToPoint(bool stopOnMenuChange) {
        return fountains.StartNewCoinFountain(&counter.GetTransform(), {1, 1, 0}, {6, 3, 0}, 25, Type::Coin,
                                              {&tally, &Tally::OnFirstDeath}, {&tally, &Tally::OnComplete},
                                              stopOnMenuChange);
    }

    // Declared first, so the engine exists before the game objects are created and outlives the
    // factory.
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    engine::GameObject& counter = engine::GameObject::Create("CurrencyCounter");
    std::shared_ptr<RecordedPopText> popText = std::make_shared<RecordedPopText>();
    CoinFountainServices services{std::make_shared<ParticleAttractor::ParticleLifetimeCompleteSignal>(),
                                  std::make_shared<presentation::CoinFountainStartedSignal>(),
                                  std::make_shared<presentation::CoinFountainEndedSignal>(),
                                  std::make_shared<presentation::RequestActiveMenuSignal>(),
                                  popText,
                                  nullptr};
    CoinFountainFactory fountains{&FountainTemplate(), CoinFactoryInstaller::PoolSize, services};
    Tally tally;
};

TEST_F(CoinFountainFactoryTest, AFountainHangsAtItsParentsOriginAndTellsItsHandlersAndSignalsOnceEach) {
    counter.GetTransform().SetLocalScale({3, 3, 1});
    ParticleAttractor* fountain = StartToPoint(false);
    ASSERT_NE(fountain, nullptr);
    EXPECT_EQ(fountain->GetTransform().GetParent(), &counter.GetTransform());
    // StartToPoint passes (1, 1, 0) as its first point, yet the fountain itself sits at the
    // parent's origin.
    EXPECT_EQ(fountain->GetTransform().GetLocalPosition(), (engine::Vector3{0, 0, 0}));
    // The counter is scaled by 3 and the fountain's local scale stays 1, so it takes on its
    // parent's scale instead of cancelling it.
    EXPECT_EQ(fountain->GetTransform().GetLocalScale(), (engine::Vector3{1, 1, 1}));
    EXPECT_EQ(popText->Texts, (std::vector<std::string>{"+25"})) << "the pool's copies get the pop-up text";
    EXPECT_EQ(tally.started, 1);
    EXPECT_EQ(InUse(), 1);

    Frames(120);
    EXPECT_EQ(tally.arrivals, ParticlesPerFountain);
    EXPECT_EQ(tally.firstDeaths, 1);
    EXPECT_EQ(tally.completions, 1);
    EXPECT_EQ(tally.ended, 1);
    EXPECT_EQ(InUse(), 0) << "back in the pool";
    // The size is unchanged after a full use: the fountain went back in, and none was added or
    // lost.
    EXPECT_EQ(fountains.PoolSize(), CoinFactoryInstaller::PoolSize);
}

TEST_F(CoinFountainFactoryTest, AReusedFountainTellsOnlyItsNewHandlers) {
    StartToPoint(false);
    Frames(120);
    ASSERT_EQ(tally.completions, 1);
    // The second use's handlers count here while the signals still count in the fixture's tally. A
    // handler left over from the first use would turn the 1s checked there into 2s.
    Tally second;
    ParticleAttractor* again =
        fountains.StartNewCoinFountain(&counter.GetTransform(), {0, 0, 0}, {2, 2, 0}, 5, Type::Coin,
                                       {&second, &Tally::OnFirstDeath}, {&second, &Tally::OnComplete}, false);
    ASSERT_NE(again, nullptr);
    Frames(120);
    EXPECT_EQ(second.firstDeaths, 1);
    EXPECT_EQ(second.completions, 1);
    EXPECT_EQ(tally.firstDeaths, 1) << "the first use's handlers went with it";
    EXPECT_EQ(tally.completions, 1);
    EXPECT_EQ(fountains.PoolSize(), CoinFactoryInstaller::PoolSize);
}

// A kept use of a fountain ends when the fountain goes back to its pool: once the pool hands the same object
// out again, stopping the old use leaves the new fountain playing.
TEST_F(CoinFountainFactoryTest, AKeptUseEndsWhenItsFountainReturnsAndStopsNoLaterOne) {
    presentation::FountainUse first(StartToPoint(false));
    ParticleAttractor* fountain = first.Get();
    ASSERT_NE(fountain, nullptr) << "the use lasts while its fountain plays";
    Frames(120);
    ASSERT_EQ(tally.completions, 1);
    EXPECT_EQ(first.Get(), nullptr) << "back in the pool";

    Tally second;
    ParticleAttractor* again =
        fountains.StartNewCoinFountain(&counter.GetTransform(), {0, 0, 0}, {2, 2, 0}, 5, Type::Coin, {},
                                       {&second, &Tally::OnComplete}, false);
    ASSERT_EQ(again, fountain) << "the pool hands the same object out again";
    // The object's address is the same as before, so a use that compared pointers alone would come
    // alive again here.
    EXPECT_EQ(first.Get(), nullptr) << "the old use does not come back with it";
    first.Stop();
    Frames(1);
    EXPECT_TRUE(again->IsPlaying()) << "stopping the old use leaves the new fountain alone";
    presentation::FountainUse current(again);
    ASSERT_EQ(current.Get(), again);
    current.Stop();
    EXPECT_EQ(current.Get(), nullptr) << "a stopped use is forgotten";
    Frames(2);
    EXPECT_EQ(second.completions, 1) << "its own use stops it";
    // The second fountain had a single step, 0.05 s, before it was stopped, so none of its coins
    // got there and the count stays at 4.
    EXPECT_EQ(tally.arrivals, ParticlesPerFountain) << "only the first fountain's coins arrived";
    EXPECT_EQ(InUse(), 0);
    // A use made from null is allowed and holds nothing, so the result of a start can be wrapped
    // without checking it first.
    EXPECT_EQ(presentation::FountainUse(nullptr).Get(), nullptr);
}

TEST_F(CoinFountainFactoryTest, AMenuChangeEndsOnlyAFountainAskedToStopOnOne) {
    struct Case {
        const char* name;
        bool stopOnMenuChange;
        bool endsAtOnce;
    };
    for (const Case c : {Case{"stops on a menu change", true, true}, Case{"keeps going", false, false}}) {
        // Reset in place, because the signals registered in the constructor hold this object's
        // address and go on counting into it.
        tally = {};
        engine::GameObject& target = engine::GameObject::Create("XPBar");
        target.GetTransform().SetPosition({-4, 2, 0});
        ParticleAttractor* fountain =
            fountains.StartNewCoinFountain(&counter.GetTransform(), {0, 0, 0}, &target.GetTransform(), 10,
                                           Type::Coin, {}, {&tally, &Tally::OnComplete}, c.stopOnMenuChange);
        ASSERT_NE(fountain, nullptr) << c.name;
        Frames(1);
        RequestMenu();
        Frames(2);
        // Three steps, 0.15 s, are too few for a coin to arrive, so a completion by now can only
        // come from the menu request.
        EXPECT_EQ(tally.completions, c.endsAtOnce ? 1 : 0) << c.name;
        EXPECT_EQ(tally.arrivals, 0) << c.name;
        Frames(120);
        // Still 1 in both cases: the stopped fountain does not complete a second time, and the
        // other one completes in its own time.
        EXPECT_EQ(tally.completions, 1) << c.name;
        EXPECT_EQ(tally.arrivals, c.endsAtOnce ? 0 : ParticlesPerFountain) << c.name;
        EXPECT_EQ(InUse(), 0) << c.name;
        // The target goes last, once the pool shows that no fountain is still flying to it.
        engine::Object::Destroy(target);
    }
}

TEST(CoinFactoryInstallerTest, TheArrivalSignalIsAlwaysBoundAndThePoolOnlyWithATemplate) {
    auto engine = test::MakeHeadlessEngine();
    for (const bool withTemplate : {false, true}) {
        zarvo::Container container;
        // The start and end signals are bound by the test; the arrival signal is left for the
        // installer to bind.
        container.BindSelf<presentation::CoinFountainStartedSignal>();
        container.BindSelf<presentation::CoinFountainEndedSignal>();
        engine::GameObject& object = engine::GameObject::Create("Installers");
        auto& installer = object.AddComponent<CoinFactoryInstaller>();
        if (withTemplate) installer._coinFountainTemplate = &FountainTemplate();
        installer.InstallBindings(container);
        container.CreateNoNLazyObjects();
        const auto arrivals = container.Get<ParticleAttractor::ParticleLifetimeCompleteSignal>();
        EXPECT_TRUE(arrivals) << withTemplate;
        // Without a template the lookup gives an empty pointer instead of failing, and the
        // comparison below relies on that.
        const auto pool = container.Get<CoinFountainFactory>();
        ASSERT_EQ(static_cast<bool>(pool), withTemplate);
        if (withTemplate) {
            EXPECT_EQ(pool->Available(), CoinFactoryInstaller::PoolSize);
            Tally tally;
            arrivals->Register(&tally, &Tally::OnArrival);
            container.Get<presentation::CoinFountainStartedSignal>()->Register(&tally, &Tally::OnStarted);
            pool->StartNewCoinFountain(&object.GetTransform(), {0, 0, 0}, {1, 0, 0}, 3, Type::Coin, {}, {},
                                       false);
            for (int i = 0; i < 120; ++i) engine->Step(Dt);
            EXPECT_EQ(tally.started, 1) << "the pool's fountains fire the bound signals";
            EXPECT_EQ(tally.arrivals, ParticlesPerFountain);
        }
        // The container is disposed before the object its fountain was started under is destroyed,
        // and the next round begins with new ones.
        container.Dispose();
        engine::Object::Destroy(object);
    }
}

TEST(CoinFactoryInstallerTest, ASceneUnderAContainerWithTheArrivalSignalSharesIt) {
    auto engine = test::MakeHeadlessEngine();
    zarvo::Container project;
    project.BindSelf<ParticleAttractor::ParticleLifetimeCompleteSignal>();
    zarvo::Container scene;
    // Linked before InstallBindings, so the project's signal is already within reach when the
    // installer makes its bindings.
    scene.Parent(&project);
    engine::GameObject& object = engine::GameObject::Create("Installers");
    object.AddComponent<CoinFactoryInstaller>().InstallBindings(scene);
    const auto shared = project.Get<ParticleAttractor::ParticleLifetimeCompleteSignal>();
    ASSERT_TRUE(shared);
    // This compares addresses. A second signal bound in the scene would be non-null too, but
    // listeners on the project's signal would not hear it.
    EXPECT_EQ(scene.Get<ParticleAttractor::ParticleLifetimeCompleteSignal>(), shared)
        << "what the project's services hear is what the scene's fountains fire";
    // The child is disposed before the parent it looks things up in.
    scene.Dispose();
    project.Dispose();
}

// The menus' fountains: the shipped template on a layer of their own, one emitter per reward type.
class MenuFountainsTest : public ::testing::Test {
protected:
    MenuFountainsTest() {
        screen.GetTransform().SetParent(&canvas.GetTransform(), false);
        // The screen stands away from the layer, its sibling under the canvas, so a fountain left
        // at the layer's own origin would fail the position check.
        screen.GetTransform().SetPosition({300, 200, 0});
        layer.GetTransform().SetParent(&canvas.GetTransform(), false);
        target.GetTransform().SetParent(&canvas.GetTransform(), false);
        target.GetTransform().SetPosition({900, 650, 0});
        services.ParticleLifetimeComplete->Register(this, &MenuFountainsTest::OnArrival);
        fountains.Initialize();
        engine->Step(Dt);
    }
    ~MenuFountainsTest() override { fountains.Dispose(); }
    void OnArrival(Type type) { arrived.push_back(type); }

    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    engine::GameObject& canvas = engine::GameObject::Create("Canvas");
    engine::GameObject& screen = engine::GameObject::Create("Screen");
    engine::GameObject& layer = engine::GameObject::Create(CoinFactoryInstaller::MenuLayerName);
    engine::GameObject& target = engine::GameObject::Create("GoldBar");
    // The start, end and pop-up services are null here, and fountains have to run without them.
    // The last field is the layer, which the first fixture does not set.
    CoinFountainServices services{std::make_shared<ParticleAttractor::ParticleLifetimeCompleteSignal>(),
                                  nullptr,
                                  nullptr,
                                  std::make_shared<presentation::RequestActiveMenuSignal>(),
                                  nullptr,
                                  nullptr,
                                  &layer.GetTransform()};
    CoinFountainFactory fountains{&MenuCoinFountainTemplate(), CoinFactoryInstaller::PoolSize, services};
    std::vector<Type> arrived;
};

TEST_F(MenuFountainsTest, EachTypeFliesItsOwnEmitterOnTheLayerFromTheParentsOriginOnce) {
    struct Case {
        Type type;
        const char* emitter;
        int amount;
        int particles;
    };
    // The particle count does not follow the amount one for one: 1000 coins fly as 32 particles,
    // while 3 epic blueprints fly as 5.
    const std::vector<Case> cases = {
        {Type::Coin, "FountainGold", 1000, 32},
        {Type::Paragon, "FountainParagon", 50, 10},
        {Type::Shard, "FountainShard", 35, 10},
        {Type::Valor, "FountainValor", 120, 16},
        {Type::BlueprintEpic, "FountainBlueprintEpic", 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.emitter);
        arrived.clear();
        Tally tally;
        ParticleAttractor* fountain = fountains.StartNewCoinFountain(
            &screen.GetTransform(), {200, 100, 0}, &target.GetTransform(), c.amount, c.type,
            {&tally, &Tally::OnFirstDeath}, {&tally, &Tally::OnComplete}, true);
        ASSERT_NE(fountain, nullptr);
        // With a layer in the services the fountain is parented to it and not to the screen passed
        // in, which supplies the position instead.
        EXPECT_EQ(fountain->GetTransform().GetParent(), &layer.GetTransform()) << "drawn above the screens";
        EXPECT_EQ(fountain->GetTransform().GetPosition(), screen.GetTransform().GetPosition());
        int emitting = 0;
        for (const ParticleAttractor::ParticleData& data : fountain->ParticleReferences) {
            const bool own = data.ParticleSystem->GetGameObject().GetName() == c.emitter;
            // No step has run since the start, so the particles were emitted within
            // StartNewCoinFountain itself. The other types' emitters share the fountain and must
            // stay empty.
            EXPECT_EQ(data.ParticleSystem->ParticleCount(), own ? c.particles : 0)
                << data.ParticleSystem->GetGameObject().GetName();
            // Though disabled, the emitter holds particles, and they arrive further down, so
            // disabling it does not stop them from flying.
            EXPECT_FALSE(data.ParticleSystem->IsEnabled()) << "no camera draws it";
            EXPECT_NE(data.ParticleSystem->GetGameObject().GetComponent<presentation::AttractorParticles>(),
                      nullptr);
            emitting += own ? 1 : 0;
        }
        // Needed because a template without the named emitter would otherwise get through the
        // loop, with each of its emitters rightly at 0.
        EXPECT_EQ(emitting, 1);
        for (int i = 0; i < 120; ++i) engine->Step(Dt);
        // Comparing whole lists checks the number of arrivals and the type of each one together.
        EXPECT_EQ(arrived, std::vector<Type>(static_cast<std::size_t>(c.particles), c.type));
        EXPECT_EQ(tally.firstDeaths, 1);
        EXPECT_EQ(tally.completions, 1);
        EXPECT_EQ(fountains.GetTotalActive(), 0) << "back in the pool";
    }
}

TEST_F(MenuFountainsTest, StoppingClearsTheParticlesAndEndsTheFountainOnceWithoutArrivals) {
    Tally tally;
    ParticleAttractor* fountain = fountains.StartNewCoinFountain(
        &screen.GetTransform(), {200, 100, 0}, &target.GetTransform(), 250, Type::Coin,
        {&tally, &Tally::OnFirstDeath}, {&tally, &Tally::OnComplete}, false);
    ASSERT_NE(fountain, nullptr);
    for (int i = 0; i < 3; ++i) engine->Step(Dt);
    fountain->StopCoinFountain();
    for (const ParticleAttractor::ParticleData& data : fountain->ParticleReferences)
        EXPECT_EQ(data.ParticleSystem->ParticleCount(), 0);
    // Another 3 s gives a late arrival or a second completion the time to show up.
    for (int i = 0; i < 60; ++i) engine->Step(Dt);
    EXPECT_TRUE(arrived.empty());
    // Cleared particles do not count as deaths: the first-death handler stays silent, while
    // completion is still told once.
    EXPECT_EQ(tally.firstDeaths, 0);
    EXPECT_EQ(tally.completions, 1);
    EXPECT_EQ(fountains.GetTotalActive(), 0);
}

TEST(SceneCoinFountainsTest, AFixedPoolWinsElseTheRunningScenesPoolElseNone) {
    auto engine = test::MakeHeadlessEngine();
    // The scene container is global to the process, so the value found here is put back at the end
    // for the tests that follow.
    zarvo::IContainer* before = zarvo::ProjectContext::SceneContainer();
    SceneCoinFountains found;
    zarvo::ProjectContext::SetSceneContainer(nullptr);
    EXPECT_EQ(found.Get(), nullptr);
    zarvo::Container scene;
    engine::GameObject& object = engine::GameObject::Create("Installers");
    auto& installer = object.AddComponent<CoinFactoryInstaller>();
    installer._coinFountainTemplate = &MenuCoinFountainTemplate();
    installer.InstallBindings(scene);
    zarvo::ProjectContext::SetSceneContainer(&scene);
    const auto pool = found.Get();
    EXPECT_TRUE(pool);
    EXPECT_EQ(pool, scene.Get<CoinFountainFactory>());
    // This pool is never initialised or started. It only has to be a different object from the
    // scene's for the next check to tell them apart.
    found.Fixed =
        std::make_shared<CoinFountainFactory>(&MenuCoinFountainTemplate(), 1, CoinFountainServices{});
    EXPECT_EQ(found.Get(), found.Fixed);
    // Put back before the scene is disposed, so the global pointer does not go on referring to a
    // container that is about to be destroyed. EXPECT checks carry on after a failure, so a failed
    // one above does not skip this.
    zarvo::ProjectContext::SetSceneContainer(before);
    scene.Dispose();
}

}  // namespace
}  // namespace skyrend::hud
