// The pawn view's weapons: loading and showing the models, the charge and cooldown effects of the weapon
// flags, the shots and the local player's weapon fills.

#include "presentation/pawns/PawnView.h"

namespace skyrend::presentation {

void PawnView::OnWeaponFlagChanged(PawnFlag flag, bool value) {
    if (flag == PawnFlag::WeaponHoldingFire) _isFiring = value;
}

}  // namespace skyrend::presentation
