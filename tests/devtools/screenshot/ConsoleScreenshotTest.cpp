// The developer console in the game's own composition, over an offline match drawn in a real window: the
// back-quote key opens it over the match (a development build grants access at boot), its buttons are the
// scripter's, a command button's text reaches the match through its chat path, and the key closes it again.
// The picture is written as PNG and probed.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "BuildPaths.h"
#include "app/audio/MusicSignals.h"
#include "app/scenes/SceneNames.h"
#include "apps/screenshot/MatchQueries.h"
#include "apps/screenshot/WindowSteps.h"
#include "data/caches/UserSettingsData.h"
#include "devtools/console/DebugMenuItem.h"
#include "devtools/console/DebugService.h"
#include "devtools/console/DebugView.h"
#include "devtools/console/NetworkMonitorGraph.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/ProjectContext.h"
#include "game/core/GameState.h"
#include "skyrend/composition/Composition.h"
#include "support/EngineTestSupport.h"
#include "support/menus/MenusWindow.h"
#include "support/online/ComposedSteppedFrames.h"
#include "ui/home/LocalMatchStart.h"
#include "ui/layout/UiLayoutBuilder.h"

namespace skyrend::app {
namespace {

using namespace engine;
using namespace engine::screenshot;

class ConsoleScreenshotTest : public ::testing::Test {
protected:
    bool StepUntil(Window& window, const std::function<bool()>& done, double limitSeconds,
                   const std::function<void()>& before = {}) {
        return frames.Until(*window.engine, done, limitSeconds, before);
    }

    // Boots the composed game to the menus, lets `beforeMatch` adjust the project, then starts an offline
    // match from the local game screen and steps until the local pilot plays.
    void PlayMatch(Window& window, const std::function<void(zarvo::IContainer&)>& beforeMatch) {
        RegisterComposition({}, frames.Clocks());
        SceneManager::LoadScene(scenes::Boot);
        ASSERT_TRUE(StepUntil(
            window, [] { return SceneManager::GetActiveScene().GetName() == scenes::Menus; }, 30));
        zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
        beforeMatch(project);
        const auto request = project.Get<RequestActiveMenuSignal>();
        ASSERT_TRUE(StepUntil(
            window, [] { return FindObjectOfType<ui::LocalMatchStart>() != nullptr; }, 5,
            [&] { request->Fire(ScreenTransitionType::Push, vireo::ScreenId::Loopback, nullptr); }));
        FindObjectOfType<ui::LocalMatchStart>()->Press();
        ASSERT_TRUE(StepUntil(
            window, [] { return SceneManager::GetSceneByName(scenes::Gameplay) != nullptr && LocalPawn(); },
            60));
        ClientService()->OnCozyBarPressed();
        ASSERT_TRUE(StepUntil(
            window,
            [] {
                return ClientService()->GameModeState() ==
                           static_cast<std::int32_t>(game::GameState::Progress) &&
                       LocalPawn() != nullptr;
            },
            40));
    }

    online::test::ComposedSteppedFrames frames;
};

devtools::DebugMenuItem* Button(const devtools::DebugView& view, std::string_view name) {
    for (devtools::DebugMenuItem* item : view.Items())
        if (item->Name() == name) return item;
    return nullptr;
}

TEST_F(ConsoleScreenshotTest, TheBackQuoteKeyOpensTheConsoleOverAMatchAndItsButtonsReachTheMatch) {
    engine::test::TempDir data;
    engine::test::ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    engine::test::ScopedEnv contentEnv{"SKYREND_CONTENT_DIR", SKYREND_INSTALLED_CONTENT_DIR};
    InputSystem input;  // the window's keys, outliving the engine as in the game
    auto ui = std::make_unique<engine::ui::UiSystem>();
    ui->SetInput(&input);
    OPEN_WINDOW_OR_SKIP(window, std::move(ui));
    window.sdl->AttachInput(input);
    std::shared_ptr<devtools::DebugService> service;
    std::shared_ptr<devtools::DebugView> view;
    PlayMatch(window, [&](zarvo::IContainer& project) {
        service = project.Get<devtools::DebugService>();
        view = project.Get<devtools::DebugView>();
    });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(service && view);
    EXPECT_TRUE(service->Accessible()) << "a development build";
    EXPECT_EQ(view->Items().size(), 272u);

    PressKey(window, SDLK_BACKQUOTE);
    ASSERT_TRUE(service->Visible());
    ASSERT_TRUE(view->Visible());
    StepUntil(
        window, [] { return false; }, 0.5);
    const std::vector<std::uint8_t> picture = Capture(window);
    Save(picture, "console-over-match.png");

    // The quit button is red and the first command button carries the buttons' blue; the boxes are those of
    // the objects on screen, so a probe inside an empty box fails.
    using test::BoxOf;
    const GameObject* quit = ui::FindUiNode(view->GetGameObject(), "Frame/Panel/Quit");
    ASSERT_NE(quit, nullptr);
    EXPECT_GT(test::ShareInHue(picture, BoxOf(*quit).Inset(6), 0.0f, 20.0f), 0.5f) << "the quit button";
    devtools::DebugMenuItem* first = view->Items().front();
    ASSERT_GT(BoxOf(first->GetGameObject()).Inset(3).Area(), 100);
    EXPECT_EQ(first->Name(), "CreateNewAccount");
    EXPECT_GT(test::ShareInHue(picture, BoxOf(first->GetGameObject()).Inset(3), 220.0f, 25.0f, 0.12f, 0.2f),
              0.4f)
        << "the first command button";
    EXPECT_GT(test::MeanBrightness(picture, BoxOf(first->GetGameObject()).Inset(2)), 0.08f);

    // A command button's text goes through the match's chat path: the client's game core runs its own
    // "/cl_" commands (the server would check the sender's right for the others).
    devtools::DebugMenuItem* freeze = Button(*view, "FreezeInput");
    ASSERT_NE(freeze, nullptr);
    freeze->Press();
    EXPECT_TRUE(StepUntil(
        window, [] { return LocalPawn() != nullptr && LocalPawn()->DisableInputs(); }, 5))
        << "the local pilot's inputs freeze";
    Button(*view, "UnfreezeInput")->Press();
    EXPECT_TRUE(StepUntil(
        window, [] { return LocalPawn() != nullptr && !LocalPawn()->DisableInputs(); }, 5));
    EXPECT_TRUE(service->Visible()) << "a press leaves the console open";

    PressKey(window, SDLK_BACKQUOTE);
    EXPECT_FALSE(view->Visible());
}

// With the network monitor setting on, a match shows a traffic graph per started monitor at the bottom left:
// the grid's dark red lines, the traffic's bars, and the connection figures beside them.
// A suite of its own, so that it runs in a process of its own beside the first.
class NetworkGraphScreenshotTest : public ConsoleScreenshotTest {};

TEST_F(NetworkGraphScreenshotTest, WithTheNetworkMonitorOnAMatchShowsItsTrafficGraphs) {
    engine::test::TempDir data;
    engine::test::ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    engine::test::ScopedEnv contentEnv{"SKYREND_CONTENT_DIR", SKYREND_INSTALLED_CONTENT_DIR};
    OPEN_WINDOW_OR_SKIP(window, std::make_unique<engine::ui::UiSystem>());
    PlayMatch(window, [](zarvo::IContainer& project) {
        project.Get<data::UserSettingsData>()->GameplaySettings.NetworkMonitor = true;
    });
    if (HasFatalFailure()) return;
    auto* graph = FindObjectOfType<devtools::NetworkMonitorGraph>();
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(StepUntil(
        window, [graph] { return graph->GraphCount() > 0; }, 5))
        << "the monitors started";
    StepUntil(
        window, [] { return false; }, 3.0);  // three seconds of traffic
    ASSERT_TRUE(graph->Shown());
    const std::vector<std::uint8_t> picture = Capture(window);
    Save(picture, "network-monitor-graph.png");

    ASSERT_EQ(FindObjectsOfType<devtools::NetworkMonitorGraphRow>().size(), graph->GraphCount());
    // The newest columns of the graphs (a graph fills from the right): the grid's dark red rows, and the
    // bars of the traffic (yellow, or red when a step is full).
    int grid = 0;
    float bars = 0.0f;
    int area = 0;
    for (auto* graphRow : engine::FindObjectsOfType<devtools::NetworkMonitorGraphRow>()) {
        const test::Box whole = test::BoxOf(graphRow->GetGameObject());
        const test::Box newest{whole.right - (whole.right - whole.left) / 4, whole.bottom, whole.right,
                               whole.top};
        grid += test::CountNear(picture, newest, engine::Color{0.5f, 0.0f, 0.0f, 1.0f}, 0.12f);
        bars = std::max(bars, test::ShareInHue(picture, newest, 60.0f, 12.0f));
        area += newest.Area();
    }
    EXPECT_GT(grid, area / 40) << "the grid";
    EXPECT_GT(bars, 0.03f) << "the traffic's bars";
}

}  // namespace
}  // namespace skyrend::app
