// The end-of-round reward arithmetic: round shards capped by the play shards held, the level-up and weapon
// shards, the shard doubler, the XP split, and which weapon types gained XP.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "data/staticdata/Level.h"
#include "data/staticdata/WeaponType.h"
#include "support/RecordingLog.h"
#include "ui/endround/EndRoundRewards.h"

namespace skyrend::ui {
namespace {

using online::RoundResult;
namespace er = end_round;

// The payout is the smaller of what the result earns and the play shards held. A win earns 10 plus
// the event bonus of 5, so 15 with 40 held but 12 with 12 held, and nothing with none. The lost
// round carries the same bonus and still pays 2, so the bonus does not count there.
TEST(EndRoundRewardsMath, RoundShardsFollowTheResultAndNeverExceedThePlayShardsHeld) {
    const er::RoomShards room{10, 4, 2, 5};
    struct Case {
        RoundResult result;
        std::int32_t lastWave, eventBonus, playShards, expected;
    };
    const Case cases[] = {
        {RoundResult::WaveComplete, 6, 0, 20, 10},
        {RoundResult::WaveComplete, 6, 0, 7, 7},
        {RoundResult::Won, 0, 5, 40, 15},
        {RoundResult::Won, 0, 5, 12, 12},
        {RoundResult::Lost, 0, 5, 40, 2},
        {RoundResult::Tied, 0, 0, 40, 4},
        {RoundResult::Won, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        online::RoundEndStats stats;
        stats.RoundResult = c.result;
        stats.LastWave = c.lastWave;
        stats.EventBonus = c.eventBonus;
        stats.PreviousPlayShards = c.playShards;
        EXPECT_EQ(er::RoundShards(stats, room, nullptr), c.expected)
            << int(c.result) << " wave " << c.lastWave << " with " << c.playShards << " play shards";
    }
    // An unknown result pays nothing and says so.
    test::RecordingLog log;
    // A fresh record has the result Invalid. Its 40 play shards matter: with none held, the cap
    // alone would give 0 and the check would prove nothing.
    online::RoundEndStats unknown;
    unknown.PreviousPlayShards = 40;
    EXPECT_EQ(er::RoundShards(unknown, room, &log), 0);
    EXPECT_EQ(log.Count(zarvo::LogLevel::Error, "Unknown round result: Invalid"), 1);
}

// The levels paid run from the old level up to, but not including, the new one. Going from 4 to 7
// pays the rows 4, 5 and 6; rows 3 and 7 are in the table so that a range shifted by one would
// change the sum.
TEST(EndRoundRewardsMath, LevelsGainedPayTheirOwnRewardsAndMissingRowsNothing) {
    std::map<std::int32_t, std::shared_ptr<const data::Level>> table;
    for (std::int32_t id : {3, 4, 5, 6, 7}) {
        auto level = std::make_shared<data::Level>();
        level->ID = id;
        level->RewardShards = id * 10;
        table[id] = level;
    }
    table.erase(5);
    // Captures the table by reference, so the row for level 5 added further down is found by this
    // same lookup.
    const auto lookup = [&](std::int32_t id) {
        const auto found = table.find(id);
        return found != table.end() ? found->second : nullptr;
    };
    EXPECT_EQ(er::PlayerLevelUpShards(4, 7, lookup), 40 + 60);  // 4 and 6; 5 has no row
    EXPECT_EQ(er::PlayerLevelUpShards(4, 4, lookup), 0);
    auto five = std::make_shared<data::Level>();
    five->ID = 5;
    five->RewardShards = 50;
    table[5] = five;
    EXPECT_EQ(er::PlayerLevelUpShards(4, 7, lookup), 40 + 50 + 60);
}

// Builds one entry as the current list holds it, by shared pointer. The map of earlier entries
// stores values, which is why the test dereferences the result there.
std::shared_ptr<data::PlayerWeaponTypeData> Held(std::int32_t id, std::int32_t level, std::int32_t xp) {
    auto entry = std::make_shared<data::PlayerWeaponTypeData>();
    entry->ID = id;
    entry->LevelID = level;
    entry->XP = xp;
    return entry;
}

// Weapon types are matched by id between the state before the round and the state now. Type 1 went
// from 100 to 900 XP, type 2 stayed at 500, and types 3 and 9 have no earlier entry and count as
// gained. Type 1 is listed twice now and must still be reported once.
TEST(EndRoundRewardsMath, WeaponTypesThatGainedXPPayTheirGoalsFromTheirStartLevel) {
    PreviousWeaponTypes before;
    before[1] = *Held(1, 2, 100);  // gains two levels
    before[2] = *Held(2, 3, 500);  // unchanged
    const CurrentWeaponTypes now{Held(1, 4, 900), Held(2, 3, 500), Held(3, 2, 50), Held(1, 4, 900),
                                 Held(9, 2, 10)};
    EXPECT_EQ(er::GetUsedWeaponTypes(before, now), (std::vector<std::int32_t>{1, 3, 9}));
    EXPECT_FALSE(er::HasKillsWithWeaponType(before, now, 2));
    // Type 7 is in neither list; an unknown id is answered with false.
    EXPECT_FALSE(er::HasKillsWithWeaponType(before, now, 7));

    std::map<std::int32_t, std::shared_ptr<const data::WeaponType>> types;
    for (std::int32_t id : {1, 2, 3}) {
        auto type = std::make_shared<data::WeaponType>();
        for (std::int32_t level = 1; level <= 5; ++level) {
            auto goal = std::make_shared<data::WeaponGoal>();
            goal->WeaponLevelID = level;
            // Type and level can both be read from a reward, such as 102 for type 1 at level 2, so
            // a wrong sum shows which goal was missed or paid twice. The total below is 506;
            // paying the repeated entry of type 1 again would make it 711.
            goal->RewardShards = id * 100 + level;
            goal->XPRequired = level * 1000;
            type->WeaponGoals[level] = goal;
        }
        types[id] = type;
    }
    // Type 1 pays levels 2 and 3, the new type 3 counts from level 1, type 9 has no row.
    EXPECT_EQ(er::WeaponLevelUpShards(before, now,
                                      [&](std::int32_t id) {
                                          const auto found = types.find(id);
                                          return found != types.end() ? found->second : nullptr;
                                      }),
              102 + 103 + 301);
    // The XP needed to complete a level is the goal of the next one: level 2 gives the 3000 of
    // level 3. Level 5 has no next goal, and a missing weapon type gives 0.
    EXPECT_EQ(er::WeaponXPToCompleteLevel(types[1].get(), 2), 3000);
    EXPECT_EQ(er::WeaponXPToCompleteLevel(types[1].get(), 5), 5000);  // the last level: its own goal
    EXPECT_EQ(er::WeaponXPToCompleteLevel(nullptr, 2), 0);
}

// The doubler adds the smaller of its balance and the subtotal, and loses as much. A balance of 3
// on a subtotal of 10 gives 13 and leaves 0; a balance of 50 gives 20 and leaves 40.
TEST(EndRoundRewardsMath, TheDoublerAddsAtMostTheSubtotal) {
    struct Case {
        std::int32_t balance, subtotal, total, after;
    };
    for (const Case& c : {Case{3, 10, 13, 0}, Case{50, 10, 20, 40}, Case{50, 0, 0, 50}, Case{0, 10, 10, 0}}) {
        // The balance goes in last here, although it is the first field of a case.
        const er::ShardTotals totals = er::Shards(c.subtotal, 0, 0, 0, c.balance);
        EXPECT_EQ(totals.Total, c.total) << c.balance << "/" << c.subtotal;
        EXPECT_EQ(totals.DoublerAfter, c.after) << c.balance << "/" << c.subtotal;
    }
    // The parts are summed before doubling: 6 + 4 + 0 + 5 is 15, the doubler adds 15 more, and 25
    // of its 40 remain.
    const er::ShardTotals mixed = er::Shards(6, 4, 0, 5, 40);
    EXPECT_EQ(mixed.Subtotal, 15);
    EXPECT_EQ(mixed.Total, 30);
    EXPECT_EQ(mixed.DoublerAfter, 25);
}

// The XP gained is split back into its parts. In the first case 250 XP at a bonus of 0.25 is 250 /
// 1.25 = 200 base and 50 squad XP, shown as 25 percent. In the second the first win's 100 comes
// out of the 250 and leaves 150. Each part is cut to a whole number, so the parts may add up to
// less than the gain.
TEST(EndRoundRewardsMath, TheXPSplitTruncatesInSinglePrecision) {
    struct Case {
        std::int32_t previous, now, firstWin;
        float squad, playAgain;
        er::XPSplit expected;
    };
    const Case cases[] = {
        {1000, 1250, 0, 0.25f, 0.0f, {200, 0, 50, 0, 25, 0}},
        {1000, 1250, 100, 0.0f, 0.0f, {150, 100, 0, 0, 0, 0}},
        // 300 / 1.3 = 230.7 → 230 unboosted; the bonus 70 splits 20:10 → 46 and 23, one XP unshown.
        {0, 300, 0, 0.2f, 0.1f, {230, 0, 46, 23, 20, 10}},
        // A fraction below one percent gives no bonus XP.
        {0, 100, 0, 0.005f, 0.0f, {99, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const er::XPSplit split = er::SplitXP(c.previous, c.now, c.firstWin, c.squad, c.playAgain);
        EXPECT_EQ(split.BaseXP, c.expected.BaseXP) << c.now;
        EXPECT_EQ(split.FirstWinXP, c.expected.FirstWinXP) << c.now;
        EXPECT_EQ(split.SquadXP, c.expected.SquadXP) << c.now;
        EXPECT_EQ(split.PlayAgainXP, c.expected.PlayAgainXP) << c.now;
        EXPECT_EQ(split.SquadPercent, c.expected.SquadPercent) << c.now;
        EXPECT_EQ(split.PlayAgainPercent, c.expected.PlayAgainPercent) << c.now;
    }
}

}  // namespace
}  // namespace skyrend::ui
