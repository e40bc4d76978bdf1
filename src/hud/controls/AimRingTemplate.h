#pragma once
// The aim and move rings' scene objects, made in code: the aim ring's crosshair (its arrow) and a thin
// fill ring around it, the move ring's arrow; each a sprite drawn above the arena.

#include "engine/GameObject.h"
#include "hud/controls/AimRing.h"
#include "hud/controls/MoveRing.h"

namespace skyrend::hud {

// Sorting order of the crosshair; the fill draws just below it.
inline constexpr int AimRingSortingOrder = 500;

// Adds the arrow and fill children and the AimRing to `root`; the ring starts hidden.
AimRing& BuildAimRing(engine::GameObject& root);

// Adds the arrow child and the MoveRing to `root`; the ring starts hidden.
MoveRing& BuildMoveRing(engine::GameObject& root);

}  // namespace skyrend::hud
