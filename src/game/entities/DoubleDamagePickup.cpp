/*
 * Admits only pawns whose double damage is off, and settles Duration before the message carries
 * it.
 */
#include "game/entities/DoubleDamagePickup.h"

#include "game/entities/EntityMessages.h"
#include "game/entities/PawnEntity.h"

namespace skyrend::game {

bool DoubleDamagePickup::CanPickUp(IPlayableEntity& entity) {
    const auto* pawn = dynamic_cast<const PawnEntity*>(&entity);
    return PickupEntity::CanPickUp(entity) && pawn != nullptr && !pawn->DoubleDamageEnabled();
}

void DoubleDamagePickup::OnPickedUp(IPlayableEntity& entity) {
    // An anchored pickup keeps its set Duration; one without an anchor, due to despawn at 130 and
    // collected at 118, gives 12 s.
    if (SourceAnchor() == nullptr) Duration = static_cast<float>(DespawnTime() - Now());
    PickupLogic::Send(entity, DoubleDamageMessage{Duration});
    PickupEntity::OnPickedUp(entity);
}

}  // namespace skyrend::game
