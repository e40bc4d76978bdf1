#pragma once
// An upgrade for a human player's pawn: the visual id is the UpgradeItemType, the linked item-data entity
// carries the values.

#include "game/entities/PickupEntity.h"

namespace skyrend::game {

class UpgradePickup final : public PickupEntity<UpgradePickup> {
public:
    UpgradePickup() : PickupEntity(SpawnItemType::Upgrade) {}
    bool CanPickUp(IPlayableEntity& entity) override;
    void OnPickedUp(IPlayableEntity& entity) override;
};

}  // namespace skyrend::game
