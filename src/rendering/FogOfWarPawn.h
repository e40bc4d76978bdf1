#pragma once
// The local pawn as the fog of war sees it, implemented by the pawn's scene component (the pawn facade),
// which the fog holds weakly.

#include "engine/Math.h"

namespace skyrend::presentation {

class IFogOfWarPawn {
public:
    virtual ~IFogOfWarPawn() = default;
    // A dead pawn keeps the last region drawn.
    virtual bool IsPawnAlive() const = 0;
    // Where the pawn stands; the rays start FogOfWar::EyeHeight above it.
    virtual engine::Vector3 SightPosition() const = 0;
};

}  // namespace skyrend::presentation
