#include "game/server/ClaimedUserData.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "data/staticdata/Level.h"
#include "data/staticdata/Weapon.h"
#include "data/staticdata/WeaponType.h"

namespace skyrend::game {
namespace {

// The highest level the data knows; none without a level table.
std::optional<std::int32_t> HighestLevel(const data::IDataService& data) {
    const auto levels = data.Levels();
    if (!levels || levels->empty()) return std::nullopt;
    std::int32_t highest = 0;
    for (const auto& level : *levels) {
        if (level) highest = std::max(highest, level->ID);
    }
    return highest;
}

// A weapon's upgrade level never passes the highest level of its weapon type (no bound above for a type the
// data gives no levels).
std::int32_t HighestUpgradeLevel(const data::WeaponType& type) {
    return type.WeaponGoals.empty() ? std::numeric_limits<std::int32_t>::max()
                                    : type.WeaponGoals.rbegin()->first;
}

class Checker {
public:
    explicit Checker(const data::IDataService& data) : _data(data) {}

    void NotNegative(std::int32_t& value, const char* name) {
        if (value < 0) Refuse(value, name);
    }
    void WithinLevels(std::int32_t& value, const char* name, std::optional<std::int32_t> highest) {
        if (value < 0 || (highest && value > *highest)) Refuse(value, name);
    }
    // An id of 0 is an empty slot; any other must be a weapon of a known type of that slot.
    void Weapon(std::int32_t& weaponID, std::int32_t& upgradeLevel, bool primary, const std::string& name) {
        if (weaponID == 0) {
            if (upgradeLevel != 0) Refuse(upgradeLevel, name + " upgrade level");
            return;
        }
        const auto weapon = _data.GetWeapon(weaponID);
        const auto type = weapon != nullptr && weapon->WeaponTypeID > 0
                              ? _data.GetWeaponType(weapon->WeaponTypeID)
                              : nullptr;
        if (type == nullptr || type->IsPrimary != primary) {
            Refuse(weaponID, name);
            upgradeLevel = 0;
            return;
        }
        if (upgradeLevel < 0 || upgradeLevel > HighestUpgradeLevel(*type))
            Refuse(upgradeLevel, name + " upgrade level");
    }

    std::vector<std::string> Refused;

private:
    void Refuse(std::int32_t& value, const std::string& name) {
        Refused.push_back(name + " " + std::to_string(value));
        value = 0;
    }

    const data::IDataService& _data;
};

}  // namespace

std::vector<std::string> ClaimedUserData::Check(data::ServerUserData& user, const data::IDataService& data) {
    Checker check(data);
    const std::optional<std::int32_t> highestLevel = HighestLevel(data);
    check.WithinLevels(user.LevelID, "LevelID", highestLevel);
    check.NotNegative(user.Valor, "Valor");
    // A pilot is upgraded no further than its player's level.
    check.WithinLevels(user.AvatarTypeUpgradeLevelID, "AvatarTypeUpgradeLevelID", highestLevel);
    check.NotNegative(user.PlayShards, "PlayShards");
    if (user.Loadout) {
        for (std::size_t i = 0; i < user.Loadout->size(); ++i) {
            data::UserLoadoutData& loadout = (*user.Loadout)[i];
            const std::string name = "Loadout " + std::to_string(i);
            check.Weapon(loadout.PrimaryID, loadout.PrimaryUpgradeLevelID, true, name + " primary");
            check.Weapon(loadout.SecondaryID, loadout.SecondaryUpgradeLevelID, false, name + " secondary");
        }
    }
    // Bounties are the backend's to grant.
    user.HasBounty = false;
    return std::move(check.Refused);
}

}  // namespace skyrend::game
