/*
 * Exercises the end-of-match banner, first as a pure decision and then as a running component. The
 * table test hands hand-built snapshots to GameEnd::Decide and compares the outcome's texts, with
 * no engine involved. The fixtures wire a GameEnd component to a headless engine, fire game states
 * at it and step the engine with the time scale at zero, counting completion signals in fired. The
 * voice fixture adds an audio service on top of the same wiring. Wiring has to be finished before
 * Initialize, and the time scale is shared by the whole process, so TearDown restores it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/RectTransform.h"
#include "foundation/util/ILocalization.h"
#include "foundation/util/PlayerText.h"
#include "hud/scoreboard/GameEnd.h"
#include "hud/scoreboard/ScoreboardMatch.h"
#include "hud/state/HudStateTestSupport.h"
#include "localization/catalogue/Loc.h"
#include "support/QuietAudio.h"

namespace skyrend::hud {
namespace {

using game::GameTeam;

// Falls back to the key itself when the catalogue has no entry, so an expected text can be built
// whether or not the term is translated.
std::string Term(std::string_view key) {
    return std::string(Loc::Translate(key).value_or(key));
}

ScoreboardPlayerData Player(std::int32_t id, const std::string& name, std::int32_t killScore,
                            bool local = false, GameTeam team = GameTeam::None) {
    ScoreboardPlayerData row;
    row.PlayerID = id;
    row.Name = name;
    row.KillScore = killScore;
    row.IsLocalPlayer = local;
    row.Team = team;
    return row;
}

// Shortens a unit key to the first letter after its last dot, which gives expected times such as
// "1m 5s". A key without a dot yields its own first letter, because npos + 1 wraps round to 0.
class Units final : public zarvo::ILocalization {
public:
    std::string Translate(std::string_view key, const std::vector<std::string>&) const override {
        return std::string(key.substr(key.rfind('.') + 1, 1));
    }
};

TEST(GameEndOutcomeTest, TheOutcomeIsFromTheLocalPlayersSideWithTheHeadlineScores) {
    using R = GameEnd::Result;
    struct Case {
        const char* name;
        ScoreboardSnapshot match;
        R kind;
        std::string friendly, enemy, results;
    };
    // s1 and s2 belong to team 1 and team 2, not to friend and enemy. With team(2, 5, Team2) the
    // local side is team 2, so the friendly score is 5 and the enemy score 2. The local row has a
    // kill score of 0, so these headline numbers can't come from the rows.
    const auto team = [](std::int32_t s1, std::int32_t s2, GameTeam local) {
        ScoreboardSnapshot m;
        m.HasGame = m.HasGameMode = m.IsTeamBased = m.HasLocalPlayer = true;
        m.Team1Score = s1;
        m.Team2Score = s2;
        m.Players = {Player(1, "me", 0, true, local)};
        return m;
    };
    // The flags are set independently of the kill scores. The local player has 4 against 7 in each
    // case, yet winning = true still expects a victory: the kind follows the flags, the two scores
    // follow the rows.
    const auto ffa = [](bool tied, bool winning) {
        ScoreboardSnapshot m;
        m.HasGame = m.HasGameMode = m.HasLocalPlayer = true;
        m.IsTied = tied;
        m.LocalIsWinning = winning;
        // Players 2 and 3 tie at 7, so the lower id has to settle who is named. The markup in that
        // name shows whether it is escaped on its way into the results line.
        m.Players = {Player(1, "me", 4, true), Player(2, "<b>bo</b>", 7), Player(3, "cy", 7)};
        return m;
    };
    // No rows and no team scores: both score texts are expected to be empty, and the wave count
    // feeds the separate Survival text.
    ScoreboardSnapshot survival;
    survival.HasGame = survival.HasGameMode = survival.IsPvE = survival.HasLocalPlayer = true;
    survival.Wave = 3;
    const std::vector<Case> cases = {
        {"team draw", team(3, 3, GameTeam::Team1), R::Draw, "3", "3", Term("outro.draw")},
        {"won on team 2", team(2, 5, GameTeam::Team2), R::Victory, "5", "2", Term("outro.bravowins")},
        {"lost on team 2", team(5, 2, GameTeam::Team2), R::Defeat, "2", "5", Term("outro.alphawins")},
        // A tie keeps the results line; the enemy score is the best of the others.
        {"free for all tie", ffa(true, false), R::Draw, "4", "7", ""},
        // The winner named is the first by kill score, ties by player id, escaped.
        {"free for all lost", ffa(false, false), R::Defeat, "4", "7",
         zarvo::PlayerText::Name("<b>bo</b>") + " " + Term(GameEnd::FreeForAllVictoryTerm)},
        {"free for all won", ffa(false, true), R::Victory, "4", "7",
         zarvo::PlayerText::Name("<b>bo</b>") + " " + Term(GameEnd::FreeForAllVictoryTerm)},
        // The last timer, truncated to whole seconds, as the time's two largest units.
        {"survival", survival, R::Survival, "", "", "1m 5s"},
    };
    const Units units;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 65.9 seconds is cut to 65, which is 1 minute and 5 seconds. The same time goes to each
        // case, but just the survival one shows it.
        const GameEnd::Outcome outcome = GameEnd::Decide(c.match, 65.9, &units);
        EXPECT_EQ(outcome.Kind, c.kind);
        EXPECT_EQ(outcome.FriendlyScore, c.friendly);
        EXPECT_EQ(outcome.EnemyScore, c.enemy);
        EXPECT_EQ(outcome.Results, c.results);
    }
    // Wave 3 is passed as the term's argument. The time is irrelevant to this text, so the call
    // does without a unit translator.
    EXPECT_EQ(GameEnd::Decide(survival, 0.0, nullptr).Survival,
              Loc::Translate("survival.wavessurvived", {"3"}).value_or("survival.wavessurvived 3"));
}

// Members are initialised in declaration order and destroyed in reverse, so the engine exists
// before the banner object is created and outlasts the signals and the match.
class GameEndTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    std::shared_ptr<online::GameStateChangedSignal> state =
        std::make_shared<online::GameStateChangedSignal>();
    std::shared_ptr<GameEndCompletedSignal> completed = std::make_shared<GameEndCompletedSignal>();
    test::ScoreboardMatch match;
    engine::GameObject& banner = engine::GameObject::Create("Banner");
    GameEnd* end = nullptr;
    int fired = 0;
    void OnCompleted() { ++fired; }

    void SetUp() override {
        match.Info().InRoom = match.Info().HasGameMode = match.Info().IsTeamBased = true;
        // The empty statistics list is padded with zeros by Add, and the final true makes this
        // player the service's local one. Tests that need a spectator have to clear Service->Local
        // again.
        match.Add(1, "me", GameTeam::Team1, {}, true);
        engine::GameObject& root = engine::GameObject::Create("GameEnd");
        // The component sits on the root and the banner is its child, so hiding the banner leaves
        // the component's own object active to go on counting.
        banner.GetTransform().SetParent(&root.GetTransform(), false);
        end = &root.AddComponent<GameEnd>();
        end->Banner = &banner;
        end->OutcomeText = &banner.AddComponent<engine::ui::Text>();
        end->FriendlyScoreText = &engine::GameObject::Create("Friendly").AddComponent<engine::ui::Text>();
        end->EnemyScoreText = &engine::GameObject::Create("Enemy").AddComponent<engine::ui::Text>();
        end->Animator = &root.AddComponent<engine::Animator>();
        end->GameStateChangedSignal = state;
        end->GameEndCompletedSignal = completed;
        end->Source = match.Service;
        end->Initialize();
        completed->Register(this, &GameEndTest::OnCompleted);
        // One short frame runs at normal speed before time is frozen, so the component has been
        // through an engine step before a test fires a state.
        engine->Step(0.016f);
        // The match is frozen at its end: the banner runs on real time.
        engine::Time::SetTimeScale(0.0f);
    }
    // The scale is static state. Left at zero, it would freeze scaled time for whichever test runs
    // next in this process.
    void TearDown() override { engine::Time::SetTimeScale(1.0f); }
    // Takes n separate one-second frames rather than one long one, so a wait is checked at each
    // second along the way.
    void Seconds(int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.0f);
    }
};

// Four seconds are too few and the fifth completes, which places the wait above 4 and at most 5
// seconds. The ten further seconds show that the completion doesn't repeat.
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

// After 3 + 3 seconds the first wait would have run out, but just 3 have passed since the second
// game over, so nothing has fired. Three more bring the second wait to 6 seconds and a single
// completion.
TEST_F(GameEndTest, ARepeatedGameOverRestartsTheWaitAndStillCompletesOnce) {
    state->Fire(game::GameState::GameOver);
    Seconds(3);
    state->Fire(game::GameState::GameOver);
    Seconds(3);
    EXPECT_EQ(fired, 0);
    Seconds(3);
    EXPECT_EQ(fired, 1);
}

// Six seconds is longer than the banner's wait, so a completion that was merely delayed would show
// up here.
TEST_F(GameEndTest, APlayerVersusEnvironmentGameHidesTheBannerWithoutAnnouncingTheEnd) {
    match.Info().IsPvE = true;
    state->Fire(game::GameState::GameOver);
    Seconds(6);
    EXPECT_FALSE(banner.ActiveSelf());
    EXPECT_EQ(fired, 0);
}

class GameEndVoiceTest : public GameEndTest, public skyrend::test::QuietAudio {
protected:
    app::AudioEvent roundOver = skyrend::test::QuietAudio::Sound("round-over");
    void SetUp() override {
        // The base SetUp creates the component that end points to, so it has to run before the
        // lines below use it.
        GameEndTest::SetUp();
        // The sound is a member of the fixture, not a heap object, so the shared pointer gets a
        // deleter that does nothing. The default one would delete memory that new did not
        // allocate.
        end->_roundOverVO = std::shared_ptr<const app::AudioEvent>(&roundOver, [](const app::AudioEvent*) {});
        end->AudioService = service.get();
    }
};

TEST_F(GameEndVoiceTest, TheRoundOverLinePlaysOnceForAPlayerWhenTheBannerCompletesAndNeverForASpectator) {
    // The spectator first: a line that has started keeps playing.
    for (const bool hasLocalPlayer : {false, true}) {
        match.Service->Local = hasLocalPlayer ? &match.At(0) : nullptr;
        // The counter carries over from the spectator's pass, so each pass measures from its own
        // start: 0 to 2 for the spectator, then 2 to 3 for the player.
        const int before = fired;
        state->Fire(game::GameState::GameOver);
        // A spectator's end is announced at once, and again when the wait is over.
        EXPECT_EQ(fired, before + (hasLocalPlayer ? 0 : 1)) << hasLocalPlayer;
        Seconds(4);
        EXPECT_EQ(service->ActiveCount(), 0) << hasLocalPlayer << ": not before the banner completes";
        Seconds(1);
        ASSERT_EQ(fired, before + (hasLocalPlayer ? 1 : 2)) << hasLocalPlayer;
        EXPECT_EQ(service->ActiveCount(), hasLocalPlayer ? 1 : 0) << hasLocalPlayer;
        Seconds(3);
    }
}

}  // namespace
}  // namespace skyrend::hud
