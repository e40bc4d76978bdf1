#pragma once
// A jumper placed by the mode at a jumper anchor, so clients can show it where it is.

#include "game/entities/PropEntity.h"

namespace skyrend::game {

class JumperEntity : public PropEntity<JumperEntity, PropEntityNetState> {};

}  // namespace skyrend::game
