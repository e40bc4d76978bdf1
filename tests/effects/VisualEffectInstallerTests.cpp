// The visual effect installer as the project context runs it: the service made once every installer has
// run, reachable under both of its contracts, loading the effect records of the "data" bundle.

#include "data/caches/ApplicationSignals.h"
#include "effects/VisualEffectInstaller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/audio/AudioService.h"
#include "app/content/ResourceService.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "foundation/di/Container.h"
#include "netcode/service/ISceneLoader.h"
#include "netcode/service/VireoSignals.h"
#include "rendering/RenderingTestSupport.h"
#include "support/QuietAudio.h"
#include "support/RecordingBundleService.h"
#include "support/RecordingLog.h"

namespace skyrend::effects {
namespace {

// Walks through the order of a real start: bind what exists, run the installer, bind the rest,
// then create the non-lazy objects. The service must not be built inside InstallBindings, because
// three of the bindings are added after it.
TEST(VisualEffectInstallerTest, TheServiceIsMadeAtOnceUnderBothContractsAndLoadsTheRecords) {
    engine::Engine engine;
    auto log = std::make_shared<test::RecordingLog>();
    auto bundles = std::make_shared<app::doubles::RecordingBundleService>();
    for (const char* name : {"Blast", "Spark"}) {
        // The key is bundle and asset name; the type string is what marks an entry as an effect
        // record.
        bundles->assets[{"data", name}] = {
            name, VisualEffectService::RecordAssetType,
            std::string(R"({"name": ")") + name + R"(", "_effectDuration": 1.0})"};
    }
    auto resources = std::make_shared<app::ResourceService>();
    resources->Logger = log;
    resources->AssetBundleService = bundles;
    test::QuietAudio sounds;

    zarvo::Container container;
    container.Bind<zarvo::IZarvoLog>().AsSingle(log);
    container.Bind<data::ApplicationReloadSignal>().AsSingle(
        std::make_shared<data::ApplicationReloadSignal>());
    auto& installer = engine::GameObject::Create("ProjectContext").AddComponent<VisualEffectInstaller>();
    EXPECT_EQ(installer._visualEffectDefaultSize, VisualEffectService::DefaultVisualEffectPoolSize);
    // Has to be set before InstallBindings for the new size to reach the factories; both pools
    // report 4 further down.
    installer._visualEffectDefaultSize = 4;
    installer.InstallBindings(container);
    // Installed later in the project context: the service takes them when it is made.
    container.Bind<app::AudioService>().AsSingle(sounds.service);
    container.Bind<app::ResourceService>().AsSingle(resources);
    container.Bind<vireo::ISceneLoader>().AsSingle(std::make_shared<presentation::test::SceneLoaderStub>());
    container.CreateNoNLazyObjects();

    // Asks for the cached instance before any Get of the service, so a non-null answer shows that
    // it already existed and was not made by the lookup.
    const auto service =
        container.GetCachedInstance(zarvo::TypeIdOf<VisualEffectService>()).As<VisualEffectService>();
    ASSERT_NE(service, nullptr) << "made with the non-lazy objects";
    // The cast to the interface comes first because a base pointer may hold a different address
    // from the object's own. Equal pointers mean one service behind both contracts.
    EXPECT_EQ(container.Get<app::IVisualEffectService>().get(),
              static_cast<app::IVisualEffectService*>(service.get()));
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error), 0) << ::testing::PrintToString(log->Lines());
    EXPECT_EQ(container.Get<zarvo::IFactory<VisualEffect>>()->PoolSize(), 4);
    EXPECT_EQ(container.Get<zarvo::IFactory<SubEmitter>>()->PoolSize(), 4);

    container.Get<app::IVisualEffectService>()->LoadVisualEffects();
    ASSERT_EQ(service->Effects().size(), 2u);
    EXPECT_EQ(service->Effects()[0]->Name(), "Blast");
    // The container is disposed of while the engine, declared first, is still alive.
    container.Dispose();
    container.DisposeTickers();
}

}  // namespace
}  // namespace skyrend::effects
