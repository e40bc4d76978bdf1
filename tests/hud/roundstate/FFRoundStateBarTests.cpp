/*
 * Assembles a round bar by hand from bare objects and a fake match service, then fires score and
 * cozy-bar signals and reads back the texts, animator flags and sleeping state. Set-up ends with
 * Initialize, which already performs the first update, so a test begins with both sides awake at
 * zero. The local player is on Team2, which makes Team2 the friendly side until a test changes it.
 * Animators are created switched off; the bar wakes them for a change and puts them back to sleep
 * after about a second, except on a side that is full.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "hud/roundstate/FFRoundStateBar.h"
#include "hud/state/HudStateTestSupport.h"
#include "support/AnimatorTestSupport.h"
#include "support/online/FakeClientService.h"

namespace skyrend::hud {
namespace {

constexpr float Dt = 0.1f;
// More than the goal limit of 3 set below, so a score of 4 can still light four segments.
constexpr int Segments = 5;

class FFRoundStateBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        scores->Info.InRoom = true;
        scores->Info.GoalLimit = 3;
        scores->Info.State = game::GameState::Progress;
        scores->Info.LocalPlayerTeam = game::GameTeam::Team2;
        // The object stays inactive while the component is added and its references are filled in,
        // so it first becomes active with its animators and texts in place.
        root.SetActive(false);
        bar = &root.AddComponent<FFRoundStateBar>();
        bar->Animator = &Animator("bar");
        MakeSide(bar->Friendly, "friendly");
        MakeSide(bar->Enemy, "enemy");
        root.SetActive(true);
        bar->Match = scores;
        bar->TeamScoreChangedSignal = scored;
        bar->CozyBarActiveSignal = cozy;
        // Comes after the match and the signals are assigned, because Initialize reads the scores
        // and from then on the bar reacts to the signals.
        bar->Initialize();
    }
    // TearDown runs before the fixture's members are destroyed, so the bar and its signals still
    // exist when it is disposed.
    void TearDown() override { bar->Dispose(); }

    // Gives every animator the same four parameters, so one helper serves the bar, the scores, the
    // cells and the segments alike.
    engine::Animator& Animator(const std::string& name) {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.GetTransform().SetParent(&root.GetTransform(), false);
        auto& animator = object.AddComponent<engine::Animator>();
        animator.SetController(
            skyrend::test::ControllerWith({{"IsFull", engine::AnimatorParameterType::Bool},
                                           {"Visible", engine::AnimatorParameterType::Bool},
                                           {"Add", engine::AnimatorParameterType::Trigger},
                                           {"Subtract", engine::AnimatorParameterType::Trigger}}));
        // Starts switched off, so an enabled animator in a test was woken by the bar.
        animator.SetEnabled(false);
        return animator;
    }
    void MakeSide(FFRoundStateBar::Side& side, const std::string& name) {
        side.Score = &engine::GameObject::Create(name + "-score").AddComponent<engine::ui::Text>();
        side.ScoreAnimator = &Animator(name + "-score-anim");
        side.BarAnimator = &Animator(name + "-bar");
        side.FuelCellAnimator = &Animator(name + "-cell");
        for (int i = 0; i < Segments; ++i) side.Bars.push_back(&Animator(name + "-segment"));
    }
    // Counts lit segments without looking at which ones they are.
    static int VisibleSegments(const FFRoundStateBar::Side& side) {
        int count = 0;
        for (const engine::Animator* segment : side.Bars) count += segment->GetBool("Visible") ? 1 : 0;
        return count;
    }
    // The loop adds up floats, so rounding can make it one frame longer or shorter than the time
    // asked for. Callers leave room for that, such as 1.3 s for a sleep that comes after 1 s.
    void Frames(float seconds) {
        for (float t = 0.0f; t < seconds; t += Dt) engine->Step(Dt);
    }

    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    engine::GameObject& root = engine::GameObject::Create("FFRoundStateBar");
    FFRoundStateBar* bar = nullptr;
    std::shared_ptr<online::test::FakeClientService> scores =
        std::make_shared<online::test::FakeClientService>();
    std::shared_ptr<online::TeamScoreChangedSignal> scored =
        std::make_shared<online::TeamScoreChangedSignal>();
    std::shared_ptr<CozyBarActiveSignal> cozy = std::make_shared<CozyBarActiveSignal>();
};

TEST_F(FFRoundStateBarTest, TheFirstUpdateWakesBothSidesAtZeroAndTheyFallAsleepASecondLater) {
    // No signal has been fired yet: these zeros come from the update that Initialize made.
    EXPECT_EQ(bar->LastFriendlyScore(), 0);
    EXPECT_EQ(bar->LastEnemyScore(), 0);
    EXPECT_EQ(bar->Friendly.Score->GetText(), "0");
    EXPECT_TRUE(bar->Friendly.ScoreAnimator->IsEnabled());
    EXPECT_TRUE(bar->Enemy.FuelCellAnimator->IsEnabled());
    EXPECT_EQ(VisibleSegments(bar->Friendly), 0);
    Frames(1.3f);
    EXPECT_EQ(bar->AwakeAnimatorCount(), 0u);
    EXPECT_FALSE(bar->Friendly.ScoreAnimator->IsEnabled());
}

TEST_F(FFRoundStateBarTest, ScoresGoToTheSideOfTheLocalTeamAndSegmentsFollowUpAndDown) {
    // The score is above the goal limit of 3, and the lit segments still follow the score and not
    // the limit.
    scored->Fire(game::GameTeam::Team2, 4);  // the local player's team
    EXPECT_EQ(bar->Friendly.Score->GetText(), "4");
    EXPECT_EQ(VisibleSegments(bar->Friendly), 4);
    // A fall from 4 to 2 has to switch two segments off again, not only light new ones.
    scored->Fire(game::GameTeam::Team2, 2);
    EXPECT_EQ(VisibleSegments(bar->Friendly), 2);
    scored->Fire(game::GameTeam::Team1, 1);
    EXPECT_EQ(bar->Enemy.Score->GetText(), "1");
    EXPECT_EQ(VisibleSegments(bar->Enemy), 1);

    // A spectator sees team 1 as the friendly side.
    scores->Info.LocalPlayerTeam.reset();
    // The team was cleared after Initialize, so this passes only if the bar looks up the local
    // team again when a score arrives.
    scored->Fire(game::GameTeam::Team1, 3);
    EXPECT_EQ(bar->Friendly.Score->GetText(), "3");
}

TEST_F(FFRoundStateBarTest, ASideAtTheGoalIsFullOnlyWhileItLeadsAndStaysAwakeMeanwhile) {
    scored->Fire(game::GameTeam::Team2, 3);
    EXPECT_TRUE(bar->Friendly.BarAnimator->GetBool("IsFull"));
    // Longer than the one-second sleep delay, yet the animator stays on because the side leads 3
    // to 0 at the goal.
    Frames(1.5f);
    EXPECT_TRUE(bar->Friendly.BarAnimator->IsEnabled());
    // A score for one side changes the other side too: at 3 to 3 the friendly bar loses its full
    // flag and may fall asleep again.
    scored->Fire(game::GameTeam::Team1, 3);  // level: neither is full
    EXPECT_FALSE(bar->Friendly.BarAnimator->GetBool("IsFull"));
    EXPECT_FALSE(bar->Enemy.BarAnimator->GetBool("IsFull"));
    Frames(1.3f);
    EXPECT_FALSE(bar->Friendly.BarAnimator->IsEnabled());
    // With 4 against 3 the enemy side is past the goal and ahead, so now it is the full one.
    scored->Fire(game::GameTeam::Team1, 4);
    EXPECT_TRUE(bar->Enemy.BarAnimator->GetBool("IsFull"));
}

TEST_F(FFRoundStateBarTest, TheBarShowsOnlyInPlayAndHidesItsFlagUnderTheCozyBar) {
    // Set by hand so that there is a flag for the cozy bar to clear.
    bar->Animator->SetBool("Visible", true);
    cozy->Fire(true);
    EXPECT_FALSE(bar->Animator->GetBool("Visible"));
    cozy->Fire(false);
    EXPECT_TRUE(bar->Animator->GetBool("Visible"));
    // The rows run in order on one bar. Map vote appears twice because it keeps what was there
    // before: shown after overtime, hidden after starting.
    const std::vector<std::pair<game::GameState, bool>> table{
        {game::GameState::Skirmish, false}, {game::GameState::Progress, true},
        {game::GameState::GameOver, false}, {game::GameState::Overtime, true},
        {game::GameState::MapVote, true},   {game::GameState::Starting, false},
        {game::GameState::MapVote, false},  {game::GameState::SuddenDeath, true}};
    for (const auto& [state, shown] : table) {
        bar->OnGameStateChanged(state);
        EXPECT_EQ(root.ActiveSelf(), shown) << static_cast<int>(state);
    }
}

}  // namespace
}  // namespace skyrend::hud
