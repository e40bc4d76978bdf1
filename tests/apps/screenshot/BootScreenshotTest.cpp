// The game's own boot in a real window: composed as the entry composes it, from the shipped content into a
// fresh data folder, offline. The boot's progress screen and the first frame of the menus are drawn, written
// as PNG for a person to look at, and checked to show something over their background.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/SceneManager.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/UiSystem.h"
#include "skyrend/composition/Composition.h"
#include "support/EngineTestSupport.h"

namespace skyrend::app {
namespace {

using namespace engine;
using namespace engine::screenshot;

// Pixels whose colour differs from the top-left one (the background) by more than a rounding step.
int PixelsOverBackground(const std::vector<std::uint8_t>& pixels) {
    int count = 0;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        int difference = 0;
        for (std::size_t c = 0; c < 3; ++c) difference += std::abs(int(pixels[i + c]) - int(pixels[c]));
        count += difference > 24 ? 1 : 0;
    }
    return count;
}

TEST(BootScreenshotTest, TheOfflineBootShowsItsProgressThenReachesTheMenus) {
    engine::test::TempDir data;
    engine::test::ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    OPEN_WINDOW_OR_SKIP(window, std::make_unique<ui::UiSystem>());  // as the entry configures it
    RegisterComposition();
    SceneManager::LoadScene("Boot");
    for (int i = 0; i < 3; ++i) window.engine->Step(1.0f / 60.0f);
    const std::vector<std::uint8_t> boot = Capture(window);
    Save(boot, "boot-progress.png");
    EXPECT_GT(PixelsOverBackground(boot), 200) << "the progress bar and its labels";

    int frames = 0;
    while (SceneManager::GetActiveScene().GetName() != "Menus" && frames < 900) {
        window.engine->Step(1.0f / 60.0f);
        ++frames;
    }
    ASSERT_EQ(SceneManager::GetActiveScene().GetName(), "Menus") << "after " << frames << " frames";
    const std::vector<std::uint8_t> menus = Capture(window);
    Save(menus, "first-menu.png");
    EXPECT_GT(PixelsOverBackground(menus), 200) << "the title and the start screen's name";
}

}  // namespace
}  // namespace skyrend::app
