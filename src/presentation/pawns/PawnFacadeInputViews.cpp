// The pawn facade's side of the gameplay input's seam: its three views, made on first use and kept for
// the facade's life, so every holder of a view sees the same object.

#include "presentation/pawns/PawnFacade.h"
#include "presentation/pawns/PawnFacadeInput.h"

namespace skyrend::presentation {

input::IInputPawn& PawnFacade::InputPawn() {
    if (!_inputPawn) _inputPawn = std::make_unique<PawnInputView>(*this);
    return *_inputPawn;
}

input::IAimPawn& PawnFacade::AimPawn() {
    if (!_aimPawn) _aimPawn = std::make_unique<PawnAimView>(*this);
    return *_aimPawn;
}

input::IAmmoPawn& PawnFacade::AmmoPawn() {
    if (!_ammoPawn) _ammoPawn = std::make_unique<PawnAmmoView>(*this);
    return *_ammoPawn;
}

}  // namespace skyrend::presentation
