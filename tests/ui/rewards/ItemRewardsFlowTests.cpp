// The item rewards screen's order of play over a recording presenter and an injected clock: the groups a
// bundle's items give and their playing order, the rarity order inside a group, the pack opening and a tap
// that ends it, readiness gating the advance, the intro delays by rarity and the click-through delays after
// an intro, a blueprint intro and a skip, the summary's rows, blueprint bars from the batch's baseline and
// the unlock a completed set appends, the placeholder for a reward that never becomes ready, and the
// hand-back context.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/boot/Telemetry.h"
#include "support/RecordingLog.h"
#include "support/RecordingTelemetry.h"
#include "ui/rewards/ItemRewards.h"

namespace skyrend::ui {
namespace {

using data::PackItemData;
using data::StoreBundleItemType;
using T = StoreBundleItemType;
using zarvo::ItemRarity;
using R = ItemRarity;

// The rolled fields are set to Invalid and 0, so the reward stands for itself.
PackItemData Reward(T type, std::int32_t id, R rarity = R::Common, std::int32_t amount = 1) {
    return {
        .Type = type, .Rarity = rarity, .ID = id, .Amount = amount, .RolledType = T::Invalid, .RolledID = 0};
}

// Builds a bundle from pairs of type and amount. For a pack the amount is a number of packs, so
// {Pack, 2} accounts for two reward groups. The bundle's ID and prices keep their defaults unless
// a test sets them.
std::shared_ptr<data::StoreBundleData> Bundle(std::vector<std::pair<T, std::int32_t>> items,
                                              int category = 2) {
    auto bundle = std::make_shared<data::StoreBundleData>();
    bundle->CategoryID = category;
    for (const auto& [type, amount] : items) {
        data::StoreBundleItemData item;
        item.ItemTypeID = static_cast<std::int32_t>(type);
        item.Amount = amount;
        bundle->Items.push_back(item);
    }
    return bundle;
}

// [Gold, Pack x2, Weapon] with groupings [1, 3, 3, 1]: rewards 1 (gold), 2-4 and 5-7 (packs), 8 (weapon).
RewardsMenuContext MixedBundle() {
    RewardsMenuContext context;
    context.Bundle = Bundle({{T::Gold, 100}, {T::Pack, 2}, {T::Weapon, 1}});
    // The groupings add up to the eight rewards below, so nothing is clamped. Read along the
    // bundle's items, they are one for the gold, three for each of the two packs and one for the
    // weapon.
    context.PackGroupings = std::vector<std::int32_t>{1, 3, 3, 1};
    context.Size = PackDisplaySize::Small;
    context.Rewards = {Reward(T::Gold, 1),  Reward(T::Badge, 2, R::Epic),
                       Reward(T::Badge, 3), Reward(T::Badge, 4),
                       Reward(T::Jet, 5),   Reward(T::Jet, 6),
                       Reward(T::Jet, 7),   Reward(T::Weapon, 8)};
    return context;
}

// Records what the flow asks for and draws nothing. It can also answer the flow from inside
// ShowReward, through a plain pointer that the test has to set.
class Presenter final : public IRewardPresenter {
public:
    void ShowReward(const PackItemData& reward, T, std::int32_t, bool) override {
        shown.push_back(reward.ID);
        // The answer arrives while the flow is still inside its own ShowReward call, so the flow
        // must cope with OnRewardReady at that moment. With the pointer null or readyAtOnce false,
        // the reward stays unready until the test answers or the timeout passes.
        if (readyAtOnce && flow != nullptr) flow->OnRewardReady();
    }
    void ShowPlaceholder() override { ++placeholders; }
    void ClearReward() override {}
    void RevealTrigger(std::string_view trigger) override { reveal.emplace_back(trigger); }
    void RingTrigger(std::string_view trigger) override { ring.emplace_back(trigger); }
    float PlayPackOpening(PackDisplaySize, ItemRarity) override {
        ++packOpenings;
        // The length in seconds that the flow waits before it ends the opening by itself.
        return packLength;
    }
    void EndPackOpening() override {}
    void ShowSummary(int rowCount, const std::vector<PackItemData>& items) override {
        rows = rowCount;
        summaryItems = items.size();
    }
    // Clears the row count but leaves summaryItems, which keeps the size of the last summary
    // shown.
    void HideSummary() override { rows = 0; }
    void ShowContinueButton(bool show) override { continueShown = show; }
    void SetAdvanceInteractable(bool) override {}
    void Leave(const RewardsMenuContext& handBack) override { left.push_back(handBack); }

    ItemRewardsFlow* flow = nullptr;
    bool readyAtOnce = true;
    float packLength = 0.0f;
    std::vector<std::int32_t> shown;
    std::vector<std::string> reveal, ring;
    int placeholders = 0, packOpenings = 0, rows = 0;
    std::size_t summaryItems = 0;
    bool continueShown = false;
    std::vector<RewardsMenuContext> left;
};

// Time moves only when a test changes now, and the flow acts on it at the next Tick. The flow
// takes the presenter and the log at construction, so both are declared before it.
class FlowTest : public ::testing::Test {
protected:
    // Moves the clock first and then ticks once. Tests that need an intro to land before the
    // click-through wait begins must therefore call it twice.
    void Advance(double seconds, ItemRewardsFlow* other = nullptr) {
        now += seconds;
        (other != nullptr ? *other : flow).Tick();
    }
    // Taps through every reward of the visit, letting each intro land first.
    void PlayThrough(int limit = 200) {
        // Stops once the presenter has been handed a context. The limit keeps a flow that never
        // leaves from hanging the test.
        for (int i = 0; i < limit && presenter.left.empty(); ++i) {
            // Five seconds outlast the longest intro, 4 for a legendary, and the next three
            // outlast the longest click-through delay, 2.5 for a blueprint.
            Advance(5.0);
            Advance(3.0);
            // The summary and a completed unlock both ignore the advance tap and wait for the
            // continue button, so each step has to choose the right input.
            if (flow.InSummary())
                flow.OnContinuePressed();
            else if (flow.IsCompleteBlueprintReward(flow.GroupRewards()[flow.RewardIndex()]))
                flow.OnContinuePressed();
            else
                flow.OnAdvancePressed();
        }
    }

    double now = 100.0;
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    Presenter presenter;
    // The empty fourth argument leaves out the Needed and Collected lookups. Tests about completed
    // sets build a flow of their own that has them.
    ItemRewardsFlow flow{presenter, [this] { return now; }, {}, {}, log};
};

// The bundle lists gold, packs, weapon, yet the weapon plays first and the gold last. The two
// packs keep their order between them.
TEST(RewardGroupsTest, ABundlesItemsNameTheGroupsWhichPlayItemPackPackCurrency) {
    const RewardsMenuContext context = MixedBundle();
    const std::vector<RewardsGrouping> groups = GroupRewards(context, nullptr);
    ASSERT_EQ(groups.size(), 4u);
    const RewardsGroupType types[] = {RewardsGroupType::Item, RewardsGroupType::Pack, RewardsGroupType::Pack,
                                      RewardsGroupType::Currency};
    const std::vector<std::vector<std::int32_t>> ids = {{8}, {2, 3, 4}, {5, 6, 7}, {1}};
    for (std::size_t g = 0; g < groups.size(); ++g) {
        EXPECT_EQ(groups[g].Type, types[g]) << g;
        std::vector<std::int32_t> got;
        for (const PackItemData& item : groups[g].Items) got.push_back(item.ID);
        EXPECT_EQ(got, ids[g]) << g;
    }
}

TEST(RewardGroupsTest, ExtraGroupsComeFirstOversizedGroupingsAreClampedAndWithoutABundleOneGroup) {
    const auto log = std::make_shared<skyrend::test::RecordingLog>();
    RewardsMenuContext extra = MixedBundle();
    // Five groupings against the four groups that the bundle's items account for: the surplus one
    // has no item to name it, so its type is None. The sum is still 8, hence no warning.
    extra.PackGroupings = std::vector<std::int32_t>{1, 3, 3, 1, 0};
    EXPECT_EQ(GroupRewards(extra, log.get()).front().Type, RewardsGroupType::None);
    EXPECT_EQ(log->Count(zarvo::LogLevel::Warning), 0);

    RewardsMenuContext oversized = MixedBundle();
    // After 1 and 3, four rewards are left, so 30 is cut to 4 and 9 to 0. Both are too large, yet
    // a single warning is logged.
    oversized.PackGroupings = std::vector<std::int32_t>{1, 3, 30, 9};
    const std::vector<RewardsGrouping> clamped = GroupRewards(oversized, log.get());
    std::size_t total = 0;
    for (const RewardsGrouping& group : clamped) total += group.Items.size();
    EXPECT_EQ(total, oversized.Rewards.size()) << "every reward once, none made up";
    EXPECT_EQ(log->Count(zarvo::LogLevel::Warning), 1);

    RewardsMenuContext plain;
    plain.Rewards = {Reward(T::Gold, 1), Reward(T::Badge, 2)};
    // With no bundle to name the groups, the display size alone decides whether the one group
    // counts as a pack.
    for (const auto& [size, type] : {std::pair{PackDisplaySize::None, RewardsGroupType::None},
                                     std::pair{PackDisplaySize::Large, RewardsGroupType::Pack}}) {
        plain.Size = size;
        const std::vector<RewardsGrouping> one = GroupRewards(plain, nullptr);
        ASSERT_EQ(one.size(), 1u);
        EXPECT_EQ(one[0].Type, type);
        EXPECT_EQ(one[0].Items.size(), 2u);
    }
    // Seven rewards need a second row and five do not. Where six falls is not settled here.
    EXPECT_EQ(SummaryRows(7), 2);
    EXPECT_EQ(SummaryRows(5), 1);
}

TEST_F(FlowTest,
       TheMixedBundlePlaysItsItemThenItsPacksWithSummariesThenItsCurrencyAndHandsBackNoMajorUnlock) {
    presenter.flow = &flow;
    const RewardsMenuContext context = MixedBundle();
    flow.Enter(&context);
    PlayThrough();
    // Inside a group the lowest rarity comes first: the epic badge 2 after 3 and 4.
    EXPECT_EQ(presenter.shown, (std::vector<std::int32_t>{8, 3, 4, 2, 5, 6, 7, 1}));
    // One opening for each pack group; the weapon and the gold play without one.
    EXPECT_EQ(presenter.packOpenings, 2);
    ASSERT_EQ(presenter.left.size(), 1u);
    // The weapon in this bundle is common, so showing it does not count as a major unlock.
    EXPECT_FALSE(presenter.left[0].IsMajorItemUnlock);
}

// Follows a pack from its last reward to the summary, on to the appended unlock and out, checking
// at each stop which of the two buttons has an effect.
TEST_F(FlowTest, ASevenRewardPackShowsTwoSummaryRowsThenTheAppendedUnlockAndALegendaryIsAMajorUnlock) {
    presenter.flow = &flow;
    // Collected is the total with this batch already included. The batch brings 4 of the 10, so
    // the bar must start at 10 - 4 = 6.
    ItemRewardsFlow withBlueprints{
        presenter,
        [this] { return now; },
        {},
        {.Needed = [](T, std::int32_t) { return 10; }, .Collected = [](T, std::int32_t) { return 10; }},
        log};
    // Readiness has to reach the flow under test; the fixture's own flow is not entered here.
    presenter.flow = &withBlueprints;
    RewardsMenuContext context;
    context.Size = PackDisplaySize::Medium;
    for (int i = 0; i < 6; ++i) context.Rewards.push_back(Reward(T::Badge, 10 + i));
    // The one legendary sorts behind the six common badges, so its bar is the one still in place
    // when the summary opens.
    context.Rewards.push_back(Reward(T::WeaponType, 40, R::Legendary, 4));
    withBlueprints.Enter(&context);
    ASSERT_EQ(withBlueprints.GroupRewards().size(), 7u);
    for (int i = 0; i < 7; ++i) {
        // Eight seconds land any intro, and three more pass the click-through delay, so each tap
        // moves on by one reward.
        now += 8.0;
        withBlueprints.Tick();
        now += 3.0;
        withBlueprints.Tick();
        withBlueprints.OnAdvancePressed();
    }
    EXPECT_TRUE(withBlueprints.InSummary());
    EXPECT_EQ(presenter.rows, 2);
    // The summary lists the seven rewards of the pack; the unlock is already in the group but is
    // not counted.
    EXPECT_EQ(presenter.summaryItems, 7u);
    EXPECT_EQ(withBlueprints.BarFrom(), 6);
    EXPECT_EQ(withBlueprints.BarTo(), 10);
    // The set is complete: one unlock follows the summary and waits for the continue button.
    ASSERT_EQ(withBlueprints.GroupRewards().size(), 8u);
    withBlueprints.OnAdvancePressed();
    EXPECT_TRUE(withBlueprints.InSummary()) << "the advance does nothing over the summary";
    withBlueprints.OnContinuePressed();
    EXPECT_FALSE(withBlueprints.InSummary());
    EXPECT_EQ(presenter.shown.back(), 40);
    // On an unlock the amount is a marker for a completed set and not a quantity.
    EXPECT_EQ(withBlueprints.GroupRewards()[withBlueprints.RewardIndex()].Amount, CompletedWeaponAmountCode);
    now += 10.0;
    withBlueprints.Tick();
    EXPECT_TRUE(presenter.continueShown);
    withBlueprints.OnAdvancePressed();
    EXPECT_TRUE(presenter.left.empty()) << "an unlock waits for the continue button";
    withBlueprints.OnContinuePressed();
    ASSERT_EQ(presenter.left.size(), 1u);
    EXPECT_TRUE(presenter.left[0].IsMajorItemUnlock);
}

// Checks each delay from both sides: 0.01 seconds before it is due nothing may happen, and at the
// due time it must.
TEST_F(FlowTest, IntroDelaysByRarityAndClickThroughDelaysAfterAnIntroABlueprintIntroAndASkip) {
    presenter.flow = &flow;
    const struct {
        PackItemData reward;
        double introDelay;
        double clickThrough;  // after the intro lands
    } cases[] = {
        {Reward(T::Badge, 1, R::Common), 1.0, 2.0},         {Reward(T::Badge, 2, R::Rare), 2.0, 2.0},
        {Reward(T::Badge, 3, R::Epic), 3.0, 2.0},           {Reward(T::Badge, 4, R::Legendary), 4.0, 2.0},
        {Reward(T::WeaponType, 5, R::Common, 2), 1.0, 2.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reward.ID);
        // Assigning a fresh presenter also resets its pointer to the flow, so the pointer has to
        // be set again before Enter.
        presenter = Presenter{};
        presenter.flow = &flow;
        RewardsMenuContext context;
        // The second reward is legendary so that the one under test sorts first. In the legendary
        // case the two tie and keep the order given here.
        context.Rewards = {c.reward, Reward(T::Badge, 99, R::Legendary)};
        flow.Enter(&context);
        ASSERT_TRUE(flow.Ready());
        Advance(c.introDelay - 0.01);
        EXPECT_TRUE(flow.IntroPending());
        Advance(0.01);
        EXPECT_FALSE(flow.IntroPending()) << "the intro lands after its rarity's delay";
        // The click-through delay counts from the landing of the intro, not from the moment the
        // reward appeared.
        Advance(c.clickThrough - 0.01);
        flow.OnAdvancePressed();
        EXPECT_EQ(flow.RewardIndex(), 0u) << "too early to move on";
        if (IsBlueprintType(c.reward.Type)) {
            // An early tap on a blueprint reward skips its bar's fill instead; a second one a second later.
            EXPECT_EQ(presenter.reveal.back(), "Skip");
            // The early tap replaced the remaining wait with one second of its own, so the last
            // 0.01 of the 2.5 no longer applies.
            Advance(1.0);
        } else {
            Advance(0.01);
        }
        flow.OnAdvancePressed();
        EXPECT_EQ(flow.RewardIndex(), 1u);
    }

    // A tap while the intro is pending skips it; a tap moves on one second after.
    presenter = Presenter{};
    presenter.flow = &flow;
    RewardsMenuContext context;
    context.Rewards = {Reward(T::Badge, 1, R::Legendary), Reward(T::Badge, 2, R::Legendary)};
    flow.Enter(&context);
    // No time has passed since Enter, so the four-second legendary intro is still pending and the
    // tap goes to it.
    flow.OnAdvancePressed();
    EXPECT_EQ(presenter.reveal.back(), "Skip");
    // After a skip the wait is one second, in place of the two that follow an intro left to play.
    Advance(0.99);
    flow.OnAdvancePressed();
    EXPECT_EQ(flow.RewardIndex(), 0u);
    Advance(0.01);
    flow.OnAdvancePressed();
    EXPECT_EQ(flow.RewardIndex(), 1u);
}

TEST_F(FlowTest, ReadinessGatesTheAdvanceAndARewardThatNeverLoadsIsShownWithAPlaceholder) {
    presenter.flow = &flow;
    presenter.readyAtOnce = false;
    RewardsMenuContext context;
    // All three are common, so they play in this order: one answered late, one not answered at all
    // and one that has no display.
    context.Rewards = {Reward(T::Badge, 1), Reward(T::Badge, 2), Reward(T::Pack, 3)};
    flow.Enter(&context);
    EXPECT_FALSE(flow.Ready());
    // Stays under the five-second timeout, which would otherwise put up a placeholder.
    Advance(4.0);
    flow.OnAdvancePressed();
    EXPECT_EQ(flow.RewardIndex(), 0u) << "not ready: the tap does nothing";
    flow.OnRewardReady();
    // One second for the common intro, then two for the click-through. They are separate steps
    // because the landing is noticed by a Tick and the second wait starts from there.
    Advance(1.0);
    Advance(2.0);
    flow.OnAdvancePressed();
    EXPECT_EQ(flow.RewardIndex(), 1u);

    // The second never answers: after the timeout a placeholder stands in and the player goes on.
    Advance(4.9);
    EXPECT_EQ(presenter.placeholders, 0);
    Advance(0.1);
    EXPECT_EQ(presenter.placeholders, 1);
    EXPECT_TRUE(flow.Ready());
    // A placeholder counts as ready and goes through the same intro and click-through delays as a
    // real reward.
    Advance(1.0);
    Advance(2.0);
    flow.OnAdvancePressed();
    // A reward without a display (a pack) has its placeholder at once.
    EXPECT_EQ(flow.RewardIndex(), 2u);
    // The count rises from 1 to 2 with no time passing since the tap, so the pack did not wait for
    // the timeout.
    EXPECT_EQ(presenter.placeholders, 2);
    EXPECT_TRUE(flow.Ready());
}

TEST_F(FlowTest, ATapDuringThePackOpeningEndsItAndShowsTheFirstReward) {
    presenter.flow = &flow;
    presenter.packLength = 6.0f;
    RewardsMenuContext context;
    context.Size = PackDisplaySize::Large;
    // The common badge 2 sorts ahead of the rare badge 1, which is why 2 is the first one shown.
    context.Rewards = {Reward(T::Badge, 1, R::Rare), Reward(T::Badge, 2)};
    flow.Enter(&context);
    EXPECT_TRUE(flow.PackOpening());
    EXPECT_TRUE(presenter.shown.empty());
    // The opening uses up this tap: it brings up the first reward and does not also step past it.
    flow.OnAdvancePressed();
    EXPECT_FALSE(flow.PackOpening());
    EXPECT_EQ(presenter.shown, std::vector<std::int32_t>{2});

    // Untouched, the opening plays out.
    presenter = Presenter{};
    presenter.flow = &flow;
    presenter.packLength = 6.0f;
    // Entering again restarts the visit from its opening, even though the last one was left
    // halfway.
    flow.Enter(&context);
    Advance(5.9);
    EXPECT_TRUE(presenter.shown.empty());
    Advance(0.1);
    EXPECT_EQ(presenter.shown, std::vector<std::int32_t>{2});
}

TEST_F(FlowTest, BlueprintBarsStartFromTheBatchsBaselineAndACompletedSetAppendsOneUnlock) {
    // Both rewards feed the same set, and the total of 6 already includes them. The baseline is 6
    // - (3 + 3) = 0, so the first bar runs from 0 to 3 and the second from 3 to 6.
    ItemRewardsFlow counted{
        presenter,
        [this] { return now; },
        {},
        {.Needed = [](T, std::int32_t) { return 10; }, .Collected = [](T, std::int32_t) { return 6; }},
        log};
    presenter.flow = &counted;
    RewardsMenuContext context;
    context.Rewards = {Reward(T::AvatarType, 7, R::Rare, 3), Reward(T::AvatarType, 7, R::Rare, 3)};
    counted.Enter(&context);
    EXPECT_EQ(counted.BarFrom(), 0);
    EXPECT_EQ(counted.BarTo(), 3);
    Advance(3.0, &counted);
    Advance(3.0, &counted);
    counted.OnAdvancePressed();
    EXPECT_EQ(counted.BarFrom(), 3);
    EXPECT_EQ(counted.BarTo(), 6);
    EXPECT_EQ(counted.GroupRewards().size(), 2u) << "6 of 10: no unlock";

    // By the same sum the baseline is 9 - 6 = 3. The first reward already brings the set to the
    // needed 6 and the second passes it, yet just one unlock may be appended.
    ItemRewardsFlow completing{
        presenter,
        [this] { return now; },
        {},
        {.Needed = [](T, std::int32_t) { return 6; }, .Collected = [](T, std::int32_t) { return 9; }},
        log};
    presenter.flow = &completing;
    completing.Enter(&context);
    Advance(3.0, &completing);
    Advance(3.0, &completing);
    completing.OnAdvancePressed();
    EXPECT_EQ(completing.GroupRewards().size(), 3u) << "one unlock for the set, not one per reward";
    EXPECT_EQ(completing.GroupRewards().back().Amount, CompletedWeaponAmountCode);
}

// Each pack group of a bundle is reported as it is entered, in playing order, with the bundle, its
// category, the kind its display size stands for and the group's own rewards.
TEST_F(FlowTest, EachPackGroupOfABundleIsReportedOpenedWithItsKindAndItsRewards) {
    using K = app::TelemetryPackType;
    // The errors field is the number of complaints expected about a display size that has no pack
    // kind.
    struct Case {
        const char* name;
        PackDisplaySize size;
        K kind;
        int errors;
    };
    // A size of None falls back to the shard kind and logs an error for each of the two pack
    // groups.
    const Case cases[] = {{"Small", PackDisplaySize::Small, K::Micro, 0},
                          {"Medium", PackDisplaySize::Medium, K::Buster, 0},
                          {"Large", PackDisplaySize::Large, K::Megaton, 0},
                          {"NoSize", PackDisplaySize::None, K::Shard, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto telemetry = std::make_shared<skyrend::test::RecordingTelemetry>();
        const auto caseLog = std::make_shared<skyrend::test::RecordingLog>();
        // Its flow pointer is left null, so no reward becomes ready and the visit cannot move past
        // its first one.
        Presenter shown;
        ItemRewardsFlow visit{shown, [this] { return now; }, {}, {}, caseLog};
        visit.SetTelemetry(telemetry);
        RewardsMenuContext context = MixedBundle();
        // Replaces the helper's bundle to give it an ID and a category other than the default 2,
        // so the reported values must come from this bundle.
        auto bundle = Bundle({{T::Gold, 100}, {T::Pack, 2}, {T::Weapon, 1}}, 4);
        bundle->ID = 31;
        context.Bundle = bundle;
        context.Size = c.size;
        visit.Enter(&context);
        // Nothing has ticked or been tapped yet, and the weapon group plays first. Both packs are
        // thus reported during Enter, not when their openings start.
        ASSERT_EQ(telemetry->Packs.size(), 2u);
        const std::vector<std::vector<std::int32_t>> ids = {{2, 3, 4}, {5, 6, 7}};
        for (std::size_t i = 0; i < 2; ++i) {
            const auto& pack = telemetry->Packs[i];
            EXPECT_EQ(pack.BundleID, 31);
            EXPECT_EQ(pack.CategoryID, 4);
            EXPECT_EQ(pack.Type, c.kind);
            std::vector<std::int32_t> got;
            for (const PackItemData& item : pack.Items) got.push_back(item.ID);
            EXPECT_EQ(got, ids[i]);
        }
        EXPECT_EQ(caseLog->Count(zarvo::LogLevel::Error, "Unsupported PackDisplaySize: None"), c.errors);
    }

    // Without groupings there is no bundle's pack to report, even for a pack-sized visit.
    const auto telemetry = std::make_shared<skyrend::test::RecordingTelemetry>();
    flow.SetTelemetry(telemetry);
    // The bundle does hold a pack and the size is Small, but PackGroupings is left unset, and that
    // alone decides.
    RewardsMenuContext single;
    single.Size = PackDisplaySize::Small;
    single.Bundle = Bundle({{T::Pack, 1}});
    single.Rewards = {Reward(T::Jet, 1)};
    flow.Enter(&single);
    EXPECT_TRUE(telemetry->Packs.empty());
}

// Every tap that moves on reports the visit's tap-through step and leaving its continue step: a shard pack
// first, then a valor-road item, then by the bundle, free or bought with paragon; none for the rest.
TEST_F(FlowTest, TappingThroughAndLeavingReportTheStepsOfTheVisitsKind) {
    // The steps are those expected from a visit of two rewards: one for each tap that moves on,
    // the last of which leaves, and then the step for leaving.
    struct Case {
        const char* name;
        bool shardPack;
        bool valorRoad;
        int priceParagon;  // -1: no bundle
        int priceGold;
        std::vector<int> steps;
    };
    // The shard pack also has a paragon price of 80, yet reports its own steps, which shows that
    // the pack kind is checked before the price. A bundle counts as free just when both prices are
    // 0; one sold for gold reports nothing.
    const Case cases[] = {
        {"ShardPack", true, false, 80, 0, {6, 6, 7}},    {"ValorRoadItem", false, true, -1, 0, {23, 23, 24}},
        {"FreeBundle", false, false, 0, 0, {11, 11, 8}}, {"ParagonBundle", false, false, 80, 0, {13, 13, 14}},
        {"GoldBundle", false, false, 0, 900, {}},        {"NoBundle", false, false, -1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto telemetry = std::make_shared<skyrend::test::RecordingTelemetry>();
        presenter = Presenter{};
        presenter.flow = &flow;
        // A new recorder for each case, so that steps from an earlier visit do not add up.
        flow.SetTelemetry(telemetry);
        RewardsMenuContext context;
        context.IsShardPack = c.shardPack;
        context.IsValorRoadItem = c.valorRoad;
        if (c.priceParagon >= 0) {
            auto bundle = Bundle({{T::Badge, 1}});
            bundle->PriceParagon = c.priceParagon;
            bundle->PriceGold = c.priceGold;
            context.Bundle = bundle;
        }
        context.Rewards = {Reward(T::Badge, 1), Reward(T::Badge, 2)};
        flow.Enter(&context);
        PlayThrough();
        ASSERT_EQ(presenter.left.size(), 1u);
        EXPECT_EQ(telemetry->Steps, c.steps);
    }
}

TEST_F(FlowTest, WithoutAContextItLeavesAtOnceAndLogs) {
    flow.Enter(nullptr);
    ASSERT_EQ(presenter.left.size(), 1u);
    // With no context to go by, the one handed back must not claim a major unlock.
    EXPECT_FALSE(presenter.left[0].IsMajorItemUnlock);
    EXPECT_EQ(
        log->Count(zarvo::LogLevel::Error, "RewardsMenu was opened with no context, this is not allowed."),
        1);
}

// The default expiry suits tests that do not look at time; DecideOffer is given slots already
// taken as live.
data::DynamicStoreSlotData Slot(std::int32_t bundle, T type, std::int64_t expires = 2000) {
    data::DynamicStoreSlotData slot;
    slot.BundleID = bundle;
    slot.ItemType = type;
    slot.ExpirationDate = expires;
    return slot;
}

// The rules are tried in order. Anything but a shard pack, or a group with an unlock, gets no
// offer even with a video available. A video beats the qualifying slot 7. Among live offers, slot
// 6 with gold is passed over and 7 is taken before 8.
TEST(RewardsOfferTest, AShardPackOffersAVideoThenAQualifyingSpecialOfferThenMorePacksWhileShardsAreShort) {
    using S = OfferButtonState;
    const struct {
        const char* name;
        bool shardPack, completeBlueprint, video;
        std::vector<data::DynamicStoreSlotData> live;
        std::int32_t shards, price;
        S state;
        std::int32_t slotBundle;
    } cases[] = {
        {"not a shard pack", false, false, true, {}, 0, 50, S::None, 0},
        {"an unlock was shown", true, true, true, {}, 0, 50, S::None, 0},
        {"a video first", true, false, true, {Slot(7, T::Pack)}, 0, 50, S::VideoReward, 0},
        {"the first qualifying live offer",
         true,
         false,
         false,
         {Slot(6, T::Gold), Slot(7, T::PerkBlueprint), Slot(8, T::Pack)},
         0,
         50,
         S::Featured,
         7},
        {"live offers of which none qualifies", true, false, false, {Slot(6, T::Gold)}, 0, 50, S::None, 0},
        {"no live offers, shards short of a play", true, false, false, {}, 49, 50, S::GenericPacks, 0},
        {"no live offers, shards enough", true, false, false, {}, 50, 50, S::None, 0},
    };
    // More packs are offered just when there are no live offers at all: a lone unqualified one
    // gives None even with 0 shards. Otherwise the shards must be below the price, so 49 of 50
    // offers packs and 50 does not.
    for (const auto& c : cases) {
        const OfferFacts facts{.VideoAvailable = c.video,
                               .LiveSpecialOffers = c.live,
                               .Shards = c.shards,
                               .PlayShardsPrice = c.price};
        const OfferChoice choice = DecideOffer(c.shardPack, c.completeBlueprint, facts);
        EXPECT_EQ(choice.State, c.state) << c.name;
        // A slot comes with the featured state and with no other, so callers can read it after
        // checking the state.
        EXPECT_EQ(choice.Slot.has_value(), c.state == S::Featured) << c.name;
        if (choice.Slot) {
            EXPECT_EQ(choice.Slot->BundleID, c.slotBundle) << c.name;
        }
    }
}

// At server time 1000 a slot must expire later than that: 1000 is over, 1001 is still live. Expiry
// is judged slot by slot, so bundle 6 loses one slot and keeps its later one.
TEST(RewardsOfferTest, LiveSpecialOffersAreTheUnexpiredSlotsOfSpecialBundlesInTheirOrder) {
    std::vector<std::shared_ptr<data::DynamicStoreSlotData>> slots;
    for (const data::DynamicStoreSlotData& slot :
         {Slot(9, T::Pack, 2000), Slot(5, T::Pack, 2000), Slot(6, T::Pack, 1000), Slot(7, T::Pack, 1001),
          Slot(6, T::WeaponType, 3000)})
        slots.push_back(std::make_shared<data::DynamicStoreSlotData>(slot));
    // Lands between the slots of bundles 5 and 6; it must be skipped without ending the search or
    // disturbing the order.
    slots.insert(slots.begin() + 2, nullptr);  // a hole in the player's list
    const std::vector<data::DynamicStoreSlotData> live = LiveSpecialOffers(slots, {6, 7, 9}, 1000);
    // The expiry is compared too, because bundle 6 has two slots and the ID alone would not tell
    // which one was kept.
    std::vector<std::pair<std::int32_t, std::int64_t>> got;
    for (const auto& slot : live) got.emplace_back(slot.BundleID, slot.ExpirationDate);
    const std::vector<std::pair<std::int32_t, std::int64_t>> expected = {{9, 2000}, {7, 1001}, {6, 3000}};
    EXPECT_EQ(got, expected) << "bundle 5 is no special offer; the slot expiring at the server time is over";
}

// The second visit checks that Enter replaces both answers and carries nothing over from the
// first.
TEST_F(FlowTest, TheFlowTellsAShardPackAndWhetherItsGroupHoldsAnUnlock) {
    RewardsMenuContext context;
    context.IsShardPack = true;
    // The marker in the amount is what makes this an unlock; no blueprint lookups are set on this
    // flow.
    context.Rewards = {Reward(T::Gold, 1), Reward(T::WeaponType, 2, R::Rare, CompletedWeaponAmountCode)};
    flow.Enter(&context);
    EXPECT_TRUE(flow.IsShardPack());
    EXPECT_TRUE(flow.HasCompleteBlueprintReward());
    RewardsMenuContext plain;
    plain.Rewards = {Reward(T::Gold, 1)};
    flow.Enter(&plain);
    EXPECT_FALSE(flow.IsShardPack());
    EXPECT_FALSE(flow.HasCompleteBlueprintReward());
}

}  // namespace
}  // namespace skyrend::ui
