#pragma once
// The gameplay scene's loadout panel, built under the HUD canvas (one slot per loadout at the foot of the
// screen), and the joining player's first pick.

#include "engine/GameObject.h"
#include "foundation/di/IContainer.h"

namespace skyrend::hud {

struct LoadoutInstaller {
    static constexpr int SlotCount = 3;
    // Builds the panel under `hudRoot` and binds LoadoutView and JoinLoadoutPick (both non-lazy) with the
    // client service's local player, the UI's gamepad and the signals.
    static void InstallBindings(zarvo::IContainer& container, engine::GameObject& hudRoot);
};

}  // namespace skyrend::hud
