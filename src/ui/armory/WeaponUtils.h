#pragma once
// The armory's weapon helpers, shared by screens of several areas: the XP of a weapon type's level goals,
// the fixed name and the palette colour of a rarity, and the culture-invariant texts of the stats panel.

#include <cstdint>
#include <string>

#include "engine/Color.h"

namespace skyrend::data {
class Weapon;
struct WeaponType;
}  // namespace skyrend::data
namespace zarvo {
class CustomColors;
}

namespace skyrend::ui {

struct DisplayXP {
    std::int32_t Numerator = 0;
    std::int32_t Denominator = 0;
    bool operator==(const DisplayXP&) const = default;
};

struct RarityDisplay {
    std::string Text;
    engine::Color Color;
};

class WeaponUtils {
public:
    // The XP that reaches the level (its goal's XPRequired); 0 without a goal or a type.
    static std::int32_t GetLevelXP(const data::WeaponType* weaponType, std::int32_t level);
    // The XP that reaches the next level, else the level's own goal, else 0.
    static std::int32_t GetXPToCompleteLevel(const data::WeaponType* weaponType, std::int32_t level);
    // XP gained within the level over the next goal's total (the level's own at the last level); a level
    // without a goal gives (xp, 0); no type or no goals (0, 0).
    static DisplayXP CalculateDisplayXPForLevel(const data::WeaponType* weaponType, std::int32_t level,
                                                std::int32_t xp);
    // "COMMON" (0 and 1), "RARE", "EPIC", "LEGENDARY" with the palette's mod-name colour; any other id the
    // empty text and white. The texts are not translated.
    static RarityDisplay GetRarityDisplayValues(const zarvo::CustomColors& colors, std::int32_t rarityID);
    static engine::Color GetRarityColor(const zarvo::CustomColors& colors, std::int32_t rarityID);
};

// `value` with at most `decimals` decimals, trailing zeros dropped ("0.#", "0.##"), rounded half away from
// zero, with '.' whatever the locale.
std::string FormatDecimals(double value, int decimals);
// The damage, with "x" and the projectile count when more than one is shot ("12x6").
std::string DamageText(const data::Weapon& weapon);
std::string RangeText(const data::Weapon& weapon);  // "12.5m"
// Shots per second for a primary ("2.5/s"), per minute for a secondary ("30/min").
std::string FireRateText(const data::Weapon& weapon, bool isPrimary);
std::string ProjectileSpeedText(const data::Weapon& weapon);  // "40m/s"
std::string MobilityText(const data::Weapon& weapon);         // floor(mobility × 100) "%"
// The damage the next upgrade adds to a weapon upgraded to `level`: stock + trunc(stock × 0.15 × level)
// − the shown damage.
std::int32_t NextUpgradeDamageGain(std::int32_t stockDamage, std::int32_t level, std::int32_t shownDamage);

}  // namespace skyrend::ui
