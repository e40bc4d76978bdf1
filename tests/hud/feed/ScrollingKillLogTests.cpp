#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/staticdata/Weapon.h"
#include "engine/GameObject.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/RectTransform.h"
#include "game/entities/PlayerEntity.h"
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

const engine::Prefab KillRowTemplate("KillRow", [](engine::GameObject& root) {
    engine::ui::EnsureRectTransform(root);
    auto& group = root.AddComponent<engine::ui::CanvasGroup>();
    auto& killer = root.AddComponent<engine::ui::Text>();
    engine::GameObject& weaponObject = engine::GameObject::Create("Weapon");
    weaponObject.GetTransform().SetParent(&root.GetTransform(), false);
    auto& weapon = weaponObject.AddComponent<engine::ui::Text>();
    root.SetActive(false);
    auto& entry = root.AddComponent<KillLogEntry>();
    entry.Group = &group;
    entry.KillerText = &killer;
    entry.WeaponText = &weapon;
    root.SetActive(true);
});

class ScrollingKillLogTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<KillLogEntryFactory> factory = std::make_shared<KillLogEntryFactory>(&KillRowTemplate);
    std::shared_ptr<online::PawnKilledSignal> killed = std::make_shared<online::PawnKilledSignal>();
    ScrollingKillLog* log = nullptr;

    void SetUp() override {
        factory->Initialize();
        engine::GameObject& object = engine::GameObject::Create("KillLog");
        engine::ui::EnsureRectTransform(object);
        log = &object.AddComponent<ScrollingKillLog>();
        log->LifeTime = 4.0f;
        log->FadeTime = 1.0f;
        log->EntryFactory = factory;
        log->Clock = clock;
        log->PawnKilledSignal = killed;
        engine->Step(0.016f);
    }
    void At(double offset) {
        clock->Now = 50.0 + offset;
        engine->Step(0.016f);
    }
    std::string KillerOf(std::size_t i) const { return log->Entries()[i].Entry->KillerText->GetText(); }
};

TEST_F(ScrollingKillLogTest, ARowStaysItsLifeTimeThenFadesOutAndGoesBackToItsPool) {
    log->AddEntry("ann", "", "bo");
    At(2.0);
    log->AddEntry("cy", "", "di");
    ASSERT_EQ(log->Entries().size(), 2u);
    KillLogEntry* first = log->Entries()[0].Entry;

    At(4.0);
    EXPECT_FLOAT_EQ(first->Alpha(), 1.0f);
    At(4.5);
    EXPECT_NEAR(first->Alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(first->Group->alpha, 0.5f, 1e-4f);
    At(5.0);
    ASSERT_EQ(log->Entries().size(), 1u);  // the first is gone, the second scrolled up
    EXPECT_EQ(KillerOf(0), "cy");
    EXPECT_FLOAT_EQ(
        engine::ui::EnsureRectTransform(log->Entries()[0].Entry->GetGameObject()).GetAnchoredPosition().y,
        0.0f);
    EXPECT_FALSE(first->Active());
    EXPECT_EQ(factory->GetTotalActive(), 1);
    At(7.0);
    EXPECT_TRUE(log->Entries().empty());
    EXPECT_EQ(factory->GetTotalActive(), 0);
}

TEST_F(ScrollingKillLogTest, AFullLogDropsItsOldestRowForTheNewestAndNeverGrowsItsPool) {
    for (int i = 0; i < KillLogEntryFactory::RowCount + 3; ++i)
        log->AddEntry("k" + std::to_string(i), "", "v");
    ASSERT_EQ(log->Entries().size(), static_cast<std::size_t>(KillLogEntryFactory::RowCount));
    EXPECT_EQ(KillerOf(0), "k3");
    EXPECT_EQ(KillerOf(log->Entries().size() - 1), "k12");
    EXPECT_EQ(factory->PoolSize(), KillLogEntryFactory::RowCount);
}

TEST_F(ScrollingKillLogTest, AKillShowsTheKillersNameAsTypedAndADeathWithoutAKillerLeavesItEmpty) {
    game::PlayerEntity killer;
    killer.PlayerName = "<size=80>big</size>";
    game::PlayerEntity victim;
    victim.PlayerName = "bo";
    killed->Fire(&victim, &killer, online::KillInfo{});
    killed->Fire(&victim, nullptr, online::KillInfo{});
    killed->Fire(&victim, &victim, online::KillInfo{});
    ASSERT_EQ(log->Entries().size(), 3u);
    const std::string shown = KillerOf(0);
    const auto runs = engine::RichText::Parse(shown, true);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NE(std::string(runs[0].text).find("big"), std::string::npos);
    EXPECT_EQ(KillerOf(1), "");
    EXPECT_EQ(KillerOf(2), "");  // a suicide names no killer
}

TEST_F(ScrollingKillLogTest, TheWeaponShowsByTheTextOfItsTermOrByItsRecordsNameWithoutOne) {
    localization::LocalizationPackage package;
    ASSERT_TRUE(package.LoadLanguage("@language en\nweapons/special.Melee = Melee\n", "test").Ok());
    Loc::PackageScope scope{package};
    auto melee = std::make_shared<data::Weapon>();
    melee->Name = "weapons/special.Melee";
    auto unnamed = std::make_shared<data::Weapon>();
    unnamed->Name = "weapons/special.Unknown";
    game::PlayerEntity killer;
    game::PlayerEntity victim;
    for (const auto& weapon : {melee, unnamed}) {
        online::KillInfo info;
        info.Weapon = weapon;
        killed->Fire(&victim, &killer, info);
    }
    ASSERT_EQ(log->Entries().size(), 2u);
    EXPECT_EQ(log->Entries()[0].Entry->WeaponText->GetText(), "Melee");
    EXPECT_EQ(log->Entries()[1].Entry->WeaponText->GetText(), "weapons/special.Unknown");
}

TEST_F(ScrollingKillLogTest, AFadeTimeOfZeroEndsARowAtTheEndOfItsLife) {
    log->FadeTime = 0.0f;
    log->AddEntry("ann", "", "bo");
    At(3.9);
    EXPECT_EQ(log->Entries().size(), 1u);
    At(4.1);
    EXPECT_TRUE(log->Entries().empty());
}

}  // namespace
}  // namespace skyrend::hud
