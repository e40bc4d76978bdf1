// The armory's weapon helpers: the stats panel's culture-invariant texts, the next upgrade's damage, the XP
// of a weapon type's level goals and the rarity names and colours.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "data/staticdata/Weapon.h"
#include "data/staticdata/WeaponType.h"
#include "foundation/util/CustomColors.h"
#include "ui/armory/ArmoryTestSupport.h"
#include "ui/armory/WeaponUtils.h"

namespace skyrend::ui {
namespace {

using test::GoalType;

// Checks the armory's weapon helpers by building a small weapon, goal type or palette and
// comparing the resulting text, number or colour exactly. Decimals round half away from zero
// before trailing zeros are trimmed, so 12.25 gives 12.3, while 12.04 rounds to 12.0 and shows 12;
// infinity falls back to 0. The goal and rarity lookups answer unknown levels and rarities with
// neutral values instead of failing.
TEST(WeaponStatTexts, DecimalsAreCappedTrimmedAndUseADot) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {12.0, 1, "12"},    {12.25, 1, "12.3"},     {12.04, 1, "12"},
        {0.5, 2, "0.5"},    {1.0 / 3.0, 2, "0.33"}, {2.999, 2, "3"},
        {-1.25, 1, "-1.3"}, {0.05, 2, "0.05"},      {std::numeric_limits<double>::infinity(), 2, "0"}};
    for (const auto& c : cases) EXPECT_EQ(FormatDecimals(c.value, c.decimals), c.text) << c.value;
}

// One weapon is reused for all rows, with only the fields a row needs changed before it. The shot
// count appears only when it is above one: 12x6 for six shots, plain 12 for one.
TEST(WeaponStatTexts, EachRowFormatsItsStat) {
    data::Weapon weapon;
    weapon.Damage = 12;
    weapon.ShootAmount = 6;
    EXPECT_EQ(DamageText(weapon), "12x6");
    weapon.ShootAmount = 1;
    EXPECT_EQ(DamageText(weapon), "12");

    weapon.ShootInterval = 2.0f;  // 0.5 shots per second
    EXPECT_EQ(FireRateText(weapon, false), "30/min");
    EXPECT_EQ(FireRateText(weapon, true), "0.5/s");

    // Mobility is 1 / (1 + Weight), so the weight is solved backwards from 0.4567. The percentage
    // is truncated: 45.67 shows 45%, where rounding would show 46%.
    weapon.Weight = 1.0f / 0.4567f - 1.0f;  // mobility 0.4567
    EXPECT_EQ(MobilityText(weapon), "45%");

    weapon.Force = 37.25f;
    weapon.ExplodeTime = 2.0f;  // the whole force reaches
    EXPECT_EQ(ProjectileSpeedText(weapon), "37.3m/s");
    EXPECT_EQ(RangeText(weapon), "37.3m");
}

TEST(WeaponStatTexts, TheNextUpgradeAddsTheDamageOfTheNextLevel) {
    // Level 2 of stock damage 100 shows 115; level 3 would show 130.
    EXPECT_EQ(NextUpgradeDamageGain(100, 2, 115), 15);
    EXPECT_EQ(NextUpgradeDamageGain(100, 1, 100), 15);
    // The truncation applies to the growth, not to the gain: 7 × 0.15 × 2 = 2.1 becomes 2, the
    // next level shows 9, and 9 less the current 8 leaves 1.
    EXPECT_EQ(NextUpgradeDamageGain(7, 2, 8), 1);  // 7 + trunc(2.1) - 8
}

TEST(WeaponGoals, LevelXPAndTheXPToCompleteALevel) {
    const auto type = GoalType();
    EXPECT_EQ(WeaponUtils::GetLevelXP(type.get(), 2), 100);
    EXPECT_EQ(WeaponUtils::GetLevelXP(type.get(), 9), 0);
    EXPECT_EQ(WeaponUtils::GetLevelXP(nullptr, 2), 0);
    EXPECT_EQ(WeaponUtils::GetXPToCompleteLevel(type.get(), 2), 250);
    EXPECT_EQ(WeaponUtils::GetXPToCompleteLevel(type.get(), 4), 450) << "the last level's own goal";
    EXPECT_EQ(WeaponUtils::GetXPToCompleteLevel(type.get(), 9), 0);

    // The shown XP starts at the level's own goal: 180 - 100 = 80, out of the 250 that complete
    // level 2.
    EXPECT_EQ(WeaponUtils::CalculateDisplayXPForLevel(type.get(), 2, 180), (DisplayXP{80, 250}));
    EXPECT_EQ(WeaponUtils::CalculateDisplayXPForLevel(type.get(), 9, 180), (DisplayXP{180, 0}));
    // A type without goals shows 0 even though 180 XP was passed, unlike an unknown level of a
    // type that has goals. The temporary shared_ptr lives until the call has returned, so the raw
    // pointer stays valid.
    EXPECT_EQ(WeaponUtils::CalculateDisplayXPForLevel(std::make_shared<data::WeaponType>().get(), 2, 180),
              (DisplayXP{0, 0}));
}

// Rarities 0 and 1 share the common entry; values outside 0 to 4 give an empty name and white. The
// separate colour lookup must agree with the pair's colour for each case.
TEST(RarityDisplay, FixedNamesAndPaletteColours) {
    const zarvo::CustomColors colors = zarvo::CustomColors::Load();
    const struct {
        int rarity;
        const char* text;
        engine::Color color;
    } cases[] = {{0, "COMMON", colors.Common().ModName},
                 {1, "COMMON", colors.Common().ModName},
                 {2, "RARE", colors.Rare().ModName},
                 {3, "EPIC", colors.Epic().ModName},
                 {4, "LEGENDARY", colors.Legendary().ModName},
                 {7, "", engine::Color::White()},
                 {-1, "", engine::Color::White()}};
    for (const auto& c : cases) {
        const RarityDisplay shown = WeaponUtils::GetRarityDisplayValues(colors, c.rarity);
        EXPECT_EQ(shown.Text, c.text) << c.rarity;
        EXPECT_EQ(shown.Color, c.color) << c.rarity;
        EXPECT_EQ(WeaponUtils::GetRarityColor(colors, c.rarity), c.color) << c.rarity;
    }
}

}  // namespace
}  // namespace skyrend::ui
