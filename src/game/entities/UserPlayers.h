#pragma once
// Which players are users: humans, and bots standing in for a user (a placeholder, or the replacement of one
// who left). A roster bot may carry a user's id and is not one.

#include "game/entities/IBotPlayer.h"
#include "game/entities/PlayerEntity.h"

namespace skyrend::game {

inline bool CountsAsUser(const PlayerEntity& player) {
    if (player.IsHuman()) return true;
    const IBotPlayer* bot = player.As<IBotPlayer>();
    return bot != nullptr && bot->IsReplacementForDisconnectedHuman();
}

}  // namespace skyrend::game
