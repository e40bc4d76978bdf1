/*
 * Restricts weapon pickups to pawns owned by humans.
 */
#include "game/entities/WeaponPickup.h"

#include "game/entities/PawnEntity.h"

namespace skyrend::game {

bool IsHumanPlayerPawn(IPlayableEntity& entity) {
    // Anything that is not a pawn, or is a pawn without an owner, fails the test.
    auto* pawn = dynamic_cast<PawnEntity*>(&entity);
    const PlayerEntity* owner = pawn != nullptr ? pawn->Owner() : nullptr;
    return owner != nullptr && owner->IsHuman();
}

bool WeaponPickup::CanPickUp(IPlayableEntity& entity) {
    return PickupEntity::CanPickUp(entity) && IsHumanPlayerPawn(entity);
}

}  // namespace skyrend::game
