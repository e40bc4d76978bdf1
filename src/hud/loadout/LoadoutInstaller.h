#pragma once
// The gameplay scene's loadout panel, built under the HUD canvas from its layout (one slot per loadout at
// the foot of the screen), and the joining player's first pick.

#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "foundation/di/IContainer.h"

namespace skyrend::hud {

class HudLayouts;
class LoadoutSlotView;

// The panel layout's parts, declared on its root ("LoadoutPanelParts").
struct LoadoutPanelParts {
    engine::ui::CanvasGroup* Group = nullptr;
    std::vector<LoadoutSlotView*> Slots;  // in loadout order
};

struct LoadoutInstaller {
    static constexpr int SlotCount = 3;
    static constexpr const char* Layout = "HudLoadoutPanel";
    // Builds the panel under `hudRoot`, wires each slot's cards into `container` through the slot's
    // LoadoutSlotInstaller (binding the tweens when the scene has none), and binds LoadoutView (non-lazy; not
    // without its layout, which is logged) with the client service's local player, the UI's gamepad and the
    // signals, and JoinLoadoutPick (non-lazy).
    static void InstallBindings(zarvo::IContainer& container, engine::GameObject& hudRoot,
                                const HudLayouts& layouts);
};

}  // namespace skyrend::hud
