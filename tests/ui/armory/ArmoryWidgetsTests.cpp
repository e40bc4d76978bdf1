// The armory's widgets: the weapon XP bar's arithmetic and tween (levels, the level-up's fill, wrap and fill,
// draining), the stats panel's rows (arrows, colours, the upgrade preview, "Reveal" only for a changed
// value of a modded stat) and the equip and cost buttons.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/staticdata/Perk.h"
#include "data/staticdata/StoreBundleData.h"
#include "data/staticdata/Weapon.h"
#include "data/staticdata/WeaponType.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/util/ColorExtensions.h"
#include "foundation/util/Currencies.h"
#include "foundation/util/CustomColors.h"
#include "ui/animationevents/AnimationEvents.h"
#include "ui/armory/ArmoryButtons.h"
#include "ui/armory/ArmoryTestSupport.h"
#include "ui/armory/WeaponStatsView.h"
#include "ui/armory/WeaponUtils.h"
#include "ui/armory/WeaponXPView.h"

namespace skyrend::ui {
namespace {

using test::GoalType;

// Advances the tween frame by frame, recording every label it shows.
std::vector<std::string> Tween(WeaponXPProgress& progress, float frame = 1.0f / 60.0f) {
    // The starting label goes in before any Advance, so front() is what the bar showed at rest and
    // labels[1] is the first label the tween itself drew.
    std::vector<std::string> labels{progress.Label()};
    // The cap of 1000 frames, about 16.7 s at the default step, ends the loop if a tween never
    // stops running. The label checks that follow then fail, where an uncapped loop would hang the
    // run.
    for (int i = 0; i < 1000 && progress.Running(); ++i) {
        progress.Advance(frame);
        // A label is kept when it differs from the one before it, so frames that round to the same
        // XP collapse into one entry. The same text can still appear twice if the bar returns to
        // it later.
        if (labels.back() != progress.Label()) labels.push_back(progress.Label());
    }
    return labels;
}

// The expected labels place level 2 at 100 XP with a span of 150: a total of 180 shows as 180 -
// 100 = 80 of 150. The first Start sweeps up from 0, which is why the front label is 0/150.
TEST(WeaponXPProgress, ShowsTheXPWithinTheLevelOverItsSpan) {
    WeaponXPProgress progress;
    progress.Init(GoalType());
    ASSERT_TRUE(progress.SetXP(2, 180));
    EXPECT_FALSE(progress.IsLevelingUp()) << "the first level after Init is no level-up";
    progress.Start(true, false, WeaponXPProgress::StandardAnimationTime);
    const auto labels = Tween(progress);
    EXPECT_EQ(labels.front(), "0/150");
    EXPECT_EQ(labels.back(), "80/150");
    EXPECT_FLOAT_EQ(progress.Bar(), 80.0f / 150.0f);
}

// A total of 900 lies far past the start of level 4, the last level, yet the label stops at
// 200/200 and the bar at 1. The second Start has the same value to reach, so it must leave
// Running() false without needing a single Advance.
TEST(WeaponXPProgress, TheLastLevelShowsAFullBarAndAnUnchangedValueDoesNotTween) {
    WeaponXPProgress progress;
    progress.Init(GoalType());
    progress.SetXP(4, 900);
    EXPECT_TRUE(progress.IsAtMaxLevel());
    progress.Start(true, false, WeaponXPProgress::StandardAnimationTime);
    EXPECT_EQ(Tween(progress).back(), "200/200");
    EXPECT_FLOAT_EQ(progress.Bar(), 1.0f);
    progress.Start(true, false, WeaponXPProgress::StandardAnimationTime);
    EXPECT_FALSE(progress.Running());
}

// Level 3 starts at 250 XP and spans 200, so 280 shows as 30 of 200. The run covers two stretches,
// 140 up to 200 and then 0 up to 30, and they share one animation time in proportion to their
// lengths: 60 and 30 parts of 90.
TEST(WeaponXPProgress, ALevelUpFillsTheOldSpanWrapsAndFillsTheNew) {
    WeaponXPProgress progress;
    progress.Init(GoalType());
    progress.SetXP(2, 240);  // 140 of 150 shown
    progress.Start(true, false, WeaponXPProgress::StandardAnimationTime);
    // The first tween has to finish here, because the level-up starts from the value the bar is
    // showing. Without it the bar would not stand at 140 when the next SetXP arrives.
    Tween(progress);
    ASSERT_EQ(progress.Label(), "140/150");

    progress.SetXP(3, 280);  // 30 of 200
    EXPECT_TRUE(progress.IsLevelingUp());
    progress.Start(true, false, WeaponXPProgress::StandardAnimationTime);
    // The first fill takes 0.25 × 60 / 90 s of the quarter second.
    const float first = 0.25f * 60.0f / 90.0f;
    float elapsed = 0.0f;
    std::vector<std::string> labels{progress.Label()};
    bool wrapped = false;
    // Time is counted by hand in steps of 0.01 s, and the one-second limit stops the loop if the
    // tween never ends. The expected run is a quarter of a second, so the limit leaves ample room.
    while (progress.Running() && elapsed < 1.0f) {
        progress.Advance(0.01f);
        elapsed += 0.01f;
        // The wrap shows as the label 0/200, and the flag keeps the time of its first appearance.
        // The first fill lasts about 0.167 s, so it is noticed at the 17th step, 0.17 s, inside
        // the tolerance of one step.
        if (progress.Label() == "0/200" && !wrapped) {
            wrapped = true;
            EXPECT_NEAR(elapsed, first, 0.011f) << "the old span fills first";
        }
        labels.push_back(progress.Label());
    }
    // The label already divides by the new level's span before the first Advance: the old value
    // 140 is kept while 150 has become 200.
    EXPECT_EQ(labels.front(), "140/200");
    EXPECT_TRUE(wrapped) << "the value of the span shows as 0";
    EXPECT_EQ(labels.back(), "30/200");
    EXPECT_NEAR(elapsed, 0.25f, 0.035f) << "each phase ends a frame after its time";
    EXPECT_FALSE(progress.IsLevelingUp());
}

TEST(WeaponXPProgress, ABoldTweenEndsPlainAndADownwardTweenDrains) {
    WeaponXPProgress progress;
    progress.Init(GoalType());
    progress.SetXP(2, 180);
    progress.Start(true, true, WeaponXPProgress::FanfareAnimationTime);
    const auto labels = Tween(progress);
    // rfind with position 0 can match only at the start of the string, so this is a prefix test.
    // labels[0] is the plain label from before the first frame, hence index 1, and the last label
    // must have lost the bold mark again.
    EXPECT_EQ(labels[1].rfind("<b>", 0), 0u) << labels[1];
    EXPECT_EQ(labels.back(), "80/150");

    // With the first argument false the same 80 XP runs down to 0, with no new SetXP in between.
    // The span stays in the label, so an emptied bar reads 0/150.
    progress.Start(false, false, WeaponXPProgress::StandardAnimationTime);
    EXPECT_EQ(Tween(progress).back(), "0/150");
    EXPECT_FLOAT_EQ(progress.Bar(), 0.0f);
}

// Init supplies the level goals, so before it there is no span to measure against. SetXP reports
// that by returning false, and MaxXP stays 0.
TEST(WeaponXPProgress, SetXPBeforeInitChangesNothing) {
    WeaponXPProgress progress;
    EXPECT_FALSE(progress.SetXP(2, 180));
    EXPECT_EQ(progress.MaxXP(), 0);
}

// The rows and buttons are scene objects.
class ArmoryWidgetTest : public ::testing::Test {
protected:
    // The fixture is built before the test body and destroyed after it, so an engine exists
    // whenever a body calls the static GameObject::Create, which takes no engine argument.
    engine::Engine _engine;
};
using StatRowTest = ArmoryWidgetTest;
using StatsPanelTest = ArmoryWidgetTest;
using ArmoryButtonsTest = ArmoryWidgetTest;

// A stat row wired by hand. Members initialise in declaration order, so object must stay above row
// and animator, which are components added to it. The constructor body then fills in the pointers
// the view works through.
struct StatRow {
    engine::GameObject& object = engine::GameObject::Create("Row");
    ItemStatsEntryView& row = object.AddComponent<ItemStatsEntryView>();
    TriggerAnimator& animator = object.AddComponent<TriggerAnimator>();
    engine::GameObject& variance = engine::GameObject::Create("Variance");
    std::vector<engine::GameObject*> arrows;
    StatRow() {
        row.Animator = &animator;
        row.StatLabel = &engine::GameObject::Create("Stat").AddComponent<engine::ui::Text>();
        row.ValueLabel = &engine::GameObject::Create("Value").AddComponent<engine::ui::Text>();
        row.Backing = &engine::GameObject::Create("Backing").AddComponent<engine::ui::Image>();
        row.VarianceContainer = &variance;
        for (int i = 0; i < 3; ++i) {
            auto& arrow = engine::GameObject::Create("Arrow");
            arrows.push_back(&arrow);
            row.Arrows.push_back(&arrow.AddComponent<engine::ui::Image>());
        }
    }
    // Counts each arrow's own active flag, which does not depend on whether the container around
    // the arrows is showing.
    int ArrowsShown() const {
        int shown = 0;
        for (auto* arrow : arrows) shown += arrow->ActiveSelf() ? 1 : 0;
        return shown;
    }
};

TEST_F(StatRowTest, ArrowsFollowTheVarianceAndRevealPlaysForANewModdedValue) {
    StatRow r;
    // An arrows value of -1 means the arrows are not checked, as with variance 0, where the
    // container is hidden. A variance of -5 shows three arrows, since a row has no more, and a
    // negative one turns them by 180 degrees.
    const struct {
        int variance;
        bool container;
        int arrows;
        float turn;
    } cases[] = {{0, false, -1, 0.0f},
                 {1, true, 1, 0.0f},
                 {-2, true, 2, 180.0f},
                 {3, true, 3, 0.0f},
                 {-5, true, 3, 180.0f}};
    for (const auto& c : cases) {
        // All the cases run on the same row, so each also checks that the previous one is undone:
        // going from -2 to 3 must turn the arrow back to 0, and going from 0 to 1 must show the
        // container again.
        r.row.SetStatVariance(c.variance);
        EXPECT_EQ(r.variance.ActiveSelf(), c.container) << c.variance;
        if (c.arrows < 0) continue;
        EXPECT_EQ(r.ArrowsShown(), c.arrows) << c.variance;
        EXPECT_NEAR(r.arrows[0]->GetTransform().GetLocalEulerAngles().z, c.turn, 0.01f) << c.variance;
    }

    r.row.SetStat("armory.range", "12m", 0);
    EXPECT_EQ(r.animator.Triggered("Reveal"), 0) << "an unmodded stat never reveals";
    r.row.SetStat("armory.range", "14m", 1);
    EXPECT_EQ(r.animator.Triggered("Reveal"), 1);
    // The variance changes from 1 to 2 here while the text stays 14m. The count stays at 1, so a
    // new variance alone does not trigger the reveal.
    r.row.SetStat("armory.range", "14m", 2);
    EXPECT_EQ(r.animator.Triggered("Reveal"), 1) << "an unchanged value does not replay it";
    EXPECT_EQ(r.row.ValueLabel->GetText(), "14m");
}

struct StatsPanel {
    std::shared_ptr<zarvo::CustomColors> colors =
        std::make_shared<zarvo::CustomColors>(zarvo::CustomColors::Load());
    engine::GameObject& object = engine::GameObject::Create("Stats");
    WeaponStatsView& view = object.AddComponent<WeaponStatsView>();
    StatRow damage, fireRate, range, speed, mobility;
    StatsPanel() {
        // The view and the expectations share one palette object, so the colour checks compare
        // against the same values the view reads.
        view.CustomColors = colors;
        view.Damage = &damage.row;
        view.FireRate = &fireRate.row;
        view.Range = &range.row;
        view.ProjectileSpeed = &speed.row;
        view.Mobility = &mobility.row;
    }
};

// A rarity-3 mod of a primary type over its stock weapon of damage 100.
std::shared_ptr<data::Weapon> Mod(std::int32_t rarity) {
    // Builds the stock weapon first and copies it into the mod, so damage, shot amount and
    // interval carry over. The rarity is the caller's choice, and the tests use both 3 and 1.
    auto type = std::make_shared<data::WeaponType>();
    type->ID = 5;
    type->IsPrimary = true;
    auto stock = std::make_shared<data::Weapon>();
    stock->ID = 50;
    stock->WeaponTypeID = 5;
    stock->WeaponType = type;
    stock->Damage = 100;
    // One shot every 0.5 s gives 1 / 0.5 = 2 shots a second, which the panel shows as 2/s.
    stock->ShootAmount = 1;
    stock->ShootInterval = 0.5f;
    stock->SetStockWeapon(stock);
    auto mod = std::make_shared<data::Weapon>(*stock);
    mod->ID = 51;
    mod->RarityID = rarity;
    // The two variances have opposite signs so that one panel shows both colours: range at -1
    // turns red and fire rate at +2 turns green.
    mod->RangeVariance = -1;
    mod->FireRateVariance = 2;
    mod->SetStockWeapon(stock);
    return mod;
}

TEST_F(StatsPanelTest, BaseStatsColourByVarianceAndUpgradesPreviewTheNextDamage) {
    StatsPanel p;
    // With the third argument false, level 2 has no effect and damage stays at the stock 100.
    // Colours then come from the variance, and damage, with none set, is white.
    p.view.SetWeapon(Mod(3), 2, false, false);
    EXPECT_EQ(p.damage.row.ValueLabel->GetText(), "100");
    EXPECT_EQ(p.fireRate.row.ValueLabel->GetText(), "2/s");
    EXPECT_EQ(p.range.row.ValueLabel->color, p.colors->RedModStat());
    EXPECT_EQ(p.fireRate.row.ValueLabel->color, p.colors->GreenModStat());
    EXPECT_EQ(p.damage.row.ValueLabel->color, engine::Color::White());

    // With the third argument true, level 2 raises 100 by 15% to 115, and the fourth argument adds
    // the next step, again 15% of the base, in green. Text colours now come from the mod's rarity,
    // so even speed, which has no variance set, takes the epic colour.
    p.view.SetWeapon(Mod(3), 2, true, true);
    EXPECT_EQ(p.damage.row.ValueLabel->GetText(),
              "115<color=#" + zarvo::ColorExtensions::ToHex(p.colors->GreenModStat()) + "> (+15)");
    EXPECT_EQ(p.damage.row.Backing->color, p.colors->UpgradeBackingStat());
    const engine::Color epic = p.colors->Epic().ModName;
    EXPECT_EQ(p.range.row.ValueLabel->color, epic);
    EXPECT_EQ(p.speed.row.ValueLabel->color, epic);
    EXPECT_EQ(p.damage.row.ValueLabel->color, engine::Color::White());

    // Without the upgrade to preview, the damage backing is the row's own again.
    p.view.SetWeapon(Mod(1), 2, true, false);
    EXPECT_EQ(p.damage.row.ValueLabel->GetText(), "115");
    EXPECT_EQ(p.damage.row.Backing->color, engine::Color::White());
    EXPECT_EQ(p.range.row.ValueLabel->color, engine::Color::White()) << "a common mod leaves the range white";
    EXPECT_EQ(p.fireRate.row.ValueLabel->color, p.colors->Common().ModName);
}

TEST_F(StatsPanelTest, AWeaponWithoutATypeLeavesThePanelAsItWas) {
    StatsPanel p;
    p.view.SetWeapon(Mod(3), 0, false, false);
    auto typeless = std::make_shared<data::Weapon>();
    typeless->Damage = 7;
    // The view already holds a complete weapon, so an early return can be told from a partial
    // update: if any damage were written, the label would read 7 where it must still read 100.
    p.view.SetWeapon(typeless, 0, false, false);
    EXPECT_EQ(p.damage.row.ValueLabel->GetText(), "100");
}

TEST_F(StatsPanelTest, PerkStatsShowTheKillsToRechargeTheDurationAndTheCooldown) {
    auto& object = engine::GameObject::Create("PerkStats");
    auto& view = object.AddComponent<PerkStatsView>();
    StatRow recharge, duration, cooldown;
    view.Recharge = &recharge.row;
    view.Duration = &duration.row;
    view.Cooldown = &cooldown.row;
    auto perk = std::make_shared<data::Perk>();
    perk->TierID = 2;
    // The whole number prints as 8s with no decimals, while 12.5 keeps its one decimal.
    perk->DurationTime = 8;
    perk->CooldownTime = 12.5f;
    view.SetPerk(perk);
    EXPECT_EQ(recharge.row.ValueLabel->GetText(), "6 scoreboard.kills");
    EXPECT_EQ(duration.row.ValueLabel->GetText(), "8s");
    EXPECT_EQ(cooldown.row.ValueLabel->GetText(), "12.5s");
    EXPECT_EQ(recharge.row.StatLabel->GetText(), "armory.rechargerate");
    EXPECT_FALSE(recharge.variance.ActiveSelf()) << "perk stats carry no variance";
}

TEST_F(ArmoryButtonsTest, TheCraftingButtonsStates) {
    auto& object = engine::GameObject::Create("Crafting");
    auto& button = object.AddComponent<CraftingEquipButton>();
    button.Label = &engine::GameObject::Create("Label").AddComponent<engine::ui::Text>();
    auto& level = engine::GameObject::Create("Level");
    button._levelLayout = &level;
    button._levelLockText = &engine::GameObject::Create("LevelText").AddComponent<engine::ui::Text>();

    // The states are applied in sequence to one button, so each call must also undo the last. The
    // level lock hides the label and shows the level layout, and SetCollectable has to reverse
    // both.
    button.SetLevelRequired(12);
    EXPECT_EQ(button._levelLockText->GetText(), "LEVEL 12");
    EXPECT_FALSE(button.IsInteractable());
    EXPECT_FALSE(button.Label->GetGameObject().ActiveSelf());
    EXPECT_TRUE(level.ActiveSelf());

    button.SetCollectable();
    EXPECT_TRUE(button.IsInteractable());
    EXPECT_EQ(button.Label->GetText(), "Collect");
    EXPECT_FALSE(level.ActiveSelf());

    button.SetEquipped(true);
    EXPECT_EQ(button.Label->GetText(), "Equipped");
    EXPECT_FALSE(button.IsInteractable());
    // Passing false hides the label and still rewrites its text from Equipped to Equip, so the old
    // wording is not left behind for the next time it is shown.
    button.ToggleEquipButtonState(false);
    EXPECT_EQ(button.Label->GetText(), "Equip");
    EXPECT_FALSE(button.Label->GetGameObject().ActiveSelf());
}

TEST_F(ArmoryButtonsTest, TheEquipButtonIsPressableOnlyWhenNotEquipped) {
    auto& object = engine::GameObject::Create("Equip");
    auto& button = object.AddComponent<EquipButton>();
    button.Label = &engine::GameObject::Create("Label").AddComponent<engine::ui::Text>();
    button.SetEquipped(true);
    EXPECT_EQ(button.Label->GetText(), "general.equipped");
    EXPECT_FALSE(button.IsInteractable());
    button.SetEquipped(false);
    EXPECT_EQ(button.Label->GetText(), "armory.equip");
    EXPECT_TRUE(button.IsInteractable());
}

TEST_F(ArmoryButtonsTest, ACostTagShowsGoldThenParagonAndHidesAFreeBundle) {
    auto colors = std::make_shared<zarvo::CustomColors>(zarvo::CustomColors::Load());
    auto currencies = std::make_shared<zarvo::Currencies>(zarvo::Currencies::Load());
    auto& object = engine::GameObject::Create("Cost");
    auto& cost = object.AddComponent<ButtonCost>();
    cost.CustomColors = colors;
    cost.Currencies = currencies;
    cost.Amount = &engine::GameObject::Create("Amount").AddComponent<engine::ui::Text>();
    cost.Backing = &engine::GameObject::Create("Backing").AddComponent<engine::ui::Image>();

    data::StoreBundleData bundle;
    bundle.PriceGold = 250;
    bundle.PriceParagon = 40;
    // The second argument is whether the player can afford the bundle and the third whether the
    // button is enabled. The first colours the amount and the second the backing, and each is
    // tested false while the other is true. With both prices set, gold is the one shown.
    cost.Populate(&bundle, false, true);
    EXPECT_TRUE(cost.Shown());
    EXPECT_EQ(cost.Amount->GetText(), "250");
    EXPECT_EQ(cost.Backing->color, currencies->ToColor(zarvo::CurrencyType::gold));
    EXPECT_EQ(cost.Amount->color, colors->RedModStat()) << "not affordable";

    // A price of 0 means the bundle is not sold in that currency, so the tag falls through to
    // paragon, and with both at 0 it hides. Populate has to be called again after each change to
    // the bundle.
    bundle.PriceGold = 0;
    cost.Populate(&bundle, true, false);
    EXPECT_EQ(cost.Amount->GetText(), "40");
    EXPECT_EQ(cost.Backing->color, colors->RedModStat()) << "not enabled";
    EXPECT_EQ(cost.Amount->color, engine::Color::White());

    bundle.PriceParagon = 0;
    cost.Populate(&bundle, true, true);
    EXPECT_FALSE(cost.Shown());
}

}  // namespace
}  // namespace skyrend::ui
