// The menus of the real game in a window. From the home screen a click through the window's event queue
// opens the play-mode screen, Escape (through the queue too) brings the home screen back, and so does the
// gamepad's B. Each screen is written as PNG and probed: the screen shown draws its buttons in their
// colours, the one left draws nothing. At home the profile's pilot lands on its stage: drawn inside the
// stage, on its floor, not at the world's origin. Over the play-mode screen the alias pop-up (opened as
// the menu tutorial opens it) dims the screen; a name typed and OK clicked through the queue start the busy
// spinner, which holds back the gamepad's B; offline nobody answers, so at the API's time-out (on the
// spinner's injected clock) the toast says the service is not available, readable, and Escape goes back.
// A button under the pointer shows the skin's hover state; the message box is drawn over the menus too, and
// every control of the skin from a layout that names almost no style.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "BuildPaths.h"
#include "WindowSteps.h"
#include "app/boot/MessageBox.h"
#include "app/scenes/AppScenes.h"
#include "app/scenes/SceneNames.h"
#include "app/scenes/SceneSignals.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "localization/catalogue/Loc.h"
#include "skyrend/composition/Composition.h"
#include "support/EngineTestSupport.h"
#include "support/menus/MenusWindow.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiLayouts.h"
#include "ui/menus/MenuController.h"
#include "ui/menus/ScreenIds.h"
#include "ui/overlays/BlockingMessage.h"
#include "ui/overlays/EnterAliasName.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/overlays/Spinner.h"
#include "ui/showcase/MenuAvatar.h"
#include "ui/showcase/MenuAvatarView.h"
#include "ui/showcase/MenuBackdrop.h"
#include "ui/showcase/MenuPilotStage.h"

namespace skyrend::app {
namespace {

using namespace engine;
using namespace engine::screenshot;
using skyrend::ui::ScreenId;

using test::Shows;

GameObject* Node(const char* path) {
    return test::MenuNode(path);
}

// The object's screen rect, 4 pixels in from its edges.
test::Box InnerBoxOf(const GameObject& object) {
    return test::BoxOf(object).Inset(4);
}

// The share of an object's rect drawn in `color`'s hue (within 20 degrees, and saturated): the skin shades
// a style's tint (lit rim, gradient face, darker lip), so the hue is what stays.
float ShareInColor(const std::vector<std::uint8_t>& pixels, const GameObject& object, Color color) {
    return test::ShareInHue(pixels, InnerBoxOf(object), test::HueOf(color));
}

// The mean brightness (0..1) of an object's rect.
float Brightness(const std::vector<std::uint8_t>& pixels, const GameObject& object) {
    return test::MeanBrightness(pixels, InnerBoxOf(object));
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

// The share of an object's screen rect drawn light (every channel above 0.6).
float ShareBright(const std::vector<std::uint8_t>& pixels, const GameObject& object) {
    const auto corners = object.GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    int bright = 0;
    int total = 0;
    for (int y = std::max(0, int(corners[0].y)); y < std::min(Height, int(corners[2].y)); ++y) {
        for (int x = std::max(0, int(corners[0].x)); x < std::min(Width, int(corners[2].x)); ++x) {
            const std::uint8_t* p = &pixels[(std::size_t(y) * Width + std::size_t(x)) * 4];
            ++total;
            bright += std::min({p[0], p[1], p[2]}) > 153;
        }
    }
    return total == 0 ? 0.0f : float(bright) / float(total);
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

// The composed game booted to its home screen in a window.
class MenusScreenshotTest : public test::GameWindowTest {};

TEST_F(MenusScreenshotTest, AClickOpensAScreenAndEscapeAndTheGamepadsBComeBack) {
    GameObject* open = Node("MenusRoot/SafeArea/Menus/HomeScreen/ActionBar/PlayModeButton");
    GameObject* play = Node("MenusRoot/SafeArea/Menus/HomeScreen/ActionBar/PlayButton");
    GameObject* back = Node("MenusRoot/SafeArea/Menus/PlayModeScreen/BackButton");
    ASSERT_TRUE(open && play && back);
    const Color orange{0xf2 / 255.0f, 0x8c / 255.0f, 0x26 / 255.0f, 1};
    const Color slate{0x2c / 255.0f, 0x3e / 255.0f, 0x5c / 255.0f, 1};
    const std::vector<std::uint8_t> home = Capture(window);
    Save(home, "menus-home.png");
    EXPECT_GT(ShareInColor(home, *play, orange), 0.5f) << "Play is drawn";
    // The links column at the bottom left: how to play, about and the community page (news only with news).
    for (const char* link : {"HowToPlay", "About", "Community"}) {
        GameObject* button = Node((std::string("MenusRoot/SafeArea/Menus/HomeScreen/Links/") + link).c_str());
        ASSERT_NE(button, nullptr) << link;
        EXPECT_TRUE(button->ActiveInHierarchy()) << link;
        EXPECT_GT(ShareInColor(home, *button, slate), 0.4f) << link << " is drawn";
    }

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
    const std::shared_ptr<IMessageBox> box = test::FromScenes<IMessageBox>();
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
    const std::shared_ptr<ui::UiLayouts> layouts = test::FromScenes<ui::UiLayouts>();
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

// The share of the picture drawn in its most common colour (exact RGB).
float MostCommonColourShare(const std::vector<std::uint8_t>& pixels) {
    std::unordered_map<std::uint32_t, int> counts;
    int most = 0;
    for (std::size_t at = 0; at + 3 < pixels.size(); at += 4) {
        const std::uint32_t rgb =
            std::uint32_t(pixels[at]) << 16 | std::uint32_t(pixels[at + 1]) << 8 | pixels[at + 2];
        most = std::max(most, ++counts[rgb]);
    }
    return pixels.empty() ? 1.0f : float(most) / float(pixels.size() / 4);
}

// The home and the local game stand on the game's own art, the arena backdrop's sky and skyline drawn by
// the menu camera, not on one flat field; the screens' labels stay light over it.
TEST_F(MenusScreenshotTest, TheHomeAndTheLocalGameStandOnTheGamesArt) {
    const auto* backdrop = FindObjectOfType<ui::MenuBackdrop>();
    ASSERT_NE(backdrop, nullptr) << "the menus' roots carry the backdrop";
    ASSERT_NE(backdrop->Root(), nullptr);
    const std::vector<std::uint8_t> home = Capture(window);
    Save(home, "menus-home-backdrop.png");
    EXPECT_LT(MostCommonColourShare(home), 0.5f) << "home";
    zarvo::ProjectContext::ProjectContainer().Get<app::RequestActiveMenuSignal>()->Fire(
        app::ScreenTransitionType::Push, ScreenId::Loopback, nullptr);
    ASSERT_TRUE(StepUntil(
        window, [] { return test::Showing(ScreenId::Loopback); }, 5));
    const std::vector<std::uint8_t> local = Capture(window);
    Save(local, "menus-local-game.png");
    EXPECT_LT(MostCommonColourShare(local), 0.5f) << "local game";
    // Readable: the title and a row's value are drawn light on a ground that stays dark behind them.
    for (const char* label : {"MenusRoot/SafeArea/Menus/LoopbackScreen/Title",
                              "MenusRoot/SafeArea/Menus/LoopbackScreen/Panel/Mode/Value"}) {
        GameObject* text = Node(label);
        ASSERT_NE(text, nullptr) << label;
        EXPECT_GT(ShareBright(local, *text), 0.02f) << label;
        EXPECT_LT(Brightness(local, *text), 0.35f) << label;
    }
}

// The home's top bar and readouts as a player meets them: a click on the valor meter opens the valor road,
// on the season meter the season road (while the season's progress is there; without it the meter is
// shut and stays dark), on the coins or the gems the store; the play shards and the pilot's card do not
// light up under the pointer, and a click on them changes no screen.
TEST_F(MenusScreenshotTest, TheHomesMetersAndBalancesOpenTheirScreensAndItsReadoutsDoNotLightUp) {
    const auto at = [](const char* path) {
        return Node((std::string("MenusRoot/SafeArea/Menus/HomeScreen/") + path).c_str());
    };
    GameObject* season = at("TopBar/ShardMeter");
    ASSERT_NE(season, nullptr);
    const bool seasonOpen = season->GetComponent<engine::ui::Button>()->IsInteractable();
    struct Case {
        const char* node;
        ScreenId opens;
    };
    std::vector<Case> pressables{{"TopBar/Valor", ScreenId::ValorRoad},
                                 {"TopBar/Currency/Gold", ScreenId::Store},
                                 {"TopBar/Currency/Paragon", ScreenId::Store}};
    std::vector<const char*> readouts{"PlayShards"};
    if (seasonOpen)
        pressables.push_back({"TopBar/ShardMeter", ScreenId::SeasonRoad});
    else
        readouts.push_back("TopBar/ShardMeter");
    for (const Case& c : pressables) {
        SCOPED_TRACE(c.node);
        GameObject* node = at(c.node);
        ASSERT_NE(node, nullptr);
        Click(window, *node);
        EXPECT_TRUE(StepUntil(
            window, [&c] { return Shows(c.opens); }, 3))
            << "the click opens its screen";
        zarvo::ProjectContext::ProjectContainer().Get<app::RequestActiveMenuSignal>()->Fire(
            app::ScreenTransitionType::PopToRoot, ScreenId::Home, nullptr);
        ASSERT_TRUE(StepUntil(
            window, [] { return test::Showing(ScreenId::Home); }, 5));
    }
    // The play shards are a readout: drawn flat, not in the bevelled face of the buttons beside them.
    const auto* shards = at("PlayShards")->GetComponent<engine::ui::Image>();
    ASSERT_NE(shards, nullptr);
    EXPECT_EQ(shards->ActiveSprite(), nullptr);
    EXPECT_FALSE(shards->raycastTarget);
    EXPECT_NE(at("ArmoryButton")->GetComponent<engine::ui::Image>()->ActiveSprite(), nullptr);
    Hover(window, nullptr);
    const std::vector<std::uint8_t> rest = Capture(window);
    for (const char* readout : readouts) {
        SCOPED_TRACE(readout);
        GameObject* node = at(readout);
        ASSERT_NE(node, nullptr);
        Hover(window, node);
        EXPECT_NEAR(Brightness(Capture(window), *node), Brightness(rest, *node), 0.01f) << "no hover state";
        Click(window, *node);
        window.engine->Step(1.0f / 60.0f);
        EXPECT_TRUE(Shows(ScreenId::Home)) << ui::ScreenIdName(test::Controller()->CurrentScreen());
    }
}

// The screen rect (pixels, bottom-left origin) of everything drawn at and below `object`.
void DrawnScreenRect(const GameObject& object, const Camera& camera, Rect& rect, bool& any) {
    if (!object.ActiveSelf()) return;
    object.ForEachComponent<Renderer>([&](Renderer& renderer) {
        if (!renderer.IsActiveAndEnabled()) return;
        const Bounds b = renderer.GetBounds();
        const Vector3 low = camera.WorldToScreenPoint(b.center - b.extents);
        const Vector3 high = camera.WorldToScreenPoint(b.center + b.extents);
        if (!any) rect = Rect{low.x, low.y, 0.0f, 0.0f};
        const float x0 = std::min(rect.x, low.x);
        const float y0 = std::min(rect.y, low.y);
        const float x1 = std::max(rect.x + rect.width, high.x);
        const float y1 = std::max(rect.y + rect.height, high.y);
        rect = Rect{x0, y0, x1 - x0, y1 - y0};
        any = true;
    });
    const Transform& t = object.GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i)
        DrawnScreenRect(t.GetChild(i).GetGameObject(), camera, rect, any);
}

TEST_F(MenusScreenshotTest, AtHomeThePilotLandsOnItsStageWithItsWeapon) {
    auto* stage = FindObjectOfType<ui::MenuPilotStage>();
    ASSERT_NE(stage, nullptr) << "the menus' roots carry the stage";
    ASSERT_NE(stage->Showcase, nullptr);
    // While it drops onto the floor the pilot is above its place.
    ASSERT_TRUE(StepUntil(
        window, [stage] { return stage->Landing(); }, 20))
        << "the profile's pilot arrives and lands";
    ASSERT_TRUE(StepUntil(
        window, [stage] { return !stage->Landing(); }, 5))
        << "the landing ends";
    ui::MenuAvatar& pilot = *stage->Showcase->Avatar();
    EXPECT_NE(pilot.Weapon(), nullptr) << "the pilot holds its weapon";
    EXPECT_TRUE(pilot.IsVisible) << "the weapon warped in as the landing ended";

    const Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    const std::vector<std::uint8_t> shot = Capture(window);
    Save(shot, "menus-home-pilot.png");

    Rect drawn{};
    bool any = false;
    DrawnScreenRect(pilot.GetGameObject(), *camera, drawn, any);
    ASSERT_TRUE(any) << "the pilot draws";
    const auto stageCorners =
        stage->GetGameObject().GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    const auto floorCorners = stage->Floor->GetWorldCorners();
    const float cx = drawn.x + drawn.width / 2;
    const float cy = drawn.y + drawn.height / 2;
    EXPECT_GT(cx, stageCorners[0].x);
    EXPECT_LT(cx, stageCorners[2].x);
    EXPECT_GT(cy, stageCorners[0].y);
    EXPECT_LT(drawn.y + drawn.height, stageCorners[2].y) << "the pilot fits the stage";
    EXPECT_NEAR(drawn.y, floorCorners[1].y, 6.0f) << "the pilot stands on the floor";
    EXPECT_GT(drawn.height, 0.4f * (stageCorners[2].y - stageCorners[0].y)) << "the pilot is stage-sized";
    const Vector3 origin = camera->WorldToScreenPoint({0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(origin.x >= drawn.x && origin.x <= drawn.x + drawn.width && origin.y >= drawn.y &&
                 origin.y <= drawn.y + drawn.height)
        << "not at the world's origin";

    // Inside the pilot's rect the picture shows the pilot, not the menus' backdrop.
    const Color backdrop = camera->backgroundColor;
    int inked = 0;
    int total = 0;
    for (int y = std::max(0, int(drawn.y)); y < std::min(Height, int(drawn.y + drawn.height)); ++y) {
        for (int x = std::max(0, int(drawn.x)); x < std::min(Width, int(drawn.x + drawn.width)); ++x) {
            const std::uint8_t* p = &shot[(std::size_t(y) * Width + std::size_t(x)) * 4];
            ++total;
            inked += std::abs(p[0] / 255.0f - backdrop.r) > 0.08f ||
                     std::abs(p[1] / 255.0f - backdrop.g) > 0.08f ||
                     std::abs(p[2] / 255.0f - backdrop.b) > 0.08f;
        }
    }
    ASSERT_GT(total, 0);
    EXPECT_GT(float(inked) / float(total), 0.2f) << "the pilot's pixels are drawn in its rect";
}

// A gamepad's button pressed in one frame and let go in the next, as the window's controller events reach
// the input system.
void PressPad(Window& window, InputSystem& input, GamepadButton button) {
    input.QueueGamepadConnected(7, "Pad", GamepadFamily::Xbox, 0);
    window.engine->Step(1.0f / 60.0f);
    input.QueueGamepadButton(7, button, true);
    window.engine->Step(1.0f / 60.0f);
    input.QueueGamepadButton(7, button, false);
    window.engine->Step(1.0f / 60.0f);
}

// The share of an object's rect whose pixels differ between two pictures (by more than 0.1 in a channel).
float ShareChanged(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after,
                   const GameObject& object) {
    const test::Box box = InnerBoxOf(object);
    int changed = 0;
    int total = 0;
    for (int y = box.bottom; y < box.top; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            const std::size_t at = (std::size_t(y) * Width + std::size_t(x)) * 4;
            ++total;
            changed += std::abs(int(before[at]) - int(after[at])) > 25 ||
                       std::abs(int(before[at + 1]) - int(after[at + 1])) > 25 ||
                       std::abs(int(before[at + 2]) - int(after[at + 2])) > 25;
        }
    }
    return total == 0 ? 0.0f : float(changed) / float(total);
}

// The custom games screen: the create half, the join half and the match settings panel side by side.
TEST_F(MenusScreenshotTest, TheCustomGamesScreenShowsItsMatchSettingsBesideTheCreateAndJoinHalves) {
    zarvo::ProjectContext::ProjectContainer().Get<app::RequestActiveMenuSignal>()->Fire(
        app::ScreenTransitionType::Push, ScreenId::CustomGames, nullptr);
    ASSERT_TRUE(StepUntil(
        window, [] { return Shows(ScreenId::CustomGames); }, 5));
    const std::vector<std::uint8_t> shown = Capture(window);
    Save(shown, "menus-custom-games.png");
    const Color slate{0x2c / 255.0f, 0x3e / 255.0f, 0x5c / 255.0f, 1};
    for (const char* button : {"Settings/Duration/Next", "Settings/Mutator/Previous", "Create/Mode/Next"}) {
        GameObject* node =
            Node((std::string("MenusRoot/SafeArea/Menus/CustomGamesScreen/") + button).c_str());
        ASSERT_NE(node, nullptr) << button;
        EXPECT_GT(ShareInColor(shown, *node, slate), 0.4f) << button << " is drawn";
    }
}

TEST_F(MenusScreenshotTest, APopUpOverAScreenAndTheOfflineTimeOutsToastWhileBackWaitsForTheSpinner) {
    Click(window, *Node("MenusRoot/SafeArea/Menus/HomeScreen/ActionBar/PlayModeButton"));
    ASSERT_TRUE(StepUntil(
        window, [] { return Shows(ScreenId::PlayMode); }, 5));
    GameObject* back = Node("MenusRoot/SafeArea/Menus/PlayModeScreen/BackButton");
    ASSERT_NE(back, nullptr);

    const auto layer = zarvo::ProjectContext::ProjectContainer().Get<ui::OverlayLayer>();
    ASSERT_TRUE(layer && layer->Menus && layer->BusySpinner && layer->Message);
    double now = 0.0;
    layer->BusySpinner->Clock = [&now] { return now; };
    const std::vector<std::uint8_t> before = Capture(window);
    // The menu tutorial's step that asks a new player for a name.
    auto* popup = layer->Menus->Open<ui::EnterAliasName>();
    ASSERT_NE(popup, nullptr);
    window.engine->Step(1.0f / 60.0f);
    const std::vector<std::uint8_t> shown = Capture(window);
    Save(shown, "menus-popup.png");
    GameObject* panel = ui::FindUiNode(popup->GetGameObject(), "Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_GT(ShareChanged(before, shown, *panel), 0.2f) << "the pop-up's panel is drawn";
    // The screen's back button shows through the pop-up's dim, so the pop-up is above it.
    EXPECT_LT(Brightness(shown, *back), Brightness(before, *back) * 0.75f) << "dimmed by the pop-up";

    // A name typed into the field and OK clicked, through the window's queue.
    ASSERT_NE(popup->InputField, nullptr);
    Click(window, popup->InputField->GetGameObject());
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    std::snprintf(text.text.text, sizeof(text.text.text), "%s", "Ace7");
    ASSERT_EQ(SDL_PushEvent(&text), 1) << SDL_GetError();
    window.engine->Step(1.0f / 60.0f);
    EXPECT_NE(popup->InputField->text().find("Ace7"), std::string::npos) << popup->InputField->text();
    ASSERT_NE(popup->OkButton, nullptr);
    Click(window, popup->OkButton->GetGameObject());
    ASSERT_TRUE(layer->BusySpinner->IsSpinning()) << "the request spins over OK";
    PressPad(window, input, GamepadButton::East);
    EXPECT_TRUE(Shows(ScreenId::PlayMode)) << "the busy spinner holds the back press";

    // Offline the request is never answered: the API's time-out ends the wait with a toast.
    now = ui::Spinner::DefaultRequestTimeout + 1.0;
    window.engine->Step(1.0f / 60.0f);
    EXPECT_FALSE(layer->BusySpinner->IsSpinning());
    GameObject* toast = &layer->Message->GetGameObject();
    ASSERT_TRUE(toast->ActiveInHierarchy()) << "the toast shows";
    auto* label = ui::FindUiNode(*toast, "Text")->GetComponent<engine::ui::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), Loc::TranslateOrKey(ui::Spinner::ServiceNotAvailableTerm));
    EXPECT_NE(label->GetText(), ui::Spinner::ServiceNotAvailableTerm) << "a text, not its key";
    const std::vector<std::uint8_t> toasted = Capture(window);
    Save(toasted, "menus-toast.png");
    // Readable: light glyphs on the toast's dark plate, a fair share of its text line and not all of it.
    const float ink = ShareBright(toasted, label->GetGameObject());
    EXPECT_GT(ink, 0.04f) << "the toast's text is drawn";
    EXPECT_LT(ink, 0.5f) << "as glyphs, not a light block";

    PressKey(window, SDLK_ESCAPE);
    ASSERT_TRUE(StepUntil(
        window, [] { return Shows(ScreenId::Home); }, 5))
        << "with the spinner gone Escape goes back (a pop-up that cannot be closed from outside stays)";
    EXPECT_EQ(layer->Menus->OpenMenu(), popup);
    layer->Menus->Close();
}

}  // namespace
}  // namespace skyrend::app
