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

namespace skyrend::hud {
namespace {

class ManualClock final : public presentation::IPresentationClock {
public:
    double Now = 50.0;
    double ScaledTime() const override { return Now; }
    double UnscaledTime() const override { return Now; }
};

std::shared_ptr<engine::Sprite> Icon(const char* name) {
    auto sprite = engine::Sprite::Create(std::make_shared<engine::Texture2D>(1, 1), {0.0f, 0.0f, 1.0f, 1.0f});
    sprite->name = name;
    return sprite;
}

// Outline loads the test completes by hand.
class HeldVisuals final : public IKillLogVisuals {
public:
    Outline Kind = Outline::WeaponType;
    std::vector<Loaded> Pending;
    Outline Find(const data::Weapon&) const override { return Kind; }
    void Load(const data::Weapon&, Outline, Loaded loaded) override { Pending.push_back(std::move(loaded)); }
    std::optional<std::string> PickupName(game::SpawnItemType kind) const override {
        if (kind == game::SpawnItemType::DoubleDamage) return "pickups.doubledamage";
        if (kind == game::SpawnItemType::Invisibility) return "pickups.invisibility";
        return "pickups.other";
    }
};

class ScrollingKillLogTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<KillLogEntryFactory> factory =
        std::make_shared<KillLogEntryFactory>(&FeedInstaller::KillLogEntryTemplate());
    ScrollingKillLog* log = nullptr;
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
    void At(double offset) {
        clock->Now = 50.0 + offset;
        engine->Step(0.016f);
    }
    void Add(const std::string& shooter) {
        log->AddEntry(shooter, engine::Color::White(), "", "v", engine::Color::White(), nullptr, nullptr);
    }
    std::string KillerOf(std::size_t i) const { return log->Entries()[i].Entry->KillerText->GetText(); }
    static float Y(const KillLogEntry* entry) {
        return engine::ui::EnsureRectTransform(entry->GetGameObject()).GetAnchoredPosition().y;
    }
};

TEST_F(ScrollingKillLogTest, ALineIsFullyVisibleForItsLifeThenFadesOutAndGoesBackToItsPool) {
    Add("ann");
    KillLogEntry* line = log->Entries()[0].Entry;
    At(5.0);
    EXPECT_FLOAT_EQ(line->Alpha(), 1.0f);
    At(5.5);
    EXPECT_NEAR(line->Alpha(), 0.5f, 1e-4f);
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
    EXPECT_FLOAT_EQ(log->CurrentOffset(), 2.0f * Step);
    // Each frame of 0.016 s slides (step / 0.25 s) of it; two slots take twice the transition.
    int frames = 0;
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
    At(7.0);
    Add("again");
    EXPECT_EQ(factory->PoolSize(), KillLogEntryFactory::RowCount + 3) << "a free line is reused";
}

TEST_F(ScrollingKillLogTest, AFadeTimeOfZeroEndsALineAtTheEndOfItsLife) {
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
    std::shared_ptr<HeldVisuals> visuals = std::make_shared<HeldVisuals>();
    std::shared_ptr<engine::Sprite> death = Icon("death"), streak = Icon("streak"),
                                    invisible = Icon("invisible"), doubled = Icon("double"),
                                    bomb = Icon("bomb"), outline = Icon("outline");
    std::unique_ptr<KillLogController> controller;
    game::PlayerEntity killer, victim;
    std::shared_ptr<data::Weapon> rifle = std::make_shared<data::Weapon>();

    void SetUp() override {
        ScrollingKillLogTest::SetUp();
        killer.PlayerID = 1;
        killer.PlayerName = "<size=80>big</size>";
        victim.PlayerID = 2;
        victim.PlayerName = "bo";
        rifle->ID = 7;
        rifle->WeaponTypeID = 3;
        rifle->Name = "weapons/rifle";
        controller = std::make_unique<KillLogController>(death, streak, invisible, doubled, bomb);
        controller->PawnKilledSignal = killed;
        controller->PickupDespawnedSignal = pickups;
        controller->BombScoredSignal = goals;
        controller->CustomColors = std::make_shared<const zarvo::CustomColors>(zarvo::CustomColors::Load());
        controller->Visuals = visuals;
        controller->KillLog = log;
        controller->Initialize();
    }
    void Kill(game::PlayerEntity* v, game::PlayerEntity* k, std::shared_ptr<data::Weapon> weapon,
              int streakCount = 0) {
        online::KillInfo info;
        info.Weapon = std::move(weapon);
        info.InstigatorsKillStreak = streakCount;
        killed->Fire(v, k, info);
    }
    const KillLogEntry& Newest() const { return *log->Entries().back().Entry; }
};

TEST_F(KillLogControllerTest, AKillWaitsForItsOutlineAndNamesTheShooterAsTypedWithTheStreakMarkFromThree) {
    for (int streakCount : {2, 3}) {
        SCOPED_TRACE(streakCount);
        const std::size_t before = log->Entries().size();
        Kill(&victim, &killer, rifle, streakCount);
        EXPECT_EQ(log->Entries().size(), before) << "not before the outline";
        ASSERT_FALSE(visuals->Pending.empty());
        visuals->Pending.back()(outline, true);
        visuals->Pending.clear();
        ASSERT_EQ(log->Entries().size(), before + 1);
        const KillLogEntry& line = Newest();
        EXPECT_EQ(line.WeaponImage->sprite, outline);
        EXPECT_EQ(line.PrefixImage->GetGameObject().ActiveSelf(), streakCount >= 3);
        const auto runs = engine::RichText::Parse(line.KillerText->GetText(), true);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_NE(std::string(runs[0].text).find("big"), std::string::npos);
    }
    // A failed load adds nothing.
    Kill(&victim, &killer, rifle);
    const std::size_t before = log->Entries().size();
    visuals->Pending.back()(nullptr, false);
    EXPECT_EQ(log->Entries().size(), before);
}

TEST_F(KillLogControllerTest, ASuicideTheBombOrAKillWithoutAShooterOrWeaponShowsTheDeathIconAtOnce) {
    auto bombWeapon = std::make_shared<data::Weapon>();
    bombWeapon->ID = KillLogController::BombExplosionID;
    Kill(&victim, &victim, rifle);
    Kill(&victim, &killer, bombWeapon);
    Kill(&victim, nullptr, rifle);
    Kill(&victim, &killer, nullptr);
    EXPECT_TRUE(visuals->Pending.empty());
    ASSERT_EQ(log->Entries().size(), 4u);
    for (const auto& tracker : log->Entries()) EXPECT_EQ(tracker.Entry->WeaponImage->sprite, death);
    EXPECT_EQ(KillerOf(2), "");
    // A player without a name gets no line.
    game::PlayerEntity nameless;
    nameless.PlayerID = 9;
    Kill(&victim, &nameless, nullptr);
    EXPECT_EQ(log->Entries().size(), 4u);
}

TEST_F(KillLogControllerTest, AnOutlineArrivingAfterTheSceneWentAddsNoLine) {
    Kill(&victim, &killer, rifle);
    controller->Dispose();
    visuals->Pending.back()(outline, true);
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
        const bool doubled = c.kind == game::SpawnItemType::DoubleDamage;
        const engine::Color tint = doubled ? controller->CustomColors->DoubleDamageText()
                                           : controller->CustomColors->InvisibilityText();
        EXPECT_EQ(line.PrefixImage->color, (engine::Color{tint.r, tint.g, tint.b, tint.a}));
        EXPECT_EQ(line.PrefixImage->sprite, doubled ? this->doubled : invisible);
        EXPECT_NE(line.KillerText->GetText().find(zarvo::ColorExtensions::ToHex(tint)), std::string::npos);
        EXPECT_FALSE(line.VictimText->GetGameObject().ActiveSelf());
    }
    goals->Fire(&killer);
    EXPECT_EQ(Newest().PrefixImage->sprite, bomb);
}

}  // namespace
}  // namespace skyrend::hud
