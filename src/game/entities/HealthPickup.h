#pragma once
// Restores the mode's HealthPickupAmount to a damageable collector that is not at full health.

#include "game/entities/PickupEntity.h"

namespace skyrend::game {

class HealthPickup final : public PickupEntity<HealthPickup> {
public:
    HealthPickup() : PickupEntity(SpawnItemType::Health) {}
    bool CanPickUp(IPlayableEntity& entity) override;
    void OnPickedUp(IPlayableEntity& entity) override;
};

}  // namespace skyrend::game
