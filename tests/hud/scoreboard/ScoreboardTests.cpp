#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/RectTransform.h"
#include "foundation/di/Container.h"
#include "hud/menu/SpectatorListView.h"
#include "hud/scoreboard/ScoreboardControllerV2.h"
#include "hud/scoreboard/ScoreboardInstaller.h"
#include "hud/scoreboard/ScoreboardViewV2.h"
#include "hud/state/HudStateTestSupport.h"

namespace skyrend::hud {
namespace {

using game::GameTeam;

ScoreboardPlayerData Row(const std::string& name, GameTeam team, std::vector<std::int32_t> columns,
                         bool local = false) {
    ScoreboardPlayerData row;
    row.Name = name;
    row.Team = team;
    row.Columns = std::move(columns);
    row.IsLocalPlayer = local;
    return row;
}

class FakeSource final : public IScoreboardSource {
public:
    ScoreboardSnapshot Snapshot;
    ScoreboardSnapshot Read() const override { return Snapshot; }
};

engine::GameObject& UiObject(const char* name, engine::GameObject* parent = nullptr) {
    engine::GameObject& object = engine::GameObject::Create(name);
    engine::ui::EnsureRectTransform(object);
    if (parent != nullptr) object.GetTransform().SetParent(&parent->GetTransform(), false);
    return object;
}

const engine::Prefab RowTemplate("ScoreboardRow", [](engine::GameObject& root) {
    engine::ui::EnsureRectTransform(root);
    auto& background = root.AddComponent<engine::ui::Image>();
    engine::GameObject& name = UiObject("Name", &root);
    engine::GameObject& score = UiObject("Score", &root);
    root.SetActive(false);
    auto& row = root.AddComponent<ScoreboardEntryView>();
    row.Background = &background;
    row.NameText = &name.AddComponent<engine::ui::Text>();
    row.ColumnTexts = {&score.AddComponent<engine::ui::Text>()};
    root.SetActive(true);
});

class ScoreboardTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    engine::GameObject& canvas = UiObject("Canvas");
    engine::GameObject& anchor = UiObject("GameOverAnchor", &canvas);
    engine::GameObject& viewObject = UiObject("Scoreboard", &canvas);
    engine::GameObject& panel = UiObject("Panel", &viewObject);
    engine::GameObject& team1 = UiObject("Team1", &panel);
    engine::GameObject& team2 = UiObject("Team2", &panel);
    std::shared_ptr<ScoreboardEntryFactory> factory =
        std::make_shared<ScoreboardEntryFactory>(&RowTemplate, 4);
    ScoreboardViewV2* view = nullptr;
    ScoreboardTeamHeader* header1 = nullptr;
    ScoreboardTeamHeader* header2 = nullptr;

    void SetUp() override {
        factory->Initialize();
        view = &viewObject.AddComponent<ScoreboardViewV2>();
        view->Panel = &panel;
        view->Team1List = &team1.GetTransform();
        view->Team2List = &team2.GetTransform();
        view->EntryFactory = factory;
        header1 = &UiObject("Header1", &panel).AddComponent<ScoreboardTeamHeader>();
        header1->Team = GameTeam::Team1;
        header1->Background = &header1->GetGameObject().AddComponent<engine::ui::Image>();
        header2 = &UiObject("Header2", &panel).AddComponent<ScoreboardTeamHeader>();
        header2->Team = GameTeam::Team2;
        header2->Background = &header2->GetGameObject().AddComponent<engine::ui::Image>();
        view->Team1Header = header1;
        view->Team2Header = header2;
        view->Display(false);
        anchor.SetActive(false);
    }
    void TearDown() override { engine::Time::SetTimeScale(1.0f); }

    static std::vector<std::string> Names(const std::vector<ScoreboardEntryView*>& rows) {
        std::vector<std::string> names;
        for (const ScoreboardEntryView* row : rows) names.push_back(row->Data().Name);
        return names;
    }
};

TEST_F(ScoreboardTest, RowsAreSortedByTheColumnUnderTheirTeamAndColouredFromTheLocalPlayersSide) {
    const engine::Color friendly = view->FriendlyColor();
    const engine::Color enemy = view->EnemyColor();
    struct Case {
        const char* name;
        std::vector<ScoreboardPlayerData> players;
        int sortColumn;
        int maxPerTeam;
        std::vector<std::string> team1;
        std::vector<std::string> team2;
        engine::Color team1Colour;  // rows and header
        engine::Color team2Colour;
        std::string local;  // the highlighted name; none for a spectator
    };
    const std::vector<Case> cases = {
        {"local in the second team, by score",
         {Row("a", GameTeam::Team1, {10, 1}), Row("b", GameTeam::Team2, {30, 0}),
          Row("me", GameTeam::Team2, {50, 9}, true), Row("c", GameTeam::Team1, {20, 5})},
         0,
         8,
         {"c", "a"},
         {"me", "b"},
         enemy,
         friendly,
         "me"},
        {"by the second column",
         {Row("a", GameTeam::Team1, {10, 1}), Row("c", GameTeam::Team1, {20, 5}),
          Row("me", GameTeam::Team1, {5, 9}, true)},
         1,
         8,
         {"me", "c", "a"},
         {},
         friendly,
         enemy,
         "me"},
        {"spectator sees the first team as its own",
         {Row("a", GameTeam::Team2, {1}), Row("b", GameTeam::Team1, {2})},
         0,
         8,
         {"b"},
         {"a"},
         friendly,
         enemy,
         ""},
        {"a row without the column counts 0, and the team list is capped",
         {Row("short", GameTeam::Team1, {}), Row("x", GameTeam::Team1, {3}), Row("y", GameTeam::Team1, {-2})},
         0,
         2,
         {"x", "short"},
         {},
         friendly,
         enemy,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ScoreboardTeamData> teams = {{"scoreboard.alphateam", GameTeam::Team1, 7},
                                                       {"scoreboard.bravoteam", GameTeam::Team2, 3}};
        view->RefreshScoreboard(c.players, teams, c.sortColumn, c.maxPerTeam, false);
        EXPECT_EQ(Names(view->Rows(GameTeam::Team1)), c.team1);
        EXPECT_EQ(Names(view->Rows(GameTeam::Team2)), c.team2);
        EXPECT_EQ(factory->GetTotalActive(), static_cast<int>(c.team1.size() + c.team2.size()));
        EXPECT_EQ(header1->Background->color, c.team1Colour);
        EXPECT_EQ(header2->Background->color, c.team2Colour);
        for (GameTeam team : {GameTeam::Team1, GameTeam::Team2}) {
            const auto& rows = view->Rows(team);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                SCOPED_TRACE(rows[i]->Data().Name);
                EXPECT_EQ(rows[i]->Background->color,
                          team == GameTeam::Team1 ? c.team1Colour : c.team2Colour);
                const bool local = rows[i]->Data().Name == c.local;
                EXPECT_EQ(rows[i]->NameText->color, local ? view->LocalNameColor() : view->NameColor());
                EXPECT_EQ(rows[i]->GetTransform().GetParent(),
                          team == GameTeam::Team1 ? &team1.GetTransform() : &team2.GetTransform());
                EXPECT_FLOAT_EQ(
                    engine::ui::EnsureRectTransform(rows[i]->GetGameObject()).GetAnchoredPosition().y,
                    -ScoreboardViewV2::RowHeight * static_cast<float>(i));
            }
        }
    }
}

TEST_F(ScoreboardTest, WithoutTeamsEveryoneButTheLocalPlayerIsAnEnemyAndNamesShowAsTyped) {
    const std::string markup = "<color=red>ann</color>";
    view->RefreshScoreboard(
        std::vector{Row(markup, GameTeam::None, {4}), Row("me", GameTeam::None, {2}, true)}, {}, 0, 8, false);
    const auto& rows = view->Rows(GameTeam::Team1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->Background->color, view->EnemyColor());
    EXPECT_EQ(rows[1]->Background->color, view->FriendlyColor());
    // The tag is shown, not applied: one plain run.
    EXPECT_EQ(engine::RichText::Parse(rows[0]->NameText->GetText(), true).size(), 1u);
    EXPECT_EQ(rows[0]->ColumnTexts[0]->GetText(), "4");
}

class ScoreboardControllerTest : public ScoreboardTest {
protected:
    std::shared_ptr<FakeSource> source = std::make_shared<FakeSource>();
    std::shared_ptr<input::ActivateScoreboardSignal> tab =
        std::make_shared<input::ActivateScoreboardSignal>();
    std::shared_ptr<GameEndCompletedSignal> completed = std::make_shared<GameEndCompletedSignal>();
    std::shared_ptr<online::GameStateChangedSignal> state =
        std::make_shared<online::GameStateChangedSignal>();
    zarvo::ZarvoBehaviour& runner =
        engine::GameObject::Create("Routines").AddComponent<zarvo::ZarvoBehaviour>();
    std::unique_ptr<ScoreboardControllerV2> controller;

    void SetUp() override {
        ScoreboardTest::SetUp();
        source->Snapshot.Players = {Row("me", GameTeam::Team1, {1}, true), Row("b", GameTeam::Team2, {2})};
        source->Snapshot.HasLocalPlayer = true;
        source->Snapshot.IsTeamBased = true;
        controller = std::make_unique<ScoreboardControllerV2>(&anchor.GetTransform(), nullptr, view);
        controller->ActivateScoreboardSignal = tab;
        controller->GameEndCompletedSignal = completed;
        controller->GameStateChangedSignal = state;
        controller->Source = source;
        controller->CoroutineStarter = &runner;
        controller->Initialize();
        engine->Step(0.016f);
    }
    void TearDown() override {
        controller->Dispose();
        ScoreboardTest::TearDown();
    }
};

TEST_F(ScoreboardControllerTest, TheScoreboardShowsTheMatchWhileTheKeyIsHeld) {
    EXPECT_FALSE(view->Visible());
    tab->Fire(true);
    EXPECT_TRUE(view->Visible());
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(Names(view->Rows(GameTeam::Team1)), std::vector<std::string>{"me"});
    EXPECT_EQ(Names(view->Rows(GameTeam::Team2)), std::vector<std::string>{"b"});

    source->Snapshot.Players.push_back(Row("late", GameTeam::Team2, {9}));
    tab->Fire(false);
    EXPECT_FALSE(view->Visible());
    tab->Fire(true);
    EXPECT_EQ(Names(view->Rows(GameTeam::Team2)), (std::vector<std::string>{"late", "b"}));
    EXPECT_EQ(factory->GetTotalActive(), 3);  // the first opening's rows went back to the pool

    state->Fire(game::GameState::GameOver);
    tab->Fire(false);
    EXPECT_TRUE(view->Visible());  // past the round the key no longer hides it
}

TEST_F(ScoreboardControllerTest, APlayerSeesItAtTheGameOverPlaceAsSoonAsTheBannerCompletes) {
    viewObject.GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
    completed->Fire();
    EXPECT_EQ(viewObject.GetTransform().GetParent(), &anchor.GetTransform());
    EXPECT_EQ(viewObject.GetTransform().GetLocalScale().x, 1.0f);
    EXPECT_TRUE(anchor.ActiveSelf());
    EXPECT_TRUE(view->Visible());
    EXPECT_TRUE(controller->IsRoundOver());
}

TEST_F(ScoreboardControllerTest, ASpectatorSeesItAtTheGameOverPlaceOnlyAfterTheWaitOfRealTime) {
    source->Snapshot.HasLocalPlayer = false;
    engine::Time::SetTimeScale(0.0f);  // the match is frozen at its end: the wait runs on real time
    engine->Step(0.016f);
    completed->Fire();
    EXPECT_EQ(viewObject.GetTransform().GetParent(), &anchor.GetTransform());
    for (float t = 0.0f; t < ScoreboardControllerV2::GameOverWaitTime - 0.2f; t += 0.1f) {
        engine->Step(0.1f);
        ASSERT_FALSE(anchor.ActiveSelf()) << t;
    }
    for (int i = 0; i < 4; ++i) engine->Step(0.1f);
    EXPECT_TRUE(anchor.ActiveSelf());
}

}  // namespace
}  // namespace skyrend::hud

namespace skyrend::hud {
namespace {

// The spectators' line as the scoreboard installer builds and binds it.
TEST(SpectatorListViewTest, TheScoreboardNamesTheSpectatorsInTheRoomsOrderAndIsEmptyWithoutAny) {
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    zarvo::Container container;
    container.BindSelf<online::SpectateListChangedSignal>();
    engine::GameObject& root = engine::GameObject::Create("HUD");
    const ScoreboardObjects objects = ScoreboardInstaller::Build(root);
    ScoreboardInstaller::InstallBindings(container, objects, nullptr);
    container.CreateNoNLazyObjects();
    ASSERT_NE(objects.Spectators, nullptr);
    ASSERT_NE(objects.Spectators->Text, nullptr);
    const engine::ui::Text& line = *objects.Spectators->Text;
    auto changed = container.Get<online::SpectateListChangedSignal>();

    changed->Fire(std::vector<std::string>{"ana", "bo", "cy"});
    EXPECT_EQ(line.GetText(), std::string(SpectatorListView::SpectatorsTerm) + " ana, bo, cy");
    changed->Fire(std::vector<std::string>{});
    EXPECT_EQ(line.GetText(), "");
    changed->Fire(std::vector<std::string>{"dee"});
    container.Dispose();
    changed->Fire(std::vector<std::string>{"ana", "bo"});
    EXPECT_EQ(line.GetText(), std::string(SpectatorListView::SpectatorsTerm) + " dee") << "disposed";
}

}  // namespace
}  // namespace skyrend::hud
