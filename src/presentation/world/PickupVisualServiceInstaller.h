#pragma once
// Binds the scheduled pickups' preview service on the gameplay scene's context, made when the container is
// built so that it hears the first schedule list of the match.

#include "foundation/di/Installers.h"

namespace skyrend::presentation {

class PickupVisualServiceInstaller : public zarvo::MonoInstaller {
public:
    // The service runs on the netcode service's network time; without one its previews stand still.
    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::presentation
