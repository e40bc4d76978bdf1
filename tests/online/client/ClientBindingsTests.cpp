// The client service bindings: one service for the whole run, wired to the signals bound beside it.

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "foundation/di/Container.h"
#include "online/client/ArenaCache.h"
#include "online/client/SkyrendClientService.h"
#include "online/client/SkyrendServiceInstaller.h"
#include "support/RecordingLog.h"

namespace skyrend::online::test {
namespace {

// A container with a logger and the installer's bindings.
class ClientBindingsTest : public ::testing::Test {
protected:
    ClientBindingsTest() {
        container.Bind<zarvo::IZarvoLog>().AsSingle(std::shared_ptr<zarvo::IZarvoLog>(log));
        engine::GameObject::Create("Online").AddComponent<SkyrendServiceInstaller>().InstallBindings(
            container);
    }

    engine::Engine engine;
    zarvo::Container container;
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
};

TEST_F(ClientBindingsTest, TheServiceIsOneInstanceThatHearsTheBoundSignals) {
    auto first = container.Get<vireo::ISkyrendClientService>();
    auto second = container.Get<vireo::ISkyrendClientService>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    auto* service = dynamic_cast<SkyrendClientService*>(first.get());
    ASSERT_NE(service, nullptr);
    service->Initialize();
    // A request heard through the bound signal: outside a room it is refused and logged.
    container.Get<RequestSpectateSignal>()->Fire();
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error, "Game not initialized"), 1);
    service->Dispose();
    container.Dispose();
}

TEST_F(ClientBindingsTest, TheArenaCacheIsMadeWhenTheContainerIsBuilt) {
    EXPECT_FALSE(container.GetCachedInstance(zarvo::TypeIdOf<ArenaCache>()));
    container.CreateNoNLazyObjects();
    EXPECT_TRUE(container.GetCachedInstance(zarvo::TypeIdOf<ArenaCache>()));
    EXPECT_EQ(container.Get<ArenaCache>(), container.Get<ArenaCache>());
    container.Dispose();
}

}  // namespace
}  // namespace skyrend::online::test
