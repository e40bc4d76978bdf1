#pragma once
// The explicit registration of the combat pieces the core and the pawn create through static makers: the
// pawn's weapon contexts (PawnEntity::WeaponContextFactory) and the core's airstrikes
// (KillScoring::AirstrikeFactory). The composition root calls RegisterCombatEntities once before any match
// starts; tests pair it with UnregisterCombatEntities. Not thread-safe: call while no match runs.

namespace skyrend::game {

void RegisterCombatEntities();
void UnregisterCombatEntities();

}  // namespace skyrend::game
