/*
 * Checks how a weapon row derives upgraded stats from the stock weapon of its type, and how
 * cloning and the computed figures behave. A small family links one type, one stock weapon and the
 * skins made from it; skins carry deliberately different numbers, so a stat taken from the wrong
 * row fails. ApplyUpgrades yields a new weapon and leaves the row unchanged, or hands back the row
 * itself when there is nothing to upgrade.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/staticdata/Weapon.h"

namespace skyrend::data {
namespace {

// Skins share type and stock by pointer, so a test that changes stock->Damage after construction
// changes what the skins scale from.
struct WeaponFamily {
    std::shared_ptr<WeaponType> type = std::make_shared<WeaponType>();
    std::shared_ptr<Weapon> stock = std::make_shared<Weapon>();

    explicit WeaponFamily(bool isPrimary) {
        type->ID = 7;
        type->IsPrimary = isPrimary;
        stock->ID = 70;
        stock->WeaponTypeID = 7;
        stock->Damage = 100;
        stock->Weight = 2.0f;
        stock->ExplodeTime = 2.0f;
        stock->Force = 10.0f;
        stock->ShootCooldown = 1.0f;
        stock->ShootInterval = 0.5f;
        Link(*stock);
    }

    // A skin whose own stats differ from the stock weapon's, so the test sees which ones are used.
    std::shared_ptr<Weapon> Skin(int rarity) const {
        auto skin = std::make_shared<Weapon>();
        skin->ID = 71;
        skin->WeaponTypeID = 7;
        skin->RarityID = rarity;
        skin->Damage = 999;
        skin->Weight = 9.0f;
        skin->ExplodeTime = 9.0f;
        skin->Force = 99.0f;
        skin->ShootCooldown = 9.0f;
        skin->ShootInterval = 9.0f;
        skin->IsMelee = true;
        skin->InPacks = true;
        skin->DamageVariance = 5;
        Link(*skin);
        return skin;
    }

    void Link(Weapon& weapon) const {
        weapon.WeaponType = type;
        weapon.SetStockWeapon(stock);
    }
};

// The floats are factors on the stock stats, the integers the expected variances. shootTime
// applies to both cooldown and interval: rarity 2 on a primary turns 1.0 and 0.5 into 0.75 and
// 0.375.
struct RarityCase {
    int rarity;
    bool isPrimary;
    float weight, explodeTime, force, shootTime;
    int range, fireRate, projectileSpeed, mobility;
};

class WeaponRarityUpgradeTest : public testing::TestWithParam<RarityCase> {};

TEST_P(WeaponRarityUpgradeTest, ScalesTheStockStatsByRarity) {
    const RarityCase& c = GetParam();
    WeaponFamily family(c.isPrimary);
    std::shared_ptr<Weapon> skin = family.Skin(c.rarity);

    std::shared_ptr<const Weapon> upgraded = skin->ApplyUpgrades(1);

    ASSERT_NE(upgraded, skin);
    EXPECT_EQ(upgraded->Damage, 100);  // level 1 adds no damage
    // The exact comparison relies on the expected value being the same single float
    // multiplication. Splitting the scaling into several steps could change the last bit.
    EXPECT_EQ(upgraded->Weight, 2.0f * c.weight);
    EXPECT_EQ(upgraded->ExplodeTime, 2.0f * c.explodeTime);
    EXPECT_EQ(upgraded->Force, 10.0f * c.force);
    EXPECT_EQ(upgraded->ShootCooldown, 1.0f * c.shootTime);
    EXPECT_EQ(upgraded->ShootInterval, 0.5f * c.shootTime);
    EXPECT_EQ(upgraded->RangeVariance, c.range);
    EXPECT_EQ(upgraded->FireRateVariance, c.fireRate);
    EXPECT_EQ(upgraded->ProjectileSpeedVariance, c.projectileSpeed);
    EXPECT_EQ(upgraded->MobilityVariance, c.mobility);
    EXPECT_EQ(upgraded->DamageVariance, 0);
    EXPECT_EQ(upgraded->UpgradeLevelID, 1);
    // The skin sets both flags and a DamageVariance of 5, yet the upgraded weapon starts without
    // them, like a clone.
    EXPECT_FALSE(upgraded->IsMelee);
    EXPECT_FALSE(upgraded->InPacks);
    EXPECT_EQ(upgraded->BaseStatsWeapon(), skin);
    // The row itself never changes.
    EXPECT_EQ(skin->Damage, 999);
    EXPECT_EQ(skin->UpgradeLevelID, 0);
}

// Rarities 0 and 1 share their figures, and values outside 0 to 4 leave the stats unscaled with
// zero variances. isPrimary changes nothing but shootTime: at rarity 1 the factor is 0.8 for a
// primary and 0.35 otherwise.
INSTANTIATE_TEST_SUITE_P(Rarities, WeaponRarityUpgradeTest,
                         testing::Values(RarityCase{0, true, 0.9f, 1.0f, 1.0f, 0.8f, 0, 1, 0, 1},
                                         RarityCase{1, true, 0.9f, 1.0f, 1.0f, 0.8f, 0, 1, 0, 1},
                                         RarityCase{1, false, 0.9f, 1.0f, 1.0f, 0.35f, 0, 1, 0, 1},
                                         RarityCase{2, true, 0.8f, 1.1f, 1.0f, 0.75f, 1, 2, 0, 2},
                                         RarityCase{2, false, 0.8f, 1.1f, 1.0f, 0.325f, 1, 2, 0, 2},
                                         RarityCase{3, true, 0.7f, 1.1f, 1.1f, 0.7f, 2, 3, 1, 3},
                                         RarityCase{3, false, 0.7f, 1.1f, 1.1f, 0.3f, 2, 3, 1, 3},
                                         RarityCase{4, true, 0.6f, 1.1f, 1.2f, 0.65f, 3, 4, 2, 4},
                                         RarityCase{4, false, 0.6f, 1.1f, 1.2f, 0.275f, 3, 4, 2, 4},
                                         RarityCase{5, true, 1.0f, 1.0f, 1.0f, 1.0f, 0, 0, 0, 0},
                                         RarityCase{-1, false, 1.0f, 1.0f, 1.0f, 1.0f, 0, 0, 0, 0}));

TEST(WeaponUpgradeTest, AddsFifteenPercentOfStockDamagePerLevelAboveOneTruncated) {
    struct Case {
        int stockDamage, level, expected;
    };
    const std::vector<Case> cases = {{100, 1, 100}, {50, 3, 65},  {7, 3, 9},
                                     {50, 2, 57},   {10, 11, 25}, {7, -1, 5}};
    for (const Case& c : cases) {
        WeaponFamily family(true);
        family.stock->Damage = c.stockDamage;
        EXPECT_EQ(family.Skin(1)->ApplyUpgrades(c.level)->Damage, c.expected)
            << "stock " << c.stockDamage << " level " << c.level;
    }
}

// 999 levels of 15 percent on 2,000,000,000 come to about 300 billion, so the result stops at the
// largest signed 32-bit value.
TEST(WeaponUpgradeTest, SaturatesInsteadOfOverflowing) {
    WeaponFamily family(true);
    family.stock->Damage = 2'000'000'000;
    EXPECT_EQ(family.Skin(1)->ApplyUpgrades(1000)->Damage, 2'147'483'647);
}

TEST(WeaponUpgradeTest, ReturnsTheRowItselfWhenItCannotOrNeedNotUpgrade) {
    WeaponFamily family(true);
    std::shared_ptr<Weapon> skin = family.Skin(2);
    // Level 0 makes no copy, whereas -1 still goes through the formula, as the damage cases show.
    EXPECT_EQ(skin->ApplyUpgrades(0), skin);

    std::shared_ptr<const Weapon> upgraded = skin->ApplyUpgrades(3);
    EXPECT_EQ(upgraded->ApplyUpgrades(5), upgraded);  // upgrades never stack
    EXPECT_EQ(upgraded->UpgradeLevelID, 3);

    // Without a type or a stock weapon there is nothing to scale from, so the row comes back with
    // its own stats instead of failing.
    std::shared_ptr<Weapon> untyped = family.Skin(2);
    untyped->WeaponType = nullptr;
    EXPECT_EQ(untyped->ApplyUpgrades(3), untyped);

    std::shared_ptr<Weapon> withoutStock = family.Skin(2);
    withoutStock->SetStockWeapon(nullptr);
    EXPECT_EQ(withoutStock->ApplyUpgrades(3), withoutStock);
}

TEST(WeaponUpgradeTest, BaseStatsWeaponOfADocumentRowIsTheRow) {
    WeaponFamily family(true);
    EXPECT_EQ(family.stock->BaseStatsWeapon(), family.stock);
}

TEST(WeaponTest, CloneCopiesTheStatsAndLinksButNotTheMeleePackVarianceAndUpgradeMembers) {
    WeaponFamily family(false);
    std::shared_ptr<Weapon> skin = family.Skin(3);
    skin->Name = "weapons/type.Frag";
    skin->ChildWeaponID = 1005;
    skin->BurstAmount = 3;
    skin->IsFragmenting = true;
    // Skin leaves this at its default, so without a value here the zero expected in the clone
    // would prove nothing.
    skin->RangeVariance = 2;

    std::shared_ptr<Weapon> clone = skin->Clone();

    EXPECT_EQ(clone->ID, 71);
    EXPECT_EQ(clone->Name, "weapons/type.Frag");
    EXPECT_EQ(clone->ChildWeaponID, 1005);
    EXPECT_EQ(clone->BurstAmount, 3);
    EXPECT_TRUE(clone->IsFragmenting);
    EXPECT_EQ(clone->Damage, 999);
    EXPECT_EQ(clone->WeaponType, family.type);
    EXPECT_EQ(clone->StockWeapon(), family.stock);
    EXPECT_FALSE(clone->IsMelee);
    EXPECT_FALSE(clone->InPacks);
    EXPECT_EQ(clone->DamageVariance, 0);
    EXPECT_EQ(clone->RangeVariance, 0);
    // A clone is its own base, unlike an upgraded weapon, which points back to the row it came
    // from.
    EXPECT_EQ(clone->BaseStatsWeapon(), clone);
}

// With force 20 the range is 10 at the capped time of 1 and 5 at 0.5. The fire rate is one over
// the interval, or one over the cooldown when the interval is 0: 1 / 0.5 is 2, then 1 / 0.25 is 4.
TEST(WeaponTest, DerivedFigures) {
    Weapon weapon;
    weapon.Force = 20.0f;
    weapon.ExplodeTime = 3.0f;  // capped at 1 in the range
    weapon.ForceGravity = 50.0f;
    weapon.ShootInterval = 0.0f;
    weapon.ShootCooldown = 0.5f;
    weapon.Weight = 3.0f;
    EXPECT_FLOAT_EQ(weapon.Range(), 10.0f);
    EXPECT_FLOAT_EQ(weapon.FireRate(), 2.0f);
    EXPECT_FLOAT_EQ(weapon.Mobility(), 0.25f);

    weapon.ExplodeTime = 0.5f;
    weapon.ShootInterval = 0.25f;
    EXPECT_FLOAT_EQ(weapon.Range(), 5.0f);
    EXPECT_FLOAT_EQ(weapon.FireRate(), 4.0f);
}

TEST(WeaponTest, NewRowHasIdMinusOne) {
    EXPECT_EQ(Weapon().ID, -1);
}

}  // namespace
}  // namespace skyrend::data
