#pragma once
// Binds the game-mode and session facades as one instance each for the whole run, under their own types
// and under the netcode service's contracts, so the service and the HUD reach the same objects. Each is
// made on first request, pulls its signals from the container then and subscribes to the step signal. The
// world facade pool is bound with them, under its own type and as the netcode service's facade pool.

#include "foundation/di/Installers.h"

namespace skyrend::presentation {

class MatchFacadesInstaller : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::presentation
