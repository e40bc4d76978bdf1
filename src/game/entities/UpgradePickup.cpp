/*
 * Gives upgrades to pawns with a human owner and tells the taker which upgrade it got.
 */
#include "game/entities/UpgradePickup.h"

#include "game/entities/EntityMessages.h"
#include "game/entities/PawnEntity.h"

namespace skyrend::game {

bool UpgradePickup::CanPickUp(IPlayableEntity& entity) {
    auto* pawn = dynamic_cast<PawnEntity*>(&entity);
    const PlayerEntity* owner = pawn != nullptr ? pawn->Owner() : nullptr;
    return PickupEntity::CanPickUp(entity) && owner != nullptr && owner->IsHuman();
}

void UpgradePickup::OnPickedUp(IPlayableEntity& entity) {
    // Built before the base handles the pickup, so nothing done there can alter the values sent.
    const UpgradeMessage upgrade{static_cast<UpgradeItemType>(VisualID), LinkedEntity()};
    PickupEntity::OnPickedUp(entity);
    PickupLogic::Send(entity, upgrade);
}

}  // namespace skyrend::game
