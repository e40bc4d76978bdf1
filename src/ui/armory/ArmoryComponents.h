#pragma once
// The armory's layout components, each declared once with its fields beside its registration: the loadout
// screen "ArmoryScreen" (its slot is the HUD's "LoadoutSlotView"), the stats panel "WeaponStatsView" and its
// rows "ItemStatsEntry", the buttons "EquipButton", "CraftingEquipButton" and "ButtonCost", the
// "WeaponXPView" and its "XPIcon"; and the project's armory records: the shared ArmoryContext (also the
// in-game menu's record) and the currency asset of the price tags, bound once for the run.

#include "foundation/di/Installers.h"

namespace skyrend::ui {

class UiComponentRegistry;

void RegisterArmoryComponents(UiComponentRegistry& registry);

class ArmoryInstaller final : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::ui
