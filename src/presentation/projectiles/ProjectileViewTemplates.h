#pragma once
// The in-flight views of the projectiles: one prefab recipe per projectile view asset the weapons'
// records name ("ProjectileView_<name>", in the "weapons_shared" bundle), registered under the asset's
// name, which the projectile assets look up once the asset has arrived. Each recipe is a ProjectileFacade
// over its sprite "Projectile_<name>" of the "Projectiles" atlas and a trail behind it. The jetpack-death
// projectile's view also carries the JetpackDeath joint (its anchor body in the game's physics world, when
// the process has one) that the dying pilot's ragdoll hangs on.

#include <string>
#include <string_view>
#include <vector>

#include "engine/Prefab.h"

namespace skyrend::presentation {

inline constexpr std::string_view ProjectileViewPrefix = "ProjectileView_";
inline constexpr const char* ProjectileAtlas = "Projectiles";

// The view asset names of the static data: every weapon type's base projectile and every special
// weapon's (type 0) own, from the part of each row's name after its dot. Empty without static data.
std::vector<std::string> ProjectileViewNames();

// The view asset name of the jetpack-death weapon's projectile; empty without static data or that row.
std::string JetpackDeathViewName();

// The recipe of the view asset `view`; `carriesPilot`: the jetpack-death projectile's.
engine::Prefab ProjectileViewRecipe(const std::string& view, bool carriesPilot);

// Registers a recipe under every name of ProjectileViewNames; calling it again replaces them with equal
// recipes.
void RegisterProjectileTemplates();

}  // namespace skyrend::presentation
