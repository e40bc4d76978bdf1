/*
 * Forwards perk and weapon lookups by id to the visual data service; with no service, the answer
 * is null for every id.
 */
#include "hud/state/ClientHudMatch.h"

#include "app/content/VisualDataService.h"

namespace skyrend::hud {

std::shared_ptr<const app::PerkVisualData> VisualDataServiceLookup::GetPerk(std::int32_t perkID) const {
    return _service ? _service->SharedPerk(perkID) : nullptr;
}

std::shared_ptr<const app::WeaponVisualData> VisualDataServiceLookup::GetWeapon(std::int32_t weaponID) const {
    return _service ? _service->SharedWeapon(weaponID) : nullptr;
}

}  // namespace skyrend::hud
