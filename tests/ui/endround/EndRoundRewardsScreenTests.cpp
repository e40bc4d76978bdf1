// The end-of-round rewards screen as the game composes it (the "Menus" scene with the shipped layouts): after
// a round with results it reveals the valor, the rank bar and the shards from the round-end record and the
// player cache, then brings in the continue buttons, and exit goes back home; after a local game (no results,
// the final standings kept) it shows the scoreboard with the local game's own play again. Whatever its layout
// says, the screen is the end-of-round one with the navigation hidden.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/audio/MusicSignals.h"
#include "app/boot/Telemetry.h"
#include "app/scenes/SceneNames.h"
#include "data/caches/PlayerCache.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/RoomConfig.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "foundation/util/ILocalization.h"
#include "hud/scoreboard/ScoreboardSource.h"
#include "online/client/GameSignals.h"
#include "online/client/RoundEndStats.h"
#include "skyrend/composition/Composition.h"
#include "support/ComposedMenus.h"
#include "support/EngineTestSupport.h"
#include "support/HeadlessUiEngine.h"
#include "support/LoneUiComponent.h"
#include "support/RecordingTelemetry.h"
#include "ui/endround/EndRoundComponents.h"
#include "ui/endround/EndRoundRewardsScreen.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiLayouts.h"
#include "ui/menus/MenuController.h"

namespace skyrend::ui {
namespace {

using skyrend::test::ShownAt;
using skyrend::test::TextAt;

// Fixture for the rewards screen inside the composed Menus scene. A test that needs data first
// writes it into the project's shared objects (player cache, round-end record or scoreboard data)
// and only then calls OpenRewards, because the choice between rewards and scoreboard has been made
// by the time that call returns. Afterwards the test steps frames and reads the UI nodes by their
// path.
class ComposedEndRound : public skyrend::test::ComposedMenusTest {
protected:
    // Finds the screen by its id and pushes it through the menu request signal. The checks are
    // EXPECT and not ASSERT because ASSERT needs a function that returns void. A failure therefore
    // travels back as a null pointer, and callers must assert on the result before they use it.
    EndRoundRewardsMenu* OpenRewards() {
        LoadMenusScene();
        const auto controller = Controller();
        EXPECT_TRUE(controller);
        if (!controller) return nullptr;
        auto* screen = dynamic_cast<EndRoundRewardsMenu*>(controller->GetMenuById(ScreenId::EndRoundRewards));
        EXPECT_NE(screen, nullptr);
        _project.Get<app::RequestActiveMenuSignal>()->Fire(app::ScreenTransitionType::Push,
                                                           ScreenId::EndRoundRewards, nullptr);
        // One frame runs after the request, so callers see the screen just after opening, when the
        // reveal of a round's results is still under way.
        Frame();
        return screen;
    }

    // Fills in whichever link is missing, user data or profile, and keeps what is already there.
    // The returned pointer is the cache's own profile, so values written through it reach the
    // cache; write them before OpenRewards.
    std::shared_ptr<data::ProfileData> Profile() {
        const auto cache = _project.Get<data::PlayerCache>();
        if (!cache->UserData) cache->UserData = std::make_shared<data::UserData>();
        if (!cache->UserData->Profile) cache->UserData->Profile = std::make_shared<data::ProfileData>();
        return cache->UserData->Profile;
    }

    std::string Term(const char* key) const { return _project.Get<zarvo::ILocalization>()->Translate(key); }

    // Constructed with the fixture, ahead of the test body, so messages logged while the scene
    // loads are captured too.
    engine::test::LogCapture _log;
};

TEST_F(ComposedEndRound, ARoundsResultsAreRevealedThenExitGoesHome) {
    const auto profile = Profile();
    profile->Valor = 140;
    profile->AvatarID = 1;
    // The same level as PreviousLevelID below, so no level-up shards join the total that is
    // checked at the end.
    profile->LevelID = 1;
    profile->XP = 0;
    // The record is reset by assigning to the object itself, not by replacing the pointer, so
    // whoever else holds it sees the new values.
    const auto stats = _project.Get<online::RoundEndStats>();
    ASSERT_TRUE(stats);
    *stats = {};
    stats->RoundResult = online::RoundResult::Won;
    stats->ValorDelta = 25;
    stats->EventBonus = 2;
    // With 1000 play shards held, the cap stays out of the sum as long as the room pays no more
    // than that for a win.
    stats->PreviousPlayShards = 1000;
    stats->PreviousDoublerShards = 3;
    stats->PreviousLevelID = 1;

    EndRoundRewardsMenu* screen = OpenRewards();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->Visible());
    EXPECT_TRUE(screen->HasRoundResults());
    engine::GameObject& root = screen->GetGameObject();
    EXPECT_EQ(TextAt(root, "Main/Valor/Header"), Term("general.won"));
    EXPECT_EQ(TextAt(root, "Main/Valor/Gained/Count"), "+25");
    EXPECT_FALSE(ShownAt(root, "Tray/Buttons")) << "the continue buttons wait for the reveal";
    EXPECT_FALSE(screen->AutoMatchmaking());
    EXPECT_FALSE(screen->WaitingForUserInput());

    // Steps at most 2400 frames and stops as soon as the buttons are in. The bound turns a reveal
    // that never ends into a failed assertion instead of a hang.
    for (int frame = 0; frame < 60 * 40 && !screen->WaitingForUserInput(); ++frame) Frame();
    ASSERT_TRUE(screen->WaitingForUserInput()) << "the reveal ends with the continue buttons";
    const auto room = _project.Get<data::IDataService>()->GetDefaultRoomConfig();
    ASSERT_TRUE(room);
    // The win payout comes from the default room, so the expectation follows the shipped data; the
    // 2 is the EventBonus set above. If the room paid 10, the round would be worth 12, the three
    // doubler shards would raise the total to 15, and none would be left.
    const std::int32_t round = room->ShardsWin + 2;
    EXPECT_EQ(TextAt(root, "Main/Shards/Total"), std::to_string(round + std::min(3, round)));
    EXPECT_EQ(TextAt(root, "Main/Shards/Doubler/Count"), std::to_string(3 - std::min(3, round)));
    EXPECT_TRUE(ShownAt(root, "Tray/Buttons/ExitButton"));
    EXPECT_TRUE(ShownAt(root, "Tray/Buttons/PlayAgainButton"));
    EXPECT_FALSE(ShownAt(root, "Tray/Buttons/LocalPlayAgainButton"));
    EXPECT_FALSE(ShownAt(root, "Tray/Buttons/LayoutToggleButton")) << "no standings to switch to";

    // Invokes the button's own click event and not PressExit, so the connection from the layout's
    // button to the screen is tested as well.
    FindUiNode(root, "Tray/Buttons/ExitButton")->GetComponent<engine::ui::Button>()->onClick.Invoke();
    Frame();
    EXPECT_EQ(Controller()->CurrentScreen(), ScreenId::Home);
    EXPECT_FALSE(_log.Contains(engine::LogType::Error, "round")) << "no error of the round's screens";
}

// Leaving the rewards screen after a free game reports it; after the first game (play again hidden by its
// tutorial) it does not.
TEST_F(ComposedEndRound, ExitReportsTheEndOfAFreeGameUnlessPlayAgainWasHidden) {
    EndRoundRewardsMenu* screen = OpenRewards();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->TelemetryService, _project.Get<app::ITelemetryService>()) << "the game's telemetry";
    const auto telemetry = std::make_shared<test::RecordingTelemetry>();
    // The composed service is checked first and then replaced by a recorder on this screen only;
    // the project's own binding stays as it was.
    screen->TelemetryService = telemetry;
    struct Case {
        const char* name;
        bool firstGame;
        std::vector<int> steps;
    };
    // The order matters because the three cases share one screen. FreeGame after FirstGame shows
    // that the hidden play again does not carry over to the next visit, and FirstGameAgain shows
    // that a visit that reported leaves nothing behind either.
    const Case cases[] = {{"FirstGame", true, {}}, {"FreeGame", false, {20}}, {"FirstGameAgain", true, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        telemetry->Steps.clear();
        // Each case ends on the home screen, so from the second case on the rewards screen has to
        // be pushed again.
        if (Controller()->CurrentScreen() != ScreenId::EndRoundRewards) {
            _project.Get<app::RequestActiveMenuSignal>()->Fire(app::ScreenTransitionType::Push,
                                                               ScreenId::EndRoundRewards, nullptr);
            Frame();
        }
        ASSERT_EQ(Controller()->CurrentScreen(), ScreenId::EndRoundRewards);
        // Fired while the screen is open and before the exit, since the exit is where the report
        // is made or left out.
        if (c.firstGame) _project.Get<online::HideEndRoundPlayAgainSignal>()->Fire();
        screen->PressExit();
        Frame();
        EXPECT_EQ(Controller()->CurrentScreen(), ScreenId::Home);
        EXPECT_EQ(telemetry->Steps, c.steps);
    }
}

TEST_F(ComposedEndRound, ALocalGameShowsTheStandingsWithTheLocalGamesPlayAgain) {
    *_project.Get<online::RoundEndStats>() = {};
    const auto board = _project.Get<hud::ScoreboardData>();
    ASSERT_TRUE(board);
    board->Config = std::make_shared<hud::ScoreboardConfig>();
    // Players holds no list until emplace creates one, so this must come before the rows are
    // pushed.
    board->Players.emplace();
    // The rows go in with 40 before 75, while the text expected below has 75 on top, so a plain
    // copy in insertion order would fail. The name with tags must appear in the text exactly as it
    // was given.
    for (const auto& [name, score] : {std::pair{"Kestrel", 40}, std::pair{"<b>Ash</b>", 75}}) {
        hud::ScoreboardPlayerData row;
        row.Name = name;
        row.Columns = {score};
        board->Players->push_back(row);
    }

    EndRoundRewardsMenu* screen = OpenRewards();
    ASSERT_NE(screen, nullptr);
    engine::GameObject& root = screen->GetGameObject();
    EXPECT_FALSE(screen->HasRoundResults());
    EXPECT_TRUE(screen->IsScoreboardLayout());
    EXPECT_TRUE(screen->WaitingForUserInput()) << "the continue buttons come in at once";
    EXPECT_EQ(TextAt(root, "ScoreboardPanel/Rows"), "<b>Ash</b>   75\nKestrel   40");
    // Both panels are looked up whichever layout is active; the canvas group's alpha tells which
    // one is seen, 1 for the standings and 0 for the rewards.
    EXPECT_FLOAT_EQ(FindUiNode(root, "ScoreboardPanel")->GetComponent<engine::ui::CanvasGroup>()->alpha,
                    1.0f);
    EXPECT_FLOAT_EQ(FindUiNode(root, "Main")->GetComponent<engine::ui::CanvasGroup>()->alpha, 0.0f);
    EXPECT_FALSE(ShownAt(root, "Tray/Buttons/PlayAgainButton"));
    EXPECT_TRUE(ShownAt(root, "Tray/Buttons/LocalPlayAgainButton"))
        << "offline, play again starts a local game";
    EXPECT_TRUE(ShownAt(root, "Tray/Buttons/ExitButton"));
    // The board belongs to the project, so the test takes back the standings and the configuration
    // it put there.
    board->Players.reset();
    board->Config.reset();
}

// Whatever its layout says, the screen is the end-of-round one and hides the navigation.
TEST(EndRoundRewardsScreenLayout, IsItsScreenAndHidesTheNavigation) {
    // Declared before the engine that is made with it, and so destroyed after it. The engine stays
    // in a local so that it lives as long as the component under test.
    engine::InputSystem input;
    const auto engine = engine::test::MakeUiEngine(input, {});
    UiComponentRegistry registry;
    // Must come before the build, which is given this registry and the component's name.
    RegisterEndRoundComponents(registry);
    const auto* screen =
        skyrend::test::BuildLoneUiComponent(registry, "EndRoundRewardsScreen",
                                            {{"HideNavigation", false}, {"ShowCurrency", true}})
            .GetComponent<EndRoundRewardsMenu>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Id(), ScreenId::EndRoundRewards);
    // The layout passed false here and true for ShowCurrency. Only the first is overruled, so the
    // test also shows that the layout's properties are read at all.
    EXPECT_TRUE(screen->HideNavigation());
    EXPECT_TRUE(screen->ShowCurrency());
}

}  // namespace
}  // namespace skyrend::ui
