#pragma once
// Binds the squad service into the project container: one PartyService on its own socket.io
// connection, made when the container is built. The logger and IPartyEnvironment must be bound; the
// ask-to-join backend, the running match, the remote cache, the telemetry, the squad chat signals, the
// application's pause, reload and user-data events, the notifications, the name and badge changes, the
// menus' screen, the scene loader, the local pawn and the confirmed skin are taken when bound. The
// container initialises, ticks (scaled frame time) and disposes it.

#include "foundation/di/Installers.h"

namespace skyrend::online {

class PartyServiceInstaller : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::online
