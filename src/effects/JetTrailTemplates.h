#pragma once
// The in-game jet trails the published jet trail records name ("JetTrail_<name>" in "vfx"): one prefab
// recipe each, a JetpackEffect with its flame, its glow in the pilot's side colour and its dodge burst.
// The pawn view hangs a copy on the pilot's backpack and drives it.

#include <string_view>
#include <vector>

namespace skyrend::effects {

std::vector<std::string_view> JetTrailTemplateNames();
// Called by RegisterEffectTemplates.
void RegisterJetTrailTemplates();

}  // namespace skyrend::effects
