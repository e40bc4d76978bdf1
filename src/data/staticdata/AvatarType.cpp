/*
 * Derives upgraded pilot types without changing the shared row: ApplyUpgrades clones it, links the
 * clone to it and computes health and shield from the row's own values.
 */
#include "data/staticdata/AvatarType.h"

#include "data/staticdata/UpgradeBonus.h"

namespace skyrend::data {

std::shared_ptr<const AvatarType> AvatarType::BaseStatsAvatarType() const {
    return _baseStatsAvatarType ? _baseStatsAvatarType : shared_from_this();
}

// Copies member by member, so a new field reaches clones only once it is added here.
std::shared_ptr<AvatarType> AvatarType::Clone() const {
    auto copy = std::make_shared<AvatarType>();
    copy->ID = ID;
    copy->Description = Description;
    copy->Name = Name;
    copy->Health = Health;
    copy->Shield = Shield;
    copy->Fuel = Fuel;
    copy->Speed = Speed;
    copy->RarityID = RarityID;
    copy->IsVisible = IsVisible;
    copy->InPacks = InPacks;
    copy->BlueprintsNeeded = BlueprintsNeeded;
    return copy;
}

std::shared_ptr<const AvatarType> AvatarType::ApplyUpgrades(std::int32_t upgradeLevel) const {
    // Keeps bonuses from stacking: asking a level 2 copy for level 3 returns the level 2 copy.
    if (upgradeLevel == 0 || UpgradeLevelID != 0) {
        return shared_from_this();
    }
    std::shared_ptr<AvatarType> copy = Clone();
    copy->_baseStatsAvatarType = shared_from_this();
    copy->UpgradeLevelID = upgradeLevel;
    copy->Health = AddUpgradeBonus(Health, HealthIncreasePerLevel, upgradeLevel);
    copy->Shield = AddUpgradeBonus(Shield, ShieldIncreasePerLevel, upgradeLevel);
    return copy;
}

}  // namespace skyrend::data
