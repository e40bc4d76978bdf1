/*
 * Checks how the scene's camera objects are wired together and what they report when a part is
 * absent. The installer tests bind the settings and sometimes signals, set the installer's public
 * fields, call InstallBindings and then CreateNoNLazyObjects, and read the results from the
 * container or from the listener and camera they passed in. The last two tests send the global log
 * to a RecordingLog and compare the errors it collects. An Engine comes first in each test, ahead
 * of the game objects, and frames pass only where a test calls LateUpdate or Step itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "camera/CameraInstaller.h"
#include "camera/SceneCameras.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "foundation/di/Container.h"
#include "foundation/logging/GlobalLogger.h"
#include "presentation/world/WorldObjects.h"
#include "support/RecordingLog.h"

namespace skyrend::presentation::test {
namespace {

// Reads the real settings file from the content directory, so editing that file can change what
// these tests see. A missing or malformed file makes the JSON parser throw, which fails the
// calling test instead of letting it run on defaults. Each call parses the file again and returns
// a separate object.
std::shared_ptr<app::GameSettings> ShippedSettings() {
    std::ifstream in(std::filesystem::path(SKYREND_CONTENT_DIR) / "Settings" / "GameSettings.json");
    return std::make_shared<app::GameSettings>(app::ReadGameSettings(nlohmann::json::parse(in)));
}

TEST(CameraInstallerTest, BuildsTheGameplayCameraWithTheContainerAndDrivesItEveryLateUpdate) {
    engine::Engine engine;
    zarvo::Container container;
    container.Bind<app::GameSettings>().AsSingle(ShippedSettings());
    container.BindSelf<online::GameStateChangedSignal>();
    container.BindSelf<online::LocalPawnCreatedSignal>();
    auto slot = std::make_shared<GameplayCameraSlot>();  // the run's, bound by the project
    container.Bind<GameplayCameraSlot>().AsSingle(slot);
    engine::AudioListener listener;
    listener.SetPosition({3.0f, 4.0f, 5.0f});
    auto& installer = engine::GameObject::Create("Camera").AddComponent<CameraInstaller>();
    // The fields are filled in before InstallBindings, and the listener already stands at (3, 4,
    // 5), because that position is later expected back as the follower's OriginalPosition.
    installer.Listener = &listener;
    installer.InstallBindings(container);
    container.CreateNoNLazyObjects();

    auto map = container.Get<MapContext>();
    auto camera = container.Get<GameplayCamera>();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(container.Get<GameplayCamera>(), camera) << "one camera per scene";
    // Initialised: waiting for the match, the camera spectates; the bound signals reach it.
    EXPECT_EQ(camera->Controller().State(), CameraState::Spectate);
    EXPECT_EQ(slot->Attached(), &camera->Controller()) << "the running camera is in the slot";

    // Without a client service there is no arena: the controller keeps its empty rectangle, and the
    // listener moves onto the view; spectating without an arena's ratio, it keeps its own depth.
    camera->Rig().MoveInstantly({7.0f, -2.0f});
    // The engine is never stepped in this test, so LateUpdate is called by hand. It moves the
    // listener's x and y onto the view centre at once, while z stays at the 5 it started with.
    installer.LateUpdate();
    EXPECT_EQ(map->MapCenter, camera->Controller().MapCenter());
    EXPECT_FLOAT_EQ(listener.Position().x, camera->Rig().ViewCenter().x);
    EXPECT_FLOAT_EQ(listener.Position().y, camera->Rig().ViewCenter().y);
    EXPECT_FLOAT_EQ(listener.Position().z, 5.0f);
    EXPECT_EQ(camera->ListenerFollower().OriginalPosition(), (engine::Vector3{3.0f, 4.0f, 5.0f}));

    // The camera gone, the listener is back at the world origin and the slot is empty.
    container.Dispose();
    // The local pointer shares ownership of the camera, so Dispose alone does not end it. Both
    // releases happen before the checks, while the listener and the slot still exist to be put
    // back.
    camera.reset();
    EXPECT_EQ(listener.Position(), engine::Vector3{});
    EXPECT_EQ(slot->Attached(), nullptr);
}

TEST(CameraInstallerTest, TheGameCameraClearsToTheArenasColourWhetherTheArenaCameBeforeOrAfterIt) {
    const engine::Color colour{0.2f, 0.4f, 0.6f, 1.0f};
    for (const bool before : {true, false}) {
        SCOPED_TRACE(before ? "arena first" : "camera first");
        engine::Engine engine;
        zarvo::Container container;
        container.Bind<app::GameSettings>().AsSingle(ShippedSettings());
        container.BindSelf<online::ArenaLoadedSignal>();
        auto& gameCamera = engine::GameObject::Create("Game Camera").AddComponent<engine::Camera>();
        // Black differs from the arena's colour in every channel but alpha, so the later
        // comparison cannot pass unless the colour was really copied.
        gameCamera.backgroundColor = engine::Color::Black();
        const auto loadArena = [&colour] {
            engine::GameObject::Create("Arena").AddComponent<ArenaView>()._backgroundColor = colour;
        };
        // In this order no ArenaLoadedSignal is fired: the arena already exists when the installer
        // runs, and its colour must be picked up from there.
        if (before) loadArena();
        auto& installer = engine::GameObject::Create("Camera").AddComponent<CameraInstaller>();
        installer.GameCamera = &gameCamera;
        installer.InstallBindings(container);
        container.CreateNoNLazyObjects();
        if (!before) {
            EXPECT_EQ(gameCamera.backgroundColor, engine::Color::Black());
            loadArena();
            // The signal is fired after the ArenaView exists and has its colour, since the handler
            // has to find the view in order to read it.
            container.Get<online::ArenaLoadedSignal>()->Fire();
        }
        EXPECT_EQ(gameCamera.backgroundColor, colour);
        container.Dispose();
    }
}

TEST(CameraInstallerTest, TheMatchCameraTiltsOnlyAsTheViewNarrows) {
    engine::Engine engine;
    zarvo::Container container;
    container.Bind<app::GameSettings>().AsSingle(ShippedSettings());
    auto& installer = engine::GameObject::Create("Camera").AddComponent<CameraInstaller>();
    // Settings are the sole binding here: the installer has to produce a working camera without
    // the signals, the slot, a listener or a game camera.
    installer.InstallBindings(container);
    container.CreateNoNLazyObjects();
    auto camera = container.Get<GameplayCamera>();
    ASSERT_NE(camera, nullptr);
    const CameraController::SceneValues& values = installer.Scene;
    // The size is half the view's height, so the width is 2 × size × aspect: about 28.4 for the
    // first view, 23.1 for the second and 10.1 for the third. The tilt must therefore begin
    // somewhere between 28.4 and 23.1, and a change to the scene values or the zoom sizes has to
    // keep that order.
    const struct {
        const char* name;
        float aspect;
        float size;
        bool tilted;
    } views[] = {
        {"wide screen at the play zoom", 16.0f / 9.0f, 8.0f, false},
        {"wide screen zoomed in on a killer", 16.0f / 9.0f, 6.5f, true},
        {"tall screen", 9.0f / 16.0f, 9.0f, true},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        camera->Rig().SetAspect(v.aspect);
        // A duration of zero applies the size at once, so the LateUpdate that follows computes the
        // tilt from the new width.
        camera->Rig().Zoom(v.size, 0.0f, CameraEase::InOut);
        installer.LateUpdate();
        const float width = camera->Rig().VisibleSize().x;
        EXPECT_EQ(camera->Controller().CameraTilt() > 0.0f, v.tilted) << "visible width " << width;
        EXPECT_LE(camera->Controller().CameraTilt(), values.TiltMaxDegrees);
    }
    container.Dispose();
}

TEST(SceneCamerasTest, AMissingCameraIsReportedWithItsObjectsNameWhenTheComponentStarts) {
    engine::Engine engine;
    // The expected errors are listed in the order they are logged, with the UI camera's before the
    // scene camera's.
    struct Case {
        bool scene, ui;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {true, true, {}},
        {true, false, {"UICamera reference not set! GameObject: Cameras"}},
        {false, true, {"Scene camera reference not set! GameObject: Cameras"}},
        {false,
         false,
         {"UICamera reference not set! GameObject: Cameras",
          "Scene camera reference not set! GameObject: Cameras"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << c.scene << ", ui " << c.ui);
        skyrend::test::RecordingLog log;
        zarvo::GlobalLogger::Set(&log);
        engine::GameObject& object = engine::GameObject::Create("Cameras");
        engine::Camera& world = object.AddComponent<engine::Camera>();
        engine::Camera& ui = engine::GameObject::Create("UI").AddComponent<engine::Camera>();
        auto& cameras = object.AddComponent<SceneCameras>();
        // The references are set before the first Step, because that step starts the component and
        // the check for missing cameras runs then.
        cameras.SetCameras(c.scene ? &world : nullptr, c.ui ? &ui : nullptr);
        engine.Step(0.016f);
        EXPECT_EQ(log.Texts(), c.errors);
        EXPECT_EQ(cameras.SceneCamera(), c.scene ? &world : nullptr);
        EXPECT_EQ(cameras.UICamera() != nullptr, c.ui);
        // The engine is shared by the cases, so the object is destroyed and one more step is run
        // before the next case creates its own "Cameras" object and a new log.
        engine::Object::Destroy(object);
        engine.Step(0.016f);
        // The logger was given the address of a local, so it must let go of it before the log
        // leaves scope at the end of this pass.
        zarvo::GlobalLogger::ClearIfCurrent(&log);
    }
}

TEST(SceneCamerasTest, TheInjectorReportsASceneWithoutItsGameplayCamera) {
    engine::Engine engine;
    for (const bool bound : {true, false}) {
        SCOPED_TRACE(bound);
        skyrend::test::RecordingLog log;
        zarvo::GlobalLogger::Set(&log);
        zarvo::Container container;
        if (bound) {
            container.Bind<app::GameSettings>().AsSingle(ShippedSettings());
            container.BindSelf<online::GameStateChangedSignal>();
            container.BindSelf<online::LocalPawnCreatedSignal>();
            engine::GameObject::Create("Camera").AddComponent<CameraInstaller>().InstallBindings(container);
        }
        auto& injector = engine::GameObject::Create("Injector").AddComponent<CameraControllerInjector>();
        // Injection comes before Initialize, which is where a camera that did not arrive is
        // reported. With no bindings the pointer stays null and exactly one error is logged; with
        // them there is none.
        injector.PullInject(container);
        injector.Initialize();
        EXPECT_EQ(log.Count(zarvo::LogLevel::Error, "CameraController failed to inject into CameraInjector!"),
                  bound ? 0 : 1);
        EXPECT_EQ(injector.CameraController != nullptr, bound);
        container.Dispose();
        zarvo::GlobalLogger::ClearIfCurrent(&log);
    }
}

}  // namespace
}  // namespace skyrend::presentation::test
