/*
 * Resolves which weapon is being edited by reading the loadout record afresh, so an equip written
 * into that record shows at the next call.
 */
#include "ui/armory/ArmoryContext.h"

#include <string>

#include "data/staticdata/LoadoutData.h"
#include "foundation/logging/IZarvoLog.h"

namespace skyrend::ui {

std::int32_t ArmoryContext::WeaponID() const {
    if (!Loadout) return -1;
    switch (SelectionType) {
        case ArmorySelectionType::PrimaryWeapon:
            return Loadout->PrimaryID;
        case ArmorySelectionType::SecondaryWeapon:
            return Loadout->SecondaryID;
        default:
            // Without a logger the caller still gets -1, only silently.
            if (Logger)
                Logger->LogError("This selection is not a weapon: {0}",
                                 hud::ArmorySelectionName(SelectionType));
            return -1;
    }
}

}  // namespace skyrend::ui
