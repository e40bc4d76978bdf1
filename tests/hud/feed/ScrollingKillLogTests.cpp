// The kill log: a line's life and fade, the newest on top with the list sliding down, the pool growing on
// demand; the controller's lines for kills (names as typed, the streak mark, the outline loaded before the
// line shows and never after the scene went), pickups and goals.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/staticdata/Weapon.h"
#include "engine/GameObject.h"
#include "engine/Texture.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/RectTransform.h"
#include "foundation/util/ColorExtensions.h"
#include "game/entities/PlayerEntity.h"
#include "hud/feed/FeedInstaller.h"
#include "hud/feed/ScrollingKillLog.h"
#include "hud/state/HudStateTestSupport.h"
#include "localization/catalogue/Loc.h"
#include "localization/package/LocalizationPackage.h"
#include "support/FakeVisualData.h"

namespace skyrend::hud {
namespace {

// Tests the kill log on a clock set by hand and engine frames stepped one at a time, so that a
// line's age is exact. ScrollingKillLogTest builds the log over an initialised row pool and adds
// lines to it directly. KillLogControllerTest derives from it and puts a controller in front,
// which turns fired signals into lines, while FakeVisualData holds the outline loads until a test
// answers them by index. The base set-up has to run first, since the controller is given the
// finished log. Entries run from oldest to newest, so the newest line is read from the back.
class ManualClock final : public presentation::IPresentationClock {
public:
    // Scaled and unscaled time both return this value, so the tests hold whichever of the two the
    // log reads. Stepping the engine does not move it.
    double Now = 50.0;
    double ScaledTime() const override { return Now; }
    double UnscaledTime() const override { return Now; }
};

// The one-pixel texture is just something to cut a sprite from; tests tell sprites apart by
// pointer or by this name.
std::shared_ptr<engine::Sprite> Icon(const char* name) {
    auto sprite = engine::Sprite::Create(std::make_shared<engine::Texture2D>(1, 1), {0.0f, 0.0f, 1.0f, 1.0f});
    sprite->name = name;
    return sprite;
}

using skyrend::test::FakeVisualData;

// The records the kill log reads: the weapon types 3, 4 and 5 with outlines, the weapon 30 of no type whose
// card shows perk 6, the special weapon 31 with a card and the weapon 32 with neither, and the names of
// the power-ups; the test answers the outline loads by hand.
std::shared_ptr<FakeVisualData> KillLogRecords() {
    auto records = std::make_shared<FakeVisualData>();
    // Type 9 is left out on purpose of this list: a later test kills with it to reach the case of
    // a type that has no visuals.
    for (int type : {3, 4, 5}) records->Add(records->WeaponTypes, type);
    records->Add(records->Weapons, 30, {{"_perkVisualData", {{"_id", 6}}}});
    records->Add(records->Weapons, 31,
                 {{"_cardSprite", {{"_assetName", "Card"}, {"_assetBundle", "cards"}}}});
    // This record exists but holds no fields, so the weapon is found and still yields neither perk
    // nor card.
    records->Add(records->Weapons, 32);
    // Health has a record although it must not be logged, so a missing line for it comes from its
    // kind and not from a missing name.
    for (const auto& [kind, name] : {std::pair{game::SpawnItemType::DoubleDamage, "pickups.doubledamage"},
                                     std::pair{game::SpawnItemType::Invisibility, "pickups.invisibility"},
                                     std::pair{game::SpawnItemType::Health, "pickups.health"}})
        records->Add(records->Pickups, static_cast<int>(kind), {{"_name", name}});
    return records;
}

class ScrollingKillLogTest : public ::testing::Test {
protected:
    // Declared first, so it is destroyed last, after the clock and the pool that the log uses.
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<KillLogEntryFactory> factory =
        std::make_shared<KillLogEntryFactory>(&FeedInstaller::KillLogEntryTemplate());
    // A plain pointer to a component that belongs to its game object; it is valid as long as the
    // engine keeps that object.
    ScrollingKillLog* log = nullptr;
    // The distance between two rows. The 4 repeats the Spacing assigned in SetUp, so the two have
    // to change together.
    static constexpr float Step = ScrollingKillLog::RowHeight + 4.0f;

    void SetUp() override {
        factory->Initialize();
        engine::GameObject& object = engine::GameObject::Create("KillLog");
        engine::ui::EnsureRectTransform(object);
        log = &object.AddComponent<ScrollingKillLog>();
        log->EntryLifeSeconds = 5.0f;
        log->EntryFadeOutDuration = 1.0f;
        log->Spacing = 4.0f;
        log->TransitionInSeconds = 0.25f;
        log->EntryFactory = factory;
        log->Clock = clock;
        engine->Step(0.016f);
    }
    // The offset counts from the start time of 50, not from the last call: At(5.0) followed by
    // At(5.5) ages a line by half a second. The frame step stays at 0.016 s however far the clock
    // jumps.
    void At(double offset) {
        clock->Now = 50.0 + offset;
        engine->Step(0.016f);
    }
    // Fills in just the two names; the text between them is empty and both sprites are null, so no
    // outline or mark plays a part in the layout tests.
    void Add(const std::string& shooter) {
        log->AddEntry(shooter, engine::Color::White(), "", "v", engine::Color::White(), nullptr, nullptr);
    }
    std::string KillerOf(std::size_t i) const { return log->Entries()[i].Entry->KillerText->GetText(); }
    // The top slot is at zero and lower rows have negative values, one Step for each row down.
    static float Y(const KillLogEntry* entry) {
        return engine::ui::EnsureRectTransform(entry->GetGameObject()).GetAnchoredPosition().y;
    }
};

TEST_F(ScrollingKillLogTest, ALineIsFullyVisibleForItsLifeThenFadesOutAndGoesBackToItsPool) {
    Add("ann");
    // The pointer is taken while the line is listed, because the list is empty at 6.0 and the row
    // is still examined after that.
    KillLogEntry* line = log->Entries()[0].Entry;
    // Exactly at the end of its life of 5 s the line is still opaque. With a fade of 1 s, 5.5
    // gives 1 - 0.5 / 1 = 0.5, and at 6.0 the line is gone.
    At(5.0);
    EXPECT_FLOAT_EQ(line->Alpha(), 1.0f);
    At(5.5);
    EXPECT_NEAR(line->Alpha(), 0.5f, 1e-4f);
    // The computed alpha also has to reach the group that the row is drawn with.
    EXPECT_NEAR(line->Group->alpha, 0.5f, 1e-4f);
    At(6.0);
    EXPECT_TRUE(log->Entries().empty());
    EXPECT_FALSE(line->Active());
    // A free line stays where it is, only transparent.
    EXPECT_TRUE(line->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(line->Alpha(), 0.0f);
}

TEST_F(ScrollingKillLogTest, TheNewestRestsOnTopAndTwoLinesInAFrameSlideDownInTwiceTheTransition) {
    Add("first");
    Add("second");
    // The offset is there as soon as the lines are added, before a frame runs: one Step for each
    // of the two.
    EXPECT_FLOAT_EQ(log->CurrentOffset(), 2.0f * Step);
    // Each frame of 0.016 s slides (step / 0.25 s) of it; two slots take twice the transition.
    int frames = 0;
    // The clock stays at 50 here, so the slide runs on frame time and neither line ages. A frame
    // covers 0.016 / 0.25 = 0.064 of a Step, so two Steps take 32 frames or 0.512 s, inside the
    // tolerance. The cap of 200 turns a slide that does not end into a failed check instead of a
    // hang.
    while (log->CurrentOffset() > 0.0f && frames < 200) {
        engine->Step(0.016f);
        ++frames;
    }
    EXPECT_NEAR(static_cast<float>(frames) * 0.016f, 0.5f, 0.04f);
    engine->Step(0.016f);  // placed at the offset of the frame before its slide
    ASSERT_EQ(log->Entries().size(), 2u);
    EXPECT_FLOAT_EQ(Y(log->Entries()[1].Entry), 0.0f);
    EXPECT_FLOAT_EQ(Y(log->Entries()[0].Entry), -Step);
}

TEST_F(ScrollingKillLogTest, TheLogHasNoLimitItsPoolGrowsOnDemand) {
    for (int i = 0; i < KillLogEntryFactory::RowCount + 3; ++i) Add("k" + std::to_string(i));
    EXPECT_EQ(log->Entries().size(), static_cast<std::size_t>(KillLogEntryFactory::RowCount + 3));
    EXPECT_EQ(factory->PoolSize(), KillLogEntryFactory::RowCount + 3);
    // 7.0 is past life plus fade, 5 + 1 s, so the rows are all free again before the next line
    // asks for one.
    At(7.0);
    Add("again");
    EXPECT_EQ(factory->PoolSize(), KillLogEntryFactory::RowCount + 3) << "a free line is reused";
}

TEST_F(ScrollingKillLogTest, AFadeTimeOfZeroEndsALineAtTheEndOfItsLife) {
    // With no fade there is no span to divide the elapsed time by; the line has to leave in the
    // first frame after its life, here between 4.9 and 5.1.
    log->EntryFadeOutDuration = 0.0f;
    Add("ann");
    At(4.9);
    EXPECT_EQ(log->Entries().size(), 1u);
    At(5.1);
    EXPECT_TRUE(log->Entries().empty());
}

class KillLogControllerTest : public ScrollingKillLogTest {
protected:
    std::shared_ptr<online::PawnKilledSignal> killed = std::make_shared<online::PawnKilledSignal>();
    std::shared_ptr<online::PickupDespawnedSignal> pickups =
        std::make_shared<online::PickupDespawnedSignal>();
    std::shared_ptr<online::BombScoredSignal> goals = std::make_shared<online::BombScoredSignal>();
    std::shared_ptr<FakeVisualData> visuals = KillLogRecords();
    std::shared_ptr<engine::Sprite> death = Icon("death"), streak = Icon("streak"),
                                    invisible = Icon("invisible"), doubled = Icon("double"),
                                    bomb = Icon("bomb");
    // Declared after the signals and the visuals, so it is destroyed before them, and before the
    // log and the engine of the base class.
    std::unique_ptr<KillLogController> controller;
    game::PlayerEntity killer, victim;
    std::shared_ptr<data::Weapon> rifle = std::make_shared<data::Weapon>();

    void SetUp() override {
        ScrollingKillLogTest::SetUp();
        killer.PlayerID = 1;
        // The name is itself rich-text markup, which lets a test see whether a typed tag is shown
        // as text.
        killer.PlayerName = "<size=80>big</size>";
        victim.PlayerID = 2;
        victim.PlayerName = "bo";
        rifle->ID = 7;
        // Type 3 has an outline record, so a kill with this rifle asks for a load unless another
        // rule comes first.
        rifle->WeaponTypeID = 3;
        rifle->Name = "weapons/rifle";
        // The five sprites share one type, so a swapped pair would still compile; sprite
        // comparisons in the tests are what would reveal it.
        controller = std::make_unique<KillLogController>(death, streak, invisible, doubled, bomb);
        controller->PawnKilledSignal = killed;
        controller->PickupDespawnedSignal = pickups;
        controller->BombScoredSignal = goals;
        controller->CustomColors = std::make_shared<const zarvo::CustomColors>(zarvo::CustomColors::Load());
        controller->Visuals = visuals;
        controller->KillLog = log;
        controller->Initialize();
    }
    // The victim comes first and the killer second, as in the signal. The line or the load request
    // exists when Fire returns, which is why callers check without stepping a frame.
    void Kill(game::PlayerEntity* v, game::PlayerEntity* k, std::shared_ptr<data::Weapon> weapon,
              int streakCount = 0) {
        online::KillInfo info;
        info.Weapon = std::move(weapon);
        info.InstigatorsKillStreak = streakCount;
        killed->Fire(v, k, info);
    }
    // Needs at least one entry, so callers check the count first where a line might be missing.
    const KillLogEntry& Newest() const { return *log->Entries().back().Entry; }
    std::string OutlineOf(const KillLogEntry& line) const {
        const auto& sprite = line.WeaponImage->sprite;
        return sprite ? sprite->name : std::string("none");
    }
    static std::shared_ptr<data::Weapon> WeaponOf(std::int32_t id, std::int32_t type) {
        auto weapon = std::make_shared<data::Weapon>();
        weapon->ID = id;
        weapon->WeaponTypeID = type;
        weapon->Name = "weapons/w" + std::to_string(id);
        return weapon;
    }
};

TEST_F(KillLogControllerTest, AKillWaitsForItsOutlineAndNamesTheShooterAsTypedWithTheStreakMarkFromThree) {
    for (int streakCount : {2, 3}) {
        SCOPED_TRACE(streakCount);
        // Lines and loads grow by one together in each round, so this count is also the index of
        // the load that the kill starts.
        const std::size_t before = log->Entries().size();
        // A weapon type of its own each time: a type's outline is kept once it arrived.
        Kill(&victim, &killer, WeaponOf(7, streakCount + 1), streakCount);
        EXPECT_EQ(log->Entries().size(), before) << "not before the outline";
        ASSERT_EQ(visuals->Loads.size(), before + 1);
        visuals->Arrive(before, "outline");
        ASSERT_EQ(log->Entries().size(), before + 1);
        const KillLogEntry& line = Newest();
        EXPECT_EQ(OutlineOf(line), "outline");
        // Two kills leave the mark off and three turn it on, which pins the threshold from both
        // sides.
        EXPECT_EQ(line.PrefixImage->GetGameObject().ActiveSelf(), streakCount >= 3);
        const auto runs = engine::RichText::Parse(line.KillerText->GetText(), true);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_NE(std::string(runs[0].text).find("big"), std::string::npos);
    }
    // An outline arriving without a sprite: the line shows without one.
    Kill(&victim, &killer, WeaponOf(8, 5));
    // Counted after the kill: a line shown too early would already be included, and the check for
    // one more would fail.
    const std::size_t before = log->Entries().size();
    visuals->NoSprite(visuals->Loads.size() - 1);
    ASSERT_EQ(log->Entries().size(), before + 1);
    EXPECT_FALSE(Newest().WeaponImage->GetGameObject().ActiveSelf());
}

// A weapon type's outline is loaded once and kept for the scene; a weapon without a type shows its perk's
// outline, a special weapon's card and a weapon with neither show no outline: the first its name alone, the
// second no line (both logged as an error), and a type without visuals shows the death icon at once.
TEST_F(KillLogControllerTest, EachWeaponShowsItsOutlineKindAndATypesOutlineIsLoadedOnce) {
    Kill(&victim, &killer, rifle);
    visuals->Arrive(0, "rifle outline");
    // Another weapon ID of the same type 3, so the outline has to be looked up by type and not by
    // weapon.
    Kill(&victim, &killer, WeaponOf(8, 3));
    EXPECT_EQ(visuals->LoadNames(), std::vector<std::string>{"WeaponOutline 3"}) << "kept for the scene";
    ASSERT_EQ(log->Entries().size(), 2u);
    EXPECT_EQ(OutlineOf(Newest()), "rifle outline") << "at once";

    // Type 0 has no record, so the choice falls to the weapon's own record, where 30 leads to perk
    // 6.
    Kill(&victim, &killer, WeaponOf(30, 0));
    EXPECT_EQ(visuals->LoadNames().back(), "PerkOutline 6");
    // Index 1, because the load for type 3 is the only one before it.
    visuals->Arrive(1, "perk outline");
    EXPECT_EQ(OutlineOf(Newest()), "perk outline");

    Kill(&victim, &killer, WeaponOf(31, 0));
    EXPECT_EQ(log->Entries().size(), 4u) << "at once";
    EXPECT_FALSE(Newest().WeaponImage->GetGameObject().ActiveSelf()) << "the name alone";
    Kill(&victim, &killer, WeaponOf(32, 0));
    EXPECT_EQ(log->Entries().size(), 4u);

    Kill(&victim, &killer, WeaponOf(9, 9));
    ASSERT_EQ(log->Entries().size(), 5u);
    EXPECT_EQ(Newest().WeaponImage->sprite, death);
    // The two loads are type 3 and perk 6; the card, the empty record and type 9 asked for none.
    EXPECT_EQ(visuals->Loads.size(), 2u) << "nothing more was asked for";
}

TEST_F(KillLogControllerTest, ASuicideTheBombOrAKillWithoutAShooterOrWeaponShowsTheDeathIconAtOnce) {
    auto bombWeapon = std::make_shared<data::Weapon>();
    bombWeapon->ID = KillLogController::BombExplosionID;
    // The rifle has an outline of its own, so an empty load list shows that the suicide is
    // recognised before the weapon is looked at. The kill without a shooter uses it for the same
    // reason.
    Kill(&victim, &victim, rifle);
    Kill(&victim, &killer, bombWeapon);
    Kill(&victim, nullptr, rifle);
    Kill(&victim, &killer, nullptr);
    EXPECT_TRUE(visuals->Loads.empty());
    ASSERT_EQ(log->Entries().size(), 4u);
    for (const auto& tracker : log->Entries()) EXPECT_EQ(tracker.Entry->WeaponImage->sprite, death);
    // Index 2 is the third kill, the one with a null shooter: its line appears with an empty name.
    EXPECT_EQ(KillerOf(2), "");
    // A player without a name gets no line.
    game::PlayerEntity nameless;
    nameless.PlayerID = 9;
    // A null weapon takes the path without a load, so an unchanged count means that the line was
    // refused and is not merely waiting.
    Kill(&victim, &nameless, nullptr);
    EXPECT_EQ(log->Entries().size(), 4u);
}

TEST_F(KillLogControllerTest, AnOutlineArrivingAfterTheSceneWentAddsNoLine) {
    Kill(&victim, &killer, rifle);
    // The log itself still exists and could take a line; it is the disposed controller that has to
    // ignore the late answer.
    controller->Dispose();
    visuals->Arrive(0);
    EXPECT_TRUE(log->Entries().empty());
}

TEST_F(KillLogControllerTest, DoubleDamageAndInvisibilityPickupsAndGoalsAreMessageLines) {
    struct Case {
        game::SpawnItemType kind;
        bool logged;
    };
    for (const Case c :
         {Case{game::SpawnItemType::Health, false}, Case{game::SpawnItemType::Shields, false},
          Case{game::SpawnItemType::DoubleDamage, true}, Case{game::SpawnItemType::Invisibility, true}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const std::size_t before = log->Entries().size();
        pickups->Fire(online::PickupDespawnInfo(&killer, c.kind, false, {}, 10));
        ASSERT_EQ(log->Entries().size(), before + (c.logged ? 1 : 0));
        if (!c.logged) continue;
        const KillLogEntry& line = Newest();
        // This local hides the fixture's sprite of the same name, hence this->doubled below.
        const bool doubled = c.kind == game::SpawnItemType::DoubleDamage;
        const engine::Color tint = doubled ? controller->CustomColors->DoubleDamageText()
                                           : controller->CustomColors->InvisibilityText();
        EXPECT_EQ(line.PrefixImage->color, (engine::Color{tint.r, tint.g, tint.b, tint.a}));
        EXPECT_EQ(line.PrefixImage->sprite, doubled ? this->doubled : invisible);
        // The text carries its tint as a hex code inside its markup, so the colour is looked for
        // in the string and not on the label.
        EXPECT_NE(line.KillerText->GetText().find(zarvo::ColorExtensions::ToHex(tint)), std::string::npos);
        EXPECT_FALSE(line.VictimText->GetGameObject().ActiveSelf());
    }
    goals->Fire(&killer);
    EXPECT_EQ(Newest().PrefixImage->sprite, bomb);
}

}  // namespace
}  // namespace skyrend::hud
