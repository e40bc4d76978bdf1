#pragma once
// The menus' window tests' common ground: a fixture that opens a window and boots the composed game to
// its home screen, the menus' controller and screens found in the open scenes, and probes of a captured
// frame over an object's screen rect. The skin shades a style's tint, so probes read a hue, or closeness
// to a colour, within a tolerance rather than exact pixels.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "BuildPaths.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Geometry.h"
#include "engine/animation/AnimationSlot.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "foundation/di/SceneContext.h"
#include "support/EngineTestSupport.h"
#include "support/OpenScenes.h"
#include "ui/menus/MenuController.h"

namespace skyrend::test {

std::shared_ptr<ui::MenuController> Controller();
// The menus' screen `id`; nullptr without the menus or the screen.
ui::MenuView* Screen(ui::ScreenId id);
// The controller's current screen is `id`.
bool Shows(ui::ScreenId id);
// The "Menus" scene is active and screen `id` is in view and visible.
bool Showing(ui::ScreenId id);
// The object at `path` below the menus' canvas; nullptr when there is none.
engine::GameObject* MenuNode(std::string_view path);

// Clicks `object` until `done` holds: a click on a loaded machine can land while the screen still settles
// and be lost. At most `attempts` clicks, each given `secondsEach` of frames.
bool ClickUntil(engine::screenshot::Window& window, const engine::GameObject& object,
                const std::function<bool()>& done, int attempts = 5, double secondsEach = 3.0);

// A screen rect in pixels of the captured frame (bottom-left origin), clamped to the frame.
struct Box {
    int left = 0, bottom = 0, right = 0, top = 0;
    int Area() const;
    int CentreX() const { return (left + right) / 2; }
    int CentreY() const { return (bottom + top) / 2; }
    // `pixels` in from every edge.
    Box Inset(int pixels) const;
};
Box BoxOf(const engine::GameObject& object);
// A screen rect in pixels (bottom-left origin), clamped to the frame.
Box BoxOf(engine::Rect area);

engine::Color PixelOf(const std::vector<std::uint8_t>& pixels, int x, int y);
// Hue in degrees, saturation and value of an RGBA pixel.
std::array<float, 3> Hsv(const std::uint8_t* pixel);
float HueOf(engine::Color colour);
float Brightness(engine::Color colour);

// The pixels of `box` within `tolerance` of `colour` in every channel.
int CountNear(const std::vector<std::uint8_t>& pixels, Box box, engine::Color colour, float tolerance);
// The share of `box` drawn within `reach` degrees of `hue`, saturated (above `minSaturation`) and lit
// (above `minValue`).
float ShareInHue(const std::vector<std::uint8_t>& pixels, Box box, float hue, float reach = 20.0f,
                 float minValue = 0.24f, float minSaturation = 0.25f);
// The mean brightness (0..1) of `box`.
float MeanBrightness(const std::vector<std::uint8_t>& pixels, Box box);

// The composed game booted to its home screen in a window, on a data folder of its own and the installed
// content; skipped without a display. With `GameAudio` the game's (silent) audio plays and an animation
// system runs the menus' animators; with `WindowInput` the window's own events reach the input system.
class GameWindowTest : public ::testing::Test {
protected:
    struct Options {
        bool GameAudio = false;
        bool WindowInput = true;
    };
    static constexpr double BootLimitSeconds = 60.0;

    explicit GameWindowTest(Options options) : _options(options) {}
    GameWindowTest() : GameWindowTest(Options{}) {}

    void SetUp() override;

    engine::test::TempDir data;
    engine::test::ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    engine::test::ScopedEnv contentEnv{"SKYREND_CONTENT_DIR", SKYREND_INSTALLED_CONTENT_DIR};
    std::unique_ptr<engine::AudioSystem> audio;
    engine::AnimationSystem animation;
    engine::InputSystem input;  // the window's keys, outliving the engine as in the game
    engine::screenshot::Window window;

private:
    Options _options;
};

}  // namespace skyrend::test
