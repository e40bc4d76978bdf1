#pragma once
// Developer overrides of a match.

#include "netcode/entities/GameEntityReference.h"

namespace skyrend::game {

class PlayerEntity;

struct CheatSettings {
    // While it refers to a live player, bots of other teams target that player's controlled entity.
    vireo::GameEntityReference<PlayerEntity> BotTargetOverride;
};

}  // namespace skyrend::game
