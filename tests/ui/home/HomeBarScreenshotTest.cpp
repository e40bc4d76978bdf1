// The home screen's action bar of the composed game in a window: the play-mode button with the chosen
// mode's icon, and the play button's hint of the gamepad's accept, hidden on the desktop, drawn once a pad
// is the active input and redrawn in the other glyph style when the icon setting changes. The frames are
// written as PNG and probed.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "apps/screenshot/WindowSteps.h"
#include "data/caches/UserSettingsData.h"
#include "engine/GameObject.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/Graphic.h"
#include "foundation/di/ProjectContext.h"
#include "support/menus/MenusWindow.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/widgets/BindingIcons.h"

namespace skyrend::app {
namespace {

using namespace engine;
using namespace engine::screenshot;
using skyrend::ui::ScreenId;
using test::Shows;

class HomeBarScreenshotTest : public test::GameWindowTest {};

TEST_F(HomeBarScreenshotTest, TheModeButtonShowsItsIconAndThePlayButtonTheCurrentDevicesHint) {
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    ASSERT_TRUE(Shows(ScreenId::Home));
    GameObject* home = test::MenuNode("MenusRoot/SafeArea/Menus/HomeScreen");
    ASSERT_NE(home, nullptr);
    StepUntil(
        window, [] { return false; }, 1.0);

    // The stored mode is versus: its icon, drawn in amber at the mode button's left.
    const std::vector<std::uint8_t> desktop = Capture(window);
    Save(desktop, "home-bar-desktop.png");
    GameObject* versus = ui::FindUiNode(*home, "ActionBar/PlayModeButton/VersusIcon");
    ASSERT_NE(versus, nullptr);
    EXPECT_TRUE(versus->ActiveInHierarchy());
    EXPECT_FALSE(ui::FindUiNode(*home, "ActionBar/PlayModeButton/SurvivalIcon")->ActiveSelf());
    const test::Box icon = test::BoxOf(*versus);
    ASSERT_GT(icon.Area(), 0);
    const engine::Color amber{1.0f, 0.82f, 0.48f, 1.0f};
    EXPECT_GT(test::ShareInHue(desktop, icon, test::HueOf(amber), 15.0f), 0.1f);

    // The play button's hint: none on the desktop.
    auto* hint = ui::At<ui::MenuHint>(home, "ActionBar/PlayButton");
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(hint->Icon, nullptr);
    ui::BindingIconUI& glyph = *hint->Icon;
    ASSERT_NE(glyph.Image, nullptr);
    EXPECT_FALSE(glyph.Image->IsEnabled()) << "the desktop shows no gamepad hint";
    const test::Box hintBox = test::BoxOf(glyph.Image->GetGameObject());
    ASSERT_GT(hintBox.Area(), 0);
    const float bare = test::MeanBrightness(desktop, hintBox);

    // A pad becomes the active input: the accept glyph of its style is drawn over the button.
    input.QueueGamepadConnected(1, "Pad", GamepadFamily::Xbox, 0);
    StepUntil(
        window, [] { return false; }, 0.3);
    input.QueueGamepadButton(1, GamepadButton::DpadDown, true);
    StepUntil(
        window, [&] { return glyph.Image->IsEnabled(); }, 3.0);
    input.QueueGamepadButton(1, GamepadButton::DpadDown, false);
    StepUntil(
        window, [] { return false; }, 0.5);
    ASSERT_TRUE(glyph.Image->IsEnabled()) << "the pad is the active input";
    const auto xboxSprite = glyph.Image->sprite;
    ASSERT_TRUE(xboxSprite);
    const std::vector<std::uint8_t> pad = Capture(window);
    Save(pad, "home-bar-pad.png");
    EXPECT_GT(std::abs(test::MeanBrightness(pad, hintBox) - bare), 0.04f) << "the glyph is drawn";

    // The icon setting switches the style: another glyph for the same action.
    const auto settings = project.Get<data::UserSettingsData>();
    const auto changed = project.Get<ui::GamePadIconSettingChangedSignal>();
    ASSERT_TRUE(settings && changed);
    settings->ControllerSetttings.GamepadIconSetting = data::GamePadIconSetting::PlayStation;
    changed->Fire(data::GamePadIconSetting::PlayStation);
    StepUntil(
        window, [] { return false; }, 0.5);
    EXPECT_TRUE(glyph.Image->IsEnabled());
    EXPECT_NE(glyph.Image->sprite, xboxSprite);
    const std::vector<std::uint8_t> styled = Capture(window);
    Save(styled, "home-bar-pad-styled.png");
    int differing = 0;
    for (int y = hintBox.bottom; y < hintBox.top; ++y)
        for (int x = hintBox.left; x < hintBox.right; ++x) {
            const engine::Color a = test::PixelOf(pad, x, y);
            const engine::Color b = test::PixelOf(styled, x, y);
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.2f) ++differing;
        }
    EXPECT_GT(differing, hintBox.Area() / 20) << "the other style's glyph is drawn";
    settings->ControllerSetttings.GamepadIconSetting = data::GamePadIconSetting::AutoDetect;
}

}  // namespace
}  // namespace skyrend::app
