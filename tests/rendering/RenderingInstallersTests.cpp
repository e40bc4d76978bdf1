/*
 * Runs the rendering installers on one container that already holds a log, a camera provider, a
 * scene loader and the arena signal, then checks what they bound. The order matters: the
 * installers bind, the container creates its non-lazy objects, a prop enters the scene, and the
 * arena signal fires. The light controller is injected by hand at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RenderingTestSupport.h"
#include "foundation/di/Container.h"
#include "rendering/RenderingInstallers.h"
#include "support/RecordingLog.h"

namespace skyrend::presentation {
namespace {

TEST(RenderingInstallersTest, TheSceneServicesAreBoundAndTheLightControllerGetsItsCamera) {
    test::RenderingFixture fixture;
    engine::Camera& camera = fixture.AddCamera();
    auto arenaLoaded = std::make_shared<online::ArenaLoadedSignal>();
    zarvo::Container container;
    container.Bind<zarvo::IZarvoLog>().AsSingle(std::make_shared<skyrend::test::RecordingLog>());
    container.Bind<ISceneCameraProvider>().AsSingle(std::make_shared<test::FixedCameras>(&camera));
    container.Bind<vireo::ISceneLoader>().AsSingle(std::make_shared<test::SceneLoaderStub>());
    container.Bind<online::ArenaLoadedSignal>().AsSingle(arenaLoaded);

    engine::GameObject& scene = engine::GameObject::Create("GameplayInstallers");
    auto& controller = scene.AddComponent<LightController>();
    auto& info = scene.AddComponent<BatchInstanceInfo>();
    scene.AddComponent<LightInstaller>()._lightController = &controller;
    scene.AddComponent<BatchInstanceInfoInstaller>()._batchInstanceInfo = &info;
    for (auto* installer : scene.GetComponents<zarvo::MonoInstaller>()) {
        installer->InstallBindings(container);
    }
    // Added after the loop, so GetComponents did not return it and its bindings are installed
    // once, by this call.
    scene.AddComponent<PropRendererInstaller>().InstallBindings(container);
    container.CreateNoNLazyObjects();
    // The renderer has to exist already at this point, before the arena signal that makes it list
    // the props.
    ASSERT_TRUE(container.GetCachedInstance(zarvo::TypeIdOf<PropRenderer>()));

    engine::GameObject& propObject = engine::GameObject::Create("crate");
    propObject.GetTransform().SetPosition({0, 0, -2});
    propObject.AddComponent<engine::SpriteRenderer>().SetSprite(test::RenderingFixture::WhiteSprite());
    propObject.AddComponent<Prop>();
    fixture.Step();
    arenaLoaded->Fire();
    EXPECT_EQ(container.Get<PropRenderer>()->Props().size(), 1u);

    // Addresses are compared: the container must hand out the very components set on the
    // installers, not new ones.
    EXPECT_EQ(container.Get<ILightController>().get(), &controller);
    EXPECT_EQ(container.Get<BatchInstanceInfo>().get(), &info);
    container.DelayInject<LightController>(controller);
    ASSERT_TRUE(controller.SceneCameras);
    EXPECT_EQ(controller.SceneCameras->SceneCamera(), &camera);
    container.Get<PropRenderer>()->Dispose();
}

}  // namespace
}  // namespace skyrend::presentation
