// The menus of the real game in a window: from the home screen a click through the window's event queue
// opens the play-mode screen, Escape (through the queue too) brings the home screen back, and so does the
// gamepad's B. Each screen is written as PNG and probed: the screen shown draws its buttons in their
// colours, the one left draws nothing; a button under the pointer shows the skin's hover state. The message
// box is drawn over the menus too, and every control of the skin from a layout that names almost no style.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "BuildPaths.h"
#include "WindowSteps.h"
#include "app/boot/MessageBox.h"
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
#include "ui/layout/UiLayouts.h"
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

// The object's screen rect in screen pixels (bottom-left origin), 4 pixels in from its edges.
struct PixelBox {
    int x0, y0, x1, y1;
};
PixelBox BoxOf(const GameObject& object) {
    const auto corners = object.GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    return {std::max(0, int(corners[0].x) + 4), std::max(0, int(corners[0].y) + 4),
            std::min(Width, int(corners[2].x) - 4), std::min(Height, int(corners[2].y) - 4)};
}

// Hue in degrees, saturation and value of a pixel.
std::array<float, 3> Hsv(const std::uint8_t* p) {
    const float r = p[0] / 255.0f, g = p[1] / 255.0f, b = p[2] / 255.0f;
    const float max = std::max({r, g, b}), min = std::min({r, g, b}), range = max - min;
    float hue = 0.0f;
    if (range > 0.0f) {
        if (max == r)
            hue = 60.0f * std::fmod((g - b) / range + 6.0f, 6.0f);
        else if (max == g)
            hue = 60.0f * ((b - r) / range + 2.0f);
        else
            hue = 60.0f * ((r - g) / range + 4.0f);
    }
    return {hue, max > 0.0f ? range / max : 0.0f, max};
}

// The share of an object's rect drawn in `color`'s hue (within 20 degrees, and saturated): the skin shades
// a style's tint (lit rim, gradient face, darker lip), so the hue is what stays.
float ShareInColor(const std::vector<std::uint8_t>& pixels, const GameObject& object, Color color) {
    const std::uint8_t target[3] = {std::uint8_t(color.r * 255), std::uint8_t(color.g * 255),
                                    std::uint8_t(color.b * 255)};
    const float hue = Hsv(target)[0];
    const PixelBox box = BoxOf(object);
    int inside = 0;
    int total = 0;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            const auto [h, sat, value] = Hsv(&pixels[(std::size_t(y) * Width + std::size_t(x)) * 4]);
            const float apart = std::min(std::fabs(h - hue), 360.0f - std::fabs(h - hue));
            ++total;
            inside += apart < 20.0f && sat > 0.25f && value > 0.24f;
        }
    }
    return total == 0 ? 0.0f : float(inside) / float(total);
}

// The mean brightness (0..1) of an object's rect.
float Brightness(const std::vector<std::uint8_t>& pixels, const GameObject& object) {
    const PixelBox box = BoxOf(object);
    double sum = 0.0;
    int total = 0;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            const std::uint8_t* p = &pixels[(std::size_t(y) * Width + std::size_t(x)) * 4];
            sum += (p[0] + p[1] + p[2]) / (3.0 * 255.0);
            ++total;
        }
    }
    return total == 0 ? 0.0f : float(sum / total);
}

// Moves the pointer to the centre of an object's rect (or off every button), through the window's queue.
void Hover(Window& window, const GameObject* object) {
    int x = 2;
    int y = 2;
    if (object != nullptr) {
        const auto corners = object->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
        x = int((corners[0].x + corners[2].x) / 2);
        y = Height - int((corners[0].y + corners[2].y) / 2);
    }
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    motion.motion.x = x;
    motion.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&motion), 1) << SDL_GetError();
    window.engine->Step(1.0f / 60.0f);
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

// Every control of the skin in one layout that names almost no style (as other screens' layouts do): the
// top bar, a panel, buttons (default, primary, disabled and the pressed sprite), tabs, check boxes on and
// off, a slider, an input field and a toast.
nlohmann::json SkinSheet() {
    using nlohmann::json;
    const auto rect = [](float x, float y, float w, float h) {
        return json{{"Position", {x, y}}, {"Size", {w, h}}};
    };
    const auto label = [&rect](const char* text, float w, float h) {
        return json{{"Name", "Label"},
                    {"Rect", rect(0, 0, w, h)},
                    {"Components",
                     {{{"$type", "Text"}, {"Text", text}, {"Size", 30}, {"Alignment", "MiddleCenter"}}}}};
    };
    const auto button = [&](const char* name, float x, json fields) {
        fields["$type"] = "Button";
        return json{{"Name", name},
                    {"Rect", rect(x, 250, 300, 80)},
                    {"Components", {{{"$type", "Image"}}, fields}},
                    {"Children", {label(name, 300, 80)}}};
    };
    const auto tab = [&](const char* name, float x, bool on) {
        return json{
            {"Name", name},
            {"Rect", rect(x, 110, 260, 70)},
            {"Components",
             {{{"$type", "Image"}},
              {{"$type", "Toggle"},
               {"Style", "Tab"},
               {"IsOn", on},
               {"Graphic", std::string("Panel/Tabs/") + name + "/Mark"},
               {"Group", "Panel/Tabs"}}}},
            {"Children",
             {label(name, 260, 70),
              {{"Name", "Mark"},
               {"Rect",
                {{"AnchorMin", {0.2, 0}}, {"AnchorMax", {0.8, 0}}, {"Pivot", {0.5, 0}}, {"Size", {0, 10}}}},
               {"Components", {{{"$type", "Image"}}}}}}}};
    };
    const auto check = [&](const char* name, float x, bool on) {
        return json{
            {"Name", name},
            {"Rect", rect(x, -20, 60, 60)},
            {"Components",
             {{{"$type", "Image"}},
              {{"$type", "Toggle"}, {"IsOn", on}, {"Graphic", std::string("Panel/") + name + "/Check"}}}},
            {"Children",
             {{{"Name", "Check"}, {"Rect", rect(0, 0, 48, 48)}, {"Components", {{{"$type", "Image"}}}}}}}};
    };
    json panel = {
        {"Name", "Panel"},
        {"Rect", rect(0, -40, 1500, 760)},
        {"Components", {{{"$type", "Image"}}}},
        {"Children",
         {button("Normal", -510, {}),
          button("Primary", -170, {{"Style", "Primary"}}),
          button("Disabled", 170, {{"Interactable", false}}),
          {{"Name", "Pressed"},
           {"Rect", rect(510, 250, 300, 80)},
           {"Components", {{{"$type", "Image"}, {"Style", "Button"}, {"Sprite", "Skin/ButtonPressed"}}}},
           {"Children", {label("Pressed", 300, 80)}}},
          {{"Name", "Tabs"},
           {"Rect", rect(0, 0, 0, 0)},
           {"Components", {{{"$type", "ToggleGroup"}}}},
           {"Children", {tab("Weapons", -280, true), tab("Pilots", 0, false), tab("Perks", 280, false)}}},
          {{"Name", "TabLine"},
           {"Rect", rect(0, 74, 1400, 4)},
           {"Components", {{{"$type", "Image"}, {"Style", "Flat"}, {"Color", "#8098d0"}}}}},
          check("On", -100, true),
          check("Off", 100, false),
          {{"Name", "Slider"},
           {"Rect", rect(0, -140, 900, 40)},
           {"Components",
            {{{"$type", "Image"}},
             {{"$type", "Slider"},
              {"Fill", "Panel/Slider/Fill"},
              {"Handle", "Panel/Slider/Handle"},
              {"Value", 0.6}}}},
           {"Children",
            {{{"Name", "Fill"}, {"Rect", rect(0, 0, 0, 0)}, {"Components", {{{"$type", "Image"}}}}},
             {{"Name", "Handle"}, {"Rect", rect(0, 0, 64, 64)}, {"Components", {{{"$type", "Image"}}}}}}}},
          {{"Name", "Field"},
           {"Rect", rect(0, -250, 700, 80)},
           {"Components", {{{"$type", "Image"}}, {{"$type", "InputField"}, {"Text", "Panel/Field/Text"}}}},
           {"Children",
            {{{"Name", "Text"},
              {"Fill", true},
              {"Components",
               {{{"$type", "Text"},
                 {"Text", "Pilot name"},
                 {"Size", 32},
                 {"Alignment", "MiddleCenter"}}}}}}}}}}};
    return {{"Name", "SkinSheet"},
            {"Root",
             {{"Name", "SkinSheet"},
              {"Fill", true},
              {"Components", {{{"$type", "Image"}}}},
              {"Children",
               {{{"Name", "TopBar"},
                 {"Rect",
                  {{"AnchorMin", {0, 1}}, {"AnchorMax", {1, 1}}, {"Pivot", {0.5, 1}}, {"Size", {0, 110}}}},
                 {"Components", {{{"$type", "Image"}, {"Style", "TopBar"}}}}},
                panel,
                {{"Name", "Toast"},
                 {"Rect", rect(0, -470, 900, 90)},
                 {"Components", {{{"$type", "Image"}, {"Style", "Toast"}}}},
                 {"Children", {label("Match found", 900, 90)}}}}}}}};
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
    GameObject* open = Node("MenusRoot/SafeArea/Menus/HomeScreen/PlayModeButton");
    GameObject* play = Node("MenusRoot/SafeArea/Menus/HomeScreen/PlayButton");
    GameObject* back = Node("MenusRoot/SafeArea/Menus/PlayModeScreen/BackButton");
    ASSERT_TRUE(open && play && back);
    const Color orange{0xf2 / 255.0f, 0x8c / 255.0f, 0x26 / 255.0f, 1};
    const Color slate{0x2c / 255.0f, 0x3e / 255.0f, 0x5c / 255.0f, 1};
    const std::vector<std::uint8_t> home = Capture(window);
    Save(home, "menus-home.png");
    EXPECT_GT(ShareInColor(home, *play, orange), 0.5f) << "Play is drawn";

    // The skin's states: under the pointer a button shows its hover sprite, lit brighter than at rest.
    Hover(window, play);
    const std::vector<std::uint8_t> hovered = Capture(window);
    Save(hovered, "menus-home-hover.png");
    EXPECT_GT(Brightness(hovered, *play), Brightness(home, *play) + 0.03f)
        << "Play lights up under the pointer";
    EXPECT_GT(ShareInColor(hovered, *play, orange), 0.5f) << "in its own colour";
    Hover(window, nullptr);
    EXPECT_NEAR(Brightness(Capture(window), *play), Brightness(home, *play), 0.01f) << "and rests again";

    // The message box over the menus, in the skin's popup panel with its primary and secondary buttons.
    std::shared_ptr<IMessageBox> box;
    for (zarvo::SceneContext* context : FindObjectsOfType<zarvo::SceneContext>())
        if (context->GetContainer() != nullptr && !box) box = context->GetContainer()->Get<IMessageBox>();
    if (box) {
        box->Show("Leave the squad?", "Your squad will go on without you.", MessageBoxType::ConfirmCancelX,
                  "Leave", "Stay", {}, {}, false);
        Save(Capture(window), "menus-message-box.png");
        box->Close();
        window.engine->Step(1.0f / 60.0f);
    }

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

    // The skin's controls over the menus, from a layout that leaves the look to the skin.
    std::shared_ptr<ui::UiLayouts> layouts;
    for (zarvo::SceneContext* context : FindObjectsOfType<zarvo::SceneContext>())
        if (context->GetContainer() != nullptr && !layouts)
            layouts = context->GetContainer()->Get<ui::UiLayouts>();
    ASSERT_NE(layouts, nullptr);
    ASSERT_TRUE(layouts->Add(SkinSheet()));
    GameObject* sheet = layouts->Instantiate("SkinSheet", GameObject::Find(MenuCanvasName)->GetTransform());
    ASSERT_NE(sheet, nullptr);
    Hover(window, nullptr);
    const std::vector<std::uint8_t> controls = Capture(window);
    Save(controls, "menus-skin.png");
    const auto part = [sheet](const char* path) { return ui::FindUiNode(*sheet, path); };
    const Color amber{0xff / 255.0f, 0xb0 / 255.0f, 0x3e / 255.0f, 1};
    EXPECT_LT(Brightness(controls, *part("Panel/Disabled")),
              Brightness(controls, *part("Panel/Normal")) - 0.03f)
        << "a disabled button is dimmed";
    EXPECT_GT(ShareInColor(controls, *part("Panel/Primary"), amber), 0.5f) << "the primary button is amber";
    EXPECT_GT(ShareInColor(controls, *part("Panel/On"), amber),
              ShareInColor(controls, *part("Panel/Off"), amber) + 0.1f)
        << "a check box that is on shows its mark";
    EXPECT_GT(ShareInColor(controls, *part("Panel/Slider"), amber), 0.3f)
        << "the slider's fill up to its value";
    Object::Destroy(*sheet);
}

}  // namespace
}  // namespace skyrend::app
