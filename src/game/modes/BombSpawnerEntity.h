#pragma once
// The prop at a battle-ball bomb anchor: only a replicated position, so clients can show where bombs appear.

#include "game/entities/PropEntity.h"

namespace skyrend::game {

class BombSpawnerEntity final : public PropEntity<BombSpawnerEntity, PropEntityNetState> {};

}  // namespace skyrend::game
