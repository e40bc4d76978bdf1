#pragma once
// Gives a pawn that can charge its perk three perk-charge points.

#include "game/entities/PickupEntity.h"

namespace skyrend::game {

class PerkChargePickup final : public PickupEntity<PerkChargePickup> {
public:
    static constexpr std::int32_t ChargeAmount = 3;

    PerkChargePickup() : PickupEntity(SpawnItemType::PerkCharge) {}
    bool CanPickUp(IPlayableEntity& entity) override;
    void OnPickedUp(IPlayableEntity& entity) override;
};

}  // namespace skyrend::game
