// The client service bindings: one service for the whole run, wired to the signals bound beside it.

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "foundation/di/Container.h"
#include "online/client/SkyrendClientService.h"
#include "online/client/SkyrendServiceInstaller.h"
#include "support/RecordingLog.h"

namespace skyrend::online::test {
namespace {

TEST(ClientBindingsTest, TheServiceIsOneInstanceThatHearsTheBoundSignals) {
    engine::Engine engine;
    zarvo::Container container;
    auto log = std::make_shared<skyrend::test::RecordingLog>();
    container.Bind<zarvo::IZarvoLog>().AsSingle(std::shared_ptr<zarvo::IZarvoLog>(log));
    auto& installer = engine::GameObject::Create("Online").AddComponent<SkyrendServiceInstaller>();
    installer.InstallBindings(container);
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

}  // namespace
}  // namespace skyrend::online::test
