/*
 * Checks the pooling factories, the depot that finds them by key, and the binding that turns a
 * prefab into a single shared component. MonoFactory copies a prefab, while ObjectFactory asks a
 * container for its elements; both fill their pool in Initialize and grow when Spawn finds nothing
 * idle. The fixture's engine must be alive throughout, since the copies are game objects in it.
 */
#include "foundation/di/Factories.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "foundation/di/Container.h"
#include "support/RecordingLog.h"

namespace zarvo {
namespace {

class Pooled : public MonoPoolable {};

class PlainPooled : public Poolable {};

using skyrend::test::RecordingLog;

class FactoryTest : public ::testing::Test {
protected:
    // The factories receive a plain pointer to this prefab, so it is a fixture member and outlives
    // the factories local to each test.
    FactoryTest() : prefab("Pooled", [](engine::GameObject& o) { o.AddComponent<Pooled>(); }) {}
    void Frame() { engine.Step(0.016f); }
    engine::Engine engine;
    engine::Prefab prefab;
};

TEST_F(FactoryTest, MonoFactoryFillsAheadAndGrowsByOnePerMiss) {
    MonoFactory<Pooled> factory(&prefab, 3);
    factory.Initialize();
    ASSERT_EQ(factory.Available(), 3);
    EXPECT_EQ(factory.GetTotalActive(), 0);
    for (Pooled* copy : factory.Objects()) EXPECT_FALSE(copy->GetGameObject().ActiveSelf());

    std::vector<Pooled*> spawned;
    // Three spawns use up the prepared copies. The fourth finds none inactive and adds one, taking
    // the pool from 3 to 4.
    for (int i = 0; i < 4; ++i) spawned.push_back(factory.Spawn());
    const auto objects = factory.Objects();
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(std::vector<Pooled*>(spawned.begin(), spawned.begin() + 3),
              std::vector<Pooled*>(objects.begin(), objects.begin() + 3));
    EXPECT_EQ(factory.PoolSize(), 4);
    // Available is 4 although all four copies are active, so it counts the copies held, not the
    // idle ones.
    EXPECT_EQ(factory.Available(), 4);
    EXPECT_TRUE(spawned[3]->GetGameObject().ActiveSelf());

    factory.Despawn(spawned[1]);
    EXPECT_EQ(factory.Spawn(), spawned[1]) << "the first inactive copy is reused";
    // Despawning left three active, and reusing that same copy brings the count back to 4 without
    // growing the pool.
    EXPECT_EQ(factory.GetTotalActive(), 4);
}

TEST_F(FactoryTest, ClearDestroysCopiesInUseAndPrintShowsTheFlags) {
    MonoFactory<Pooled> factory(&prefab, 4);
    factory.Initialize();
    auto objects = factory.Objects();
    // Calling Create on the copies directly marks them as in use without Spawn. With the first and
    // last marked, the flags print as "1 0 0 1".
    objects[0]->Create();
    objects[3]->Create();

    auto log = std::make_shared<RecordingLog>();
    factory.PrintPoolDetails();  // no logger: nothing happens
    factory.Logger = log;
    factory.PrintPoolDetails();
    ASSERT_EQ(log->Lines().size(), 2u);
    EXPECT_THAT(log->Lines()[0], ::testing::HasSubstr("PoolSize: 4 Total: 4"));
    EXPECT_EQ(log->Lines()[1], "Log: 1 0 0 1");

    factory.Clear();
    // Destruction is checked after a frame has passed. The local list still holds the old
    // pointers, so their liveness can be queried after Clear.
    Frame();
    EXPECT_FALSE(engine::IsAlive(objects[0]));
    EXPECT_EQ(factory.Available(), 0);
    EXPECT_EQ(factory.PoolSize(), 4) << "the pool size is kept";
}

TEST_F(FactoryTest, DepotKeysPackIdAndVariantAndMissesAreLogged) {
    // The id fills the low 12 bits and the variant the 4 above: 5 + 1 * 4096 = 4101. The result is
    // a signed 16-bit value, so variant 8 sets the sign bit, and 4095 with 15 sets all bits,
    // giving -1.
    EXPECT_EQ(MonoDepotHelper::GenerateHash(5, 1), 4101);
    EXPECT_LT(MonoDepotHelper::GenerateHash(5, 8), 0);
    EXPECT_EQ(MonoDepotHelper::GenerateHash(4095, 15), -1);

    MonoDepot<Pooled> depot(2);
    auto log = std::make_shared<RecordingLog>();
    depot.Logger = log;
    depot.AddFactory(1, &prefab);
    // A null prefab still takes up its key: Contains is true, but CanSpawn is false and Spawn
    // returns null without logging. Only the unknown key 9 produces log lines.
    depot.AddFactory(2, nullptr);
    EXPECT_TRUE(depot.CanSpawn(1));
    EXPECT_TRUE(depot.Contains(2));
    EXPECT_FALSE(depot.CanSpawn(2));
    EXPECT_NE(depot.Spawn(1), nullptr);
    EXPECT_EQ(depot.Spawn(2), nullptr);
    EXPECT_EQ(depot.Spawn(9), nullptr);
    depot.Despawn(9, nullptr);
    EXPECT_THAT(log->Lines(), ::testing::ElementsAre("Error: This should never happen when spawning! Hash: 9",
                                                     "Error: Unable to despawn due to cache miss! Hash: 9"));
}

TEST_F(FactoryTest, ObjectFactoryBuildsThroughTheContainer) {
    Container container;
    // A transient binding gives a new object per request, which a pool of distinct elements
    // depends on.
    container.Bind<PlainPooled>().AsTransient<PlainPooled>();
    ObjectFactory<PlainPooled> factory(&container, 2);
    factory.Initialize();
    EXPECT_EQ(factory.Available(), 2);
    PlainPooled* a = factory.Spawn();
    PlainPooled* b = factory.Spawn();
    PlainPooled* c = factory.Spawn();
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_EQ(factory.PoolSize(), 3);
    factory.CleanUpUsedElements();
    EXPECT_EQ(factory.GetTotalActive(), 0);

    // Pooled has no binding in this container. With a size of 0, the first attempt to build one
    // happens in Spawn, which throws.
    ObjectFactory<Pooled> unbound(&container, 0);
    EXPECT_THROW(unbound.Spawn(), NullReferenceException);
    container.Dispose();
    container.DisposeTickers();
}

TEST_F(FactoryTest, PrefabBindingMakesOneCopyOnFirstResolution) {
    Container container;
    // The null prefab is refused at binding time, not at resolution, and the same type can still
    // be bound afterwards.
    EXPECT_THROW(container.Bind<Pooled>().AsPrefab<Pooled>(nullptr, false), NullReferenceException);
    container.Bind<Pooled>().AsPrefab<Pooled>(&prefab, true);
    auto first = container.Get<Pooled>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(container.Get<Pooled>(), first);
    EXPECT_EQ(first->GetGameObject().GetScene().GetName(), "DontDestroyOnLoad");
    container.Dispose();
    container.DisposeTickers();
}

}  // namespace
}  // namespace zarvo
