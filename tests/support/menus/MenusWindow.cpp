/*
 * Boots the composed game in a window and gives tests two ways to look at it: through the live
 * menu objects, and through the pixels of a captured frame. An object's corners become a clamped
 * pixel box, and the probes walk that box over a buffer of four bytes per pixel, Width pixels per
 * row, with row 0 at the bottom. Box edges on the right and top are exclusive, so an empty or
 * inverted box visits no pixels.
 */
#include "support/menus/MenusWindow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/audio/PublishedAudio.h"
#include "app/scenes/AppScenes.h"
#include "app/scenes/SceneNames.h"
#include "apps/screenshot/WindowSteps.h"
#include "engine/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "skyrend/composition/Composition.h"
#include "ui/layout/UiLayoutBuilder.h"

namespace skyrend::test {

using engine::screenshot::Height;
using engine::screenshot::Width;

std::shared_ptr<ui::MenuController> Controller() {
    return FromScenes<ui::MenuController>();
}

ui::MenuView* Screen(ui::ScreenId id) {
    const auto controller = Controller();
    return controller ? controller->GetMenuById(id) : nullptr;
}

// Asks only the controller, so it can hold while the view is not yet visible; Showing checks the
// view itself.
bool Shows(ui::ScreenId id) {
    const auto controller = Controller();
    return controller && controller->CurrentScreen() == id;
}

bool Showing(ui::ScreenId id) {
    // Checked first, so the answer is false while another scene, such as the boot scene, is
    // active.
    if (engine::SceneManager::GetActiveScene().GetName() != app::scenes::Menus) return false;
    ui::MenuView* view = Screen(id);
    return view != nullptr && view->InView() && view->Visible();
}

engine::GameObject* MenuNode(std::string_view path) {
    engine::GameObject* canvas = engine::GameObject::Find(app::MenuCanvasName);
    return canvas != nullptr ? ui::FindUiNode(*canvas, path) : nullptr;
}

bool ClickUntil(engine::screenshot::Window& window, const engine::GameObject& object,
                const std::function<bool()>& done, int attempts, double secondsEach) {
    // Checks `done` before each click, so nothing is clicked once it holds. With the defaults this
    // gives up after about 5 x 3 = 15 seconds of frames.
    for (int i = 0; i < attempts && !done(); ++i) {
        app::Click(window, object);
        if (app::StepUntil(window, done, secondsEach)) return true;
    }
    return done();
}

int Box::Area() const {
    // Clamps each side separately, because two negative sides would multiply to a positive area. A
    // 10 x 10 box inset by 6 has sides of -2 and would otherwise count as 4 pixels.
    return std::max(0, right - left) * std::max(0, top - bottom);
}

Box Box::Inset(int pixels) const {
    return {left + pixels, bottom + pixels, right - pixels, top - pixels};
}

Box BoxOf(const engine::GameObject& object) {
    // The object must have a RectTransform. Corners 0 and 2 are taken as bottom-left and
    // top-right, and their world coordinates as screen pixels, which fits an unrotated rect.
    const auto corners = object.GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    return BoxOf(
        engine::Rect{corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y});
}

Box BoxOf(engine::Rect area) {
    const auto x = [](float v) { return std::clamp(static_cast<int>(std::lround(v)), 0, Width); };
    const auto y = [](float v) { return std::clamp(static_cast<int>(std::lround(v)), 0, Height); };
    // Rounds the far edge itself and not the width, so touching rects share an edge: x 10.4 with
    // width 20.3 gives 10 to 31. A rect wholly outside the frame collapses to area 0.
    return {x(area.x), y(area.y), x(area.x + area.width), y(area.y + area.height)};
}

engine::Color PixelOf(const std::vector<std::uint8_t>& pixels, int x, int y) {
    // Does no bounds check: x must be below Width and y below the frame's height, which boxes from
    // BoxOf ensure.
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
}

std::array<float, 3> Hsv(const std::uint8_t* pixel) {
    const float r = pixel[0] / 255.0f, g = pixel[1] / 255.0f, b = pixel[2] / 255.0f;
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
    // Greys have no hue and report 0, the same as red, so a caller must check saturation to tell
    // them apart. Black also avoids a division by zero here.
    return {hue, max > 0.0f ? range / max : 0.0f, max};
}

float HueOf(engine::Color colour) {
    // Channels must lie in 0..1, as a larger value does not fit the byte. The cast truncates, so
    // 0.5 becomes 127.
    const std::uint8_t pixel[3] = {static_cast<std::uint8_t>(colour.r * 255),
                                   static_cast<std::uint8_t>(colour.g * 255),
                                   static_cast<std::uint8_t>(colour.b * 255)};
    return Hsv(pixel)[0];
}

float Brightness(engine::Color colour) {
    return (colour.r + colour.g + colour.b) / 3.0f;
}

int CountNear(const std::vector<std::uint8_t>& pixels, Box box, engine::Color colour, float tolerance) {
    int count = 0;
    for (int y = box.bottom; y < box.top; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const engine::Color c = PixelOf(pixels, x, y);
            // The comparison is strict, so a tolerance of 0 matches nothing.
            count += std::abs(c.r - colour.r) < tolerance && std::abs(c.g - colour.g) < tolerance &&
                     std::abs(c.b - colour.b) < tolerance;
        }
    return count;
}

float ShareInHue(const std::vector<std::uint8_t>& pixels, Box box, float hue, float reach, float minValue,
                 float minSaturation) {
    int inside = 0;
    for (int y = box.bottom; y < box.top; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const auto [h, saturation, value] =
                Hsv(&pixels[(static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4]);
            // Takes the shorter way round the colour circle: 355 against 10 differs by 345
            // directly but by 15 across 0. `hue` must be given within 0..360.
            const float apart = std::min(std::fabs(h - hue), 360.0f - std::fabs(h - hue));
            inside += apart < reach && saturation > minSaturation && value > minValue;
        }
    return box.Area() == 0 ? 0.0f : static_cast<float>(inside) / static_cast<float>(box.Area());
}

float MeanBrightness(const std::vector<std::uint8_t>& pixels, Box box) {
    float sum = 0.0f;
    for (int y = box.bottom; y < box.top; ++y)
        for (int x = box.left; x < box.right; ++x) sum += Brightness(PixelOf(pixels, x, y));
    // An empty box yields 0, the same as a black one.
    return box.Area() == 0 ? 0.0f : sum / static_cast<float>(box.Area());
}

void GameWindowTest::SetUp() {
    if (_options.GameAudio) audio = app::MakeGameAudio(true);
    auto ui = std::make_unique<engine::ui::UiSystem>();
    ui->SetInput(&input);
    std::string skip;
    window = engine::screenshot::OpenWindow(skip, std::move(ui), _options.GameAudio ? &animation : nullptr);
    // Has to come before the window is used below, since there may be none without a display.
    SKIP_WITHOUT_DISPLAY(window.engine, skip);
    if (_options.WindowInput) window.sdl->AttachInput(input);
    if (_options.GameAudio) app::SetEngineAudio(audio.get());
    // The composition is registered before the boot scene loads, so that the scene finds it.
    app::RegisterComposition();
    engine::SceneManager::LoadScene(app::scenes::Boot);
    // A fatal failure here keeps GoogleTest from running the test body, so tests can rely on the
    // home screen being up.
    ASSERT_TRUE(app::StepUntil(
        window, [] { return Showing(ui::ScreenId::Home); }, BootLimitSeconds))
        << "the boot reaches the home screen";
}

}  // namespace skyrend::test
