#pragma once
// The static-data rows the simulation reads, from the static data service. Rows are shared, read-only
// objects; the simulation holds them by shared reference.

#include <memory>

#include "data/staticdata/IDataService.h"

namespace skyrend::game {

using WeaponRef = std::shared_ptr<const data::Weapon>;
using PerkRef = std::shared_ptr<const data::Perk>;

}  // namespace skyrend::game
