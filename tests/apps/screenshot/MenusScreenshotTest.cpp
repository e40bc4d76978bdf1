// The menus of the real game in a window: from the home screen a click through the window's event queue
// opens the play-mode screen, Escape (through the queue too) brings the home screen back, and so does the
// gamepad's B. Each screen is written as PNG and probed: the screen shown draws its buttons in their
// colours, the one left draws nothing.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BuildPaths.h"
#include "WindowSteps.h"
#include "app/scenes/AppScenes.h"
#include "app/scenes/SceneNames.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/SceneContext.h"
#include "skyrend/composition/Composition.h"
#include "support/EngineTestSupport.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/menus/MenuController.h"

namespace skyrend::app {
namespace {

using namespace engine;
using namespace engine::screenshot;
using skyrend::ui::ScreenId;

std::shared_ptr<ui::MenuController> Controller() {
    for (zarvo::SceneContext* context : FindObjectsOfType<zarvo::SceneContext>())
        if (context->GetContainer() != nullptr)
            if (auto controller = context->GetContainer()->Get<ui::MenuController>()) return controller;
    return nullptr;
}

GameObject* Node(const char* path) {
    GameObject* canvas = GameObject::Find(MenuCanvasName);
    return canvas != nullptr ? ui::FindUiNode(*canvas, path) : nullptr;
}

// The share of an object's screen rect (screen pixels, bottom-left origin) drawn within 0.05 of `color`.
float ShareInColor(const std::vector<std::uint8_t>& pixels, const GameObject& object, Color color) {
    const auto corners = object.GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    int inside = 0;
    int total = 0;
    for (int y = std::max(0, int(corners[0].y) + 4); y < std::min(Height, int(corners[2].y) - 4); ++y) {
        for (int x = std::max(0, int(corners[0].x) + 4); x < std::min(Width, int(corners[2].x) - 4); ++x) {
            const std::uint8_t* p = &pixels[(std::size_t(y) * Width + std::size_t(x)) * 4];
            ++total;
            inside += std::abs(p[0] / 255.0f - color.r) < 0.05f &&
                      std::abs(p[1] / 255.0f - color.g) < 0.05f && std::abs(p[2] / 255.0f - color.b) < 0.05f;
        }
    }
    return total == 0 ? 0.0f : float(inside) / float(total);
}

// A left click at the centre of an object's rect, through the window's event queue.
void Click(Window& window, const GameObject& object) {
    const auto corners = object.GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    const int x = int((corners[0].x + corners[2].x) / 2);
    const int y = Height - int((corners[0].y + corners[2].y) / 2);
    const Uint32 id = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = id;
    motion.motion.x = x;
    motion.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&motion), 1) << SDL_GetError();
    window.engine->Step(1.0f / 60.0f);
    for (const bool down : {true, false}) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = id;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        window.engine->Step(1.0f / 60.0f);
    }
}

bool Shows(ScreenId screen) {
    const auto controller = Controller();
    return controller && controller->CurrentScreen() == screen;
}

TEST(MenusScreenshotTest, AClickOpensAScreenAndEscapeAndTheGamepadsBComeBack) {
    engine::test::TempDir data;
    engine::test::ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    engine::test::ScopedEnv contentEnv{"SKYREND_CONTENT_DIR", SKYREND_INSTALLED_CONTENT_DIR};
    InputSystem input;  // the window's keys, outliving the engine as in the game
    auto uiSystem = std::make_unique<engine::ui::UiSystem>();
    uiSystem->SetInput(&input);
    OPEN_WINDOW_OR_SKIP(window, std::move(uiSystem));
    window.sdl->AttachInput(input);
    RegisterComposition();
    SceneManager::LoadScene(scenes::Boot);
    ASSERT_TRUE(StepUntil(
        window, [] { return Shows(ScreenId::Home); }, 30))
        << "the boot reaches the home screen";
    GameObject* open = Node("MenusRoot/SafeArea/Menus/HomeScreen/ActionBar/PlayModeButton");
    GameObject* play = Node("MenusRoot/SafeArea/Menus/HomeScreen/ActionBar/PlayButton");
    GameObject* back = Node("MenusRoot/SafeArea/Menus/PlayModeScreen/BackButton");
    ASSERT_TRUE(open && play && back);
    const Color orange{0xf2 / 255.0f, 0x8c / 255.0f, 0x26 / 255.0f, 1};
    const Color slate{0x2c / 255.0f, 0x3e / 255.0f, 0x5c / 255.0f, 1};
    const std::vector<std::uint8_t> home = Capture(window);
    Save(home, "menus-home.png");
    EXPECT_GT(ShareInColor(home, *play, orange), 0.5f) << "Play is drawn";

    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "B");
        Click(window, *open);
        ASSERT_TRUE(StepUntil(
            window, [] { return Shows(ScreenId::PlayMode); }, 5))
            << "the click opens it";
        const std::vector<std::uint8_t> shown = Capture(window);
        Save(shown, escape ? "menus-play-mode.png" : "menus-play-mode-again.png");
        EXPECT_GT(ShareInColor(shown, *back, slate), 0.5f) << "its back button is drawn";
        EXPECT_LT(ShareInColor(shown, *play, orange), 0.05f) << "the home screen is gone";
        if (escape) {
            PressKey(window, SDLK_ESCAPE);
        } else {
            // The gamepad as the window's controller events reach the input system.
            input.QueueGamepadConnected(7, "Pad", GamepadFamily::Xbox, 0);
            window.engine->Step(1.0f / 60.0f);
            input.QueueGamepadButton(7, GamepadButton::East, true);
            window.engine->Step(1.0f / 60.0f);
            input.QueueGamepadButton(7, GamepadButton::East, false);
        }
        ASSERT_TRUE(StepUntil(
            window, [] { return Shows(ScreenId::Home); }, 5))
            << "back to the home screen";
        EXPECT_FALSE(window.engine->QuitRequested()) << "the menus took the back press";
        const std::vector<std::uint8_t> again = Capture(window);
        EXPECT_GT(ShareInColor(again, *play, orange), 0.5f) << "Play is drawn again";
        EXPECT_LT(ShareInColor(again, *back, slate), 0.05f) << "the play-mode screen is gone";
    }
}

}  // namespace
}  // namespace skyrend::app
