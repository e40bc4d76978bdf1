#pragma once
// A weapon lying in the arena (its visual id is the weapon's id). Touching is not enough: a human player's
// pawn takes it with the interact press, which swaps the weapon in before the pickup is announced.

#include "game/entities/PickupEntity.h"

namespace skyrend::game {

// The entity is a pawn whose owning player is human (the test of the manual pickups).
bool IsHumanPlayerPawn(IPlayableEntity& entity);

class WeaponPickup final : public PickupEntity<WeaponPickup> {
public:
    WeaponPickup() : PickupEntity(SpawnItemType::Weapon) {}
    bool AutoPickup() const override { return false; }
    bool CanPickUp(IPlayableEntity& entity) override;
};

}  // namespace skyrend::game
