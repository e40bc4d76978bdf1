/*
 * Restricts collection to pawns that can charge a perk, and sends the collector its charge as a
 * message after the common pickup handling.
 */
#include "game/entities/PerkChargePickup.h"

#include "game/entities/EntityMessages.h"
#include "game/entities/PawnEntity.h"

namespace skyrend::game {

bool PerkChargePickup::CanPickUp(IPlayableEntity& entity) {
    auto* pawn = dynamic_cast<PawnEntity*>(&entity);
    return PickupEntity::CanPickUp(entity) && pawn != nullptr && pawn->CanChargePerk();
}

void PerkChargePickup::OnPickedUp(IPlayableEntity& entity) {
    PickupEntity::OnPickedUp(entity);
    // The base call may already have destroyed this pickup, so only the collector and a constant
    // are used here.
    PickupLogic::Send(entity, FillPerkChargeMessage{ChargeAmount});
}

}  // namespace skyrend::game
