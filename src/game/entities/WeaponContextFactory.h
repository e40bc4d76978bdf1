#pragma once
// The shipped makers of the combat pieces the core and the pawn create: the pawn's weapon contexts and the
// core's airstrikes. Whoever builds a core hands it these (a room does); each call makes a set of its own.

#include "game/core/CombatFactories.h"

namespace skyrend::game {

CombatFactories CombatEntityFactories();

}  // namespace skyrend::game
