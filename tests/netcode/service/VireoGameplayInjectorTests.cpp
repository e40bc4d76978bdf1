// The gameplay injector on a stepped engine: spawning switched on one frame after Initialize, projectile
// preloading on entering "Gameplay", and the return to the menus from a match that was already over.

#include <gtest/gtest.h>

#include "netcode/service/ServiceRig.h"
#include "netcode/service/VireoGameplayInjector.h"

namespace vireo::test {
namespace {

// Match state set directly by the test. State starts empty, meaning no game mode state is known,
// and PlayerEntities owns the players.
class TestClientService : public IClientMatchState {
public:
    std::optional<std::int32_t> State;
    std::vector<std::unique_ptr<ToyEntity>> PlayerEntities;
    std::optional<std::int32_t> GameModeState() const override { return State; }
    std::vector<std::reference_wrapper<const INetworkedEntity>> NetworkedPlayers() const override {
        // Built anew on each call. The references point at the entities themselves, so they hold
        // as long as PlayerEntities keeps them.
        std::vector<std::reference_wrapper<const INetworkedEntity>> out;
        for (const auto& p : PlayerEntities) out.emplace_back(*p);
        return out;
    }
};

class VireoGameplayInjectorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UseTemporaryPreferences(); }
    void SetUp() override {
        rig.service->Connect(connection::test::MakeToken(
            {connection::Endpoint::Loopback(connection::AddressFamily::IPv4, 9)}, 1));
        // Spawning must still be off after the connect; otherwise the first test couldn't credit
        // the injector with switching it on. A failure here ends SetUp and skips the test body.
        ASSERT_FALSE(rig.service->SpawnFacades());
        injector = &engine::GameObject::Create("Injector").AddComponent<VireoGameplayInjector>();
        injector->VireoService = rig.service;
        injector->ProjectilePool = rig.pool;
        injector->SceneLoader = rig.sceneLoader;
        injector->ClientMatch = clientService;
        // The order matters: the preloading test expects player 5 before player 6.
        for (std::uint32_t id : {5u, 6u}) {
            clientService->PlayerEntities.push_back(std::make_unique<ToyEntity>());
            clientService->PlayerEntities.back()->SetNetworkID({id});
        }
    }
    void TearDown() override { rig.service->Disconnect(); }

    // Declared before the rig, so it is built first and destroyed last, after the rig and
    // everything the rig holds.
    engine::Engine engine;
    ServiceRig rig;
    std::shared_ptr<TestClientService> clientService = std::make_shared<TestClientService>();
    // Borrowed from the game object that carries the component; the fixture never deletes it.
    VireoGameplayInjector* injector = nullptr;
};

TEST_F(VireoGameplayInjectorTest, SpawningIsSwitchedOnOneFrameAfterInitialize) {
    injector->Initialize();
    // Checked before any step, which proves the switch waits for a frame rather than happening
    // inside Initialize.
    EXPECT_FALSE(rig.service->SpawnFacades());
    engine.Step(0.016f);
    EXPECT_TRUE(rig.service->SpawnFacades());
    // State is empty here, so nothing sends the player back to a menu.
    EXPECT_TRUE(rig.sceneLoader->MenuLoads.empty());
}

TEST_F(VireoGameplayInjectorTest, OnlyEnteringGameplayPreloadsTheProjectiles) {
    injector->Initialize();
    // One change that doesn't touch Gameplay and one that leaves it; neither may preload.
    for (auto [from, to] : {std::pair{"Menus", "LoadingScreen"}, {"Gameplay", "Menus"}})
        rig.sceneLoader->Changed.Raise(std::string(from), std::string(to));
    EXPECT_TRUE(rig.Lines("pool Load").empty());
    rig.sceneLoader->Changed.Raise(std::string("LoadingScreen"), std::string("Gameplay"));
    EXPECT_EQ(rig.Lines("pool Load"),
              (std::vector<std::string>{"pool LoadPlayer 5", "pool LoadPlayer 6", "pool LoadSpecial"}));
    injector->Dispose();
    rig.sceneLoader->Changed.Raise(std::string("LoadingScreen"), std::string("Gameplay"));
    // Still the three lines from before, two players plus the special weapons. A subscription that
    // survived Dispose would make it six.
    EXPECT_EQ(rig.Lines("pool Load").size(), 3u);
}

TEST_F(VireoGameplayInjectorTest, AMatchAlreadyOverReturnsToTheRewardsScreenOnceLoadingEnds) {
    clientService->State = IClientMatchState::GameOverState;
    rig.sceneLoader->Loading = true;
    injector->Initialize();
    // Several frames pass while loading, so a return that ignored IsLoading would show up here.
    for (int frame = 0; frame < 3; ++frame) engine.Step(0.016f);
    EXPECT_TRUE(rig.sceneLoader->MenuLoads.empty());
    rig.sceneLoader->Loading = false;
    for (int frame = 0; frame < 3; ++frame) engine.Step(0.016f);
    // Exactly one entry after three more frames: the return must not repeat on each frame. The
    // true is the keep argument.
    EXPECT_EQ(rig.sceneLoader->MenuLoads,
              (std::vector<std::pair<ScreenId, bool>>{{ScreenId::EndRoundRewards, true}}));
}

TEST_F(VireoGameplayInjectorTest, TheQuickStartMarksTheMatchAsRestoredBeforeJoining) {
    auto context = std::make_shared<MatchmakingContext>();
    injector->MatchmakingContext = context;
    injector->ZarvoStartCoroutine(injector->DoQuickStart());
    // A single step has to be enough for the coroutine to set the flag.
    engine.Step(0.016f);
    EXPECT_TRUE(context->IsMatchRestored);
}

}  // namespace
}  // namespace vireo::test
