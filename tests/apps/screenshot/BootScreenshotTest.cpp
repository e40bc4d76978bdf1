// The game's own boot in a real window: composed as the entry composes it, from the shipped content into a
// fresh data folder, offline. The boot's progress screen and the first frame of the menus are drawn, written
// as PNG for a person to look at, and checked: the progress bar sits inside the window with its fill at the
// boot's first progress, the title is drawn whole above it in English (the term's text, not its key), and
// the menus show over their background.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/boot/BootView.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "localization/package/LocalizationPackage.h"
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

struct Rgb {
    int r, g, b;
};

Rgb At(const std::vector<std::uint8_t>& pixels, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
}

// The bar's orange fill and its dark blue-grey track, with room for blending at the edges.
bool IsFill(Rgb c) {
    return c.r > 200 && c.g > 110 && c.g < 190 && c.b < 80;
}
bool IsTrack(Rgb c) {
    return std::abs(c.r - 38) < 14 && std::abs(c.g - 38) < 14 && std::abs(c.b - 51) < 14;
}
// Label text: light and grey (the labels are white).
bool IsText(Rgb c) {
    return c.r > 140 && c.g > 140 && c.b > 140;
}

// What the progress screen shows, measured on its picture (rows bottom first).
struct ProgressPicture {
    int barRow = -1;  // the row through the bar with the most fill
    int barLeft = -1, barRight = -1;
    int fillRight = -1;
    int textPixels = 0;  // above the bar
    int textLeft = Width, textRight = -1, textTop = -1;
};

ProgressPicture Measure(const std::vector<std::uint8_t>& pixels) {
    ProgressPicture p;
    int most = 0;
    for (int y = 0; y < Height; ++y) {
        int count = 0;
        for (int x = 0; x < Width; ++x) count += IsFill(At(pixels, x, y)) ? 1 : 0;
        if (count > most) {
            most = count;
            p.barRow = y;
        }
    }
    if (p.barRow < 0) return p;
    for (int x = 0; x < Width; ++x) {
        const Rgb c = At(pixels, x, p.barRow);
        if (!IsFill(c) && !IsTrack(c)) continue;
        if (p.barLeft < 0) p.barLeft = x;
        p.barRight = x;
    }
    for (int x = p.barLeft; x < Width && IsFill(At(pixels, x, p.barRow)); ++x) p.fillRight = x;
    // The title and description lie above the bar; the bar is a few rows high.
    for (int y = p.barRow + 12; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            if (!IsText(At(pixels, x, y))) continue;
            ++p.textPixels;
            p.textLeft = std::min(p.textLeft, x);
            p.textRight = std::max(p.textRight, x);
            p.textTop = std::max(p.textTop, y);
        }
    }
    return p;
}

// The bar lies inside the window with its fill covering `progress` of it (pixels inside the fill are
// bar-coloured, pixels just past it are the track's), and the title is drawn whole above it, centred.
void ExpectProgressScreen(const std::vector<std::uint8_t>& picture, float progress) {
    const ProgressPicture p = Measure(picture);
    ASSERT_GE(p.barRow, 0) << "no bar fill drawn";
    EXPECT_LT(p.barRow, Height / 2) << "the bar sits in the lower half";
    EXPECT_GT(p.barLeft, 0) << "the bar starts inside the window";
    EXPECT_LT(p.barRight, Width - 1) << "the bar ends inside the window";
    const int barWidth = p.barRight - p.barLeft + 1;
    EXPECT_LT(barWidth, Width * 3 / 4);
    EXPECT_GT(barWidth, Width / 4);
    const double share = double(p.fillRight - p.barLeft + 1) / barWidth;
    EXPECT_NEAR(share, progress, 0.03)
        << "fill " << p.barLeft << ".." << p.fillRight << " of " << p.barLeft << ".." << p.barRight;
    const auto past = [&](float at) {
        return p.barLeft + static_cast<int>(at * static_cast<float>(barWidth));
    };
    EXPECT_TRUE(IsFill(At(picture, past(progress - 0.05f), p.barRow))) << "inside the fill";
    EXPECT_TRUE(IsTrack(At(picture, past(progress + 0.05f), p.barRow))) << "just past the fill";
    EXPECT_GT(p.textPixels, 40) << "the title's text";
    EXPECT_GT(p.textLeft, 1) << "not clipped at the left edge";
    EXPECT_LT(p.textRight, Width - 2) << "not clipped at the right edge";
    EXPECT_LT(p.textTop, Height - 1);
    EXPECT_NEAR((p.textLeft + p.textRight) / 2.0, Width / 2.0, Width / 8.0) << "centred";
}

TEST(BootScreenshotTest, TheFirstStepFillsATenthOfTheBarUnderTheWholeTitle) {
    OPEN_WINDOW_OR_SKIP(window, std::make_unique<ui::UiSystem>());
    BootView& view = BootView::Build();
    view.UpdateProgress("Connecting", "", 0.1f);
    const std::vector<std::uint8_t> picture = Capture(window);
    Save(picture, "boot-progress-first-step.png");
    ExpectProgressScreen(picture, 0.1f);
}

TEST(BootScreenshotTest, TheOfflineBootShowsItsProgressThenReachesTheMenus) {
    engine::test::TempDir data;
    engine::test::ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    OPEN_WINDOW_OR_SKIP(window, std::make_unique<ui::UiSystem>());  // as the entry configures it
    RegisterComposition();
    SceneManager::LoadScene("Boot");
    // The first frame that shows progress (offline the boot passes its first steps within one frame). What
    // a frame draws is the state its routines leave, so the bar's value is read after the captured frame.
    std::vector<std::uint8_t> boot;
    float progress = 0.0f;
    std::string title;
    for (int i = 0; i < 10 && progress <= 0.0f; ++i) {
        boot = Capture(window);
        const BootView* view = FindObjectOfType<BootView>();
        ASSERT_NE(view, nullptr);
        progress = view->ProgressBar->value();
        title = view->TitleText->GetText();
    }
    Save(boot, "boot-progress.png");
    EXPECT_GT(PixelsOverBackground(boot), 200) << "the progress bar and its labels";
    ASSERT_GT(progress, 0.0f);
    ASSERT_LT(progress, 1.0f) << "a fill that ends inside the bar";
    ExpectProgressScreen(boot, progress);
    // The title read from the language file itself, apart from the composed game's package.
    localization::LocalizationPackage english;
    ASSERT_TRUE(english.LoadLanguageFile(Application::ContentPath() / "Localization" / "en.lang").Ok());
    EXPECT_EQ(title, english.GetTermText("boot.generatingassets").value_or("(no such term)"));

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
