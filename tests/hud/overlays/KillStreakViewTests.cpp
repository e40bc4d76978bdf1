// The kill streak badge's count: kills of others count, assists and the player's own death do not, a respawn
// restarts it; it shows from the third kill while the HUD shows it, and switches its animators off a second
// after it hides.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "foundation/logging/GlobalLogger.h"
#include "hud/overlays/KillStreakView.h"
#include "hud/state/HudStateTestSupport.h"
#include "support/RecordingLog.h"

namespace skyrend::hud {
namespace {

using game::AwardActionType;

// Differs from 9, the victim Award uses by default, so a default award is a kill of somebody else
// and only an explicit LocalID stands for the player's own death.
constexpr std::int32_t LocalID = 4;

class KillStreakViewTest : public ::testing::Test {
protected:
    // Components and signals are assigned before Initialize, and the pawn's creation is fired
    // after it, when the view is already listening. The HUD is made visible last, so each test
    // starts with a known local player, a count of 0 and a hidden badge.
    void SetUp() override {
        engine::GameObject& object = engine::GameObject::Create("KillStreak");
        view = &object.AddComponent<KillStreakView>();
        view->KillStreakAnimator = &object.AddComponent<engine::Animator>();
        view->KillStreakAnimator->SetController(
            FlagController({"Show", {"Count", engine::AnimatorParameterType::Trigger}}));
        flame = &engine::GameObject::Create("Flame").AddComponent<engine::Animator>();
        flame->SetController(FlagController({{"KillCount", engine::AnimatorParameterType::Int},
                                             {"Change", engine::AnimatorParameterType::Trigger}}));
        view->KillStreakFlameAnimator = flame;
        view->KillStreakNumber = &engine::GameObject::Create("Number").AddComponent<engine::ui::Text>();
        view->KillStreakFlashNumber = &engine::GameObject::Create("Flash").AddComponent<engine::ui::Text>();
        view->GameKilledAward = awards;
        view->LocalPlayerCreatedSignal = created;
        view->Initialize();
        pawn = &engine::GameObject::Create("Pawn").AddComponent<test::FakeViewPawn>();
        // Set before the signal below fires, so a listener that reads the id at once gets 4.
        pawn->Player = LocalID;
        created->Fire(static_cast<online::IClientPawn*>(pawn));
        view->SetVisible(true);
    }
    void TearDown() override { view->Dispose(); }

    void Award(AwardActionType type, std::int32_t victim = 9) { awards->Fire(type, 100, victim); }
    // Reads the animator's flag, not whether the animator is enabled: on hiding, the flag drops at
    // once while the animator runs on for a second.
    bool Shown() const { return view->KillStreakAnimator->GetBool(KillStreakView::ShowParam); }

    // Declared first, so it is built before the other members and destroyed after them. TearDown
    // runs earlier still, so the view is disposed of while the engine and its objects exist.
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    std::shared_ptr<online::GameKillAwardSignal> awards = std::make_shared<online::GameKillAwardSignal>();
    std::shared_ptr<online::LocalPawnCreatedSignal> created =
        std::make_shared<online::LocalPawnCreatedSignal>();
    KillStreakView* view = nullptr;
    engine::Animator* flame = nullptr;
    test::FakeViewPawn* pawn = nullptr;
};

TEST_F(KillStreakViewTest, OnlyKillsOfOthersCountAndTheThirdShowsTheBadgeWithItsNumberAndFlame) {
    Award(AwardActionType::Kill);
    Award(AwardActionType::Assist);
    Award(AwardActionType::Kill, LocalID);  // the player's own death
    Award(AwardActionType::Kill);
    // Four awards went in; the assist and the award with victim 4 are left out, which leaves 2,
    // one short of the badge.
    EXPECT_EQ(view->KillCount(), 2);
    EXPECT_FALSE(Shown());
    Award(AwardActionType::Kill);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(view->KillStreakNumber->GetText(), "3");
    EXPECT_EQ(view->KillStreakFlashNumber->GetText(), "3");
    EXPECT_EQ(flame->GetInteger("KillCount"), 3);
}

TEST_F(KillStreakViewTest, TheCountStaysThroughDeathAndRestartsAtTheRespawn) {
    for (int i = 0; i < 5; ++i) Award(AwardActionType::Kill);
    Award(AwardActionType::Kill, LocalID);
    EXPECT_TRUE(Shown()) << "kept while dead";
    pawn->Respawn();
    EXPECT_EQ(view->KillCount(), 0);
    EXPECT_FALSE(Shown());
    // Brings the count to 1. Had the five earlier kills survived the respawn, this one would show
    // the badge.
    Award(AwardActionType::Kill);
    EXPECT_FALSE(Shown()) << "one kill after the respawn";
}

TEST_F(KillStreakViewTest, HidingTheHudHidesTheBadgeAndSwitchesItsAnimatorsOffASecondLater) {
    for (int i = 0; i < 4; ++i) Award(AwardActionType::Kill);
    view->SetVisible(false);
    EXPECT_FALSE(Shown());
    engine->Step(0.5f);
    EXPECT_TRUE(view->KillStreakAnimator->IsEnabled()) << "the hide animation plays";
    // Brings the time since hiding to 1.1 s; the two checks thus lie on either side of the
    // one-second delay.
    engine->Step(0.6f);
    EXPECT_FALSE(view->KillStreakAnimator->IsEnabled());
    EXPECT_FALSE(flame->IsEnabled());
    view->SetVisible(true);
    // No award came in between, so the count of 4 was kept while the HUD was hidden.
    EXPECT_TRUE(Shown()) << "4 kills show again at once";
    EXPECT_TRUE(view->KillStreakAnimator->IsEnabled());
}

TEST_F(KillStreakViewTest, AMissingNumberLabelIsLoggedAndTheBadgeStillShows) {
    // Removed after Initialize, so the view meets the gap while handling the awards.
    view->KillStreakFlashNumber = nullptr;
    skyrend::test::RecordingLog log;
    zarvo::GlobalLogger::Set(&log);
    for (int i = 0; i < 3; ++i) Award(AwardActionType::Kill);
    // The logger holds a pointer to a local object, so it is detached before that object goes out
    // of scope.
    zarvo::GlobalLogger::ClearIfCurrent(&log);
    EXPECT_EQ(log.Texts().size(), 1u);
    EXPECT_TRUE(Shown());
}

}  // namespace
}  // namespace skyrend::hud
