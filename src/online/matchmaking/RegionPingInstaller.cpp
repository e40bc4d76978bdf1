#include "online/matchmaking/RegionPingInstaller.h"

#include "foundation/di/Exceptions.h"
#include "online/matchmaking/OnlineTelemetry.h"
#include "online/socketio/MadeOnceProvider.h"

namespace skyrend::online {

void RegionPingInstaller::InstallBindings(zarvo::IContainer& container) {
    container.Bind<IHostLookup>().AsSingle<SystemHostLookup>();
    container.Bind<IPingFactory>().AsSingle(std::make_shared<TcpPingFactory>(PingPort));
    // One verifier for the application: the pings hear the one the rest of it hears.
    if (!container.Get<vireo::IReachabilityVerifier>())
        container.Bind<vireo::IReachabilityVerifier>().AsSingle<InterfaceReachabilityVerifier>();
    // No analytics backend yet: events go to the log (a later binding replaces this one).
    zarvo::IContainer* c = &container;
    container.Bind<IOnlineTelemetry>().ToFactory<LoggingTelemetry>(
        std::make_shared<MadeOnceProvider<IOnlineTelemetry, LoggingTelemetry>>(
            [c] { return std::make_shared<LoggingTelemetry>(c->Get<zarvo::IZarvoLog>()); }));
}

std::unique_ptr<MultiPinger> RegionPingInstaller::MakePinger(zarvo::IContainer& container,
                                                             zarvo::CallbackDispatcher& dispatcher) {
    auto lookup = container.Get<IHostLookup>();
    auto pings = container.Get<IPingFactory>();
    if (!lookup || !pings)
        throw zarvo::NullReferenceException("MultiPinger needs IHostLookup and IPingFactory");
    return std::make_unique<MultiPinger>(dispatcher, container.Get<vireo::IReachabilityVerifier>(),
                                         std::move(lookup), std::move(pings),
                                         container.Get<zarvo::IZarvoLog>());
}

}  // namespace skyrend::online
