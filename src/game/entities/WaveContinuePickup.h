#pragma once
// The survival mode's marker for the next wave: a human player's pawn marks itself ready with the interact
// press; the marker stays.

#include "game/entities/PickupEntity.h"

namespace skyrend::game {

class WaveContinuePickup final : public PickupEntity<WaveContinuePickup> {
public:
    WaveContinuePickup() : PickupEntity(SpawnItemType::WaveContinue) {}
    bool AutoPickup() const override { return false; }
    bool CanPickUp(IPlayableEntity& entity) override;
};

}  // namespace skyrend::game
