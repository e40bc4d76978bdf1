/*
 * Offers itself only to a pawn whose shield is not full and, once taken, sends it the game mode's
 * fill amount.
 */
#include "game/entities/ShieldPickup.h"

#include "game/entities/EntityMessages.h"
#include "game/entities/PawnEntity.h"
#include "game/modes/IGameMode.h"

namespace skyrend::game {

bool ShieldPickup::CanPickUp(IPlayableEntity& entity) {
    auto* pawn = dynamic_cast<PawnEntity*>(&entity);
    return PickupEntity::CanPickUp(entity) && pawn != nullptr && !pawn->IsFullShields();
}

void ShieldPickup::OnPickedUp(IPlayableEntity& entity) {
    SkyrendGameCore* core = GameInstance();
    const IGameMode* mode = core != nullptr ? core->GameMode() : nullptr;
    // Read before the base class handles the pickup; without a mode a fill of 0 is still sent.
    const FillShieldsMessage fill{mode != nullptr ? mode->ShieldPickupAmount() : 0};
    PickupEntity::OnPickedUp(entity);
    PickupLogic::Send(entity, fill);
}

}  // namespace skyrend::game
