// The map vote's replay drawn in the game's window over the menus, placed as the loading scene places it:
// the stored vote of three candidates for the match being entered, with the chosen tile in amber beside
// the others in slate, each with its count. Written as a PNG and probed at the tiles.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apps/screenshot/WindowSteps.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/Text.h"
#include "foundation/di/ProjectContext.h"
#include "online/client/GameSignals.h"
#include "support/menus/MenusWindow.h"
#include "support/online/FakeClientService.h"
#include "ui/home/MapVotingResultsView.h"
#include "ui/layout/UiLayoutBuilder.h"

namespace skyrend::app {
namespace {

using namespace engine::screenshot;

// With the game's audio, so the result's sound plays.
class MapVoteReplayScreenshotTest : public test::GameWindowTest {
protected:
    MapVoteReplayScreenshotTest() : GameWindowTest({.GameAudio = true}) {}
};

TEST_F(MapVoteReplayScreenshotTest, TheChosenMapStandsOutAmongTheCandidatesWithTheirCounts) {
    const auto results = zarvo::ProjectContext::ProjectContainer().Get<online::MapVotingResults>();
    ASSERT_TRUE(results);
    results->Candidates = {{2, 1, 0}, {3, 6, 0}, {2, 2, 0}};
    results->Votes = {1, 3, 0};
    results->LocalPlayerVote = 1;
    ui::MapVotingResultsView* view = ui::AddMapVotingResults(engine::SceneManager::GetActiveScene());
    ASSERT_NE(view, nullptr);
    auto client = std::make_shared<online::test::FakeClientService>();
    client->Info.HasSession = true;
    client->Info.ModeID = 3;
    client->Info.MapID = 6;
    view->Client = client;
    StepUntil(
        window, [] { return false; }, 0.3);
    ASSERT_TRUE(view->ShowsVote());

    const std::vector<std::uint8_t> pixels = Capture(window);
    Save(pixels, "map-vote-replay.png");
    engine::GameObject& root = view->GetGameObject();
    const float amber = test::HueOf({0xf2 / 255.0f, 0x8c / 255.0f, 0x26 / 255.0f, 1});
    for (int i = 0; i < 3; ++i) {
        const std::string tile = "Vote/Tiles/Tile" + std::to_string(i);
        SCOPED_TRACE(tile);
        engine::GameObject* node = ui::FindUiNode(root, tile);
        ASSERT_NE(node, nullptr);
        const test::Box box = test::BoxOf(*node).Inset(4);
        ASSERT_GT(box.Area(), 0);
        if (i == 1)
            EXPECT_GT(test::ShareInHue(pixels, box, amber), 0.5f) << "the chosen map is highlighted";
        else
            EXPECT_LT(test::ShareInHue(pixels, box, amber), 0.05f) << "the others are not";
        auto* votes = ui::FindUiNode(root, tile + "/Votes")->GetComponent<engine::ui::Text>();
        ASSERT_NE(votes, nullptr);
        EXPECT_GE(test::CountNear(pixels, test::BoxOf(votes->GetGameObject()), votes->color, 0.2f), 6)
            << "its count is drawn";
    }
    if (engine::GameObject* canvas = engine::GameObject::Find(ui::MapVotingResultsView::CanvasName))
        engine::Object::Destroy(*canvas);
}

}  // namespace
}  // namespace skyrend::app
