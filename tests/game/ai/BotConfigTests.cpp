/*
 * Checks how a BotConfig is filled from a difficulty and how an existing one is rewritten by a
 * difficulty or by a wave record. One table of expected numbers serves both difficulty tests: the
 * first reads a fresh record back through TableFields, the second copies the same numbers into an
 * expected record by index. The rewriting tests compare whole records, so a field changed by
 * mistake fails them just as a field left unset does.
 */
#include <gtest/gtest.h>

#include <array>

#include "game/modes/BotConfig.h"

namespace skyrend::game {
namespace {

struct TableColumn {
    BotDifficulty Difficulty;
    // Values are matched by position alone: this order must agree with TableFields and with the
    // indices 0 to 8 in the ApplyDifficulty test, or numbers get compared with the wrong fields.
    std::array<float, 9>
        Values;  // dodge, secondary, padding, inaccuracy, sentry, health check, aim, distance, throw
};

// The last row casts 7, a value outside the four named rows, and its empty braces give nine zeros.
// That is what FromDifficulty must yield for it.
constexpr std::array<TableColumn, 5> Columns{{
    {BotDifficulty::Tutorial, {0.0f, 0.0f, -3.0f, 30.0f, 1.0f, 4.0f, 2.0f, 2.0f, 10.0f}},
    {BotDifficulty::Easy, {0.05f, 0.0f, -1.0f, 25.0f, 1.0f, 3.0f, 2.0f, 0.0f, 20.0f}},
    {BotDifficulty::Medium, {0.2f, 0.1f, 2.0f, 20.0f, 2.0f, 2.0f, 1.5f, 0.0f, 25.0f}},
    {BotDifficulty::Hard, {0.5f, 0.1f, 4.0f, 10.0f, 3.0f, 1.0f, 1.0f, 0.0f, 30.0f}},
    {static_cast<BotDifficulty>(7), {}},
}};

// Returns the fields as an array so that one comparison covers the whole column. The comparison is
// exact, with no tolerance.
std::array<float, 9> TableFields(const BotConfig& c) {
    return {c.DodgeUseChance,     c.SecondaryUseChance, c.FiringRangePadding,
            c.InaccuracyMaxAngle, c.SentryAggro,        c.HealthCheckTime,
            c.MinAimTime,         c.MinDistance,        c.MaxBombThrowToScoreDistance};
}

// A record with every field away from its default, so a field that is wrongly touched shows.
BotConfig Distinct() {
    BotConfig c;
    c.Type = BotType::Heavy;
    c.Stage = StageType::Stage3;
    c.Team = GameTeam::Team2;
    c.Name = "Rook";
    c.AvatarID = 3;
    c.JetID = 4;
    c.PrimaryWeaponID = 11;
    c.SecondaryWeaponID = 12;
    c.SecondaryUseChance = 0.7f;
    c.DodgeUseChance = 0.8f;
    c.FiringRangePadding = 9.0f;
    c.InaccuracyMaxAngle = 44.0f;
    c.SentryAggro = 6.0f;
    c.SurvivalBaseAggro = 7.0f;
    c.HealthCheckTime = 8.0f;
    c.MinAimTime = 9.0f;
    c.MinDistance = 10.0f;
    c.MaxBombThrowToScoreDistance = 11.0f;
    c.SpawnAngle = 180.0f;
    // The scales, and the XP multiplier below, stay away from 1, the value a difficulty resets
    // them to.
    c.WeaponDamageScale = 1.5f;
    c.WeaponFireRateScale = 2.5f;
    c.Weight = 0.3f;
    c.XPMultiplier = 3.0f;
    c.ShotDelay = 0.4f;
    c.MaxHealth = 250;
    c.Radius = 0.9f;
    // The three flags that a difficulty turns on start out false here, so a missing reset shows.
    c.CanDamageItself = false;
    c.SuppressSpawns = true;
    c.CanHealthRecharge = false;
    c.CanCollectPickups = false;
    return c;
}

TEST(BotConfigTable, FromDifficultyFillsTheColumnAndTheNeutralScales) {
    for (const TableColumn& column : Columns) {
        SCOPED_TRACE(static_cast<int>(column.Difficulty));
        const BotConfig c = BotConfig::FromDifficulty(column.Difficulty);
        EXPECT_EQ(TableFields(c), column.Values);
        EXPECT_EQ(c.XPMultiplier, 1.0f);
        EXPECT_EQ(c.WeaponDamageScale, 1.0f);
        EXPECT_EQ(c.WeaponFireRateScale, 1.0f);
        EXPECT_TRUE(c.CanDamageItself && c.CanHealthRecharge && c.CanCollectPickups);
        EXPECT_FALSE(c.SuppressSpawns);
        EXPECT_EQ(c.Type, BotType::Light);
        EXPECT_EQ(c.Team, GameTeam::None);
        EXPECT_TRUE(c.Name.empty());
        EXPECT_EQ(c.PrimaryWeaponID, 0);
        EXPECT_EQ(c.SurvivalBaseAggro, 0.0f);
    }
}

TEST(BotConfigTable, ApplyDifficultyRewritesOnlyTheTableScalesAndFlagsInPlace) {
    for (const TableColumn& column : Columns) {
        SCOPED_TRACE(static_cast<int>(column.Difficulty));
        BotConfig c = Distinct();
        // The result is held by value, so comparing it with c shows that the argument itself was
        // changed to match what was returned.
        const BotConfig returned = ApplyDifficulty(c, column.Difficulty);
        EXPECT_EQ(returned, c);

        BotConfig expected = Distinct();
        // For the value 7 the nine table fields keep what Distinct gave them: dodge stays 0.8,
        // where Hard would make it 0.5. FromDifficulty differs, giving 0 there.
        if (column.Difficulty != static_cast<BotDifficulty>(7)) {
            expected.DodgeUseChance = column.Values[0];
            expected.SecondaryUseChance = column.Values[1];
            expected.FiringRangePadding = column.Values[2];
            expected.InaccuracyMaxAngle = column.Values[3];
            expected.SentryAggro = column.Values[4];
            expected.HealthCheckTime = column.Values[5];
            expected.MinAimTime = column.Values[6];
            expected.MinDistance = column.Values[7];
            expected.MaxBombThrowToScoreDistance = column.Values[8];
        }
        // Outside the condition on purpose: scales and flags are reset even for the value 7.
        expected.XPMultiplier = expected.WeaponDamageScale = expected.WeaponFireRateScale = 1.0f;
        expected.CanDamageItself = expected.CanHealthRecharge = expected.CanCollectPickups = true;
        EXPECT_EQ(c, expected);  // SuppressSpawns, identity, weapons and the rest untouched
    }
}

TEST(BotConfigTable, ApplyWaveConfigTakesTheWaveRowsFightingFieldsAndKeepsTheRest) {
    BotConfig c = BotConfig::FromDifficulty(BotDifficulty::Medium);
    c.Stage = StageType::Stage5;
    c.Team = GameTeam::Team1;
    c.Name = "Keep";
    c.SpawnAngle = 90.0f;
    c.SuppressSpawns = true;
    // Differs from c in stage, team, name and spawn angle, so copying any of these from the wave
    // would show.
    const BotConfig wave = Distinct();

    const BotConfig returned = ApplyWaveConfig(c, wave);
    EXPECT_EQ(returned, c);

    BotConfig expected = BotConfig::FromDifficulty(BotDifficulty::Medium);
    expected.Stage = StageType::Stage5;
    expected.Team = GameTeam::Team1;
    expected.Name = "Keep";
    expected.SpawnAngle = 90.0f;
    expected.SuppressSpawns = true;
    // These three come from neither record: inaccuracy becomes 10, not Medium's 20 or the wave's
    // 44, and the other two drop to 0.
    expected.DodgeUseChance = 0.0f;
    expected.HealthCheckTime = 0.0f;
    expected.InaccuracyMaxAngle = 10.0f;
    expected.Type = wave.Type;
    expected.AvatarID = wave.AvatarID;
    expected.JetID = wave.JetID;
    expected.PrimaryWeaponID = wave.PrimaryWeaponID;
    expected.SecondaryWeaponID = wave.SecondaryWeaponID;
    expected.MaxHealth = wave.MaxHealth;
    expected.SurvivalBaseAggro = wave.SurvivalBaseAggro;
    expected.WeaponDamageScale = wave.WeaponDamageScale;
    expected.WeaponFireRateScale = wave.WeaponFireRateScale;
    expected.SecondaryUseChance = wave.SecondaryUseChance;
    expected.XPMultiplier = wave.XPMultiplier;
    expected.Weight = wave.Weight;
    expected.ShotDelay = wave.ShotDelay;
    expected.Radius = wave.Radius;
    // Whatever was not reassigned above must still be Medium's, such as the padding of 2 and aim
    // time of 1.5. The damage, recharge and pickup flags stay true although the wave has them
    // false.
    EXPECT_EQ(c, expected);
}

}  // namespace
}  // namespace skyrend::game
