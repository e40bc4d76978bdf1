// The home screen of the composed game in a window, with the squad display filled as a squad of two shows
// it: the member's pilot and name plate in the first slot, a pending invite in the second, the friend to
// invite in the third. The frame is written as PNG and probed.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "apps/screenshot/WindowSteps.h"
#include "data/caches/PlayerCache.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/Text.h"
#include "foundation/di/ProjectContext.h"
#include "support/menus/MenusWindow.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/social/PartyDisplay.h"

namespace skyrend::app {
namespace {

using namespace engine;
using namespace engine::screenshot;
using skyrend::ui::ScreenId;
using test::Shows;

class SquadScreenshotTest : public test::GameWindowTest {};

TEST_F(SquadScreenshotTest, TheHomeScreenShowsTheSquadBesideThePilot) {
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    const auto cache = project.Get<data::PlayerCache>();
    ASSERT_TRUE(cache && cache->UserData && cache->UserData->Profile);
    ASSERT_TRUE(Shows(ScreenId::Home));
    GameObject* home = test::MenuNode("MenusRoot/SafeArea/Menus/HomeScreen");
    ASSERT_NE(home, nullptr);
    auto* display = ui::At<ui::PartyDisplayView>(home, "Squad");
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(display->_entries.size(), 3u);

    online::PartyUserStatePayload mate;
    mate.UserID = 77;
    mate.Alias = "Wren";
    mate.LevelID = 12;
    mate.Valor = 640;
    mate.AvatarID = cache->UserData->Profile->AvatarID;
    mate.Status = online::PartyMemberStatus::MainMenu;
    mate.GameServerPings.emplace();
    display->_entries[0]->SetPlayer(nullptr, mate, true, true, false, false);
    display->_entries[0]->SetStatus("Ready", false);
    display->_entries[1]->SetPending(55);
    display->_entries[2]->SetRecommendation(9, "Kite");
    StepUntil(
        window, [] { return false; }, 2.0);

    const std::vector<std::uint8_t> shot = Capture(window);
    Save(shot, "home-squad.png");
    // The member's plate stands over its slot; the other two slots show their invite buttons in amber.
    const test::Box plate = test::BoxOf(*ui::FindUiNode(*home, "Squad/Slot0/Info"));
    ASSERT_GT(plate.Area(), 0);
    EXPECT_LT(test::MeanBrightness(shot, plate), 0.5f);
    const engine::Color amber{0.95f, 0.66f, 0.11f, 1.0f};
    for (const char* slot : {"Squad/Slot1/Invite", "Squad/Slot2/Invite"}) {
        const test::Box invite = test::BoxOf(*ui::FindUiNode(*home, slot));
        ASSERT_GT(invite.Area(), 0) << slot;
        EXPECT_GT(test::ShareInHue(shot, invite, test::HueOf(amber)), 0.3f) << slot;
    }
    EXPECT_FALSE(ui::FindUiNode(*home, "Squad/Slot0/Invite")->ActiveSelf());
}

}  // namespace
}  // namespace skyrend::app
