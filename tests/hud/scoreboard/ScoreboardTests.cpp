/*
 * Checks the scoreboard from the reading of a match down to the texts, colours and positions of
 * its rows. ScoreboardTest feeds the view by hand with a model and live rows.
 * ScoreboardControllerTest builds on it: a test changes a fake match, and the controller carries
 * the change through the shared ScoreboardData to the same view. Order counts there: collaborators
 * are set first, then Initialize, then ticks, and Dispose last. The remaining tests cover the
 * survival panel, the model's life across containers and the spectators' line. The time scale and
 * the global logger outlast a test, so a test that changes one resets it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/RectTransform.h"
#include "foundation/di/Container.h"
#include "foundation/logging/GlobalLogger.h"
#include "foundation/util/PlayerText.h"
#include "game/ai/BotPlayerEntity.h"
#include "hud/menu/SpectatorListView.h"
#include "hud/scoreboard/ScoreboardControllerV2.h"
#include "hud/scoreboard/ScoreboardInstaller.h"
#include "hud/scoreboard/ScoreboardMatch.h"
#include "hud/scoreboard/ScoreboardViewV2.h"
#include "hud/state/HudStateTestSupport.h"
#include "localization/catalogue/Loc.h"
#include "localization/package/LocalizationPackage.h"
#include "support/RecordingLog.h"

namespace skyrend::hud {
namespace {

using game::GameState;
using game::GameTeam;

// A live player: every statistic by column (score, kills, ...).
ScoreboardPlayerData Player(std::int32_t id, const std::string& name, GameTeam team,
                            std::vector<std::int32_t> stats, bool local = false) {
    ScoreboardPlayerData row;
    row.PlayerID = id;
    row.Name = name;
    row.Team = team;
    row.Columns = std::move(stats);
    // Pads a short list with zeros to the full set of statistics, so {10} means a score of 10 and
    // zero elsewhere; values past the last column would be cut off.
    row.Columns.resize(ScoreboardColumnCount);
    row.IsLocalPlayer = local;
    // The offset keeps user ids apart from player ids, so a mix-up of the two shows: player 4 has
    // user id 104.
    row.UserID = 100 + id;
    return row;
}

// The two sets differ in each of their three colours, so a header or row painted from the wrong
// set cannot pass by chance.
const TeamColorData Set0{{0.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.5f, 1.0f}, {0.8f, 0.8f, 1.0f, 1.0f}};
const TeamColorData Set1{{1.0f, 0.0f, 0.0f, 1.0f}, {0.5f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.8f, 0.8f, 1.0f}};

std::shared_ptr<ScoreboardConfig> Config(std::vector<TeamColorData> sets = {Set0, Set1}) {
    auto config = std::make_shared<ScoreboardConfig>();
    config->SortColumn = ScoreboardColumn::Score;
    // The order here is the order of a model row's columns: index 0 is the score and index 1 the
    // kills.
    config->SupportedColumns = {ScoreboardColumn::Score, ScoreboardColumn::Kills};
    config->TeamColors = std::move(sets);
    return config;
}

engine::GameObject& UiObject(const char* name, engine::GameObject* parent = nullptr) {
    engine::GameObject& object = engine::GameObject::Create(name);
    engine::ui::EnsureRectTransform(object);
    if (parent != nullptr) object.GetTransform().SetParent(&parent->GetTransform(), false);
    return object;
}

// One reading of the match: every statistic by its column (kills less suicides), the local row, the survival
// score of the first human; no team play without a mode; outside a room no rows.
TEST(ScoreboardReadingTest, EachColumnReadsItsStatisticAndOutsideARoomThereAreNoRows) {
    test::ScoreboardMatch match;
    match.Info().InRoom = true;
    game::PlayerEntity& me = match.Add(4, "me", GameTeam::Team2, {50, 9, 3, 2, 1, 5, 6, 700}, true);
    // Suicides lower the kills that are shown: 9 - 2 = 7, both in the second column and in
    // KillScore. The other seven statistics pass through unchanged.
    me.Suicides = 2;
    match.Add(5, "you", GameTeam::Team1, {20});
    ScoreboardSnapshot snapshot = ReadScoreboard(match.Service.get());
    ASSERT_EQ(snapshot.Players.size(), 2u);
    EXPECT_EQ(snapshot.Players[0].Columns, (std::vector<std::int32_t>{50, 7, 3, 2, 1, 5, 6, 700}));
    EXPECT_EQ(snapshot.Players[0].KillScore, 7);
    EXPECT_EQ(snapshot.Players[0].UserID, 104);
    EXPECT_TRUE(snapshot.Players[0].IsLocalPlayer);
    EXPECT_FALSE(snapshot.Players[1].IsLocalPlayer);
    // The score of the first row, 50, and neither the sum of the two rows nor the 20 of the
    // second.
    EXPECT_EQ(snapshot.SurvivalScore, 50);
    EXPECT_FALSE(snapshot.IsTeamBased) << "no mode runs";
    EXPECT_FALSE(snapshot.LocalHasPawn);

    match.LocalHasPawn(true);
    match.Info().HasGameMode = true;
    // Fills the same snapshot again instead of a new one, so what an earlier reading left in it
    // must be overwritten.
    FillScoreboard(match.Service.get(), snapshot);
    EXPECT_TRUE(snapshot.LocalHasPawn);
    EXPECT_TRUE(snapshot.IsTeamBased);

    match.Info().InRoom = false;
    FillScoreboard(match.Service.get(), snapshot);
    EXPECT_FALSE(snapshot.HasGame);
    EXPECT_TRUE(snapshot.Players.empty());
    // The local player does not depend on the room: the flag stays true although his row has gone
    // with the others.
    EXPECT_TRUE(snapshot.HasLocalPlayer);
}

// The composed view's objects under a canvas, with the game-over place beside it.
class ScoreboardTest : public ::testing::Test {
protected:
    // The members below depend on their order, because C++ initialises them as declared: the
    // engine must exist before the canvas, the canvas before the objects built under it, and those
    // before the pointers and references taken from them.
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    engine::GameObject& canvas = UiObject("Canvas");
    ScoreboardObjects objects = ScoreboardInstaller::Build(canvas);
    ScoreboardViewV2* view = objects.View;
    engine::GameObject& anchor = objects.GameOverLocation->GetGameObject();
    engine::GameObject& viewObject = view->GetGameObject();
    // The 4 is no limit on rows: the free-for-all test gets seven from this factory.
    std::shared_ptr<ScoreboardEntryFactory> factory =
        std::make_shared<ScoreboardEntryFactory>(&ScoreboardInstaller::EntryTemplate(), 4);

    void SetUp() override {
        factory->Initialize();
        // The view takes its rows from this factory, so it is initialised and handed over before a
        // test calls Init or refreshes.
        view->EntryFactory = factory;
        engine->Step(0.016f);
    }
    // The time scale is static and outlasts the engine. The spectator test sets it to 0, which
    // would leave later tests with a frozen clock.
    void TearDown() override { engine::Time::SetTimeScale(1.0f); }
    // The view as shown; its refresh needs the list on screen.
    void Show() { view->Display(true); }

    // A model of `teams` with `players` as records (only the supported columns, score and kills).
    static ScoreboardData Model(bool teamBased, std::vector<ScoreboardPlayerData> players,
                                int maxPlayers = 8) {
        ScoreboardData data;
        data.Config = Config();
        data.IsTeamBased = teamBased;
        data.MaxPlayerCount = maxPlayers;
        data.Teams = teamBased ? std::vector<ScoreboardTeamData>{{"Alpha", GameTeam::Team1, 7},
                                                                 {"Bravo", GameTeam::Team2, 3}}
                               : std::vector<ScoreboardTeamData>{{"Everyone", GameTeam::None, 0}};
        // Model rows carry two columns to match Config, while the rows that tests pass to
        // RefreshScoreboard keep the full set. The parameter is a copy, so this cut does not reach
        // the caller's list.
        for (ScoreboardPlayerData& p : players) p.Columns.resize(2);
        data.Players = std::move(players);
        return data;
    }
    static std::vector<std::string> Names(const std::vector<ScoreboardEntryView*>& rows) {
        std::vector<std::string> names;
        for (const ScoreboardEntryView* row : rows) names.push_back(row->NameText->GetText());
        return names;
    }
    // The vertical place of an item relative to its anchor. It grows upwards, so items further
    // down the list have smaller, mostly negative values.
    static float Y(const zarvo::ZarvoBehaviour& item) {
        return engine::ui::EnsureRectTransform(item.GetGameObject()).GetAnchoredPosition().y;
    }
};

TEST_F(ScoreboardTest, RowsAreSortedByTheColumnUnderTheirTeamAndColouredFromTheLocalPlayersSide) {
    struct Case {
        const char* name;
        std::vector<ScoreboardPlayerData> players;
        std::vector<std::string> team1;
        std::vector<std::string> team2;
        const TeamColorData* team1Set;  // header and rows
        const TeamColorData* team2Set;
    };
    const std::vector<Case> cases = {
        // The local player's team takes set 0 even as the second header.
        {"local in the second team",
         {Player(1, "a", GameTeam::Team1, {10}), Player(2, "b", GameTeam::Team2, {30}),
          Player(3, "me", GameTeam::Team2, {50}, true), Player(4, "c", GameTeam::Team1, {20})},
         {"c", "a"},
         {"me", "b"},
         &Set1,
         &Set0},
        {"a spectator: sets in header order",
         {Player(1, "a", GameTeam::Team2, {1}), Player(2, "b", GameTeam::Team1, {2})},
         {"b"},
         {"a"},
         &Set0,
         &Set1},
        // Equal values keep the player-id order, frame after frame.
        {"ties by player id",
         {Player(7, "late", GameTeam::Team1, {5}), Player(3, "early", GameTeam::Team1, {5}),
          Player(5, "mid", GameTeam::Team1, {5})},
         {"early", "mid", "late"},
         {},
         &Set0,
         &Set1},
    };
    // All cases run on one view, so each Init must also clear the rows of the case before. The
    // last case has nobody in the second team and would expose a row left over there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScoreboardData data = Model(true, c.players);
        view->Init(data);
        Show();
        // The second pass refreshes rows that are already placed. It must give the same order, or
        // players with equal values would swap places from frame to frame.
        for (int frame = 0; frame < 2; ++frame) {
            // Four slots per team: with the header's own step that makes five, which is why the
            // second header is expected at -5 offsets and the first row under it at -6.
            view->RefreshScoreboard(c.players, *data.Teams, ScoreboardColumn::Score, 4, false);
            EXPECT_EQ(Names(view->Rows(GameTeam::Team1)), c.team1);
            EXPECT_EQ(Names(view->Rows(GameTeam::Team2)), c.team2);
        }
        ASSERT_EQ(view->Headers().size(), 2u);
        EXPECT_EQ(view->Headers()[0]->TeamNameText->color, c.team1Set->HeaderColor);
        EXPECT_EQ(view->Headers()[1]->TeamNameText->color, c.team2Set->HeaderColor);
        // Each team's rows under its header, PlayerOffset apart; the second team a team step lower.
        EXPECT_FLOAT_EQ(Y(*view->Headers()[1]), -5.0f * ScoreboardViewV2::PlayerOffset);
        for (GameTeam team : {GameTeam::Team1, GameTeam::Team2}) {
            const auto rows = view->Rows(team);
            const TeamColorData* set = team == GameTeam::Team1 ? c.team1Set : c.team2Set;
            const float top = team == GameTeam::Team1 ? 0.0f : -5.0f * ScoreboardViewV2::PlayerOffset;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                SCOPED_TRACE(rows[i]->NameText->GetText());
                EXPECT_EQ(rows[i]->Background->color, set->PlayerBackgroundColor);
                // The team decides the background, but the local player's name has a colour of its
                // own; the other names stay white.
                EXPECT_EQ(rows[i]->NameText->color,
                          rows[i]->IsLocalPlayer ? view->LocalNameColor() : engine::Color::White());
                EXPECT_FLOAT_EQ(Y(*rows[i]),
                                top - ScoreboardViewV2::PlayerOffset * static_cast<float>(i + 1));
            }
        }
    }
}

TEST_F(ScoreboardTest, AFreeForAllPlacesTheTopHalfAndFillsTheEmptySlotsWithPlaceholdersAndNamesShowAsTyped) {
    std::vector<ScoreboardPlayerData> players;
    const std::string markup = "<color=red>ann</color>";
    players.push_back(Player(1, markup, GameTeam::None, {40}));
    // Gives p2 to p6 the scores 40, 35, 30, 25 and 20. Player 2 ties with player 1 at 40, and the
    // lower id wins, so the name with the markup is certain to be in row 0, where the last check
    // looks for it.
    for (int i = 2; i <= 6; ++i)
        players.push_back(Player(i, "p" + std::to_string(i), GameTeam::None, {50 - 5 * i}));
    players.push_back(Player(9, "me", GameTeam::None, {1}, true));
    ScoreboardData data = Model(false, players, 8);
    view->Init(data);
    Show();
    view->RefreshScoreboard(players, *data.Teams, ScoreboardColumn::Score, 8, false);
    const auto rows = view->Rows(GameTeam::None);
    ASSERT_EQ(rows.size(), 7u);
    // Placements 1 to 4 of 8 (half the slots); none below.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const bool placed = i < 4;
        EXPECT_EQ(rows[i]->PlacementContainer->ActiveSelf(), placed);
        if (placed) {
            EXPECT_EQ(rows[i]->PlacementText->GetText(), std::to_string(i + 1));
        }
        // Without teams the sets separate the local player from everybody else: he has set 0 and
        // all the others set 1.
        EXPECT_EQ(rows[i]->Background->color,
                  rows[i]->IsLocalPlayer ? Set0.PlayerBackgroundColor : Set1.PlayerBackgroundColor);
    }
    // Eight slots, the first seven under the rows.
    ASSERT_EQ(view->Placeholders().size(), 8u);
    // Seven rows cover slots 0 to 6, so only slot 7 shows its placeholder.
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(view->Placeholders()[i]->ActiveSelf(), i >= 7) << i;
    // Player 4 sits in the middle of the list, yet the placeholder that returns is the last
    // covered one, slot 6: the free slot is counted at the bottom and not where the row was.
    view->RemovePlayer(4);
    EXPECT_TRUE(view->Placeholders()[6]->ActiveSelf());
    // The tag is shown, not applied: one plain run.
    EXPECT_EQ(engine::RichText::Parse(rows[0]->NameText->GetText(), true).size(), 1u);
}

TEST_F(ScoreboardTest, TooFewColourSetsLeaveTheExtraHeaderUnplacedWithAnError) {
    auto log = std::make_shared<skyrend::test::RecordingLog>();
    // The global logger takes a bare pointer and does not keep the log alive, so it is cleared
    // again before the log goes out of scope at the end of the test.
    zarvo::GlobalLogger::Set(log.get());
    std::vector<ScoreboardPlayerData> players = {Player(1, "a", GameTeam::Team1, {1}),
                                                 Player(2, "b", GameTeam::Team2, {2})};
    ScoreboardData data = Model(true, players);
    // One set for two teams: the first header can be coloured, the second has no set left. The
    // change must come before Init, which takes the configuration from the model.
    data.Config = Config({Set0});
    view->Init(data);
    Show();
    // Taken after Init and before the refresh, because "unplaced" means that the refresh leaves
    // the header where it was, wherever that is.
    const float before = Y(*view->Headers()[1]);
    view->RefreshScoreboard(players, *data.Teams, ScoreboardColumn::Score, 4, false);
    zarvo::GlobalLogger::Set(nullptr);
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error, "Not enough team colors, max is 1"), 1);
    EXPECT_FLOAT_EQ(Y(*view->Headers()[1]), before);
}

// The controller over a fake match.
class ScoreboardControllerTest : public ScoreboardTest {
protected:
    test::ScoreboardMatch match;
    std::shared_ptr<ScoreboardData> data = std::make_shared<ScoreboardData>();
    std::shared_ptr<input::ActivateScoreboardSignal> tab =
        std::make_shared<input::ActivateScoreboardSignal>();
    std::shared_ptr<GameEndCompletedSignal> completed = std::make_shared<GameEndCompletedSignal>();
    std::shared_ptr<online::GameStateChangedSignal> state =
        std::make_shared<online::GameStateChangedSignal>();
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    // The controller's coroutines run on an object of their own. The game-over place could not
    // serve for that, as it is inactive during the spectator's wait.
    zarvo::ZarvoBehaviour& runner =
        engine::GameObject::Create("Routines").AddComponent<zarvo::ZarvoBehaviour>();
    std::unique_ptr<ScoreboardControllerV2> controller;

    void SetUp() override {
        // The base set-up comes first: the view needs its factory before the controller makes rows
        // in it.
        ScoreboardTest::SetUp();
        online::MatchInfo& m = match.Info();
        m.InRoom = m.HasGameMode = m.IsTeamBased = true;
        m.State = GameState::Progress;
        m.MaxPlayers = 8;
        match.Add(1, "me", GameTeam::Team1, {1, 0}, true);
        match.Add(2, "b", GameTeam::Team2, {2, 0});
        controller =
            std::make_unique<ScoreboardControllerV2>(objects.GameOverLocation, objects.SurvivalView, view);
        controller->Logger = log;
        controller->Data = data;
        // The configuration, the signals and the match are all in place before Initialize.
        controller->ApplyConfig(Config());
        controller->ActivateScoreboardSignal = tab;
        controller->GameEndCompletedSignal = completed;
        controller->GameStateChangedSignal = state;
        controller->Source = match.Service;
        controller->CoroutineStarter = &runner;
        controller->Initialize();
        // Initialize alone leaves the model without players; the first Tick builds it from the
        // configuration. Without this frame the tests would find data->Players empty.
        Frame();
    }
    void TearDown() override {
        // Some tests have already disposed this controller when they get here, so Dispose has to
        // bear a second call.
        controller->Dispose();
        ScoreboardTest::TearDown();
    }
    void Frame() {
        engine->Step(0.016f);
        // The controller is no component and no container runs it here, so it is ticked by hand,
        // after the engine's step for the same frame.
        controller->Tick();
    }
    std::string Shown(std::int32_t id, int column) const {
        // The column counts within the configured ones (0 score, 1 kills). A player without a row
        // gives a null Row, so ask only for ids known to be seated.
        return view->Row(id)->ColumnTexts[static_cast<std::size_t>(column)]->GetText();
    }
};

TEST_F(ScoreboardControllerTest, TheScoreboardShowsTheMatchWhileTheKeyIsHeld) {
    EXPECT_FALSE(view->Visible());
    tab->Fire(true);
    EXPECT_TRUE(view->Visible());
    EXPECT_EQ(Names(view->Rows(GameTeam::Team1)), std::vector<std::string>{"me"});
    EXPECT_EQ(Names(view->Rows(GameTeam::Team2)), std::vector<std::string>{"b"});
    EXPECT_EQ(view->Row(1)->Background->color, view->FriendlyColor());

    // No frame runs between this change and the checks below: showing the board must itself read
    // the match and seat the new player. With 9 against 2 he goes above "b".
    match.Add(3, "late", GameTeam::Team2, {9});
    tab->Fire(false);
    EXPECT_FALSE(view->Visible());
    tab->Fire(true);
    EXPECT_EQ(Names(view->Rows(GameTeam::Team2)), (std::vector<std::string>{"late", "b"}));
    // Three rows for three players: hiding and showing again takes no second row for those already
    // seated.
    EXPECT_EQ(factory->GetTotalActive(), 3);

    state->Fire(GameState::GameOver);
    tab->Fire(false);
    EXPECT_TRUE(view->Visible());  // past the round the key no longer hides it
}

TEST_F(ScoreboardControllerTest, TheModelFreezesWhileHiddenAndCatchesUpWhenShown) {
    match.At(0).Score = 12;
    match.Info().Team1Score = 4;
    Frame();
    // The match had a score of 1 when the model was built and has 12 now, yet the cell holds 0: a
    // hidden model keeps its zeros until the board is shown.
    EXPECT_EQ((*data->Players)[0].Columns[0], 0);
    EXPECT_EQ(Shown(1, 0), "0");
    tab->Fire(true);
    // Firing the signal is enough to bring the model, the row and the header up to date; no Frame
    // is needed in between.
    EXPECT_EQ((*data->Players)[0].Columns[0], 12);
    EXPECT_EQ(Shown(1, 0), "12");
    EXPECT_EQ(view->Headers()[0]->ScoreText->GetText(), "4");
}

TEST_F(ScoreboardControllerTest, RowsComeAndGoUntilGameOverAndThenStayWhileTheirNumbersFollow) {
    tab->Fire(true);
    // Remove and At take a position in the match's list, while Row takes a player id. Position 1
    // is "b", whose id is 2.
    match.Remove(1);
    Frame();
    EXPECT_EQ(view->Row(2), nullptr);
    EXPECT_EQ(data->Players->size(), 1u);

    match.Add(2, "b", GameTeam::Team2, {2});
    Frame();
    ASSERT_NE(view->Row(2), nullptr);
    // The end of the game, a new score, a leaver and a joiner all fall into the same frame. The
    // state must win over the two changes of the roster: the leaver's row stays and the joiner
    // gets none, but the score still goes through.
    match.Info().State = GameState::GameOver;
    match.At(0).Score = 30;
    match.Remove(1);
    match.Add(5, "joiner", GameTeam::Team1, {1});
    Frame();
    EXPECT_NE(view->Row(2), nullptr);
    EXPECT_EQ(view->Row(5), nullptr);
    EXPECT_EQ(Shown(1, 0), "30");
}

// The server may move a late joiner to the other team after its row was made: the row follows it under
// that team's header, in that team's colours, instead of staying a row too many under the first header
// (where it covered the second header).
TEST_F(ScoreboardControllerTest, APlayerMovedToTheOtherTeamIsSeatedUnderItsNewHeader) {
    tab->Fire(true);
    match.At(0).Score = 6;
    match.At(0).Team = GameTeam::Team2;
    Frame();
    EXPECT_TRUE(view->Rows(GameTeam::Team1).empty());
    EXPECT_EQ(Names(view->Rows(GameTeam::Team2)), (std::vector<std::string>{"me", "b"}));
    // Colours follow the local player's side and not the header's place: under the second header
    // both rows are now friendly, "b" included, who was an opponent before.
    EXPECT_EQ(view->Row(1)->Background->color, view->FriendlyColor());
    EXPECT_EQ(view->Row(2)->Background->color, view->FriendlyColor());
    EXPECT_EQ(Shown(1, 0), "6");
    // A smaller y is lower on the screen, so the row lies below the second header.
    EXPECT_LT(Y(*view->Row(1)), Y(*view->Headers()[1]));
    // Still two rows in use: the player was moved and did not get a second row beside the old one.
    EXPECT_EQ(factory->GetTotalActive(), 2);
}

// The custom game's host is marked on his row, and only there: a roster bot may carry his user id (offline,
// the player's id 1 is a bot's too).
TEST_F(ScoreboardControllerTest, OnlyAHumanWithTheHostsUserIdIsMarkedAsTheHost) {
    match.Info().IsCustomSession = true;
    match.Info().CustomGameHostUserID = match.At(0).UserID;
    // Gives the bot the host's own user id, so the id alone cannot tell the two apart and the mark
    // has to depend on the kind of player as well.
    match.Add<game::BotPlayerEntity>(3, "namesake", GameTeam::Team2, {0}).UserID = match.At(0).UserID;
    tab->Fire(true);
    Frame();
    // Both rows are dereferenced below, so a missing one must end the test here instead of
    // crashing it.
    ASSERT_TRUE(view->Row(1) != nullptr && view->Row(3) != nullptr);
    EXPECT_TRUE(view->Row(1)->HostMark->ActiveSelf());
    EXPECT_FALSE(view->Row(2)->HostMark->ActiveSelf());
    EXPECT_FALSE(view->Row(3)->HostMark->ActiveSelf());
}

// The model outlives the scene with the last match's configuration: a new match's scoreboard builds nothing
// from it, only from the configuration its mode gives; one given after the model was built rebuilds it.
TEST_F(ScoreboardControllerTest, ANewMatchBuildsItsModelOnlyFromTheConfigurationItsModeGives) {
    const std::shared_ptr<const ScoreboardConfig> previous = data->Config;
    ASSERT_TRUE(data->Players);
    // The old controller lets go first, so that two of them do not drive the same view and model.
    controller->Dispose();
    // Built without a game-over place or survival panel, and given no signals or coroutine
    // starter: ticking and building the model must work without them.
    ScoreboardControllerV2 next(nullptr, nullptr, view);
    next.Data = data;
    next.Source = match.Service;
    next.Logger = log;
    next.Initialize();
    EXPECT_FALSE(data->Players);
    EXPECT_EQ(data->Config, previous) << "kept for whatever shows the last standings";
    // Two ticks, as waiting for a configuration has to hold over several frames and not just the
    // first.
    next.Tick();
    next.Tick();
    EXPECT_FALSE(data->Players) << "not built from the previous match's columns";
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error), 0) << "waiting for the mode's set-up is no error";

    auto mine = std::make_shared<ScoreboardConfig>(*previous);
    // One column instead of two, so the size of the model's rows tells which configuration they
    // were built from.
    mine->SupportedColumns = {ScoreboardColumn::Kills};
    next.ApplyConfig(mine);
    next.Tick();
    ASSERT_TRUE(data->Players);
    EXPECT_EQ(data->Config, mine);
    EXPECT_EQ((*data->Players)[0].Columns.size(), 1u);

    const std::shared_ptr<const ScoreboardConfig> later =
        ScoreboardConfigFor(ScoreboardConfigFamily::CaptureTheNuke, nullptr);
    // This time a model already exists, and the next Tick has to replace it. The number of columns
    // then follows the new configuration, and the old headers must be gone.
    next.ApplyConfig(later);
    next.Tick();
    ASSERT_TRUE(data->Players);
    EXPECT_EQ((*data->Players)[0].Columns.size(), later->SupportedColumns.size()) << "rebuilt";
    EXPECT_EQ(view->Headers().size(), 2u) << "one header per team, not two sets";
    next.Dispose();
}

TEST_F(ScoreboardControllerTest, APracticeMatchShowsNoListAndBuildsNoModel) {
    // Empties the model left by the set-up, so that any players found at the end would have been
    // built by the practice controller.
    data->Players.reset();
    match.Info().IsPractice = true;
    controller->Dispose();
    ScoreboardControllerV2 practice(nullptr, nullptr, view);
    practice.Data = data;
    practice.Source = match.Service;
    practice.Initialize();
    practice.Tick();
    // Checks the object's own flag: the list itself is switched off, whatever the state of its
    // parents.
    EXPECT_FALSE(view->ListParent->GetGameObject().ActiveSelf());
    EXPECT_FALSE(data->Players);
    practice.Dispose();
}

TEST_F(ScoreboardControllerTest, ACustomGameOffersSpectatingToAPlayerAndJoiningToTeamsWithRoom) {
    struct Case {
        const char* name;
        GameState state;
        bool hasPawn;
        bool allowPastSkirmish;
        bool spectate;
        bool joinTeam1;  // one player of a share of four
    };
    const Case cases[] = {
        {"a player in skirmish", GameState::Skirmish, true, false, true, false},
        {"a player in progress", GameState::Progress, true, false, false, false},
        {"spectators allowed past skirmish", GameState::Progress, true, true, true, false},
        {"a spectator in skirmish", GameState::Skirmish, false, false, false, true},
        {"a spectator in progress", GameState::Progress, false, false, false, false},
    };
    match.Info().IsCustomSession = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        match.Info().State = c.state;
        match.LocalHasPawn(c.hasPawn);
        match.Info().AllowSpectatorsPastSkirmish = c.allowPastSkirmish;
        // The key is never pressed in this test, so the buttons must be worked out on each Tick
        // even while the board is hidden. As the cases share one view, a button must also be
        // switched off again when its condition ends.
        Frame();
        EXPECT_EQ(view->SpectateButton->GetGameObject().ActiveSelf(), c.spectate);
        EXPECT_EQ(view->JoinButton(GameTeam::Team1)->GetGameObject().ActiveSelf(), c.joinTeam1);
    }
}

TEST_F(ScoreboardControllerTest, APlayerSeesItAtTheGameOverPlaceAsSoonAsTheBannerCompletes) {
    // A scale other than 1 shows that moving the view to the game-over place also resets its size;
    // otherwise it would stay at half size there.
    viewObject.GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
    completed->Fire();
    EXPECT_EQ(viewObject.GetTransform().GetParent(), &anchor.GetTransform());
    EXPECT_EQ(viewObject.GetTransform().GetLocalScale().x, 1.0f);
    EXPECT_TRUE(anchor.ActiveSelf());
    EXPECT_TRUE(view->Visible());
    EXPECT_TRUE(controller->IsRoundOver());
}

TEST_F(ScoreboardControllerTest, ASpectatorSeesItAtTheGameOverPlaceOnlyAfterTheWaitOfRealTime) {
    // Without a local player entity the controller takes the wait of a spectator instead of
    // showing the board at once.
    match.Service->Local = nullptr;
    engine::Time::SetTimeScale(0.0f);  // the match is frozen at its end: the wait runs on real time
    engine->Step(0.016f);
    completed->Fire();
    // The move to the new parent happens at once; only switching that parent on has to wait.
    EXPECT_EQ(viewObject.GetTransform().GetParent(), &anchor.GetTransform());
    // Steps to about 0.2 s before the end of the wait, which leaves room for rounding in the
    // summed floats. The four steps after the loop add 0.4 s and so pass the end.
    for (float t = 0.0f; t < ScoreboardControllerV2::GameOverWaitTime - 0.2f; t += 0.1f) {
        engine->Step(0.1f);
        ASSERT_FALSE(anchor.ActiveSelf()) << t;
    }
    for (int i = 0; i < 4; ++i) engine->Step(0.1f);
    EXPECT_TRUE(anchor.ActiveSelf());
}

TEST_F(ScoreboardControllerTest, SurvivalGivesTheSecondTeamNoRowAndOneUnnamedHeader) {
    data->Players.reset();
    match.Info().IsPvE = true;
    // The same controller starts over. The configuration applied in the set-up still serves, so
    // one frame is enough to build the new model with the changed match type.
    controller->Dispose();
    controller->Initialize();
    Frame();
    ASSERT_TRUE(data->Teams);
    ASSERT_EQ(data->Teams->size(), 1u);
    EXPECT_EQ((*data->Teams)[0].TeamName, "");
    EXPECT_NE(view->Row(1), nullptr);
    // Player 2 is in the second team, which has no header in this mode, so he gets no row although
    // he is in the match.
    EXPECT_EQ(view->Row(2), nullptr);
}

// The survival panel's wave figures.
TEST(SurvivalScoreboardTest, TheMultiplierIsTheCompletionOverTheOtherScoresPlusOneAndX1WithoutThem) {
    struct Case {
        std::int32_t kills, medals, time, completion;
        const char* expected;
    };
    // First case: 400 / (100 + 50 + 50) = 2, plus 1 gives x3. Rounding comes before the 1 is
    // added: 3.5 becomes 4 and then 5, while 3.5 + 1 = 4.5 would round to the even 4. A divisor of
    // 0 gives x1 even with a completion score of 500.
    const Case cases[] = {
        {100, 50, 50, 400, "x3"}, {0, 0, 0, 0, "x1"}, {0, 0, 0, 500, "x1"},  // nothing to divide by
        {100, 0, 0, 250, "x3"},                                              // 2.5 rounds to the even 2
        {100, 0, 0, 350, "x5"},                                              // 3.5 rounds to the even 4
    };
    for (const Case& c : cases) {
        SurvivalScoreboardData record;
        record.KillsScore = c.kills;
        record.MedalsScore = c.medals;
        record.TimeBonusScore = c.time;
        record.WaveCompletionScore = c.completion;
        EXPECT_EQ(SurvivalScoreboardWaveResultView::Multiplier(record), c.expected) << c.completion;
    }
    EXPECT_EQ(ThousandsText(1234567), "1,234,567");
    EXPECT_EQ(ThousandsText(-1000), "-1,000");
}

TEST(SurvivalScoreboardTest, AFailedLastWaveHeadlinesTheBaseAndEmptyBlocksShowInProgress) {
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    engine::GameObject& canvas = UiObject("Canvas");
    SurvivalScoreboardView& panel = *ScoreboardInstaller::Build(canvas).SurvivalView;
    std::vector<SurvivalScoreboardData> waves(2);
    waves[0].WaveCompleted = true;
    waves[0].KillsScore = 1200;
    waves[0].WaveCompletionScore = 100;
    waves[1].WaveFailed = true;
    // With the last argument true the panel reports the end: it shows the total and hides the
    // resume button. With false, as further down, it is the pause panel.
    panel.Display(waves, 4321, true);
    // Both sides go through the same lookup, so the check holds with or without a bound text
    // package.
    EXPECT_EQ(panel.HeadlineText->GetText(), Loc::TranslateOrKey("game.survivalbasedestroyed"));
    EXPECT_EQ(panel.WaveResults[0]->KillsScoreText->GetText(), "1,200");
    EXPECT_TRUE(panel.WaveResults[0]->ResultBlock->ActiveSelf());
    EXPECT_TRUE(panel.WaveResults[1]->FailedMark->ActiveSelf());
    // Only two of the five blocks have a record; those without one must show as in progress and
    // not as failed or empty.
    for (int i = 2; i < 5; ++i)
        EXPECT_TRUE(panel.WaveResults[static_cast<std::size_t>(i)]->InProgressMark->ActiveSelf()) << i;
    EXPECT_TRUE(panel.TotalScoreBlock->ActiveSelf());
    EXPECT_EQ(panel.TotalScoreText->GetText(), "4,321");
    EXPECT_FALSE(panel.ResumeButton->GetGameObject().ActiveSelf());

    panel.Display(waves, 0, false);
    EXPECT_EQ(panel.HeadlineText->GetText(), Loc::TranslateOrKey("game.paused"));
    EXPECT_TRUE(panel.ResumeButton->GetGameObject().ActiveSelf());
    // Past the last block a wave fills the last one.
    panel.WaveResults[4]->GetGameObject().SetActive(false);
    // The last block was switched off just before, so finding it active again proves that wave 7
    // was directed to it. An index used as it stands would run past the five blocks.
    panel.InitWave(7);
    EXPECT_TRUE(panel.WaveResults[4]->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace skyrend::hud

namespace skyrend::hud {
namespace {

// The project's model outlives the gameplay scene: the scene's scoreboard uses it, and its configuration is
// still there after the scene.
TEST(ScoreboardDataTest, TheProjectsModelOutlivesTheSceneWithItsConfiguration) {
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    zarvo::Container project;
    engine::GameObject::Create("Project").AddComponent<ScoreboardDataInstaller>().InstallBindings(project);
    std::shared_ptr<ScoreboardData> data = project.Get<ScoreboardData>();
    ASSERT_TRUE(data);
    {
        // Declared in an inner block, so the child container is gone before the project it refers
        // to.
        zarvo::Container scene{&project};
        engine::GameObject& root = engine::GameObject::Create("HUD");
        ScoreboardInstaller::InstallBindings(scene, ScoreboardInstaller::Build(root), nullptr);
        scene.CreateNoNLazyObjects();
        // The same pointer, not an equal copy: the scene must find the project's model, or what it
        // writes there would be lost with the scene.
        EXPECT_EQ(scene.Get<ScoreboardData>(), data);
        data->Config = Config();
        scene.Dispose();
    }
    EXPECT_TRUE(data->Config);
}

// The spectators' line as the scoreboard installer builds and binds it.
TEST(SpectatorListViewTest, TheScoreboardNamesTheSpectatorsInTheRoomsOrderAndIsEmptyWithoutAny) {
    // No texts: the line starts with the term's key, whatever package an earlier test bound.
    const localization::LocalizationPackage noTexts;
    // Declared after the package it refers to, so it ends first and never points to a destroyed
    // package.
    const Loc::PackageScope scope{noTexts};
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    zarvo::Container container;
    // The test binds the signal itself, before the scoreboard's own bindings are installed and
    // their objects created.
    container.BindSelf<online::SpectateListChangedSignal>();
    engine::GameObject& root = engine::GameObject::Create("HUD");
    const ScoreboardObjects objects = ScoreboardInstaller::Build(root);
    ScoreboardInstaller::InstallBindings(container, objects, nullptr);
    container.CreateNoNLazyObjects();
    ASSERT_NE(objects.Spectators, nullptr);
    ASSERT_NE(objects.Spectators->Text, nullptr);
    const engine::ui::Text& line = *objects.Spectators->Text;
    // Keeps its own share of the signal, because it is fired once more after the container has
    // been disposed.
    auto changed = container.Get<online::SpectateListChangedSignal>();

    changed->Fire(std::vector<std::string>{"ana", "bo", "cy"});
    EXPECT_EQ(line.GetText(), std::string(SpectatorListView::SpectatorsTerm) + " ana, bo, cy");
    // Names are the players' text: capped and inert as markup, as everywhere else.
    const std::string longName(40, 'x');
    changed->Fire(std::vector<std::string>{"<size=200>big</size>", longName});
    EXPECT_EQ(line.GetText(), std::string(SpectatorListView::SpectatorsTerm) + " " +
                                  zarvo::PlayerText::Name("<size=200>big</size>") + ", " +
                                  std::string(zarvo::PlayerText::NameMaxChars, 'x'));
    EXPECT_EQ(line.GetText().find("<size"), std::string::npos);
    // An empty list clears the whole line, the leading term included, so no heading stands there
    // without names.
    changed->Fire(std::vector<std::string>{});
    EXPECT_EQ(line.GetText(), "");
    changed->Fire(std::vector<std::string>{"dee"});
    container.Dispose();
    // The line must keep "dee": had disposal left the view subscribed, this would replace it with
    // the two new names.
    changed->Fire(std::vector<std::string>{"ana", "bo"});
    EXPECT_EQ(line.GetText(), std::string(SpectatorListView::SpectatorsTerm) + " dee") << "disposed";
}

}  // namespace
}  // namespace skyrend::hud
