#pragma once
// What the armory's screens are choosing: the kind of item, for which loadout slot or perk tier, which item
// is equipped and which is on view. One record for the run (it outlives the menus while a practice match
// runs, so that quitting the match reopens the weapon menu as it was); the loadout screen writes it before
// it opens a sub-screen, the sub-screens read it and move the item on view. `Loadout` is the cached
// loadout itself (the player cache's record), so an optimistic equip writes into the cache.

#include <cstdint>
#include <memory>

#include "hud/ingamemenu/InGameMenu.h"

namespace skyrend::data {
struct LoadoutData;
}
namespace zarvo {
class IZarvoLog;
}

namespace skyrend::ui {

using hud::ArmorySelectionType;

// The in-game menu reads the selection type through the base when a practice match ends.
class ArmoryContext final : public hud::ArmoryContext {
public:
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::shared_ptr<data::LoadoutData> Loadout;
    // Loadout index for weapons, perk tier (1 to 3) for perks, -1 for the pilot.
    std::int32_t SlotID = 0;
    // The item on view in a sub-screen; follows the taps on list entries.
    std::int32_t ViewID = 0;

    std::int32_t EquippedID() const { return _equippedID; }
    // Also puts the item on view.
    void SetEquippedID(std::int32_t id) {
        _equippedID = id;
        ViewID = id;
    }
    // The loadout's weapon of the slot edited: -1 without a loadout, and (logged) for a selection that
    // is not a weapon.
    std::int32_t WeaponID() const;
    bool IsWeaponSelection() const {
        return SelectionType == ArmorySelectionType::PrimaryWeapon ||
               SelectionType == ArmorySelectionType::SecondaryWeapon;
    }

private:
    std::int32_t _equippedID = 0;
};

}  // namespace skyrend::ui
