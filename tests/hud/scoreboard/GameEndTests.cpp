#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/RectTransform.h"
#include "hud/scoreboard/GameEnd.h"
#include "hud/state/HudStateTestSupport.h"
#include "localization/catalogue/Loc.h"
#include "support/QuietAudio.h"

namespace skyrend::hud {
namespace {

using game::GameTeam;

std::string Term(std::string_view key) {
    return std::string(Loc::Translate(key).value_or(key));
}

class FakeMatch final : public IHudMatch {
public:
    HudMatchInfo Value;
    HudMatchInfo Info() const override { return Value; }
};

class FakeSource final : public IScoreboardSource {
public:
    ScoreboardSnapshot Snapshot;
    ScoreboardSnapshot Read() const override { return Snapshot; }
};

ScoreboardPlayerData Player(const std::string& name, std::int32_t killScore) {
    ScoreboardPlayerData row;
    row.Name = name;
    row.KillScore = killScore;
    return row;
}

TEST(GameEndResultTest, TheBannerNamesTheResultFromTheLocalPlayersSide) {
    struct Case {
        const char* name;
        bool teamBased;
        std::vector<ScoreboardPlayerData> players;
        bool survival;
        GameTeam winner;
        std::optional<GameTeam> local;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"won", true, {}, false, GameTeam::Team2, GameTeam::Team2, Term("outro.victory")},
        {"lost", true, {}, false, GameTeam::Team1, GameTeam::Team2, Term("outro.defeat")},
        {"draw", true, {}, false, GameTeam::None, GameTeam::Team1, Term("outro.draw")},
        {"spectator", true, {}, false, GameTeam::Team2, std::nullopt, Term("outro.bravowins")},
        {"survival", false, {}, true, GameTeam::None, GameTeam::Team1, Term("game.survivalwavesurvived")},
        {"free for all: highest kill score",
         false,
         {Player("ann", 3), Player("bo", 7), Player("cy", -1)},
         false,
         GameTeam::None,
         GameTeam::None,
         "bo " + Term(GameEnd::FreeForAllVictoryTerm)},
        {"free for all without players", false, {}, false, GameTeam::None, std::nullopt, Term("outro.draw")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScoreboardSnapshot snapshot;
        snapshot.IsTeamBased = c.teamBased;
        snapshot.Players = c.players;
        HudMatchInfo info;
        info.IsSurvival = c.survival;
        info.WinningTeam = c.winner;
        info.LocalPlayerTeam = c.local;
        EXPECT_EQ(GameEnd::ResultText(snapshot, info), c.expected);
    }
    ScoreboardSnapshot markup;
    markup.Players = {Player("<b>x</b>", 1)};
    const std::string shown = GameEnd::ResultText(markup, {});
    EXPECT_EQ(engine::RichText::Parse(shown, true).size(), 1u);
}

class GameEndTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    std::shared_ptr<online::GameStateChangedSignal> state =
        std::make_shared<online::GameStateChangedSignal>();
    std::shared_ptr<GameEndCompletedSignal> completed = std::make_shared<GameEndCompletedSignal>();
    std::shared_ptr<FakeMatch> match = std::make_shared<FakeMatch>();
    std::shared_ptr<FakeSource> source = std::make_shared<FakeSource>();
    engine::GameObject& banner = engine::GameObject::Create("Banner");
    GameEnd* end = nullptr;
    int fired = 0;
    void OnCompleted() { ++fired; }

    void SetUp() override {
        source->Snapshot.IsTeamBased = true;
        source->Snapshot.HasLocalPlayer = true;
        engine::GameObject& root = engine::GameObject::Create("GameEnd");
        banner.GetTransform().SetParent(&root.GetTransform(), false);
        end = &root.AddComponent<GameEnd>();
        end->Banner = &banner;
        end->TitleText = &banner.AddComponent<engine::ui::Text>();
        end->GameStateChangedSignal = state;
        end->GameEndCompletedSignal = completed;
        end->Match = match;
        end->Source = source;
        completed->Register(this, &GameEndTest::OnCompleted);
        engine->Step(0.016f);
        // The match is frozen at its end: the banner runs on real time.
        engine::Time::SetTimeScale(0.0f);
    }
    void TearDown() override { engine::Time::SetTimeScale(1.0f); }
    void Seconds(int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.0f);
    }
};

TEST_F(GameEndTest, TheBannerShowsAtGameOverAndCompletesOnceAfterItsAnimationTimeOfRealTime) {
    EXPECT_FALSE(banner.ActiveSelf());
    state->Fire(game::GameState::Progress);
    EXPECT_FALSE(banner.ActiveSelf());
    state->Fire(game::GameState::GameOver);
    EXPECT_TRUE(banner.ActiveSelf());
    Seconds(4);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(banner.ActiveSelf());
    Seconds(1);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(banner.ActiveSelf());
    Seconds(10);
    EXPECT_EQ(fired, 1);
}

TEST_F(GameEndTest, ARepeatedGameOverRestartsTheWaitAndStillCompletesOnce) {
    state->Fire(game::GameState::GameOver);
    Seconds(3);
    state->Fire(game::GameState::GameOver);
    Seconds(3);
    EXPECT_EQ(fired, 0);
    Seconds(3);
    EXPECT_EQ(fired, 1);
}

TEST_F(GameEndTest, APlayerVersusEnvironmentGameHidesTheBannerWithoutAnnouncingTheEnd) {
    source->Snapshot.IsPvE = true;
    state->Fire(game::GameState::GameOver);
    Seconds(6);
    EXPECT_FALSE(banner.ActiveSelf());
    EXPECT_EQ(fired, 0);
}

class GameEndVoiceTest : public GameEndTest, public skyrend::test::QuietAudio {
protected:
    app::AudioEvent roundOver = skyrend::test::QuietAudio::Sound("round-over");
    void SetUp() override {
        GameEndTest::SetUp();
        end->_roundOverVO = std::shared_ptr<const app::AudioEvent>(&roundOver, [](const app::AudioEvent*) {});
        end->AudioService = service.get();
    }
};

TEST_F(GameEndVoiceTest, TheRoundOverLinePlaysOnceForAPlayerWhenTheBannerCompletesAndNeverForASpectator) {
    // The spectator first: a line that has started keeps playing.
    for (const bool hasLocalPlayer : {false, true}) {
        source->Snapshot.HasLocalPlayer = hasLocalPlayer;
        const int before = fired;
        state->Fire(game::GameState::GameOver);
        Seconds(4);
        EXPECT_EQ(service->ActiveCount(), 0) << hasLocalPlayer << ": not before the banner completes";
        Seconds(1);
        ASSERT_EQ(fired, before + 1) << hasLocalPlayer;
        EXPECT_EQ(service->ActiveCount(), hasLocalPlayer ? 1 : 0) << hasLocalPlayer;
        Seconds(3);
    }
}

}  // namespace
}  // namespace skyrend::hud
