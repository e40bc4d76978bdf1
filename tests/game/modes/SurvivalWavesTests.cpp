/*
 * Checks the survival wave tables and the random wave generation built on them. Static lookups are
 * compared with plain values, while the instance methods draw from the MatchRandom handed to the
 * constructor, so a fixed seed makes a run repeatable. Generated waves are matched back to the
 * table wave they grew from. The generator is shared state: a draw moves it on, so the order of
 * calls affects later results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/modes/SurvivalWaves.h"

namespace skyrend::game {
namespace {

TEST(SurvivalWavesTest, WaveTypeFollowsTheWaveNumberModuloFive) {
    const std::pair<int, WaveType> cases[] = {
        {0, WaveType::Easy}, {1, WaveType::Medium}, {2, WaveType::Medium}, {3, WaveType::Hard},
        {4, WaveType::Boss}, {5, WaveType::Easy},   {9, WaveType::Boss}};
    for (auto [wave, type] : cases) EXPECT_EQ(SurvivalWaves::GetWaveType(wave), type) << "wave " << wave;
}

TEST(SurvivalWavesTest, StageIdsMapToTheirFlags) {
    EXPECT_EQ(SurvivalWaves::GetStageType(1), StageType::Stage1);
    EXPECT_EQ(SurvivalWaves::GetStageType(6), StageType::Stage6);
    EXPECT_EQ(SurvivalWaves::GetStageType(12), StageType::Stage12);
    // Id 0 lies below the twelve stages, yet the lookup still has to yield a flag, the top bit.
    EXPECT_EQ(static_cast<std::uint32_t>(SurvivalWaves::GetStageType(0)), 1u << 31);
}

TEST(SurvivalWavesTest, TablesHoldEighteenWavesAndFiveConfigsPerStage) {
    ASSERT_EQ(SurvivalWaves::BotWaves().size(), 18u);
    const auto configs = SurvivalWaves::BotConfigs();
    ASSERT_EQ(configs.size(), 60u);
    // Records run stage by stage with five types in each, so both fields follow from the index: k
    // = 7 gives type 7 % 5 = 2 and stage 7 / 5 + 1 = 2. Reordering the table breaks this even if
    // its contents stay the same.
    for (std::size_t k = 0; k < configs.size(); ++k) {
        EXPECT_EQ(configs[k].Type, static_cast<BotType>(k % 5));
        EXPECT_EQ(configs[k].Stage, SurvivalWaves::GetStageType(static_cast<int>(k / 5) + 1));
        EXPECT_EQ(configs[k].JetID, 1);
        EXPECT_FALSE(configs[k].CanCollectPickups);
    }
}

struct ConfigCase {
    BotType Type;
    int Stage;
    int Avatar, Primary, Secondary, Health;
    float Radius;
};

TEST(SurvivalWavesTest, BotConfigsCarryTheirStageLoadoutAndTypeTuning) {
    const ConfigCase cases[] = {
        {BotType::Heavy, 6, 183, 1302, 21, 60, 1.15f}, {BotType::Boss, 2, 209, 20, 24, 200, 1.4f},
        {BotType::Boss, 12, 183, 7, 21, 200, 1.4f},    {BotType::Light, 2, 106, 1, 21, 40, 1.0f},
        {BotType::Light, 12, 79, 1773, 21, 40, 1.0f},  {BotType::Closeup, 3, 27, 7, 21, 50, 1.0f},
    };
    for (const ConfigCase& c : cases) {
        const BotConfig config = SurvivalWaves::GetBotConfig(c.Type, c.Stage);
        SCOPED_TRACE(testing::Message() << "type " << int(c.Type) << " stage " << c.Stage);
        EXPECT_EQ(config.AvatarID, c.Avatar);
        EXPECT_EQ(config.PrimaryWeaponID, c.Primary);
        EXPECT_EQ(config.SecondaryWeaponID, c.Secondary);
        EXPECT_EQ(config.MaxHealth, c.Health);
        EXPECT_FLOAT_EQ(config.Radius, c.Radius);
    }
    const BotConfig boss = SurvivalWaves::GetBotConfig(BotType::Boss, 1);
    EXPECT_FLOAT_EQ(boss.SecondaryUseChance, 0.5f);
    EXPECT_FLOAT_EQ(boss.ShotDelay, 0.0f);
    EXPECT_FLOAT_EQ(boss.XPMultiplier, 1.5f);
}

TEST(SurvivalWavesTest, TypesAndStagesWithoutARecordGiveTheEmptyConfig) {
    // A lookup without a record returns a default-built config instead of failing, whether the
    // type has none (the first two) or the stage lies past the twelfth.
    EXPECT_EQ(SurvivalWaves::GetBotConfig(BotType::SuicideRobot, 3), BotConfig{});
    EXPECT_EQ(SurvivalWaves::GetBotConfig(BotType::Dummy, 1), BotConfig{});
    EXPECT_EQ(SurvivalWaves::GetBotConfig(BotType::Light, 13), BotConfig{});
}

std::multiset<BotType> Composition(const std::vector<BotType>& bots) {
    return {bots.begin(), bots.end()};
}

TEST(SurvivalWavesTest, GeneratedWavesGrowByHalfTheirSizePerExtraPlayer) {
    for (int wave = 0; wave < 20; ++wave) {
        for (int players : {0, 1, 3}) {
            MatchRandom random(wave * 7 + players);
            SurvivalWaves waves(random);
            const Wave generated = waves.GenerateWave(players, 1, wave);
            EXPECT_EQ(generated.Type, SurvivalWaves::GetWaveType(wave));
            EXPECT_EQ(generated.Stage, StageType::None);
            // The base composition is one of the table's waves of that type; extras copy its members.
            bool matched = false;
            for (const Wave& table : SurvivalWaves::BotWaves()) {
                if (table.Type != generated.Type) continue;
                const std::size_t n = table.Bots.size();
                // Each player past the first adds n / 2 bots, rounded down: n = 5 with three
                // players gives 2 * 2 = 4 extras. Counts of 0 and 1 add none, and the condition
                // keeps a negative players - 1 out of the unsigned product.
                const std::size_t extras = players > 1 ? (players - 1) * (n / 2) : 0;
                if (generated.Bots.size() != n + extras) continue;
                const auto base = Composition(table.Bots);
                const auto all = Composition(generated.Bots);
                // std::includes needs sorted ranges, which the multisets provide, and it respects
                // duplicates: a base with two bots of a type needs at least two in the result.
                if (!std::includes(all.begin(), all.end(), base.begin(), base.end())) continue;
                // Inclusion alone would let a foreign type pass as an extra, so each generated bot
                // must also belong to this base.
                if (std::ranges::all_of(generated.Bots, [&](BotType t) { return base.contains(t); }))
                    matched = true;
            }
            EXPECT_TRUE(matched) << "wave " << wave << " players " << players;
        }
    }
}

TEST(SurvivalWavesTest, ThreePlayersOnAnEasyWaveGetEightBots) {
    MatchRandom random(11);
    SurvivalWaves waves(random);
    // Wave 5 is Easy (5 % 5 = 0), and eight bots fit only a base of four: 4 + 2 * (4 / 2) = 8.
    EXPECT_EQ(waves.GenerateWave(3, 4, 5).Bots.size(), 8u);
}

TEST(SurvivalWavesTest, SameSeedGivesTheSameWavesAndVariants) {
    MatchRandom first(99), second(99);
    SurvivalWaves a(first), b(second);
    for (int wave = 0; wave < 30; ++wave) {
        // Both sides make the same calls in the same order, which keeps the two generators in
        // step; an extra draw on one side would shift what follows.
        EXPECT_EQ(a.GenerateWave(2, 3, wave).Bots, b.GenerateWave(2, 3, wave).Bots);
        EXPECT_EQ(a.GenerateVariants(2, 3, wave), b.GenerateVariants(2, 3, wave));
    }
}

TEST(SurvivalWavesTest, EarlyWavesHaveNoVariantsAndDrawNothing) {
    MatchRandom random(5), untouched(5);
    SurvivalWaves waves(random);
    for (int wave = 0; wave <= 5; ++wave) EXPECT_EQ(waves.GenerateVariants(16, 1, wave), WaveVariant::None);
    // Equal next values show that the six calls above left the generator where its seed put it.
    EXPECT_EQ(random.NextDouble(), untouched.NextDouble());
}

TEST(SurvivalWavesTest, LateWavesDrawVariantsFromTheFourFlagsOnly) {
    bool sawVariant = false;
    for (int seed = 0; seed < 200; ++seed) {
        MatchRandom random(seed);
        SurvivalWaves waves(random);
        const auto variants = static_cast<std::int32_t>(waves.GenerateVariants(1, 1, 40));
        EXPECT_EQ(variants & ~15, 0);
        sawVariant = sawVariant || variants != 0;
        EXPECT_NE(waves.GetRandomVariant(), WaveVariant::None);
    }
    EXPECT_TRUE(sawVariant);
}

TEST(SurvivalWavesTest, BotPoolHoldsThreeOfEveryTypeInTypeOrder) {
    MatchRandom random(1);
    SurvivalWaves waves(random);
    const auto pool = waves.GetBotPool(4, 2);
    ASSERT_EQ(pool.size(), 21u);
    for (std::size_t i = 0; i < pool.size(); ++i) EXPECT_EQ(pool[i], static_cast<BotType>(i / 3));
    EXPECT_TRUE(waves.GetBotPool(1, 17).empty());
}

}  // namespace
}  // namespace skyrend::game
