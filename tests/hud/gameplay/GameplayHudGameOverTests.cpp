// A whole offline match to its end under the gameplay HUD, drawn as the game draws it (the world templates
// make the mode's facade, which announces the match's states): the scripted pilot plays until the room ends
// the match, the result banner shows, and once it has finished the scoreboard stands in its game-over place
// under its header's results word.

#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "foundation/di/Container.h"
#include "hud/gameplay/GameplayHud.h"
#include "hud/gameplay/HudProjectBindings.h"
#include "hud/scoreboard/GameEnd.h"
#include "hud/scoreboard/ScoreboardControllerV2.h"
#include "hud/scoreboard/ScoreboardHeader.h"
#include "hud/scoreboard/ScoreboardViewV2.h"
#include "localization/catalogue/Loc.h"
#include "online/client/LoopbackSignals.h"
#include "presentation/world/PresentedMatch.h"

namespace skyrend::hud {
namespace {

struct Completions {
    int Count = 0;
    void On() { ++Count; }
};

TEST(GameplayHudGameOverTest, AMatchPlayedToItsEndShowsTheResultAndThenTheScoreboardInItsGameOverPlace) {
    presentation::test::PresentedMatch presented{
        online::test::LoopbackMatchOptions{.DurationSeconds = 8, .Stepped = true}, engine::EngineConfig{}};
    online::test::LoopbackMatch& match = presented.match;
    ASSERT_TRUE(match.ArenasLoaded);
    test::BindHudProject(match.Container, std::make_shared<test::FakeSceneLoader>(),
                         std::make_shared<app::MessageBox>());
    zarvo::Container scene{&match.Container};
    auto& installer = engine::GameObject::Create("SceneContext").AddComponent<GameplayHudInstaller>();
    installer.Objects = GameplayHudBuilder::Build(engine::SceneManager::GetActiveScene());
    installer.InstallBindings(scene);
    scene.CreateNoNLazyObjects();

    online::test::ScriptedInput pilot;
    // The gameplay scene's injector lets the netcode service make the entities' facades.
    match.Netcode->SetSpawnFacades(true);
    match.Netcode->ConnectToLoopback();
    ASSERT_TRUE(match.FrameUntil([&] { return match.Service->LocalPlayerHasJoined(); }, 20));
    match.Service->InputController = &pilot;
    match.Service->DelayedInitialize();
    // What the scene loader announces once the match's arena is in: the HUD sets the mode up.
    match.Container.Get<online::ArenaLoadedSignal>()->Fire();
    ASSERT_TRUE(match.FrameUntil([&] { return match.InState(game::GameState::Skirmish); }, 20));
    match.Service->OnCozyBarPressed();
    ASSERT_TRUE(match.FrameUntil([&] { return match.InState(game::GameState::Progress); }, 30));

    engine::GameObject* end = engine::GameObject::Find("GameEnd");
    ASSERT_NE(end, nullptr);
    GameEnd* banner = end->GetComponent<GameEnd>();
    ASSERT_NE(banner, nullptr);
    std::shared_ptr<ScoreboardViewV2> view = scene.Get<ScoreboardViewV2>();
    std::shared_ptr<ScoreboardControllerV2> board = scene.Get<ScoreboardControllerV2>();
    ASSERT_TRUE(view && board);
    Completions completions;
    scene.Get<GameEndCompletedSignal>()->Register(&completions, &Completions::On);
    EXPECT_FALSE(banner->Banner->ActiveSelf());
    EXPECT_FALSE(view->Visible());

    ASSERT_TRUE(match.FrameUntil([&] { return match.InState(game::GameState::GameOver); }, 60));
    ASSERT_TRUE(match.FrameUntil([&] { return banner->Banner->ActiveSelf(); }, 2));
    EXPECT_FALSE(banner->OutcomeText->GetText().empty());
    EXPECT_EQ(completions.Count, 0);

    ASSERT_TRUE(match.FrameUntil([&] { return completions.Count > 0; }, banner->AnimationTime + 3.0));
    EXPECT_FALSE(banner->Banner->ActiveSelf());
    EXPECT_TRUE(board->IsRoundOver());
    EXPECT_TRUE(view->Visible());
    engine::GameObject* place = engine::GameObject::Find("ScoreboardGameOverLocation");
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(view->GetTransform().GetParent(), &place->GetTransform());
    // A player sees it in place at once.
    EXPECT_TRUE(place->ActiveSelf());
    const std::size_t rows =
        view->Rows(game::GameTeam::Team1).size() + view->Rows(game::GameTeam::Team2).size();
    EXPECT_EQ(rows, match.Service->GameInstance()->Players().size());
    // The header above it names the mode and shows the results word.
    std::shared_ptr<ScoreboardHeaderView> header = scene.Get<ScoreboardHeaderView>();
    ASSERT_TRUE(header);
    EXPECT_FALSE(header->GameModeText->GetText().empty());
    EXPECT_EQ(
        header->TimerText->GetText(),
        std::string(
            Loc::Translate(ScoreboardHeaderView::ResultsTerm).value_or(ScoreboardHeaderView::ResultsTerm)));

    // Past the round the scoreboard key no longer hides it.
    auto key = match.Container.Get<input::ActivateScoreboardSignal>();
    key->Fire(true);
    key->Fire(false);
    match.Frame();
    EXPECT_TRUE(view->Visible());
    EXPECT_EQ(completions.Count, 1);
    scene.Dispose();
}

}  // namespace
}  // namespace skyrend::hud
