// The home screen of the composed game in a window, with the squad display filled as a squad of two shows
// it: the member's pilot and name plate in the first slot, a pending invite in the second, the friend to
// invite in the third; then the squad chat opened by its signal with the squad's messages, as the squad
// service delivers them. The frames are written as PNG and probed.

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
#include "online/party/PartyChatSignals.h"
#include "support/menus/MenusWindow.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/social/PartyDisplay.h"
#include "ui/social/SquadChat.h"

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

    // The chat, opened as the chat button opens it, with a message of each side and an emoji.
    const auto chat = test::FromScenes<ui::SquadChatController>();
    ASSERT_NE(chat, nullptr);
    const auto received = project.Get<online::SquadChatMessageReceived>();
    ASSERT_NE(received, nullptr);
    const auto payload = [](std::string id, std::int32_t user, online::ChatEventType type, std::string text) {
        online::PartyChatPayload p;
        p.ID = std::move(id);
        p.UserID = user;
        p.Name = "Wren";
        p.EventType = type;
        p.Time = 1700000000;
        p.Message = std::move(text);
        p.EmojiID = type == online::ChatEventType::Emoji ? 2 : 0;
        return p;
    };
    received->Fire(payload("1", 77, online::ChatEventType::Message, "ready when you are"));
    received->Fire(payload("2", cache->UserID(), online::ChatEventType::Message, "one more round"));
    received->Fire(payload("3", 77, online::ChatEventType::Emoji, ""));
    project.Get<online::ToggleSquadChatVisibilitySignal>()->Fire();
    ASSERT_TRUE(chat->Visible());
    EXPECT_EQ(chat->Entries().size(), 3u);
    StepUntil(
        window, [] { return false; }, 1.0);
    const std::vector<std::uint8_t> open = Capture(window);
    Save(open, "home-squad-chat.png");
    GameObject* panel = test::MenuNode("MenusRoot/SafeArea/SquadChat/Panel");
    ASSERT_NE(panel, nullptr);
    const test::Box list = test::BoxOf(*ui::FindUiNode(*panel, "List"));
    ASSERT_GT(list.Area(), 0);
    // The own row is drawn in its blue, the other member's in grey, inside the panel's list.
    const engine::Color own{0.18f, 0.35f, 0.54f, 1.0f};
    EXPECT_GT(test::CountNear(open, list, own, 0.06f), 200);
    const test::Box pilot = test::BoxOf(*ui::FindUiNode(*home, "Squad/Slot0/Info"));
    EXPECT_LT(test::MeanBrightness(open, pilot), test::MeanBrightness(shot, plate) + 0.01f)
        << "the touch area dims the screen behind the chat";
}

}  // namespace
}  // namespace skyrend::app
