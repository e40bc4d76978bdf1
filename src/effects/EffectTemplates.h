#pragma once
// The particle emitters the published effect records name (an explosion's fire and smoke, the sparks of
// impacts and muzzles): one prefab recipe per emitter asset, registered under the asset's name, each a
// particle system that emits only when its effect plays. The jet trails' recipes come with them
// (JetTrailTemplates.h).

#include <string_view>
#include <vector>

namespace skyrend::effects {

// The emitter asset names, as the records and the "vfx" bundle name them.
inline constexpr std::string_view ExplosionFireEmitter = "Fx_ExplosionFire";
inline constexpr std::string_view ExplosionSmokeEmitter = "Fx_ExplosionSmoke";
inline constexpr std::string_view SparksEmitter = "Fx_Sparks";

std::vector<std::string_view> EffectEmitterNames();
void RegisterEffectTemplates();

}  // namespace skyrend::effects
