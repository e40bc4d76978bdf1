// The settings screen of the real game in a window: clicks through the window's event queue change the
// display mode (Apply) and the frame cap, and the window and the measured frame interval follow; a rebind
// through the prompt takes a key pressed through the queue. Each state is written as PNG and probed.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "BuildPaths.h"
#include "WindowSteps.h"
#include "app/scenes/AppScenes.h"
#include "app/scenes/SceneNames.h"
#include "app/scenes/SceneSignals.h"
#include "data/caches/UserSettingsData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "input/KeyBindings.h"
#include "skyrend/composition/Composition.h"
#include "support/EngineTestSupport.h"
#include "support/menus/MenusWindow.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/menus/MenuController.h"
#include "ui/widgets/IteratingListView.h"

namespace skyrend::app {
namespace {

using namespace engine;
using namespace engine::screenshot;
using skyrend::ui::ScreenId;

using test::Shows;

GameObject* Node(const char* path) {
    return test::MenuNode(std::string("MenusRoot/SafeArea/Menus/SettingsScreen/SettingsPanel/") + path);
}

// The window's drawable size now.
std::pair<int, int> WindowSize() {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &width, &height);
    return {width, height};
}

// A frame captured at the window's size.
std::vector<std::uint8_t> CaptureNow(Window& window) {
    const auto [width, height] = WindowSize();
    return CaptureFrame(
        *window.sdl, [&window] { window.engine->Step(1.0f / 60.0f); }, width, height);
}

// The share of the pixels within 0.06 of `color`.
float ShareOf(const std::vector<std::uint8_t>& pixels, Color color) {
    std::size_t inside = 0;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
        inside += std::abs(pixels[i] / 255.0f - color.r) < 0.06f &&
                  std::abs(pixels[i + 1] / 255.0f - color.g) < 0.06f &&
                  std::abs(pixels[i + 2] / 255.0f - color.b) < 0.06f;
    return pixels.empty() ? 0.0f : float(inside) / float(pixels.size() / 4);
}

// Counts real frames of the engine's own paced loop and ends it after `frames`.
class FrameMeter final : public MonoBehaviour {
public:
    int Frames = 60;
    std::vector<double> Stamps;

protected:
    void Update() override {
        Stamps.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count());
        if (static_cast<int>(Stamps.size()) > Frames) Engine::Current()->RequestQuit();
    }
};

// The mean interval of `frames` frames of the paced loop, in seconds. A cap makes it a floor that load can
// only raise; how the loop follows the target is the engine's own test, on a fake clock.
double MeasureFrameInterval(int frames) {
    GameObject& object = GameObject::Create("FrameMeter");
    auto& meter = object.AddComponent<FrameMeter>();
    meter.Frames = frames;
    Engine::Current()->RunRealtime(0);
    // One stamp may come early when the work before it varies, but the loop sleeps a whole period from each
    // frame's start, so the mean from the second frame on never falls below the period.
    const std::vector<double>& stamps = meter.Stamps;
    const double mean = stamps.size() < 3 ? 0 : (stamps.back() - stamps[1]) / double(stamps.size() - 2);
    Object::DestroyImmediate(object);
    return mean;
}

class SettingsScreenshotTest : public test::GameWindowTest {};

TEST_F(SettingsScreenshotTest, TheDisplayModeAndTheFrameCapFollowTheScreenAndARebindTakesAKey) {
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    const auto settings = project.Get<data::UserSettingsData>();
    ASSERT_TRUE(settings);

    project.Get<RequestActiveMenuSignal>()->Fire(ScreenTransitionType::Push, ScreenId::Settings, nullptr);
    ASSERT_TRUE(StepUntil(
        window, [] { return Shows(ScreenId::Settings); }, 5));
    window.engine->Step(1.0f / 60.0f);
    const Color panel{0x14 / 255.0f, 0x20 / 255.0f, 0x33 / 255.0f, 1};
    const std::vector<std::uint8_t> shown = CaptureNow(window);
    Save(shown, "settings-gameplay.png");
    EXPECT_GT(ShareOf(shown, panel), 0.3f) << "the settings panel is drawn";

    // The display mode: another mode chosen on the picker, then Apply; the window takes its size.
    auto* resolution = Node("Tabs/Gameplay/Resolution/Picker")->GetComponent<ui::IteratingListView>();
    ASSERT_NE(resolution, nullptr);
    const std::vector<DisplayMode> modes = Screen::Resolutions();
    std::printf("display modes: %zu\n", modes.size());
    // The display lists its modes, each with a rate (a virtual display's unspecified rate included), and
    // the picker names the applied one.
    ASSERT_FALSE(modes.empty());
    for (const DisplayMode& mode : modes) EXPECT_GT(mode.refreshRate, 0) << mode.width << "x" << mode.height;
    const auto* shownMode = Node("Tabs/Gameplay/Resolution/Picker/Value");
    ASSERT_NE(shownMode, nullptr);
    EXPECT_NE(shownMode->GetComponent<engine::ui::Text>()->GetText(), "") << "the picker shows a mode";
    if (modes.size() >= 2) {
        const int applied = settings->GameplaySettings.ResolutionIndex;
        Click(window, *Node(applied == 0 ? "Tabs/Gameplay/Resolution/Picker/Next"
                                         : "Tabs/Gameplay/Resolution/Picker/Previous"));
        const int chosen = resolution->Iterator();
        ASSERT_NE(chosen, applied);
        Click(window, *Node("Tabs/Gameplay/Apply"));
        for (int i = 0; i < 10; ++i) window.engine->Step(1.0f / 60.0f);
        const data::ResolutionData& mode =
            (*settings->GameplaySettings.Resolutions)[static_cast<std::size_t>(chosen)];
        EXPECT_EQ(settings->GameplaySettings.ResolutionIndex, chosen);
        const auto [width, height] = WindowSize();
        std::printf("window %dx%d for mode %dx%d\n", width, height, mode.Width, mode.Height);
        EXPECT_EQ(Screen::Width(), width);
        const std::vector<std::uint8_t> resized = CaptureNow(window);
        Save(resized, "settings-resolution.png");
        EXPECT_GT(ShareOf(resized, panel), 0.3f) << "the panel fills the new size";
    }

    // The render scale: "50%" draws the screen into half its size, stretched over the window.
    Click(window, *Node("Tabs/Gameplay/ResolutionScale/Picker/Next"));
    EXPECT_EQ(settings->GameplaySettings.ResolutionScaleIndex, 1);
    EXPECT_FLOAT_EQ(Screen::RenderScale(), 0.5f);
    const std::vector<std::uint8_t> half = CaptureNow(window);
    Save(half, "settings-render-scale-50.png");
    EXPECT_GT(ShareOf(half, panel), 0.3f);
    Click(window, *Node("Tabs/Gameplay/ResolutionScale/Picker/Previous"));

    // The frame cap: "30" (from the default "60"), then the next entries; the paced loop follows.
    auto* frameRate = Node("Tabs/Gameplay/FrameRate/Picker")->GetComponent<ui::IteratingListView>();
    ASSERT_NE(frameRate, nullptr);
    while (frameRate->Iterator() > 0) Click(window, *Node("Tabs/Gameplay/FrameRate/Picker/Previous"));
    EXPECT_EQ(settings->GameplaySettings.FPS, 30);
    EXPECT_EQ(Screen::TargetFrameRate(), 30);
    const double capped = MeasureFrameInterval(20);
    std::printf("mean frame interval at 30: %.2f ms\n", capped * 1000);
    EXPECT_GT(capped, 0.030) << "30 per second paces frames 33 ms apart";
    Click(window, *Node("Tabs/Gameplay/FrameRate/Picker/Next"));
    EXPECT_EQ(Screen::TargetFrameRate(), 60);

    // A rebind through the prompt: the controls tab, the FIRE row, then Q through the queue.
    Click(window, *Node("TabBar/ControlsTab"));
    ASSERT_TRUE(Node("Tabs/Controls")->ActiveInHierarchy());
    Click(window, *Node("Tabs/Controls/Fire"));
    window.engine->Step(1.0f / 60.0f);
    EXPECT_TRUE(Node("Prompt")->ActiveInHierarchy());
    const std::vector<std::uint8_t> prompt = CaptureNow(window);
    Save(prompt, "settings-rebind-prompt.png");
    PressKey(window, SDLK_q);
    window.engine->Step(1.0f / 60.0f);
    EXPECT_FALSE(Node("Prompt")->ActiveInHierarchy());
    EXPECT_EQ(Node("Tabs/Controls/Fire/Key")->GetComponent<engine::ui::Text>()->GetText(), "Q");
    EXPECT_EQ(input::DesktopButtons::FromSaved(settings->ControllerSetttings.DesktopButtons).Fire.Button,
              'q');
    const std::vector<std::uint8_t> bound = CaptureNow(window);
    Save(bound, "settings-rebound.png");
    EXPECT_GT(ShareOf(bound, panel), 0.3f);
}

}  // namespace
}  // namespace skyrend::app
