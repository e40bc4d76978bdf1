// The netcode service against a real server room over loopback UDP: the room runs in virtual time and the
// service is ticked by hand, with an engine stepped alongside for the view objects' scene objects.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Prefab.h"
#include "netcode/service/IFacadePool.h"
#include "netcode/service/ServiceRig.h"

namespace vireo::test {
namespace {

constexpr double Step = 1.0 / 30;

class VireoServiceMatchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        UseTemporaryPreferences();
        RegisterToyFacadePrefab();
    }
    void SetUp() override { ToyFacadeComponent::Made = 0; }
    void TearDown() override {
        if (rig.client->Status() != ConnectionStatus::Disconnected) rig.service->Disconnect();
    }

    // Steps the room, the service and the engine until `done`, within a few seconds of real time.
    bool StepUntil(const std::function<bool()>& done) {
        return WaitUntil([&] {
            if (!server.clock->Advance(Step)) return false;
            rig.clock->Advance(Step);
            rig.service->Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            rig.service->Tick();
            engine.Step(float(Step));
            return done();
        });
    }
    void ConnectAndJoin() {
        rig.service->Connect(std::vector<connection::Endpoint>{server.Address()});
        ASSERT_TRUE(StepUntil(
            [&] { return rig.recorder.Joins == 1 && rig.client->NetworkedEntities().size() == 2; }));
    }
    ToyEntity* ClientToy(std::uint32_t id) {
        return dynamic_cast<ToyEntity*>(rig.client->FindEntityByID({id}));
    }

    engine::Engine engine;
    MatchServer server;
    ServiceRig rig;
};

TEST_F(VireoServiceMatchTest, EntitiesOfAConnectGetViewObjectsOnlyOnceSpawningIsSwitchedOn) {
    engine::PlayerPrefs::SetInt(VireoService::PreferIPv6, 1);
    ASSERT_NO_FATAL_FAILURE(ConnectAndJoin());
    EXPECT_EQ(rig.recorder.Connected, 1);
    EXPECT_FALSE(rig.service->SpawnFacades());
    // An IPv4 connection forgets a stored IPv6 preference.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(VireoService::PreferIPv6));
    ASSERT_TRUE(StepUntil([&] { return ClientToy(1) && ClientToy(1)->X > 3; }));

    // Spawn signals fired for both; without view objects no snapshot signal and no facade call.
    EXPECT_EQ(rig.Lines("signal EntitySpawned").size(), 2u);
    EXPECT_EQ(rig.Lines("signal PostEntitySpawned").size(), 2u);
    EXPECT_TRUE(rig.Lines("signal PreEntitySnapshotReceived").empty());
    EXPECT_TRUE(rig.Lines("signal EntitySnapshotReceived").empty());
    EXPECT_TRUE(rig.Lines("facade").empty());

    rig.journal.clear();
    rig.service->SetSpawnFacades(true);
    // Both toys are spawn id 0 (the toy room spawns toys only), which has the template.
    EXPECT_EQ(ToyFacadeComponent::Made, 2);
    EXPECT_EQ(rig.journal,
              (Journal{"facade SetEntity 1", "facade OnEntitySpawned 1", "signal PostFacadeSpawned 1",
                       "facade SetEntity 2", "facade OnEntitySpawned 2", "signal PostFacadeSpawned 2"}));
    // A second switch-on makes nothing.
    rig.service->SetSpawnFacades(true);
    EXPECT_EQ(ToyFacadeComponent::Made, 2);

    rig.journal.clear();
    ASSERT_TRUE(StepUntil([&] { return !rig.Lines("signal EntitySnapshotReceived 2").empty(); }));
    const std::vector<std::string> expectedPerEntity = {
        "facade OnPreSnapshotReceived 1", "signal PreEntitySnapshotReceived 1", "facade OnSnapshotReceived 1",
        "signal EntitySnapshotReceived 1"};
    std::vector<std::string> firstEntity;
    for (const auto& line : rig.journal)
        if (line.size() > 2 && line.ends_with(" 1")) firstEntity.push_back(line);
    ASSERT_GE(firstEntity.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(firstEntity.begin(), firstEntity.begin() + 4), expectedPerEntity);
}

// Hands out objects made from the template and records what the service asks of it.
struct RecordingFacadePool final : IFacadePool {
    engine::GameObject& Take(const engine::Prefab& prefab) override {
        taken.push_back(prefab.GetName());
        return engine::Object::Instantiate(prefab);
    }
    void Reserve(const engine::Prefab& prefab) override { reserved.push_back(prefab.GetName()); }
    std::vector<std::string> taken;
    std::vector<std::string> reserved;
};

// A bound pool is asked, as a match is reserved, to make ahead for each manifest template with a view
// object (the marker has none), and every view object of the match comes from it.
TEST_F(VireoServiceMatchTest, ABoundFacadePoolIsReservedForTheManifestAndGivesEveryViewObject) {
    auto pool = std::make_shared<RecordingFacadePool>();
    rig.service->FacadePool = pool;
    rig.service->ReserveForMatch(2);
    EXPECT_EQ(pool->reserved, (std::vector<std::string>{"ToyFacade"}));
    ASSERT_NO_FATAL_FAILURE(ConnectAndJoin());
    rig.service->SetSpawnFacades(true);
    EXPECT_EQ(pool->taken, (std::vector<std::string>{"ToyFacade", "ToyFacade"}));
    EXPECT_EQ(ToyFacadeComponent::Made, 2);
    EXPECT_EQ(rig.Lines("facade SetEntity").size(), 2u);
}

TEST_F(VireoServiceMatchTest, AnEntitySpawnedWithSpawningOnGoesThroughTheFixedOrder) {
    // Switched on as soon as the server approves, before the room sends its entities.
    struct SwitchOn {
        VireoService* service;
        void Connected() { service->SetSpawnFacades(true); }
    } switchOn{rig.service.get()};
    rig.connected->Register(&switchOn, &SwitchOn::Connected);
    ASSERT_NO_FATAL_FAILURE(ConnectAndJoin());
    rig.connected->UnRegister(&switchOn, &SwitchOn::Connected);

    std::vector<std::string> toy1;
    for (const auto& line : rig.journal)
        if (line.ends_with(" 1")) toy1.push_back(line);
    const std::vector<std::string> expected = {"facade SetEntity 1",
                                               "signal EntitySpawned 1",
                                               "facade OnPreSnapshotReceived(first) 1",
                                               "signal PreEntitySnapshotReceived 1",
                                               "signal PostEntitySpawned 1",
                                               "facade OnEntitySpawned 1",
                                               "signal PostFacadeSpawned 1",
                                               "facade OnSnapshotReceived 1",
                                               "signal EntitySnapshotReceived 1"};
    ASSERT_GE(toy1.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(toy1.begin(), toy1.begin() + expected.size()), expected);
}

TEST_F(VireoServiceMatchTest, DisconnectDespawnsThenRaisesTheMappedSignals) {
    ASSERT_NO_FATAL_FAILURE(ConnectAndJoin());
    rig.service->SetSpawnFacades(true);
    rig.journal.clear();
    rig.service->Disconnect();

    EXPECT_EQ(rig.Lines("signal EntityFacadeRemoved").size(), 2u);
    EXPECT_EQ(rig.Lines("facade OnEntityDespawned").size(), 2u);
    EXPECT_EQ(rig.Lines("signal EntityDespawned").size(), 2u);
    ASSERT_GE(rig.journal.size(), 2u);
    EXPECT_EQ(rig.journal[rig.journal.size() - 2], "signal LeftRoom");
    EXPECT_EQ(rig.journal.back(), "signal Disconnected");
    EXPECT_EQ(rig.recorder.MonitorToggles,
              (std::vector<bool>{false, false}));  // on connect (setting off), then off
    // A second disconnect while disconnected logs and raises nothing.
    const std::size_t lines = rig.journal.size();
    const std::size_t logs = rig.log->Entries().size();
    rig.service->Disconnect();
    EXPECT_EQ(rig.journal.size(), lines);
    EXPECT_EQ(rig.log->Entries().size(), logs);
}

}  // namespace
}  // namespace vireo::test

namespace vireo::test {
namespace {

TEST_F(VireoServiceMatchTest, AReloadTearsTheConnectionDownAndNoStaleCallbackFollows) {
    ASSERT_NO_FATAL_FAILURE(ConnectAndJoin());
    rig.service->SetSpawnFacades(true);
    rig.reload->Fire();
    EXPECT_EQ(rig.client->Status(), ConnectionStatus::Disconnected);
    EXPECT_EQ(rig.recorder.Disconnects, 1);
    EXPECT_EQ(rig.Lines("pool Clear").size(), 1u);

    // The room goes on for a while; nothing of the old connection reaches the service.
    const std::size_t lines = rig.journal.size();
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(server.clock->Advance(Step));
        rig.service->Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(rig.journal.size(), lines);
    EXPECT_EQ(rig.recorder.Joins, 1);
}

TEST_F(VireoServiceMatchTest, TheNetworkClockRunsWithTheClockBetweenSnapshotsButNotOverAPause) {
    ASSERT_NO_FATAL_FAILURE(ConnectAndJoin());
    EXPECT_TRUE(rig.service->AutoTickNetworkTime());
    rig.paused->Fire(true);
    rig.clock->Advance(0.3);
    rig.paused->Fire(false);
    const double before = rig.service->NetworkTime();
    rig.service->Tick();
    // The pause itself is not added: only the instant since resuming.
    EXPECT_LT(rig.service->NetworkTime() - before, 0.1);
}

TEST_F(VireoServiceMatchTest, LeavingGameplayForgetsViewObjectsButTheGameModeAndSessionOnes) {
    ASSERT_NO_FATAL_FAILURE(ConnectAndJoin());
    rig.service->SetSpawnFacades(true);
    INetworkedEntity& first = *ClientToy(1);
    INetworkedEntity& second = *ClientToy(2);
    rig.service->RegisterFacade(first, *rig.gameModeFacade);  // replaces the spawned one (logged)
    EXPECT_EQ(rig.log->Entries().back().Level, zarvo::LogLevel::Error);

    rig.sceneLoader->Changed.Raise(std::string("Menus"), std::string("Gameplay"));
    EXPECT_NE(rig.service->GetEntityFacade(second), nullptr);
    rig.sceneLoader->Changed.Raise(std::string("Gameplay"), std::string("Menus"));
    EXPECT_EQ(rig.service->GetEntityFacade(first), rig.gameModeFacade.get());
    EXPECT_EQ(rig.service->GetEntityFacade(second), nullptr);
    EXPECT_EQ(rig.Lines("pool Clear").size(), 1u);
}

}  // namespace
}  // namespace vireo::test

namespace vireo::test {
namespace {

TEST_F(VireoServiceMatchTest, OnlyALoopbackShutdownTheUserDidNotAskForDropsTheConnection) {
    ASSERT_NO_FATAL_FAILURE(ConnectAndJoin());
    rig.serverShutdown->Fire(true);
    EXPECT_EQ(rig.client->Status(), ConnectionStatus::Connected);
    rig.serverShutdown->Fire(false);
    EXPECT_EQ(rig.client->Status(), ConnectionStatus::Disconnected);
    EXPECT_EQ(rig.recorder.Disconnects, 1);
    EXPECT_EQ(rig.log->Count(zarvo::LogLevel::Warning,
                             "Detected server shutdown. User triggered: False Client exists: True"),
              1);
}

}  // namespace
}  // namespace vireo::test
