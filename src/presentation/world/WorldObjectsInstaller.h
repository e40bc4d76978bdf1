#pragma once
// The scene's bindings for the world objects' templates: the sprite source (made from the resource
// service, the routine starter and the log), the pickups' records, previews and weapon models from the
// visual data service, the bomb objectives' view of the client game service, the survival base's two
// signals, and the gameplay camera's slot (also as IGameplayCameraView) the reveal triggers and the arena's
// parallax read. The objects' sounds play through the project's sound player.

#include "foundation/di/IContainer.h"
#include "foundation/di/Installers.h"

namespace skyrend::presentation {

class WorldObjectsInstaller : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::presentation
