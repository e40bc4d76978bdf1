#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/input/InputSlot.h"
#include "engine/input/InputSystem.h"
#include "foundation/di/Container.h"
#include "input/GameplayInputInstaller.h"
#include "input/InputTestSupport.h"
#include "input/PawnViewsTestSupport.h"
#include "online/client/ClientServiceSignals.h"
#include "support/PlatformEvents.h"
#include "support/RecordingLog.h"

namespace skyrend::input {
namespace {

using engine::PlatformEvent;

// A netcode facade of no interest to the input.
struct PlainFacade : vireo::IEntityFacade {
    bool SupportsEntityType(std::type_index) const override { return true; }
    void SetEntity(vireo::INetworkedEntity&) override {}
    void OnEntitySpawned() override {}
    void OnSnapshotReceived() override {}
    void OnPreSnapshotReceived(const vireo::ISerializable*, const vireo::ISerializable&) override {}
    void OnEntityDespawned() override {}
};

// The local pawn's facade as the presentation offers it: its three views.
struct ViewsFacade final : PlainFacade, IPawnInputViews {
    test::FakePawn Pawn;
    test::AimPawn Aim;
    test::AmmoPawn Ammo;
    IInputPawn& InputPawn() override { return Pawn; }
    IAimPawn& AimPawn() override { return Aim; }
    IAmmoPawn& AmmoPawn() override { return Ammo; }
};

using skyrend::test::KeyEvent;

constexpr int KeyD = 'd';

// The gameplay scene's container with the match's signals, a client service and the installer's input,
// on a headless engine whose scripted events reach the input system.
class GameplayInputInstallerTest : public ::testing::Test {
protected:
    engine::InputSystem input;
    engine::HeadlessBackend* backend = nullptr;
    // Before the container, which needs a running engine.
    std::unique_ptr<engine::Engine> engine = MakeEngine();
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    zarvo::Container container;
    std::shared_ptr<online::SkyrendClientService> service;
    GameplayInputInstaller* installer = nullptr;
    std::shared_ptr<GameplayInput> built;

    std::unique_ptr<engine::Engine> MakeEngine() {
        auto headless =
            std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{1280, 720, true});
        backend = headless.get();
        backend->SetInputDevices(std::make_unique<engine::InputSystemSlot>(input));
        engine::EngineConfig config;
        config.backend = std::move(headless);
        return std::make_unique<engine::Engine>(std::move(config));
    }

    void SetUp() override {
        service = std::make_shared<online::SkyrendClientService>(online::ClientServiceSignals::MakeAll());
        container.Bind<zarvo::IZarvoLog>().AsSingle(std::shared_ptr<zarvo::IZarvoLog>(log));
        container.Bind<vireo::ISkyrendClientService>().AsSingle(
            std::shared_ptr<vireo::ISkyrendClientService>(service));
        container.BindSelf<online::LocalPawnCreatedSignal>();
        container.BindSelf<online::LocalPawnDestroyedSignal>();
        container.BindSelf<online::PauseStateChangedSignal>();
        container.BindSelf<online::InGameMenuToggledSignal>();
        container.BindSelf<GameplayUIPhaseSignal>();
        installer = &engine::GameObject::Create("Input").AddComponent<GameplayInputInstaller>();
        installer->Input = &input;
        installer->UsePhaseSignal<GameplayUIPhaseSignal>();
        installer->InstallBindings(container);
        container.CreateNoNLazyObjects();
        built = container.Get<GameplayInput>();
    }
    void TearDown() override {
        built.reset();
        container.Dispose();
    }

    template <class S, class... A>
    void Fire(const A&... args) {
        container.Get<S>()->Fire(args...);
    }
    void Frame(std::initializer_list<PlatformEvent> events = {}) {
        for (const PlatformEvent& e : events) backend->QueueEvent(e);
        engine->Step(1.0f / 60.0f);
    }
    // One simulation step, as the core pulls it.
    game::PlayerInputState Step() { return service->InputController->CurrentInput(); }
};

TEST_F(GameplayInputInstallerTest, TheKeysDriveTheLocalPawnThroughItsViewsUntilAMenuOpens) {
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(container.Get<GameplayInput>(), built) << "one input per scene";
    ASSERT_EQ(service->InputController, &built->Controller()) << "the core pulls its steps from the scene";

    ViewsFacade facade;
    Fire<online::LocalPawnCreatedSignal>(static_cast<vireo::IEntityFacade*>(&facade));
    EXPECT_FALSE(built->Controller().CanControlPawn()) << "not before the HUD says the pilot is in play";
    Fire<GameplayUIPhaseSignal>(GameplayUIState::Spawned);
    ASSERT_TRUE(built->Controller().CanControlPawn());

    Frame({KeyEvent(KeyD, true)});
    EXPECT_TRUE(Step().MoveRight);
    EXPECT_FALSE(facade.Pawn.LookAngles.empty()) << "every frame the aim goes into the pawn";

    // An open in-game menu takes the keys away from the pilot: the held key no longer reaches the step.
    Fire<online::InGameMenuToggledSignal>(true);
    EXPECT_TRUE(built->Menus().IsAnyMenuOpen());
    EXPECT_FALSE(built->Controller().CanControlPawn());
    Frame();
    EXPECT_FALSE(Step().MoveRight);
    Fire<online::InGameMenuToggledSignal>(false);
    Frame();
    EXPECT_TRUE(Step().MoveRight) << "closing the menu gives the pilot back without another HUD change";
    Fire<online::LocalPawnDestroyedSignal>();  // as the service does before the facade goes
}

TEST_F(GameplayInputInstallerTest, AGoneLocalPawnIsLetGoOfAndAFacadeWithoutViewsIsNeverControlled) {
    Fire<GameplayUIPhaseSignal>(GameplayUIState::Spawned);
    {
        auto facade = std::make_unique<ViewsFacade>();
        Fire<online::LocalPawnCreatedSignal>(static_cast<vireo::IEntityFacade*>(facade.get()));
        ASSERT_TRUE(built->Controller().CanControlPawn());
        Fire<online::LocalPawnDestroyedSignal>();
        EXPECT_FALSE(built->Controller().CanControlPawn());
    }
    // The facade and its views are gone: frames and steps must not reach them (the sanitizer would tell).
    Frame({KeyEvent(KeyD, true)});
    EXPECT_FALSE(Step().MoveRight);

    PlainFacade plain;
    Fire<online::LocalPawnCreatedSignal>(static_cast<vireo::IEntityFacade*>(&plain));
    EXPECT_FALSE(built->Controller().CanControlPawn());
    EXPECT_TRUE(log->Contains("offers no input views")) << ::testing::PrintToString(log->Lines());
}

TEST_F(GameplayInputInstallerTest, TheServiceLosesTheInputWhenTheSceneGoes) {
    ASSERT_EQ(service->InputController, &built->Controller());
    engine::Object::DestroyImmediate(installer->GetGameObject());
    EXPECT_EQ(service->InputController, nullptr) << "the routine host goes: the input is taken down first";
    // The container's own disposal after that changes nothing.
    built->Dispose();
    EXPECT_EQ(service->InputController, nullptr);
}

}  // namespace
}  // namespace skyrend::input
