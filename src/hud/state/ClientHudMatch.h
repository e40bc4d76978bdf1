/*
 * Adapts the app's visual data service to the HUD's lookup interface, so callers of
 * IVisualDataLookup need not know the service type.
 */
#pragma once
// The presentation records as the visual data catalogue holds them.

#include "hud/state/HudServices.h"

#include <memory>

namespace skyrend::app {
// Declared only, since this header holds just a shared_ptr to it; the .cpp that calls it includes
// the definition.
class VisualDataService;
}

namespace skyrend::hud {

class VisualDataServiceLookup final : public IVisualDataLookup {
public:
    explicit VisualDataServiceLookup(std::shared_ptr<const app::VisualDataService> service)
        : _service(std::move(service)) {}
    std::shared_ptr<const app::PerkVisualData> GetPerk(std::int32_t perkID) const override;
    std::shared_ptr<const app::WeaponVisualData> GetWeapon(std::int32_t weaponID) const override;

private:
    std::shared_ptr<const app::VisualDataService> _service;
};

}  // namespace skyrend::hud
