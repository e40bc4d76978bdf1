#pragma once
// Fills the mode's ShieldPickupAmount into the shield of a pawn whose shield is not full.

#include "game/entities/PickupEntity.h"

namespace skyrend::game {

class ShieldPickup final : public PickupEntity<ShieldPickup> {
public:
    ShieldPickup() : PickupEntity(SpawnItemType::Shields) {}
    bool CanPickUp(IPlayableEntity& entity) override;
    void OnPickedUp(IPlayableEntity& entity) override;
};

}  // namespace skyrend::game
