#pragma once
// The gameplay scene's HUD bindings: the HUD's signals, each one instance, and the gameplay UI state
// service, made when the container is built. The match signals it hears are the client service's,
// bound with it; the mode intro card, respawn prompt, match view and presentation records are taken
// from whatever the scene bound before the container is built.

#include "foundation/di/Installers.h"

namespace skyrend::hud {

class GameplayUISignalInstaller final : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::hud
