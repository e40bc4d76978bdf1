/*
 * Checks the arithmetic behind the home screen's meters with plain inputs and no scene: play
 * shards, season progress and its collectable rewards, the valor road, the count-up animation, the
 * menu loadout's weapon and the session parameters record. Two helpers build tier and milestone
 * lists from their requirements alone, and the tests pass these to free functions that return a
 * number, a label or a small state struct. Only the count-up keeps state between calls: it is
 * started once, then advanced until it reports that it has ended.
 */
#include "ui/home/HomeMeters.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "data/staticdata/LoadoutData.h"
#include "data/staticdata/Milestone.h"
#include "data/staticdata/Season.h"
#include "data/webservices/PlayerItemData.h"
#include "data/webservices/UserData.h"
#include "ui/home/HomeScreens.h"

namespace skyrend::ui {
namespace {

// IDs run from 1 in list order, which leaves 0 free to mean "no next tier" in the spans below.
// With items false, ItemType stays unset and the tiers offer no free reward.
SeasonTiers Tiers(std::initializer_list<std::int32_t> required, bool items = true) {
    SeasonTiers tiers;
    std::int32_t id = 1;
    for (const std::int32_t r : required) {
        auto tier = std::make_shared<data::SeasonTier>();
        tier->ID = id++;
        tier->ProgressRequired = r;
        if (items) tier->ItemType = data::StoreBundleItemType(1);
        tiers.push_back(tier);
    }
    return tiers;
}

// The requirements are given in ascending order and IDs count from 1, so an ID is also the number
// of milestones up to and including that one.
Milestones ValorMilestones(std::initializer_list<std::int32_t> required) {
    Milestones milestones;
    std::int32_t id = 1;
    for (const std::int32_t r : required) {
        auto milestone = std::make_shared<data::Milestone>();
        milestone->ID = id++;
        milestone->ValorRequired = r;
        milestones.push_back(milestone);
    }
    return milestones;
}

TEST(PlayShards, RefillByWholeIntervalsClampedToTheLimitWithTheTimerToTheNext) {
    struct Case {
        std::int32_t seconds, stored, limit, perPeriod, interval;
        std::int32_t count;
        std::optional<std::int32_t> timer;
    };
    // The count is stored + whole intervals * perPeriod, held between 0 and the limit: 9000 / 3600
    // gives 2, so 2 + 2 = 4, and the 1800 s left over leave 1800 s to wait. At -90000 s, 3 - 25 is
    // raised to 0.
    const Case cases[] = {
        {9000, 2, 5, 1, 3600, 4, 1800},         // 2 whole intervals: 4/5, the next in 30 minutes
        {10800, 2, 5, 1, 3600, 5, 3600},        // another 1800 s: full (the view then hides the timer)
        {0, 9, 5, 1, 3600, 5, 3600},            // more than the limit shows the limit
        {-7200, 3, 5, 1, 3600, 1, 3600},        // a clock behind the update removes shards
        {-90000, 3, 5, 1, 3600, 0, 3600},       // ... never below 0
        {5000, 3, 5, 1, 0, 3, std::nullopt},    // no interval: nothing added, no timer
        {5000, 7, 5, 1, -60, 5, std::nullopt},  // a negative interval is no interval
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CalculatePlayShards(c.seconds, c.stored, c.limit, c.perPeriod, c.interval), c.count)
            << c.seconds << " s, " << c.stored << " stored, interval " << c.interval;
        // The timer depends on the elapsed time and the interval alone, so a full store still gets
        // one.
        EXPECT_EQ(PlayShardRefillSeconds(c.seconds, c.interval), c.timer) << c.seconds << " s";
    }
}

TEST(SeasonMeter, TierSpansAndTheBonusSpansPastTheLastTier) {
    const SeasonTiers tiers = Tiers({0, 100, 250, 400});
    struct Case {
        std::int32_t progress;
        std::int32_t next, current, end;
    };
    // Past the last tier the last step repeats: 400 - 250 = 150, so 849 has two whole steps behind
    // it and lies in 700 to 850. NextTierID 0 marks these bonus spans.
    const Case cases[] = {
        {0, 2, 0, 100},     {260, 4, 250, 400},  // the label reads 10/150
        {400, 0, 400, 550}, {700, 0, 700, 850},  // past the last tier: 0/150 on the infinity tier
        {849, 0, 700, 850},
    };
    for (const Case& c : cases) {
        const SeasonSpan span = SeasonRequirements(tiers, c.progress);
        EXPECT_EQ(span.NextTierID, c.next) << c.progress;
        EXPECT_EQ(span.Current, c.current) << c.progress;
        EXPECT_EQ(span.Next, c.end) << c.progress;
    }
    const SeasonSpan at260 = SeasonRequirements(tiers, 260);
    EXPECT_EQ(260 - at260.Current, 10);
    EXPECT_EQ(at260.Next - at260.Current, 150);
}

TEST(SeasonMeter, BelowAFirstTierThatRequiresMoreThanZeroTheSpanRunsUpToIt) {
    const SeasonSpan span = SeasonRequirements(Tiers({100, 200, 300}), 40);
    EXPECT_EQ(span.NextTierID, 1);
    EXPECT_EQ(span.Current, 0);
    EXPECT_EQ(span.Next, 100) << "40/100, not a negative count";
}

TEST(SeasonMeter, FewerThanTwoTiersOrALastStepOfZeroStayOnTheLastTier) {
    // In the second list the last step is 100 - 100 = 0, which cannot serve as the divisor for
    // bonus spans.
    for (const SeasonTiers& tiers : {Tiers({0}), Tiers({0, 100, 100}), SeasonTiers{}}) {
        const SeasonSpan span = SeasonRequirements(tiers, 500);
        EXPECT_EQ(span.NextTierID, 0);
        EXPECT_EQ(span.Current, span.Next) << "no span to divide by";
    }
    data::PlayerSeasonData season;
    season.PassPurchased = true;
    season.ProgressAmount = 500;
    // The tiers carry no items, so anything counted here could only come from the bonus, even with
    // the pass bought.
    EXPECT_EQ(SeasonCollectables(Tiers({0, 100, 100}, false), season, 500), 0) << "no bonus rewards";
}

TEST(SeasonMeter, CollectablesCountFreeAndPassItemsAndAPassHoldersBonusSpans) {
    const SeasonTiers tiers = Tiers({0, 100, 250, 400});
    // The list is const but its elements are shared pointers, so the tiers themselves can still be
    // changed.
    for (auto& tier : tiers) tier->PassItemType = data::StoreBundleItemType(1);
    data::PlayerSeasonData season;
    season.ProgressAmount = 700;
    season.LastTierID = 2;
    // The progress passed in decides, not ProgressAmount: 260 reaches tier 3 at 250 but not tier 4
    // at 400. Without the pass, tier 3's pass item is left out.
    EXPECT_EQ(SeasonCollectables(tiers, season, 260), 1) << "tier 3's free item";
    season.PassPurchased = true;
    season.LastPassTierID = 4;
    // Tiers 3 and 4 free, no pass items left, (700 - 400) / 150 = 2 bonus rewards.
    EXPECT_EQ(SeasonCollectables(tiers, season, 700), 4);
    // Bonus rewards already taken are subtracted: 2 free items + 2 - 1 = 3.
    season.TimesBonusCollected = 1;
    EXPECT_EQ(SeasonCollectables(tiers, season, 700), 3);
}

TEST(ValorMeter, LabelAndRoadAgainstTheMilestones) {
    const Milestones milestones = ValorMilestones({100, 300, 600});
    // The label counts from the milestone below: 250 - 100 = 150 of 300 - 100 = 200. Past the last
    // milestone there is no span, so it shows the bare valor.
    EXPECT_EQ(ValorLabel(milestones, 250), "150/200");
    EXPECT_EQ(ValorLabel(milestones, 50), "50/100");
    EXPECT_EQ(ValorLabel(milestones, 700), "700");

    // Highest 350, the first milestone collected: the second is collectable, the third is next.
    ValorRoadState road = ValorRoad(milestones, 320, 350, 1);
    // What can be collected follows the highest valor, 350, which reaches milestones 1 and 2; the
    // last collected ID, 1, removes the first.
    EXPECT_EQ(road.Collectable, 1);
    ASSERT_TRUE(road.FirstCollectable && road.Next);
    EXPECT_EQ(road.FirstCollectable->ID, 2);
    EXPECT_EQ(road.Next->ID, 3);
    // The slider uses the current valor instead of the highest: 320 lies 20 into the 300 between
    // milestones 2 and 3.
    EXPECT_FLOAT_EQ(road.Ratio, (320.0f - 300.0f) / (600.0f - 300.0f));
    // Valor fell below the last milestone reached: the slider shows 0.
    EXPECT_FLOAT_EQ(ValorRoad(milestones, 250, 350, 1).Ratio, 0.0f);
    EXPECT_FLOAT_EQ(ValorRoad(milestones, 50, 50, 0).Ratio, 0.5f);
    EXPECT_FALSE(ValorRoad(milestones, 700, 700, 3).Next);
}

TEST(CountUpTest, EasesToTheTargetAndEndsExactlyOnIt) {
    CountUp count;
    count.Start(250, 320, 1.0f);
    int previous = 250;
    int frames = 0;
    // Advance returns false on the step that reaches the end, so inside the loop the value must
    // still be short of 320 and must not go back.
    while (count.Advance(0.1f)) {
        EXPECT_GE(count.Value(), previous);
        EXPECT_LT(count.Value(), 320);
        previous = count.Value();
        ++frames;
    }
    EXPECT_EQ(count.Value(), 320);
    EXPECT_FALSE(count.Running());
    // Ten steps of 0.1 s fill the second and the last is not counted, so a lower bound of 8 leaves
    // room for float rounding.
    EXPECT_GE(frames, 8);
}

TEST(MenuLoadout, AnIndexBeyondTheLoadoutsUsesWeaponZero) {
    data::UserData user;
    EXPECT_EQ(MenuLoadoutWeapon(&user, 0), 0) << "no loadouts";
    // Until this line the list itself is absent, a different case from an index outside a filled
    // list.
    user.Loadouts.emplace();
    for (const std::int32_t weapon : {11, 22}) {
        auto loadout = std::make_shared<data::LoadoutData>();
        loadout->PrimaryID = weapon;
        user.Loadouts->push_back(loadout);
    }
    EXPECT_EQ(MenuLoadoutWeapon(&user, 1), 22);
    EXPECT_EQ(MenuLoadoutWeapon(&user, 2), 0);
    EXPECT_EQ(MenuLoadoutWeapon(&user, -1), 0);
    EXPECT_EQ(MenuLoadoutWeapon(nullptr, 0), 0);
}

TEST(SessionParameters, OnlyTheSetOverridesGoToTheLoopbackRecord) {
    game::DynamicSessionParameters p;
    p.HasDurationSeconds = true;
    p.DurationSeconds = 60;
    p.HasFillBots = true;
    p.FillBots = true;
    // The flag decides, not the value: GoalLimit holds 7 but must not appear, and comparing the
    // whole record also catches a stray key.
    p.HasGoalLimit = false;
    p.GoalLimit = 7;
    const nlohmann::json record = SessionParametersJson(p);
    EXPECT_EQ(record, nlohmann::json({{"DurationSeconds", 60}, {"FillBots", true}}));
}

}  // namespace
}  // namespace skyrend::ui
