#pragma once
// The aim ring's scene object, made in code: a crosshair (the ring's arrow) and a thin fill ring around
// it, each a sprite drawn above the arena.

#include "engine/GameObject.h"
#include "hud/controls/AimRing.h"

namespace skyrend::hud {

// Sorting order of the crosshair; the fill draws just below it.
inline constexpr int AimRingSortingOrder = 500;

// Adds the arrow and fill children and the AimRing to `root`; the ring starts hidden.
AimRing& BuildAimRing(engine::GameObject& root);

}  // namespace skyrend::hud
