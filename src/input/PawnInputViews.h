#pragma once
// The local pawn reaches the input as a netcode facade (the local-pawn signal carries one). The input
// reads and writes it only through these three views, which the presentation's pawn facade offers;
// the input never sees the facade's own type.

#include "input/AmmoChargeController.h"
#include "input/AutoAimEngine.h"
#include "input/InputPawn.h"
#include "netcode/service/IEntityFacade.h"

namespace skyrend::input {

class IPawnInputViews {
public:
    virtual ~IPawnInputViews() = default;
    // Each view lives as long as the facade that offers it.
    virtual IInputPawn& InputPawn() = 0;
    virtual IAimPawn& AimPawn() = 0;
    virtual IAmmoPawn& AmmoPawn() = 0;
};

// The views of a facade that offers them; nullptr for none or any other facade.
inline IPawnInputViews* InputViewsOf(vireo::IEntityFacade* facade) {
    return dynamic_cast<IPawnInputViews*>(facade);
}

}  // namespace skyrend::input
