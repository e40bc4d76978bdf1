#pragma once
// Binds the client side of online play into the project container: the game signals, the shared map-vote
// record, the client game service with its collaborators, the in-process loopback server (made with the
// logger, static data, arena cache and dispatcher the container holds; it hears the application's reload
// and pause signals) and the arena cache. Each is one instance for the whole run.

#include "foundation/di/Installers.h"

namespace skyrend::online {

class SkyrendServiceInstaller : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::online
