/*
 * Offers the pickup to pawns that are still visible, then, once taken, runs the shared pickup
 * handling before sending the pawn a message that carries the duration.
 */
#include "game/entities/InvisibilityPickup.h"

#include "game/entities/EntityMessages.h"
#include "game/entities/PawnEntity.h"

namespace skyrend::game {

bool InvisibilityPickup::CanPickUp(IPlayableEntity& entity) {
    const auto* pawn = dynamic_cast<const PawnEntity*>(&entity);
    return PickupEntity::CanPickUp(entity) && pawn != nullptr && !pawn->IsInvisible;
}

void InvisibilityPickup::OnPickedUp(IPlayableEntity& entity) {
    const InvisibilityMessage invisible{Duration};
    PickupEntity::OnPickedUp(entity);
    PickupLogic::Send(entity, invisible);
}

}  // namespace skyrend::game
