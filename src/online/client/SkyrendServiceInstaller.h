#pragma once
// Binds the client side of online play into the project container: the game signals, the shared map-vote
// record, and the client game service with its collaborators. Each is one instance for the whole run.

#include "foundation/di/Installers.h"

namespace skyrend::online {

class SkyrendServiceInstaller : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::online
