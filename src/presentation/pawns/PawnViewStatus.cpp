// The pawn view's status effects: the effects animator's parameters for each state of the pawn.

#include "presentation/pawns/PawnView.h"

namespace skyrend::presentation {

void PawnView::SetOnFireEffect(bool) {}
void PawnView::SetStunEffect(bool) {}
void PawnView::SetExoMeleeActiveEffect(bool) {}
void PawnView::SetExoReflectorActiveEffect(bool) {}
void PawnView::SetSelfHealEffect(bool) {}
void PawnView::SetSuperSpeedEffect(bool) {}
void PawnView::SetOverheadBountyEffect(bool) {}
void PawnView::SetEnterSurvivalBaseEffect(bool) {}
void PawnView::SetTargeted(bool) {}
void PawnView::SetDownedEffect(bool) {}
void PawnView::SetDoubleDamageEffect(bool, bool) {}
void PawnView::SetDoubleDamageWeapon(bool, bool) {}
void PawnView::SetTriggerHappyEffect(bool) {}
void PawnView::SetInvisibilityEffect(bool) {}
void PawnView::SetTeleportEffect(bool) {}
void PawnView::SetZombieEffect(bool) {}
void PawnView::SetCarryingBombEffect(bool) {}
void PawnView::SetShieldEffect(float, bool) {}
void PawnView::SetSuperShieldEffect(float) {}
void PawnView::PlayCollectBountyEffect() {}
void PawnView::PlaySpawnEffect() {}

}  // namespace skyrend::presentation
