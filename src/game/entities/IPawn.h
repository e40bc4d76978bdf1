#pragma once
// What the core and the player set and read on a pawn: its spawn set-up, its weapons and the few states the
// player record reports. The pawn entity implements it next to its playable base.

#include <cstdint>

#include "game/core/LoadoutInfo.h"
#include "game/core/Vector2D.h"

namespace skyrend::game {

class IPawn {
public:
    virtual ~IPawn() = default;

    virtual void SetMaxHealth(std::int32_t maxHealth) = 0;
    virtual void SetCanHealthRecharge(bool canRecharge) = 0;
    virtual void SetDisableSelfDamage(bool disable) = 0;
    virtual void SetSuppressRespawn(bool suppress) = 0;
    virtual void SetScheduledRespawnTime(double networkTime) = 0;
    virtual void PlaceAt(const Vector2D& position, float angle) = 0;
    // Settles the pawn onto the ground below it.
    virtual void StepDown() = 0;
    virtual void RefreshStaticCollision() = 0;
    virtual void SetLoadout(const LoadoutInfo& loadout) = 0;
    virtual WeaponRef PrimaryWeapon() const = 0;
    virtual WeaponRef SecondaryWeapon() const = 0;
    virtual void SetPrimaryWeapon(WeaponRef weapon) = 0;
    virtual void SetSecondaryWeapon(WeaponRef weapon) = 0;
    virtual WeaponRef EquippedWeapon() const = 0;
    virtual bool IsBurning() const = 0;
    virtual void DropFuelCells() = 0;
};

}  // namespace skyrend::game
