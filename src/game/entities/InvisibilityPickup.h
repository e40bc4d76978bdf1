#pragma once
// Makes a pawn that is not invisible invisible for Duration seconds.

#include "game/entities/PickupEntity.h"

namespace skyrend::game {

class InvisibilityPickup final : public PickupEntity<InvisibilityPickup> {
public:
    InvisibilityPickup() : PickupEntity(SpawnItemType::Invisibility) {}
    bool CanPickUp(IPlayableEntity& entity) override;
    void OnPickedUp(IPlayableEntity& entity) override;
};

}  // namespace skyrend::game
