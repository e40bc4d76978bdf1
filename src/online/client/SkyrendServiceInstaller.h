#pragma once
// Binds the client side of online play into the project container: the game signals, the shared map-vote
// and end-of-round records, the client game service with its collaborators and the view matchmaking and
// the squad service read it through, the in-process loopback server (made with the logger, static data,
// arena cache and dispatcher the container holds; it hears the application's reload and pause signals),
// the matchmaking service's signals and the arena cache. Each is one instance for the whole run; the
// matchmaking service itself is composed by the game.

#include "foundation/di/Installers.h"

namespace skyrend::online {

class SkyrendServiceInstaller : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::online
