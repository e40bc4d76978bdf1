// The menus of the real game in a window. From the home screen a click through the window's event queue
// opens the play-mode screen, Escape (through the queue too) brings the home screen back, and so does the
// gamepad's B. Each screen is written as PNG and probed: the screen shown draws its buttons in their
// colours, the one left draws nothing. At home the profile's pilot lands on its stage: drawn inside the
// stage, on its floor, not at the world's origin. Over the play-mode screen the alias pop-up (opened as
// the menu tutorial opens it) dims the screen; a name typed and OK clicked through the queue start the busy
// spinner, which holds back the gamepad's B; offline nobody answers, so at the API's time-out (on the
// spinner's injected clock) the toast says the service is not available, readable, and Escape goes back.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BuildPaths.h"
#include "WindowSteps.h"
#include "app/scenes/AppScenes.h"
#include "app/scenes/SceneNames.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "localization/catalogue/Loc.h"
#include "skyrend/composition/Composition.h"
#include "support/EngineTestSupport.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/menus/MenuController.h"
#include "ui/overlays/BlockingMessage.h"
#include "ui/overlays/EnterAliasName.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/overlays/OverlaysInstaller.h"
#include "ui/overlays/Spinner.h"
#include "ui/showcase/MenuAvatar.h"
#include "ui/showcase/MenuAvatarView.h"
#include "ui/showcase/MenuPilotStage.h"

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

bool Shows(ScreenId screen) {
    const auto controller = Controller();
    return controller && controller->CurrentScreen() == screen;
}

// The composed game booted to its home screen in a window.
class MenusScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto uiSystem = std::make_unique<engine::ui::UiSystem>();
        uiSystem->SetInput(&input);
        std::string skip;
        window = OpenWindow(skip, std::move(uiSystem));
        SKIP_WITHOUT_DISPLAY(window.engine, skip);
        window.sdl->AttachInput(input);
        RegisterComposition();
        SceneManager::LoadScene(scenes::Boot);
        ASSERT_TRUE(StepUntil(
            window, [] { return Shows(ScreenId::Home); }, 30))
            << "the boot reaches the home screen";
    }

    engine::test::TempDir data;
    engine::test::ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    engine::test::ScopedEnv contentEnv{"SKYREND_CONTENT_DIR", SKYREND_INSTALLED_CONTENT_DIR};
    InputSystem input;  // the window's keys, outliving the engine as in the game
    Window window;
};

TEST_F(MenusScreenshotTest, AClickOpensAScreenAndEscapeAndTheGamepadsBComeBack) {
    GameObject* open = Node("MenusRoot/SafeArea/Menus/HomeScreen/PlayModeButton");
    GameObject* play = Node("MenusRoot/SafeArea/Menus/HomeScreen/PlayButton");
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

Color Scaled(Color c, float by) {
    return {c.r * by, c.g * by, c.b * by, 1.0f};
}

TEST_F(MenusScreenshotTest, APopUpOverAScreenAndTheOfflineTimeOutsToastWhileBackWaitsForTheSpinner) {
    Click(window, *Node("MenusRoot/SafeArea/Menus/HomeScreen/PlayModeButton"));
    ASSERT_TRUE(StepUntil(
        window, [] { return Shows(ScreenId::PlayMode); }, 5));
    GameObject* back = Node("MenusRoot/SafeArea/Menus/PlayModeScreen/BackButton");
    ASSERT_NE(back, nullptr);

    const auto layer = zarvo::ProjectContext::ProjectContainer().Get<ui::OverlayLayer>();
    ASSERT_TRUE(layer && layer->Menus && layer->BusySpinner && layer->Message);
    double now = 0.0;
    layer->BusySpinner->Clock = [&now] { return now; };
    // The menu tutorial's step that asks a new player for a name.
    auto* popup = layer->Menus->Open<ui::EnterAliasName>();
    ASSERT_NE(popup, nullptr);
    window.engine->Step(1.0f / 60.0f);
    const std::vector<std::uint8_t> shown = Capture(window);
    Save(shown, "menus-popup.png");
    GameObject* panel = ui::FindUiNode(popup->GetGameObject(), "Panel");
    ASSERT_NE(panel, nullptr);
    const Color slate{0x2c / 255.0f, 0x3e / 255.0f, 0x5c / 255.0f, 1};
    EXPECT_GT(ShareInColor(shown, *panel, {0x1c / 255.0f, 0x27 / 255.0f, 0x40 / 255.0f, 1}), 0.3f)
        << "the pop-up's panel is drawn";
    // The screen's back button shows through the pop-up's dim (black at 0xa0), so the pop-up is above it.
    EXPECT_GT(ShareInColor(shown, *back, Scaled(slate, 1.0f - 0xa0 / 255.0f)), 0.5f)
        << "dimmed by the pop-up";
    EXPECT_LT(ShareInColor(shown, *back, slate), 0.05f) << "not drawn over the pop-up";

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
