#pragma once
// Binds the region pinger's platform parts into the project container: the system's host-name lookup,
// the TCP round-trip ping to the regions' PingPort, the interface reachability verifier (ticked by the
// container) unless the container already holds the application's one, and the logging form of the
// online telemetry. MakePinger builds the pinger the matchmaking service owns from these bindings.

#include <cstdint>
#include <memory>

#include "foundation/di/Installers.h"
#include "foundation/util/CallbackDispatcher.h"
#include "online/matchmaking/MultiPinger.h"
#include "online/matchmaking/SystemNetwork.h"

namespace skyrend::online {

class RegionPingInstaller : public zarvo::MonoInstaller {
public:
    // The port a region's round trip is measured against (designer-set).
    std::uint16_t PingPort = TcpPingFactory::DefaultPort;

    void InstallBindings(zarvo::IContainer& container) override;

    // The dispatcher must outlive the pinger and be updated on the main thread every frame.
    static std::unique_ptr<MultiPinger> MakePinger(zarvo::IContainer& container,
                                                   zarvo::CallbackDispatcher& dispatcher);
};

}  // namespace skyrend::online
