// The client service bindings: one service for the whole run, wired to the signals bound beside it.

#include <gtest/gtest.h>

#include <sodium.h>
#include "data/caches/ApplicationSignals.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "foundation/di/Container.h"

#include "netcode/service/VireoSignals.h"
#include "online/client/ArenaCache.h"
#include "online/client/LoopbackService.h"
#include "online/client/SkyrendClientService.h"
#include "online/client/SkyrendServiceInstaller.h"
#include "support/RecordingLog.h"
#include "support/online/LoopbackTestSupport.h"

namespace skyrend::online::test {
namespace {

// A container with what the project context binds before the installer (logger, static data, storage,
// dispatcher, settings, application signals) and the installer's bindings.
class ClientBindingsTest : public ::testing::Test {
protected:
    // The body runs after all members are built, so it can bind log and build although they are
    // declared last. The installer comes at the end, once the bindings it builds upon are in
    // place.
    ClientBindingsTest() {
        container.Bind<zarvo::IZarvoLog>().AsSingle(std::shared_ptr<zarvo::IZarvoLog>(log));
        container.Bind<data::IDataService>().AsSingle(std::shared_ptr<data::IDataService>(content.data));
        container.Bind<data::IStorageService>().AsSingle(
            std::shared_ptr<data::IStorageService>(content.storage));
        container.Bind<zarvo::CallbackDispatcher>().AsSingle(std::make_shared<zarvo::CallbackDispatcher>());
        container.Bind<vireo::VireoSettings>().AsSingle(std::make_shared<vireo::VireoSettings>());
        // The fixture keeps this same object, so a test can still change the loopback settings
        // after the installer has run.
        container.Bind<data::BuildSettings>().AsSingle(build);
        container.BindSelf<vireo::LoopbackServerShutdownSignal>();
        container.BindSelf<data::ApplicationReloadSignal>();
        container.BindSelf<data::ApplicationPausedSignal>();
        engine::GameObject::Create("Online").AddComponent<SkyrendServiceInstaller>().InstallBindings(
            container);
    }

    LoopbackContent content;
    engine::Engine engine;
    zarvo::Container container;
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<data::BuildSettings> build = std::make_shared<data::BuildSettings>();
};

TEST_F(ClientBindingsTest, TheServiceIsOneInstanceThatHearsTheBoundSignals) {
    auto first = container.Get<online::ISkyrendClientService>();
    auto second = container.Get<online::ISkyrendClientService>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // The container hands out the interface; the cast reaches the concrete service, whose
    // Initialize and Dispose the test calls itself.
    auto* service = dynamic_cast<SkyrendClientService*>(first.get());
    ASSERT_NE(service, nullptr);
    // The netcode service and matchmaking read its match state: the same object.
    EXPECT_EQ(container.Get<vireo::IClientMatchState>().get(),
              static_cast<vireo::IClientMatchState*>(service));
    service->Initialize();
    // A request heard through the bound signal: outside a room it is refused and logged.
    container.Get<RequestSpectateSignal>()->Fire();
    // The exact count matters: a service that was not listening would log nothing, and one
    // registered twice would log two errors.
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error, "Game not initialized"), 1);
    service->Dispose();
    container.Dispose();
}

// A listener whose handler has the signal's own argument types; it ignores the values and counts
// the calls.
template <class... A>
struct HeardCount {
    int heard = 0;
    void On(const A&...) { ++heard; }
};

// The screens that fire and hear a signal resolve it apart: both ends must reach the same instance.
template <class S, class... A>
void ExpectHeardOnce(zarvo::Container& container, const A&... args) {
    // S is named by the caller and A is deduced from the arguments, so passing true gives a
    // handler that takes a const bool reference.
    HeardCount<A...> count;
    auto listener = container.Get<S>();
    // In a helper, ASSERT leaves just the helper, so the calling test still goes on to its next
    // signal.
    ASSERT_NE(listener, nullptr);
    listener->Register(&count, &HeardCount<A...>::On);
    container.Get<S>()->Fire(args...);
    // The counter lives on this stack frame while the signal stays in the container, so it must be
    // unregistered before returning.
    listener->UnRegister(&count, &HeardCount<A...>::On);
    // Had the two Get calls returned different instances, the Fire would have missed the listener
    // and the count would be 0.
    EXPECT_EQ(count.heard, 1) << typeid(S).name();
}

TEST_F(ClientBindingsTest, TheMenuAndStoreSignalsAreOneInstanceEach) {
    ExpectHeardOnce<JoinCustomGameFailedSignal>(container);
    ExpectHeardOnce<InGameMenuToggledSignal>(container, true);
    ExpectHeardOnce<PurchaseCompleteSignal>(container, false);
    ExpectHeardOnce<SkipPurchaseConfirmationSignal>(container);
    ExpectHeardOnce<ScrollToStoreBundleSignal>(container, std::int32_t(36));
    ExpectHeardOnce<StoreScrollCompletedSignal>(container);
    ExpectHeardOnce<MilestoneCollectedSignal>(container, data::CollectMilestoneResponse{});
    ExpectHeardOnce<HideEndRoundPlayAgainSignal>(container);
    ExpectHeardOnce<MatchmakingExitDisableSignal>(container);
    ExpectHeardOnce<ShowStoreCoinFountainSignal>(container, std::vector<data::PackItemData>(2));
    container.Dispose();
}

TEST_F(ClientBindingsTest, TheArenaCacheIsMadeWhenTheContainerIsBuilt) {
    // This has to come before any Get of the cache, because Get could build the instance itself
    // and hide whether the container's own creation step did.
    EXPECT_FALSE(container.GetCachedInstance(zarvo::TypeIdOf<ArenaCache>()));
    container.CreateNoNLazyObjects();
    EXPECT_TRUE(container.GetCachedInstance(zarvo::TypeIdOf<ArenaCache>()));
    EXPECT_EQ(container.Get<ArenaCache>(), container.Get<ArenaCache>());
    container.Dispose();
}

TEST_F(ClientBindingsTest, TheLoopbackServerIsTheClientServicesAndStopsOnAnApplicationReload) {
    auto loopback = container.Get<vireo::ILoopbackService>();
    // The cast is asserted because its result is dereferenced further down.
    ASSERT_NE(dynamic_cast<SkyrendLoopbackService*>(loopback.get()), nullptr);
    EXPECT_EQ(container.Get<vireo::ILoopbackService>(), loopback);
    auto* service = dynamic_cast<SkyrendClientService*>(container.Get<online::ISkyrendClientService>().get());
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->LoopbackService, loopback);

    EXPECT_EQ(dynamic_cast<SkyrendLoopbackService*>(loopback.get())->StorageService,
              container.Get<data::IStorageService>());
    // The arenas are loaded before the server starts, from the fixture's own content, so that map
    // 3 is in the cache when Start asks for it.
    ASSERT_TRUE(container.Get<ArenaCache>()->LoadArenas(*content.data, *content.storage));
    build->LoopbackGameMode = data::LoopbackGameMode::TeamDeathmatch;
    // The same map, 3, is set here and passed in the properties to Start.
    build->LoopbackMap = data::LoopbackMap(3);  // a map with an arena file
    vireo::connection::NetcodeKey key{};
    // Fills the whole key with random bytes from libsodium, so each run starts the server with a
    // fresh one.
    randombytes_buf(key.data(), key.size());
    loopback->Start(3, {{"Playlist", 0}, {"GameMode", 2}, {"Map", 3}, {"PlayerCount", 8}}, true, false, key);
    ASSERT_TRUE(loopback->IsRunning());
    container.Get<data::ApplicationReloadSignal>()->Fire();
    // Checked straight after the Fire with no frame run between, so the server has to stop inside
    // the signal's own call.
    EXPECT_FALSE(loopback->IsRunning());
    container.Dispose();
}

}  // namespace
}  // namespace skyrend::online::test
