#pragma once
// What a loadout slot asks of a weapon card, whichever card its layout gives it: the match's HUD card or the
// menus' item card. A card shows a weapon (by its record or by its id) at a level, clears it, and fades.

#include <cstdint>

#include "foundation/util/Easing.h"

namespace skyrend::data {
class Weapon;
}

namespace skyrend::hud {

class ILoadoutCard {
public:
    virtual ~ILoadoutCard() = default;
    // Level 0 shows the weapon without a level.
    virtual void SetWeapon(const data::Weapon& weapon, std::int32_t level) = 0;
    virtual void SetWeapon(std::int32_t weaponID, std::int32_t level) = 0;
    virtual void ClearWeapon() = 0;
    // From opacity `from` to `to` over `seconds`.
    virtual void FadeCard(float from, float to, float seconds, zarvo::EasingTypes easing) = 0;
};

// The card while its scene object lives; nullptr for none and for a destroyed one.
ILoadoutCard* LiveCard(ILoadoutCard* card);

}  // namespace skyrend::hud
