#pragma once
// What the client game service asks of a projectile's view object when the server reports that the shot
// hit a player: show the hit there. The projectile views live above this library and implement it beside
// their view-object interface.

#include "game/core/Vector2D.h"

namespace skyrend::online {

class IProjectilePlayerHit {
public:
    virtual ~IProjectilePlayerHit() = default;
    // Puts the shot at `position` and plays its player-hit effect facing `normal`.
    virtual void PlayerHit(game::Vector2D position, game::Vector2D normal) = 0;
};

}  // namespace skyrend::online
