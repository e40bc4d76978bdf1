// The battle-ball bar's bomb holder labels and bomb respawn timer.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "game/entities/PlayerEntity.h"
#include "hud/roundstate/BombDisplays.h"
#include "hud/roundstate/RoundStateBarView.h"
#include "hud/roundstate/RoundStateInstaller.h"
#include "hud/state/HudStateTestSupport.h"

namespace skyrend::hud {
namespace {

using game::GameState;
using game::GameTeam;

// Records what the timer hands to Init. Titles and Friendly grow together, so the same index in
// both belongs to one announcement, and the second text is dropped. Show does nothing, which means
// the lists tell what was prepared, not what was displayed.
struct Banner final : ITeamCountdown {
    std::vector<std::string> Titles;
    std::vector<bool> Friendly;
    void Init(std::string title, std::string, bool friendly, bool battleBall) override {
        Titles.push_back(std::move(title));
        Friendly.push_back(friendly);
        // Checked inside the double, so an announcement without the battle-ball flag fails
        // whichever test caused it.
        EXPECT_TRUE(battleBall);
    }
    void Show() override {}
    bool IsPlaying() const override { return false; }
};

class BombDisplaysTest : public ::testing::Test {
protected:
    void SetUp() override {
        RoundStateBarView* made = BuildCaptureTheNukeBar(hud);
        // Stops the set-up here when the build fails, since the next line dereferences the result.
        ASSERT_NE(made, nullptr);
        engine::GameObject& bar = made->GetGameObject();
        bar.SetActive(true);
        holder = bar.GetComponent<BombTeamDisplayController>();
        timer = bar.GetComponent<BombRespawnTimer>();
        // Both callbacks read the fixture's fields when they are called, so a test only has to
        // change local or info for the next call to see the new value.
        holder->LocalTeam = [this] { return local; };
        timer->Match = [this] { return info; };
        timer->TeamCountdown = &banner;
        info.HasGame = true;
        info.IsBattleBall = true;
        info.State = GameState::Progress;
        info.GoalLimit = 5;
        info.LocalTeam = GameTeam::Team1;
    }
    bool Friendly() const { return holder->FriendlyText->GetGameObject().ActiveSelf(); }
    bool Enemy() const { return holder->EnemyText->GetGameObject().ActiveSelf(); }

    // Stands before hud because members are initialised in declaration order: the engine has to
    // exist when GameObject::Create runs.
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    engine::GameObject& hud = engine::GameObject::Create("hud");
    BombTeamDisplayController* holder = nullptr;
    BombRespawnTimer* timer = nullptr;
    // Empty stands for a local player who does not exist yet, and every test starts that way.
    std::optional<GameTeam> local;
    BombRespawnInfo info;
    Banner banner;
};

TEST_F(BombDisplaysTest, TheHoldersLabelFollowsThePickUpAndGoesWithTheBomb) {
    game::PlayerEntity friendPlayer, enemyPlayer;
    friendPlayer.Team = GameTeam::Team1;
    enemyPlayer.Team = GameTeam::Team2;
    holder->OnBombPickedUp(&friendPlayer);
    EXPECT_FALSE(Friendly() || Enemy()) << "no label before the local player exists";
    local = GameTeam::Team1;
    holder->OnBombPickedUp(&friendPlayer);
    EXPECT_TRUE(Friendly());
    EXPECT_FALSE(Enemy());
    holder->SetText(GameTeam::None);  // dropped
    EXPECT_FALSE(Friendly() || Enemy());
    holder->OnBombPickedUp(&enemyPlayer);
    EXPECT_FALSE(Friendly());
    EXPECT_TRUE(Enemy());
}

TEST_F(BombDisplaysTest, TheTimerShowsTheWholeSecondsLeftOnlyOnceTheRoundRuns) {
    struct Step {
        GameState State;
        double Left;
        bool Shown;
        std::string Text;
    };
    // Part seconds round up: 2.3 left shows 3 and 0.4 still shows 1. The steps share one timer, so
    // at 0.0 the earlier "1" has to be erased as well as hidden. The last step has 4 seconds left
    // but is outside the running round.
    const std::vector<Step> steps{
        {GameState::Progress, 2.3, true, "3"}, {GameState::Progress, 1.6, true, "2"},
        {GameState::Progress, 0.4, true, "1"}, {GameState::Progress, 0.0, false, ""},
        {GameState::Starting, 4.0, false, ""},
    };
    for (const Step& step : steps) {
        info.State = step.State;
        info.BombRespawnTimeLeft = step.Left;
        timer->Tick();
        EXPECT_EQ(timer->ContentRoot->ActiveSelf(), step.Shown) << step.Left;
        EXPECT_EQ(timer->TimerText->GetText(), step.Text) << step.Left;
    }
}

TEST_F(BombDisplaysTest, ATimeLeftThatIsNotANumberKeepsTheTimerAndOneOutOfRangeIsHeldWithinIt) {
    struct Step {
        double Left;
        std::string Text;
    };
    // The order matters. The not-a-number step follows 2.3 and must leave its "3" standing, and
    // the infinite step comes after the text was emptied, so it must be written anew.
    const std::vector<Step> steps{
        {2.3, "3"},    {std::numeric_limits<double>::quiet_NaN(), "3"},         {1.0e30, "1000000000"},
        {-1.0e30, ""}, {std::numeric_limits<double>::infinity(), "1000000000"},
    };
    for (const Step& step : steps) {
        info.BombRespawnTimeLeft = step.Left;
        timer->Tick();
        EXPECT_EQ(timer->TimerText->GetText(), step.Text) << step.Left;
    }
}

TEST_F(BombDisplaysTest, EveryGoalBelowTheLimitIsAnnouncedForItsSide) {
    // With a goal limit of 5, the scores 1 and 4 are announced, while 5 reaches the limit and 0 is
    // no goal. That gives two blue titles. The repeated 2 of the other team is announced both
    // times.
    for (std::int32_t score : {1, 4, 5, 0}) timer->OnTeamScoreChanged(GameTeam::Team1, score);
    timer->OnTeamScoreChanged(GameTeam::Team2, 2);
    timer->OnTeamScoreChanged(GameTeam::Team2, 2);  // repeated, as on the first snapshot after joining
    EXPECT_EQ(banner.Titles, (std::vector<std::string>{"countdown.blueteam", "countdown.blueteam",
                                                       "countdown.redteam", "countdown.redteam"}));
    // The local team in info is Team1, so its goals are the friendly ones.
    EXPECT_EQ(banner.Friendly, (std::vector<bool>{true, true, false, false}));
}

}  // namespace
}  // namespace skyrend::hud
