// The installers of the squad, notification and region-ping services in a real container.
#include <gtest/gtest.h>

#include "data/caches/ApplicationSignals.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "foundation/di/Container.h"
#include "foundation/di/Exceptions.h"
#include "online/matchmaking/RegionPingInstaller.h"
#include "online/matchmaking/SystemNetwork.h"
#include "online/notifications/RTNService.h"
#include "online/notifications/RTNServiceInstaller.h"
#include "online/party/PartyService.h"
#include "online/party/PartyServiceInstaller.h"
#include "support/RecordingLog.h"

namespace skyrend::online::test {
namespace {

// Answers each question with a constant, so that the squad service has the environment it needs to
// be built. No check below depends on the values themselves.
class PlainPartyEnvironment : public IPartyEnvironment {
public:
    std::string UserJWT() const override { return "jwt"; }
    std::int32_t UserID() const override { return 42; }
    std::string APIURL() const override { return "https://api.test"; }
    std::int32_t GameVersion() const override { return 57; }
    double RealTimeSinceStartup() const override { return 0; }
    PartyUserStatePayload LocalProfile() const override { return {}; }
    std::optional<std::string> ProfilePartyID() const override { return std::nullopt; }
    bool LogsEvents() const override { return false; }
    std::string Translate(std::string_view key) const override { return std::string(key); }
};

class PlainRTNEnvironment : public IRTNEnvironment {
public:
    std::string UserJWT() const override { return "jwt"; }
    bool HasUserProfile() const override { return false; }
    std::string APIURL() const override { return "https://api.test"; }
    std::int32_t GameVersion() const override { return 57; }
};

// Follows one container through three stages: the installers record their bindings,
// CreateNoNLazyObjects builds the services, and Get hands them out. Collaborators are compared by
// pointer, because a separate signal object of the same type would not carry what is fired on the
// bound one.
TEST(OnlineInstallers, MakeEachServiceOnceWhenTheContainerIsBuiltWithTheBoundCollaborators) {
    engine::Engine engine;
    auto log = std::make_shared<skyrend::test::RecordingLog>();
    auto send = std::make_shared<SquadChatMessageSend>();
    auto paused = std::make_shared<data::ApplicationPausedSignal>();
    // Declared ahead of the inner block, so it is destroyed after the container and after the
    // pinger that is made with it.
    zarvo::CallbackDispatcher dispatcher;
    {
        zarvo::Container container;
        container.Bind<zarvo::IZarvoLog>().AsSingle(log);
        container.Bind<IPartyEnvironment>().AsSingle(std::make_shared<PlainPartyEnvironment>());
        container.Bind<IRTNEnvironment>().AsSingle(std::make_shared<PlainRTNEnvironment>());
        // MessageSend is the one chat signal bound here. The checks below can then tell a bound
        // collaborator, which must arrive as this very object, from an unbound one such as
        // StartTyping, which must stay null.
        container.Bind<SquadChatMessageSend>().AsSingle(send);
        container.Bind<data::ApplicationPausedSignal>().AsSingle(paused);
        auto& holder = engine::GameObject::Create("Online");
        holder.AddComponent<RegionPingInstaller>().InstallBindings(container);
        holder.AddComponent<RTNServiceInstaller>().InstallBindings(container);
        holder.AddComponent<PartyServiceInstaller>().InstallBindings(container);
        // Installing must not build the service yet. The cache is empty here and filled after the
        // next call, with no Get in between that could have made the instance on demand.
        EXPECT_FALSE(container.GetCachedInstance(zarvo::TypeIdOf<PartyService>()));
        container.CreateNoNLazyObjects();
        ASSERT_TRUE(container.GetCachedInstance(zarvo::TypeIdOf<PartyService>()));
        ASSERT_TRUE(container.GetCachedInstance(zarvo::TypeIdOf<RTNService>()));

        const auto party = container.Get<PartyService>();
        EXPECT_EQ(container.Get<PartyService>(), party);
        EXPECT_FALSE(party->RemoteCache) << "an unbound collaborator stays absent";
        EXPECT_EQ(party->ChatSignals.MessageSend, send);
        EXPECT_FALSE(party->ChatSignals.StartTyping);
        ASSERT_TRUE(party->TelemetryService);
        EXPECT_FALSE(party->IsConnected());
        EXPECT_EQ(party->RTNEvents, container.Get<RTNEventReceivedSignal>());
        EXPECT_EQ(party->Application.Paused, paused);
        EXPECT_EQ(container.Get<RTNService>()->Application.Paused, paused);

        // The pinger is asked for through a static function and gets the dispatcher as an
        // argument, since the dispatcher is not bound in this container.
        auto pinger = RegionPingInstaller::MakePinger(container, dispatcher);
        EXPECT_FALSE(pinger->PingRegions({})) << "a working pinger refuses an empty region list";
        EXPECT_TRUE(std::dynamic_pointer_cast<InterfaceReachabilityVerifier>(
            container.Get<vireo::IReachabilityVerifier>()));
    }

    // Without its environment the squad service cannot be made.
    zarvo::Container bare;
    // This container gets the log but no IPartyEnvironment. InstallBindings stands outside the
    // EXPECT_THROW, so the absence shows up when Get tries to build the service.
    bare.Bind<zarvo::IZarvoLog>().AsSingle(log);
    engine::GameObject::Create("Bare").AddComponent<PartyServiceInstaller>().InstallBindings(bare);
    EXPECT_THROW(bare.Get<PartyService>(), zarvo::NullReferenceException);
}

}  // namespace
}  // namespace skyrend::online::test
