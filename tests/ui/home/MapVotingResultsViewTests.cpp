// The map vote's replay while a match is entered, on the shipped layout in the composed game: fed the
// stored vote and the entered match it shows the candidates, their counts and the chosen tile, then
// empties the record; the loading scene carries it, and a match entered without a vote gets the standard
// layout with the menus' input off until the loading scene goes.

#include "ui/home/MapVotingResultsView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/scenes/SceneNames.h"
#include "data/staticdata/IDataService.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/util/ILocalization.h"
#include "online/client/GameSignals.h"
#include "support/ComposedMenus.h"
#include "support/online/FakeClientService.h"
#include "ui/layout/UiLayouts.h"

namespace skyrend::ui {
namespace {

using skyrend::test::ShownAt;
using skyrend::test::TextAt;

class ComposedVoteReplay : public skyrend::test::ComposedMenusTest {
protected:
    void SetUp() override {
        LoadMenusScene();
        _results = _project.Get<online::MapVotingResults>();
        _menusInput = FromScene<engine::ui::UIInputController>();
        ASSERT_TRUE(_results && _menusInput);
    }

    std::shared_ptr<online::MapVotingResults> _results;
    std::shared_ptr<engine::ui::UIInputController> _menusInput;
};

TEST_F(ComposedVoteReplay, AStoredVoteShowsItsCandidatesCountsAndTheChosenMapThenTheRecordIsEmptied) {
    const auto layouts = _project.Get<UiLayouts>();
    const auto data = _project.Get<data::IDataService>();
    const auto loc = _project.Get<zarvo::ILocalization>();
    ASSERT_TRUE(layouts && data && loc);
    engine::GameObject& canvas = engine::GameObject::Create("ReplayCanvas");
    engine::ui::EnsureRectTransform(canvas);
    canvas.AddComponent<engine::ui::Canvas>();
    engine::GameObject* root = layouts->Instantiate(MapVotingResultsView::Layout, canvas.GetTransform());
    ASSERT_NE(root, nullptr);
    auto* view = root->GetComponent<MapVotingResultsView>();
    ASSERT_NE(view, nullptr);

    // Three candidates; the second (mode 3 on map 6 with mutator 4) won with the local player's vote.
    _results->Candidates = {{2, 1, 0}, {3, 6, 4}, {2, 2, 0}};
    _results->Votes = {1, 3, 0};
    _results->LocalPlayerVote = 1;
    auto client = std::make_shared<online::test::FakeClientService>();
    client->Info.HasSession = true;
    client->Info.ModeID = 3;
    client->Info.MapID = 6;
    client->Info.MutatorType = 4;
    view->Client = client;
    view->InputController = _menusInput;
    view->Initialize();
    Frame();

    EXPECT_TRUE(view->ShowsVote());
    EXPECT_TRUE(ShownAt(*root, "Vote"));
    EXPECT_FALSE(ShownAt(*root, "Standard"));
    EXPECT_EQ(TextAt(*root, "Vote/Title"),
              loc->Translate("matchmaking.enteringmode", {loc->Translate(data->GetGameMode(3)->Name)}));
    EXPECT_EQ(TextAt(*root, "Vote/Subtitle"), loc->Translate(data->GetMap(6)->Name));
    const char* counts[] = {"1", "3", "0"};
    const std::int32_t maps[] = {1, 6, 2};
    for (int i = 0; i < 3; ++i) {
        const std::string tile = "Vote/Tiles/Tile" + std::to_string(i);
        SCOPED_TRACE(tile);
        EXPECT_TRUE(ShownAt(*root, tile));
        EXPECT_EQ(TextAt(*root, tile + "/Map"), loc->Translate(data->GetMap(maps[i])->Name));
        EXPECT_EQ(TextAt(*root, tile + "/Votes"), counts[i]);
        EXPECT_EQ(ShownAt(*root, tile + "/Chosen"), i == 1) << "only the chosen map is highlighted";
    }
    EXPECT_FALSE(ShownAt(*root, "Vote/Tiles/Tile3")) << "no fourth candidate";
    EXPECT_TRUE(ShownAt(*root, "Vote/Tiles/Tile1/MutatorBlock"));
    EXPECT_FALSE(ShownAt(*root, "Vote/Tiles/Tile0/MutatorBlock"));
    EXPECT_TRUE(ShownAt(*root, "Vote/Mutator")) << "the entered match's mutator is announced";
    EXPECT_EQ(TextAt(*root, "Vote/Mutator/Name"), loc->Translate(data->GetMutator(4)->Name));

    EXPECT_TRUE(_results->Candidates.empty());
    EXPECT_TRUE(_results->Votes.empty());
    EXPECT_EQ(_results->LocalPlayerVote, 0);
    EXPECT_TRUE(_menusInput->IsEnabled()) << "the vote leaves the menus' input alone";
    view->Initialize();
    EXPECT_TRUE(ShownAt(*root, "Vote/Tiles/Tile1/Chosen")) << "a second start replays nothing";
}

// The loading scene as the loader opens it when a match is entered: offline there is no session to match
// a vote against, so whatever was stored shows nothing of it.
TEST_F(ComposedVoteReplay, AMatchEnteredWithoutAVoteShowsTheStandardLayoutWithTheMenusInputOffUntilItGoes) {
    _results->Candidates = {{2, 1, 0}};
    _results->Votes = {2};
    _results->LocalPlayerVote = 0;
    engine::SceneManager::LoadScene(app::scenes::LoadingScreen, engine::LoadSceneMode::Additive);
    Frame();
    Frame();
    auto* view = engine::FindObjectOfType<MapVotingResultsView>();
    ASSERT_NE(view, nullptr) << "the loading scene carries the results view";
    engine::GameObject& root = view->GetGameObject();
    EXPECT_FALSE(view->ShowsVote());
    EXPECT_TRUE(ShownAt(root, "Standard"));
    EXPECT_FALSE(ShownAt(root, "Vote"));
    EXPECT_FALSE(ShownAt(root, "Vote/Tiles/Tile0")) << "no candidate shows";
    EXPECT_TRUE(_results->Candidates.empty()) << "the record is emptied all the same";
    EXPECT_FALSE(_menusInput->IsEnabled()) << "the menus under the loading screen take no input";

    engine::SceneManager::UnloadScene(app::scenes::LoadingScreen);
    Frame();
    Frame();
    EXPECT_EQ(engine::FindObjectOfType<MapVotingResultsView>(), nullptr);
    EXPECT_TRUE(_menusInput->IsEnabled()) << "the menus' input is back once the loading scene goes";
}

}  // namespace
}  // namespace skyrend::ui
