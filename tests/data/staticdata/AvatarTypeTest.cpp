/*
 * Checks how an AvatarType row is upgraded and cloned, using rows built by hand. ApplyUpgrades
 * leaves the row alone and hands back a separate upgraded copy, which stays linked to its source
 * through BaseStatsAvatarType. Asking for level zero, or upgrading a copy again, returns the same
 * object instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/staticdata/AvatarType.h"

namespace skyrend::data {
namespace {

// Fuel, Speed, LevelID and BundleID get nonzero values so that a test can tell a carried-over
// member from a reset one.
std::shared_ptr<AvatarType> MakePilotType(int health, int shield) {
    auto type = std::make_shared<AvatarType>();
    type->ID = 3;
    type->Name = "avatars/type.Bulwark";
    type->Health = health;
    type->Shield = shield;
    type->Fuel = 90;
    type->Speed = 11.0f;
    type->LevelID = 4;
    type->BundleID = 12;
    return type;
}

TEST(AvatarTypeUpgradeTest, AddsFifteenPercentPerLevelAboveOneToHealthAndShield) {
    struct Case {
        int health, shield, level, expectedHealth, expectedShield;
    };
    // Health 150 at level 5 gains four steps of 15 percent, 150 * 1.6 = 240. Level 1 gains none,
    // yet still yields a new object.
    const std::vector<Case> cases = {{150, 50, 5, 240, 80}, {150, 50, 1, 150, 50}, {100, 40, 3, 130, 52}};
    for (const Case& c : cases) {
        auto type = MakePilotType(c.health, c.shield);
        std::shared_ptr<const AvatarType> upgraded = type->ApplyUpgrades(c.level);
        ASSERT_NE(upgraded, type);
        EXPECT_EQ(upgraded->Health, c.expectedHealth) << "level " << c.level;
        EXPECT_EQ(upgraded->Shield, c.expectedShield) << "level " << c.level;
        EXPECT_EQ(upgraded->UpgradeLevelID, c.level);
        EXPECT_EQ(upgraded->Fuel, 90);
        EXPECT_EQ(upgraded->Speed, 11.0f);
        EXPECT_EQ(upgraded->BaseStatsAvatarType(), type);
        EXPECT_EQ(type->Health, c.health);  // the row never changes
    }
}

TEST(AvatarTypeUpgradeTest, LevelZeroAndUpgradedCopiesReturnThemselves) {
    auto type = MakePilotType(150, 50);
    EXPECT_EQ(type->ApplyUpgrades(0), type);
    EXPECT_EQ(type->BaseStatsAvatarType(), type);

    std::shared_ptr<const AvatarType> upgraded = type->ApplyUpgrades(5);
    // The level-5 copy ignores the request for level 2, so upgrades neither stack nor step back
    // down.
    EXPECT_EQ(upgraded->ApplyUpgrades(2), upgraded);
    EXPECT_EQ(upgraded->Health, 240);
}

TEST(AvatarTypeTest, CloneLeavesLevelBundleAndUpgradeMembersAtZero) {
    auto type = MakePilotType(150, 50);
    std::shared_ptr<AvatarType> clone = type->Clone();
    EXPECT_EQ(clone->ID, 3);
    EXPECT_EQ(clone->Name, "avatars/type.Bulwark");
    EXPECT_EQ(clone->Health, 150);
    EXPECT_EQ(clone->LevelID, 0);
    EXPECT_EQ(clone->BundleID, 0);
    // The clone is its own base and carries no link back to the row it came from.
    EXPECT_EQ(clone->BaseStatsAvatarType(), clone);
}

}  // namespace
}  // namespace skyrend::data
