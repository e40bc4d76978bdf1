/*
 * Adds the human-pawn test shared with weapon pickups to the base pickup conditions.
 */
#include "game/entities/WaveContinuePickup.h"

#include "game/entities/WeaponPickup.h"

namespace skyrend::game {

bool WaveContinuePickup::CanPickUp(IPlayableEntity& entity) {
    return PickupEntity::CanPickUp(entity) && IsHumanPlayerPawn(entity);
}

}  // namespace skyrend::game
