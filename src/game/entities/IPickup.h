#pragma once
// A pickup lying in the arena as the mode's item spawners place and clear it.

#include <cstdint>

#include "game/core/Vector2D.h"

namespace skyrend::game {

class ItemSpawnAnchor;

class IPickup {
public:
    virtual ~IPickup() = default;
    virtual Vector2D Position() const = 0;
    virtual void PlaceAt(const Vector2D& position) = 0;
    // The arena anchor it was spawned from; none for dropped items.
    virtual void SetSourceAnchor(const ItemSpawnAnchor* anchor) = 0;
    virtual void SetWasDropped(bool dropped) = 0;
    // Awake and moving, expiring at `despawnTime` (-1: never), with a timed effect of `duration` seconds.
    virtual void Drop(const Vector2D& velocity, double despawnTime, float duration, std::int32_t visualID) = 0;
};

}  // namespace skyrend::game
