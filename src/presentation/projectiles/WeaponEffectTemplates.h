#pragma once
// The effects a weapon draws from its muzzle, as the weapons' visual records name them (in the "vfx"
// bundle): the trails shown while it fires ("WeaponTrail_Tracer", a stretched streak for bullets;
// "WeaponTrail_Lightning", a flickering beam; "WeaponTrail_Flame", a stream of fire; "WeaponTrail_Fragment",
// a fading line for a shotgun's pellets; "WeaponTrail_Generator", a stream of darts) and the bolt of a
// lightning weapon ("MuzzleLightning", a ribbon pulsed to what each shot hits). One recipe per asset name,
// registered under it; the weapon view loads a copy when its weapon arrives and places it every frame.

#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace skyrend::presentation {

inline constexpr std::string_view TracerTrailTemplate = "WeaponTrail_Tracer";
inline constexpr std::string_view LightningTrailTemplate = "WeaponTrail_Lightning";
inline constexpr std::string_view FlameTrailTemplate = "WeaponTrail_Flame";
inline constexpr std::string_view FragmentTrailTemplate = "WeaponTrail_Fragment";
inline constexpr std::string_view GeneratorTrailTemplate = "WeaponTrail_Generator";
inline constexpr std::string_view MuzzleLightningTemplate = "MuzzleLightning";

// Every name RegisterWeaponEffectTemplates registers.
std::vector<std::string_view> WeaponEffectTemplateNames();

// Registers the recipes; calling it again replaces them with equal ones.
void RegisterWeaponEffectTemplates();

// The recipe of FragmentTrailTemplate: a trail line (off) and its FragmentTrail on `object`.
void MakeFragmentTrail(engine::GameObject& object);

}  // namespace skyrend::presentation
