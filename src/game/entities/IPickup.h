#pragma once
// A pickup lying in the arena as the mode's item spawners, the pawns' drops and the pawns' pick-up input
// see it.

#include <cstdint>
#include <vector>

#include "game/core/Vector2D.h"
#include "game/entities/SpawnItemType.h"
#include "netcode/entities/GameEntity.h"

namespace skyrend::game {

class IPlayableEntity;
class ItemSpawnAnchor;

class IPickup {
public:
    virtual ~IPickup() = default;
    // The entity this is: per-tick code reaches it without a cast.
    virtual vireo::GameEntity* PickupGameEntity() = 0;
    virtual Vector2D Position() const = 0;
    virtual void PlaceAt(const Vector2D& position) = 0;
    // The arena anchor it was spawned from; none for dropped items.
    virtual void SetSourceAnchor(const ItemSpawnAnchor* anchor) = 0;
    virtual void SetWasDropped(bool dropped) = 0;
    // Dropped by a pawn rather than spawned by the mode.
    virtual bool WasDropped() const = 0;
    // Awake and moving, expiring at `despawnTime` (-1: never), with a timed effect of `duration` seconds.
    virtual void Drop(const Vector2D& velocity, double despawnTime, float duration,
                      std::int32_t visualID) = 0;

    virtual SpawnItemType PickupType() const = 0;
    // Server: the living pawns that overlapped it on its last tick without collecting it (compare them, do
    // not keep them: the list is refilled every tick).
    virtual const std::vector<IPlayableEntity*>& HoveringEntities() const = 0;
    virtual bool CanPickUp(IPlayableEntity& entity) = 0;
    // Server: announces the collection, despawns and destroys the pickup, then gives the entity its effect.
    virtual void OnPickedUp(IPlayableEntity& entity) = 0;
};

}  // namespace skyrend::game
