#pragma once

#include "game/core/StaticRows.h"

namespace skyrend::game {

// One loadout: two weapon rows, either may be absent.
struct LoadoutInfo {
    WeaponRef PrimaryWeapon;
    WeaponRef SecondaryWeapon;
};

}  // namespace skyrend::game
