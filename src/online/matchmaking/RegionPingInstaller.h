#pragma once
// Binds the region pinger's platform parts into the project container: the system's host-name lookup,
// the TCP round-trip ping and the interface reachability verifier (ticked by the container), and the
// logging form of the online telemetry. MakePinger builds the pinger the
// matchmaking service owns from these bindings.

#include <memory>

#include "foundation/di/Installers.h"
#include "foundation/util/CallbackDispatcher.h"
#include "online/matchmaking/MultiPinger.h"

namespace skyrend::online {

class RegionPingInstaller : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;

    // The dispatcher must outlive the pinger and be updated on the main thread every frame.
    static std::unique_ptr<MultiPinger> MakePinger(zarvo::IContainer& container,
                                                   zarvo::CallbackDispatcher& dispatcher);
};

}  // namespace skyrend::online
