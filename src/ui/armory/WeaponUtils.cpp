/*
 * Turns static weapon data into the armory's XP figures, rarity names and colours, and stat
 * strings, keeping no state. The XP functions read goals through GoalOf, which gives the same null
 * for a missing type and for a level without a goal, and they replace that null with numeric
 * fallbacks. Range, fire rate and projectile speed get their number from FormatDecimals and then
 * append the unit.
 */
#include "ui/armory/WeaponUtils.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "data/staticdata/UpgradeBonus.h"
#include "data/staticdata/Weapon.h"
#include "data/staticdata/WeaponType.h"
#include "foundation/util/CustomColors.h"

namespace skyrend::ui {

namespace {

// The pointer is borrowed from the type's goal map, so it must not outlive the type.
const data::WeaponGoal* GoalOf(const data::WeaponType* type, std::int32_t level) {
    if (type == nullptr) return nullptr;
    const auto found = type->WeaponGoals.find(level);
    return found != type->WeaponGoals.end() ? found->second.get() : nullptr;
}

}  // namespace

std::int32_t WeaponUtils::GetLevelXP(const data::WeaponType* weaponType, std::int32_t level) {
    const data::WeaponGoal* goal = GoalOf(weaponType, level);
    return goal != nullptr ? goal->XPRequired : 0;
}

// At the last level this equals GetLevelXP for the same level. WeaponXPProgress::SetXP recognises
// the maximum level by that equality, so the fallback has to stay.
std::int32_t WeaponUtils::GetXPToCompleteLevel(const data::WeaponType* weaponType, std::int32_t level) {
    if (const data::WeaponGoal* next = GoalOf(weaponType, level + 1)) return next->XPRequired;
    return GetLevelXP(weaponType, level);
}

DisplayXP WeaponUtils::CalculateDisplayXPForLevel(const data::WeaponType* weaponType, std::int32_t level,
                                                  std::int32_t xp) {
    if (weaponType == nullptr || weaponType->WeaponGoals.empty()) return {};
    const data::WeaponGoal* goal = GoalOf(weaponType, level);
    if (goal == nullptr) return {xp, 0};
    // With goals of 500 at level 3 and 900 at level 4, 650 XP at level 3 gives {150, 900}.
    return {xp - goal->XPRequired, GetXPToCompleteLevel(weaponType, level)};
}

RarityDisplay WeaponUtils::GetRarityDisplayValues(const zarvo::CustomColors& colors, std::int32_t rarityID) {
    switch (rarityID) {
        case 0:
        case 1:
            return {"COMMON", colors.Common().ModName};
        case 2:
            return {"RARE", colors.Rare().ModName};
        case 3:
            return {"EPIC", colors.Epic().ModName};
        case 4:
            return {"LEGENDARY", colors.Legendary().ModName};
        default:
            return {"", engine::Color::White()};
    }
}

engine::Color WeaponUtils::GetRarityColor(const zarvo::CustomColors& colors, std::int32_t rarityID) {
    return GetRarityDisplayValues(colors, rarityID).Color;
}

std::string FormatDecimals(double value, int decimals) {
    double scale = 1.0;
    for (int i = 0; i < decimals; ++i) scale *= 10.0;
    // A row without the figure (a weapon that never fires has an endless rate) shows 0.
    if (!std::isfinite(value) || std::fabs(value * scale) >= 1e15) return "0";
    // Splitting a scaled integer needs no locale. For 2.05 with two decimals, scaled is 205, whole
    // 2 and fraction 5; -0.04 with one decimal rounds to 0 and so loses its minus sign.
    const long long scaled = std::llround(value * scale);
    const long long whole = std::llabs(scaled) / static_cast<long long>(scale);
    long long fraction = std::llabs(scaled) % static_cast<long long>(scale);
    std::string text = (scaled < 0 ? "-" : "") + std::to_string(whole);
    if (fraction == 0) return text;
    std::string digits = std::to_string(fraction);
    // Puts back the leading zeros the integer dropped: 5 becomes "05", so the text is "2.05" and
    // not "2.5".
    digits.insert(0, static_cast<std::size_t>(decimals) - digits.size(), '0');
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    return text + "." + digits;
}

std::string DamageText(const data::Weapon& weapon) {
    std::string text = std::to_string(weapon.Damage);
    if (weapon.ShootAmount > 1) text += "x" + std::to_string(weapon.ShootAmount);
    return text;
}

std::string RangeText(const data::Weapon& weapon) {
    return FormatDecimals(weapon.Range(), 1) + "m";
}

std::string FireRateText(const data::Weapon& weapon, bool isPrimary) {
    const double rate = weapon.FireRate();
    // An endless rate stays endless after the factor of 60, so either unit shows 0.
    return isPrimary ? FormatDecimals(rate, 2) + "/s" : FormatDecimals(rate * 60.0, 2) + "/min";
}

std::string ProjectileSpeedText(const data::Weapon& weapon) {
    return FormatDecimals(weapon.Force, 1) + "m/s";
}

std::string MobilityText(const data::Weapon& weapon) {
    return std::to_string(static_cast<long long>(std::floor(weapon.Mobility() * 100.0f))) + "%";
}

// Stock 40 at level 2 with 46 shown: the next level deals 40 + 12 = 52, so the gain is 6.
std::int32_t NextUpgradeDamageGain(std::int32_t stockDamage, std::int32_t level, std::int32_t shownDamage) {
    // The damage of the next level, which adds the bonus of `level` levels above the stock.
    return data::AddUpgradeBonus(stockDamage, data::Weapon::DamageIncreasePerLevel, level + 1) - shownDamage;
}

}  // namespace skyrend::ui
