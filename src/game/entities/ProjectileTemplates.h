#pragma once
// The one place that puts the projectile and bomb templates into an entity table ("Projectile" and "Bomb",
// unless the manifest already holds templates of those names) and checks them: every projectile template
// must name an existing flame template, so a missing one is a load error instead of a failure mid-match.
// The composition root calls RegisterProjectileTemplates after loading the manifest, before any match.

#include <string>
#include <string_view>

#include "netcode/entities/EntityTable.h"

namespace skyrend::game {

inline constexpr const char* ProjectileTemplateName = "Projectile";
inline constexpr const char* BombTemplateName = "Bomb";

// Adds the missing templates (the projectile's flame reference `flameTemplateGUID`), then validates.
void RegisterProjectileTemplates(vireo::EntityTable& table, std::string_view flameTemplateGUID);
// InvalidOperationError "Missing or invalid flame entity template reference" naming the first projectile
// template whose flame reference is empty or resolves to no flame template.
void ValidateProjectileTemplates(const vireo::EntityTable& table);

}  // namespace skyrend::game
