// The player's hands and eyes in a whole loopback match: scripted keys and mouse buttons of the headless
// backend go through the gameplay scene's input into the client core, which moves and fires the local
// pilot, and the gameplay camera follows the pilot's facade.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "camera/CameraInstaller.h"
#include "camera/SceneCameras.h"
#include "data/staticdata/Weapon.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ObjectRef.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/input/InputSlot.h"
#include "engine/input/InputSystem.h"
#include "foundation/di/Container.h"
#include "game/entities/ProjectileEntity.h"
#include "input/GameplayInputInstaller.h"
#include "input/InputTestSupport.h"
#include "netcode/service/EntityManifest.h"
#include "presentation/pawns/PawnFacade.h"
#include "presentation/projectiles/ProjectileFacade.h"
#include "support/PlatformEvents.h"
#include "support/online/LoopbackMatchFixture.h"

namespace skyrend::presentation::test {
namespace {

using engine::PlatformEvent;
using online::test::LoopbackMatch;

constexpr const char* PawnRecipe = "Tests/ControlledPawn";
constexpr int KeyD = 'd';
constexpr int KeyW = 'w';
constexpr int LeftMouse = 1;

using skyrend::test::KeyEvent;
using skyrend::test::MouseButton;

std::shared_ptr<app::GameSettings> ShippedSettings() {
    std::ifstream in(std::filesystem::path(SKYREND_CONTENT_DIR) / "Settings" / "GameSettings.json");
    return std::make_shared<app::GameSettings>(app::ReadGameSettings(nlohmann::json::parse(in)));
}

const vireo::EntityRegistry& NoClasses() {
    static const vireo::EntityRegistry none;
    return none;
}

// The pawn facades the netcode service makes from this test's recipe, wired by hand from the match the way
// the pawn's own context would wire them; ticked after every frame.
struct Facades {
    LoopbackMatch* Match = nullptr;
    std::vector<engine::ObjectRef<PawnFacade>> Made;

    void Configure(PawnFacade& facade) {
        facade.ClientService = Match->Service;
        facade.VireoService = Match->Netcode;
        facade.DataService = Match->Content.data;
        facade.PlayerCache = Match->PlayerCache;
        facade.Signals.PullInject(Match->Container);
        facade.Initialize();
        Made.emplace_back(&facade);
    }
    void Tick() {
        for (auto& ref : Made) {
            if (PawnFacade* facade = ref.Get()) {
                facade->Tick();
                facade->LateTick();
            }
        }
    }
};

// A loopback match whose pawns get facades, and a gameplay scene over it: the scene cameras, the
// gameplay camera and the input, the scripted events of the headless backend feeding the input system.
class GameplayControlsTest : public ::testing::Test {
protected:
    engine::InputSystem input;  // outlives the match's engine, whose backend feeds it
    LoopbackMatch match{online::test::LoopbackMatchOptions{.DurationSeconds = 60, .Stepped = true}};
    std::shared_ptr<Facades> facades = std::make_shared<Facades>();
    zarvo::Container scene;
    std::shared_ptr<input::GameplayInput> controls;
    // The HUD's menu visibility, as the scene binds it.
    std::shared_ptr<input::test::FakeMenus> menus = std::make_shared<input::test::FakeMenus>();
    std::shared_ptr<GameplayCamera> camera;
    int projectilesSpawned = 0;

    GameplayControlsTest() {
        dynamic_cast<engine::HeadlessBackend&>(match.Engine.Backend())
            .SetInputDevices(std::make_unique<engine::InputSystemSlot>(input));
        facades->Match = &match;
        std::weak_ptr<Facades> weak = facades;
        engine::Resources::RegisterPrefab(PawnRecipe,
                                          engine::Prefab("ControlledPawn", [weak](engine::GameObject& o) {
                                              auto& facade = o.AddComponent<PawnFacade>();
                                              if (auto owner = weak.lock()) owner->Configure(facade);
                                          }));
        auto manifest = std::make_shared<vireo::EntityManifest>();
        const vireo::INetworkedEntity* pawn = match.Client->EntityTable().FindByName("Pawn");
        manifest->Entities.resize(pawn->SpawnID() + 1);
        auto asset = std::make_shared<vireo::EntityAsset>(NoClasses(), nullptr, "Pawn");
        asset->FacadePath = PawnRecipe;
        manifest->Entities[pawn->SpawnID()] = asset;
        match.Settings->SetEntityManifestAsset(manifest);
        match.AfterFrame = [this] { facades->Tick(); };
        match.Container.Get<online::PredictedProjectileSpawnedSignal>()->Register(
            this, &GameplayControlsTest::OnProjectileSpawned);
        BuildScene();
    }
    ~GameplayControlsTest() override {
        match.Container.Get<online::PredictedProjectileSpawnedSignal>()->UnRegister(
            this, &GameplayControlsTest::OnProjectileSpawned);
        controls.reset();
        camera.reset();
        scene.Dispose();
    }

    void OnProjectileSpawned(game::ProjectileEntity* const&) { ++projectilesSpawned; }

    template <class T>
    void Share() {
        if (auto bound = match.Container.Get<T>()) scene.Bind<T>().AsSingle(std::move(bound));
    }

    void BuildScene() {
        scene.Bind<online::ISkyrendClientService>().AsSingle(
            std::shared_ptr<online::ISkyrendClientService>(match.Service));
        scene.Bind<app::GameSettings>().AsSingle(ShippedSettings());
        Share<zarvo::IZarvoLog>();
        Share<online::LocalPawnCreatedSignal>();
        Share<online::LocalPawnDestroyedSignal>();
        Share<online::PauseStateChangedSignal>();
        scene.Bind<input::IMenuVisibility>().AsSingle(std::shared_ptr<input::IMenuVisibility>(menus));
        Share<online::GameStateChangedSignal>();
        Share<online::LocalPlayerKilledSignal>();
        Share<online::PlayerShotFiredSignal>();
        Share<online::ProjectileDestroyedSignal>();
        scene.BindSelf<input::GameplayUIPhaseSignal>();

        auto& cameraObject = engine::GameObject::Create("GameCamera");
        engine::Camera& gameCamera = cameraObject.AddComponent<engine::Camera>();
        auto& cameras = cameraObject.AddComponent<SceneCameras>();
        cameras.SetCameras(&gameCamera, nullptr);
        auto& sceneCameras = cameraObject.AddComponent<SceneCameraInstaller>();
        sceneCameras.Cameras = &cameras;
        auto& cameraInstaller = cameraObject.AddComponent<CameraInstaller>();
        cameraInstaller.GameCamera = &gameCamera;
        auto& inputInstaller =
            engine::GameObject::Create("Input").AddComponent<input::GameplayInputInstaller>();
        inputInstaller.Input = &input;
        inputInstaller.UsePhaseSignal<input::GameplayUIPhaseSignal>();
        sceneCameras.InstallBindings(scene);
        cameraInstaller.InstallBindings(scene);
        inputInstaller.InstallBindings(scene);
        scene.CreateNoNLazyObjects();
        controls = scene.Get<input::GameplayInput>();
        camera = scene.Get<GameplayCamera>();
    }

    PawnFacade* LocalFacade() const { return dynamic_cast<PawnFacade*>(match.Service->LocalPawnFacade()); }

    // Frames, with these events queued for the first, until `done`.
    bool FrameUntil(std::initializer_list<PlatformEvent> events, const std::function<bool()>& done,
                    double limitSeconds = 20) {
        auto& backend = dynamic_cast<engine::HeadlessBackend&>(match.Engine.Backend());
        for (const PlatformEvent& e : events) backend.QueueEvent(e);
        return match.FrameUntil(done, limitSeconds);
    }

    // The match in progress, the local pilot alive with its facade, and the HUD saying it is in play.
    void StartPlaying() {
        ASSERT_TRUE(match.ConnectAndStart(30)) << ::testing::PrintToString(match.Content.log->Lines());
        // What the loaded gameplay scene does: the entities get their facades, and the scene's start
        // hands the running core its input (the core came after the scene here).
        match.Netcode->SetSpawnFacades(true);
        match.Service->DelayedInitialize();
        float lastRequest = -10.0f;
        ASSERT_TRUE(match.FrameUntil(
            [&] {
                game::PawnEntity* pawn = match.LocalPawn();
                // What the HUD's respawn prompt does: a dead pilot asks for a loadout.
                const float now = engine::Time::UnscaledTime();
                if (pawn != nullptr && !pawn->IsAlive() && now - lastRequest >= 1.0f) {
                    lastRequest = now;
                    match.Container.Get<vireo::RequestLoadoutSignal>()->Fire(0);
                }
                return pawn != nullptr && pawn->IsAlive() && !pawn->IsGhosted;
            },
            30))
            << ::testing::PrintToString(match.Content.log->Lines());
        int owned = 0;
        for (auto& ref : facades->Made) owned += ref.Get() != nullptr && ref.Get()->IsOwner() ? 1 : 0;
        ASSERT_NE(LocalFacade(), nullptr)
            << "the pawn recipe gave the local pawn no facade; made " << facades->Made.size() << " owned "
            << owned << " pawn spawn id " << match.LocalPawn()->SpawnID();
        scene.Get<input::GameplayUIPhaseSignal>()->Fire(input::GameplayUIState::Spawned);
        ASSERT_TRUE(controls->Controller().CanControlPawn());
    }
};

TEST_F(GameplayControlsTest, KeysAndTheMouseMoveAndFireTheLocalPilotAndTheCameraFollowsIt) {
    ASSERT_EQ(match.Service->InputController, &controls->Controller());
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    game::PawnEntity& pawn = *match.LocalPawn();

    const float startX = pawn.Position().X;
    ASSERT_TRUE(FrameUntil({KeyEvent(KeyD, true)}, [&] { return pawn.Position().X > startX + 1.0f; }))
        << "the right key moves the pilot right";
    ASSERT_TRUE(FrameUntil({KeyEvent(KeyD, false)}, [&] { return !pawn.InputState().MoveRight; }));

    const float startY = pawn.Position().Y;
    ASSERT_TRUE(FrameUntil({KeyEvent(KeyW, true)}, [&] { return pawn.Position().Y > startY + 1.0f; }))
        << "the jetpack key lifts the pilot";
    ASSERT_TRUE(FrameUntil({KeyEvent(KeyW, false)}, [&] { return !pawn.InputState().MoveUp; }));

    // Pressed, held and released: whether the weapon fires while held or on release, a shot of the pilot
    // appears in the core.
    bool coreFired = false;
    const auto ownShot = [&] {
        coreFired = coreFired || pawn.InputState().Fire;
        const std::int32_t self = match.Service->GameInstance()->LocalPlayer()->PlayerID;
        for (game::IProjectile* projectile : match.Service->GameInstance()->Projectiles()) {
            const auto* shot = dynamic_cast<const game::ProjectileEntity*>(projectile);
            if (shot != nullptr && shot->InstigatorID() == self) return true;
        }
        return projectilesSpawned > 0;
    };
    const float pressed = engine::Time::UnscaledTime();
    bool shot = false;
    ASSERT_TRUE(FrameUntil({MouseButton(LeftMouse, true)}, [&] {
        shot = shot || ownShot();
        return engine::Time::UnscaledTime() > pressed + 0.5f;
    }));
    EXPECT_TRUE(shot || FrameUntil({MouseButton(LeftMouse, false)}, ownShot))
        << "the fire button shoots; the core saw the fire input: " << coreFired;

    // The camera follows the pilot's facade: it is the rig's target and the view settles on it.
    PawnFacade& facade = *LocalFacade();
    EXPECT_EQ(camera->Controller().State(), CameraState::FollowPlayer);
    EXPECT_TRUE(camera->Rig().IsFollowing(camera->Controller().PlayerOffset()));
    ASSERT_TRUE(match.FrameUntil(
        [&] {
            const engine::Vector3 target = camera->Controller().PlayerOffset().FollowPosition();
            return std::abs(target.x - facade.Position().x) < 1e-3f &&
                   std::abs(camera->Rig().LocalPosition().x - target.x) < 0.25f;
        },
        10))
        << "rig " << camera->Rig().LocalPosition().x << " pawn " << facade.Position().x;
}

TEST_F(GameplayControlsTest, AnOpenMenuKeepsTheKeysFromTheCore) {
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    game::PawnEntity& pawn = *match.LocalPawn();
    menus->Show(input::MenuType::NavigationBar, true);
    ASSERT_FALSE(controls->Controller().CanControlPawn());

    // Each frame the input the core applied to the pilot carries no movement while the key is held.
    int frames = 0;
    bool moved = false;
    ASSERT_TRUE(FrameUntil({KeyEvent(KeyD, true)}, [&] {
        moved = moved || pawn.InputState().MoveRight;
        return ++frames >= 60;
    }));
    EXPECT_FALSE(moved) << "a held key reached the core behind the menu";

    menus->Show(input::MenuType::NavigationBar, false);
    EXPECT_TRUE(FrameUntil({}, [&] { return pawn.InputState().MoveRight; }))
        << "the menu closed, the key counts";
}

TEST_F(GameplayControlsTest, ABlastBesideTheLocalPilotShakesTheInstalledCamera) {
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    ASSERT_TRUE(
        match.FrameUntil([&] { return camera->Controller().State() == CameraState::FollowPlayer; }, 5));
    const engine::Vector3 pilot = LocalFacade()->Position();

    // A rocket of someone else's bursting at the pilot's feet, reported by its view as the pool's views do.
    auto rocketWeapon = std::make_shared<data::Weapon>();
    rocketWeapon->DamageRadius = 3.0f;
    rocketWeapon->HitKnockback = 10.0f;
    game::ProjectileEntity rocket;
    rocket.SetWeaponInfo(rocketWeapon);
    rocket.SetPosition({pilot.x + 0.5f, pilot.y});
    engine::GameObject& rocketObject = engine::GameObject::Create("Rocket");
    auto& view = rocketObject.AddComponent<ProjectileFacade>();
    view.SetEntity(rocket);
    view.OnEntitySpawned();
    ASSERT_FALSE(camera->Shaker().IsShaking());
    match.Container.Get<online::ProjectileDestroyedSignal>()->Fire(static_cast<vireo::IEntityFacade*>(&view));
    EXPECT_TRUE(camera->Shaker().IsShaking()) << "the installed camera has no blast preset";

    bool moved = false;
    match.FrameUntil(
        [&] {
            moved = moved || camera->Shaker().Offset().SqrMagnitude() > 1e-4f;
            return moved;
        },
        1);
    EXPECT_TRUE(moved) << "the view shakes";
    EXPECT_TRUE(match.FrameUntil([&] { return !camera->Shaker().IsShaking(); }, 3)) << "and settles";
    engine::Object::DestroyImmediate(rocketObject);
}

}  // namespace
}  // namespace skyrend::presentation::test
