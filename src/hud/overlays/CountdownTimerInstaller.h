#pragma once
// Binds the scene's countdown view, team countdown card and mode intro card (designer instances, not
// owned) and the countdown controller, made when the container is built.

#include "foundation/di/Installers.h"
#include "hud/overlays/CountdownTimerView.h"
#include "hud/roundstate/ModeIntroView.h"
#include "hud/roundstate/TeamCountdownView.h"

namespace skyrend::hud {

class CountdownTimerInstaller final : public zarvo::MonoInstaller {
public:
    // Designer references; a missing one is not bound.
    CountdownTimerView* CountdownView = nullptr;
    TeamCountdownView* TeamCountdown = nullptr;
    ModeIntroView* ModeIntro = nullptr;

    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::hud
