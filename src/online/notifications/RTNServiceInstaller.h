#pragma once
// Binds the notification service into the project container: RTNEventReceivedSignal and one RTNService
// on its own socket.io connection, made when the container is built. The logger and IRTNEnvironment
// must be bound; the application's pause, reload and user-data events and the scene loader are followed
// when bound. The container initialises, ticks and disposes the service.

#include "foundation/di/Installers.h"

namespace skyrend::online {

class RTNServiceInstaller : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::online
