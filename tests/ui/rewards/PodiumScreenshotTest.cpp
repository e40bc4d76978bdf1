// The end-of-round podium in the game's own composition, drawn in a real window: the boot reaches the home
// screen, a finished free-for-all of eight is on record, and the menus load on the podium as the HUD loads
// them after a match. Four pilots stand on their slots' floors, each over its name, placement and score;
// the screen is written as a PNG and probed at the slots' places. Without a rewards screen in these menus
// the podium then goes home.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "app/audio/PublishedAudio.h"
#include "app/scenes/SceneLoader.h"
#include "app/scenes/SceneNames.h"
#include "apps/screenshot/WindowSteps.h"
#include "data/staticdata/Avatar.h"
#include "data/staticdata/IDataService.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/animation/AnimationSlot.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "hud/chat/ChatMenuController.h"
#include "hud/chat/ChatMenuView.h"
#include "online/client/GameSignals.h"
#include "skyrend/composition/Composition.h"
#include "support/EngineTestSupport.h"
#include "support/menus/MenusWindow.h"
#include "ui/endround/EndRoundChat.h"
#include "ui/layout/UiLayouts.h"
#include "ui/menus/MenuController.h"
#include "ui/rewards/EndOfRoundShowcase.h"
#include "ui/rewards/FinishedMatch.h"
#include "ui/showcase/MenuAvatarView.h"

namespace skyrend::ui {
namespace {

using namespace engine::screenshot;

using test::Box;
using test::BoxOf;
using test::CountNear;
using test::PixelOf;

// The pixels of `box` that are neither the backdrop nor grey: a drawn, coloured pilot.
int CountColoured(const std::vector<std::uint8_t>& pixels, Box box, engine::Color backdrop) {
    int count = 0;
    for (int y = box.bottom; y < box.top; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const engine::Color c = PixelOf(pixels, x, y);
            const float spread = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
            const bool backdropLike = std::abs(c.r - backdrop.r) < 0.06f &&
                                      std::abs(c.g - backdrop.g) < 0.06f &&
                                      std::abs(c.b - backdrop.b) < 0.06f;
            count += !backdropLike && spread > 0.12f;
        }
    return count;
}

using test::Screen;
using test::Showing;

constexpr const char* Names[] = {"Vex", "Orla", "Tamsin", "Kade", "Juno", "Bram", "Ilse", "Rook"};

// Eight players of a free-for-all, the most kills first, on the given pilots in turn; the second is the
// local player.
FinishedMatch FreeForAllOfEight(const std::vector<std::int32_t>& avatars) {
    FinishedMatch match;
    match.ModeType = zarvo::GameModeType::FreeForAll;
    for (int i = 0; i < 8; ++i) {
        FinishedPlayer player;
        player.Name = Names[i];
        player.Kills = 20 - 2 * i;
        player.Score = 100 * (8 - i);
        player.AvatarID = avatars[static_cast<std::size_t>(i) % avatars.size()];
        player.IsOwner = i == 1;
        match.Players.push_back(player);
    }
    return match;
}

class PodiumScreenshotTest : public test::GameWindowTest {
protected:
    PodiumScreenshotTest() : GameWindowTest({.GameAudio = true, .WindowInput = false}) {}

    // The published pilots the menus can show.
    static std::vector<std::int32_t> Avatars() {
        zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
        const auto pilots = project.Get<IMenuPilots>();
        const auto gameData = project.Get<data::IDataService>();
        std::vector<std::int32_t> avatars;
        if (const auto rows = pilots && gameData ? gameData->Avatars() : nullptr)
            for (const auto& avatar : *rows)
                if (avatar && pilots->HasAvatar(avatar->ID)) avatars.push_back(avatar->ID);
        return avatars;
    }
    // The menus loaded on the podium once the boot's load has ended, as the HUD loads them after a match.
    EndOfRoundShowcaseMenu* OpenPodium() {
        const auto loader = zarvo::ProjectContext::ProjectContainer().Get<app::SceneLoader>();
        EXPECT_TRUE(loader);
        if (!loader) return nullptr;
        EXPECT_TRUE(app::StepUntil(
            window, [&] { return !loader->IsLoading(); }, 20))
            << "the boot's load ends";
        loader->LoadMenuScene(ScreenId::EndOfRoundShowcase, true);
        EXPECT_TRUE(app::StepUntil(
            window, [] { return Showing(ScreenId::EndOfRoundShowcase); }, 30))
            << "the menus open on the podium";
        return dynamic_cast<EndOfRoundShowcaseMenu*>(Screen(ScreenId::EndOfRoundShowcase));
    }
};

TEST_F(PodiumScreenshotTest, AFreeForAllOfEightStandsItsBestFourOnThePodiumThenGoesHome) {
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    const std::vector<std::int32_t> avatars = Avatars();
    ASSERT_FALSE(avatars.empty());

    project.Get<FinishedMatchRecord>()->Match = FreeForAllOfEight(avatars);

    // As the HUD does after a public match: the menus on the podium, the loading screen held meanwhile.
    const auto loader = project.Get<app::SceneLoader>();
    EndOfRoundShowcaseMenu* podium = OpenPodium();
    ASSERT_NE(podium, nullptr);
    EXPECT_EQ(podium->PlayersToLoad(), 4);
    ASSERT_TRUE(app::StepUntil(
        window, [&] { return podium->LoadedAvatarCount() == 4; }, 20))
        << "every podium pilot loads";
    ASSERT_TRUE(app::StepUntil(
        window, [&] { return !loader->IsLoading(); }, 20))
        << "the loading screen lifts";
    app::StepUntil(
        window, [] { return false; }, 0.8);  // the pilots settle on their floors

    const std::vector<std::uint8_t> pixels = Capture(window);
    Save(pixels, "podium-free-for-all.png");
    engine::GameObject& root = podium->GetGameObject();
    const engine::Color backdrop = PixelOf(pixels, 4, Height - 4);
    for (int j = 0; j < 4; ++j) {
        const std::string slot = "Podium/Slot" + std::to_string(j);
        engine::GameObject* stage = FindUiNode(root, slot + "/Stage");
        engine::GameObject* floor = FindUiNode(root, slot + "/Stage/Floor");
        engine::GameObject* name = FindUiNode(root, slot + "/Name");
        ASSERT_TRUE(stage && floor && name) << slot;
        EXPECT_EQ(name->GetComponent<engine::ui::Text>()->GetText(), Names[j]);
        // The pilot stands above its floor: coloured pixels in the stage over the floor's top.
        Box above = BoxOf(*stage);
        above.bottom = BoxOf(*floor).top;
        EXPECT_GT(CountColoured(pixels, above, backdrop), above.Area() / 50)
            << slot << ": its pilot is drawn";
        // Its name in its colour (the local player's in the palette's yellow).
        const engine::Color nameColour = name->GetComponent<engine::ui::Text>()->color;
        EXPECT_GE(CountNear(pixels, BoxOf(*name), nameColour, 0.2f), 6) << slot << ": its name";
        // The placement banner's backing.
        engine::GameObject* backing = FindUiNode(root, slot + "/Banner/Backing");
        ASSERT_NE(backing, nullptr);
        const Box banner = BoxOf(*backing);
        EXPECT_GT(CountNear(pixels, banner, backing->GetComponent<engine::ui::Image>()->color, 0.2f),
                  banner.Area() / 4)
            << slot << ": its banner";
    }
    // The header.
    engine::GameObject* header = FindUiNode(root, "Header");
    ASSERT_NE(header, nullptr);
    EXPECT_GE(CountNear(pixels, BoxOf(*header), header->GetComponent<engine::ui::Text>()->color, 0.2f), 20);

    // The showcase time passes; the podium moves on to the rewards screen.
    ASSERT_TRUE(app::StepUntil(
        window, [] { return Showing(ScreenId::EndRoundRewards); }, 20))
        << "the rewards screen after the podium";
}

// The match's chat over the podium: a line of the match's chat, carried over in the run's history, shows in
// it, and the podium's chat button opens it there, its input over the history, both drawn over the podium's
// pilots.
TEST_F(PodiumScreenshotTest, ThePodiumsChatButtonOpensTheMatchsChatWithALineFromTheMatch) {
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    const std::vector<std::int32_t> avatars = Avatars();
    ASSERT_FALSE(avatars.empty());
    project.Get<FinishedMatchRecord>()->Match = FreeForAllOfEight(avatars);
    // A line the match's server relays, heard by the chat of the menus the boot opened: the run's history
    // carries it into the menus the podium opens.
    project.Get<online::ChatMessageReceivedSignal>()->Fire(nullptr, "Vex", "gg wp", 0);

    EndOfRoundShowcaseMenu* podium = OpenPodium();
    ASSERT_TRUE(podium != nullptr && podium->_chatButton != nullptr);
    podium->DeltaTime = [] { return 0.0f; };  // the podium stays
    const auto loader = project.Get<app::SceneLoader>();
    ASSERT_TRUE(app::StepUntil(
        window, [&] { return !loader->IsLoading(); }, 20))
        << "the loading screen lifts";
    const auto chat = SceneMatchChat();
    ASSERT_TRUE(chat && chat->Chat != nullptr);
    const auto* view = dynamic_cast<const hud::ChatMenuView*>(chat->Chat->View);
    ASSERT_TRUE(view != nullptr && view->Panel != nullptr && view->Input != nullptr);
    ASSERT_EQ(chat->Chat->History().size(), 1u) << "the match's line";
    const hud::ChatEntry* entry = chat->Chat->History().front();

    podium->_chatButton->onClick.Invoke();
    ASSERT_TRUE(app::StepUntil(
        window, [&] { return chat->Open() && view->Input->isFocused(); }, 3))
        << "the chat opens with its input";
    app::StepUntil(
        window, [] { return false; }, 0.3);
    const std::vector<std::uint8_t> pixels = Capture(window);
    Save(pixels, "podium-match-chat.png");
    ASSERT_TRUE(entry->Visible());
    EXPECT_GE(CountNear(pixels, BoxOf(entry->ChatText->GetGameObject()), entry->ChatText->color, 0.15f), 12)
        << "the match's line is drawn";
    ASSERT_NE(view->CloseButton, nullptr);
    const engine::GameObject& close = view->CloseButton->GetGameObject();
    const Box closeBox = BoxOf(close);
    EXPECT_GT(CountNear(pixels, closeBox, close.GetComponent<engine::ui::Image>()->color, 0.1f),
              closeBox.Area() / 3)
        << "the input's close button";
    const Box input = BoxOf(view->Input->GetGameObject());
    EXPECT_GT(
        CountNear(pixels, input, view->Input->GetGameObject().GetComponent<engine::ui::Image>()->color, 0.1f),
        input.Area() / 2)
        << "the input field";
}

}  // namespace
}  // namespace skyrend::ui
