// The game's own boot in a real window: composed as the entry composes it, from the shipped content into a
// fresh data folder, offline; and its progress screen built alone from the shipped layout. The boot's
// progress screen and the first frame of the menus are drawn, written as PNG for a person to look at, and
// checked: the progress bar sits inside the window with its fill at the boot's first progress, the title is
// drawn whole above it in English (the term's text, not its key), and the menus show over their background.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "WindowSteps.h"
#include "app/boot/BootLoader.h"
#include "app/boot/BootView.h"
#include "app/boot/MessageBox.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/Container.h"
#include "foundation/di/ProjectContext.h"
#include "localization/package/LocalizationPackage.h"
#include "skyrend/composition/Composition.h"
#include "support/EngineTestSupport.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/layout/UiLayouts.h"
#include "ui/overlays/BootScreen.h"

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
    OPEN_WINDOW_OR_SKIP(window, std::make_unique<engine::ui::UiSystem>());
    zarvo::Container none;  // the shipped layouts, with no services around them
    BootView* view = skyrend::ui::BuildBootView(*skyrend::ui::OverlayLayouts(none));
    ASSERT_NE(view, nullptr) << "the boot screen's layout";
    view->UpdateProgress("Connecting", "", 0.1f);
    const std::vector<std::uint8_t> picture = Capture(window);
    Save(picture, "boot-progress-first-step.png");
    ExpectProgressScreen(picture, 0.1f);
}

TEST(BootScreenshotTest, TheOfflineBootShowsItsProgressThenReachesTheMenus) {
    engine::test::TempDir data;
    engine::test::ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    OPEN_WINDOW_OR_SKIP(window, std::make_unique<engine::ui::UiSystem>());  // as the entry configures it
    RegisterComposition();
    SceneManager::LoadScene("Boot");
    // The first frame that shows progress (offline the boot passes its first steps within one frame). What
    // a frame draws is the state its routines leave, so the bar's value is read after the captured frame.
    // The view is built with the scene's container, as the boot loader is: in the first frame after the
    // scene, the frame that first draws it.
    std::vector<std::uint8_t> boot;
    float progress = 0.0f;
    std::string title;
    const BootView* view = nullptr;
    for (int i = 0; i < 10 && progress <= 0.0f; ++i) {
        boot = Capture(window);
        view = FindObjectOfType<BootView>();
        if (view == nullptr) continue;
        progress = view->ProgressBar->value();
        title = view->TitleText->GetText();
    }
    ASSERT_NE(view, nullptr) << "the boot screen";
    EXPECT_EQ(view->GetGameObject().GetScene().GetName(), "Boot") << "an object of the boot scene";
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

// The pixels inside an overlay object's rect (screen pixels, bottom-left origin, as the capture's rows) that
// pass `test`.
int CountIn(const std::vector<std::uint8_t>& pixels, const GameObject& object,
            const std::function<bool(Rgb)>& test) {
    const auto corners = object.GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    int count = 0;
    for (int y = std::max(0, int(corners[0].y)); y < std::min(Height, int(corners[2].y)); ++y) {
        for (int x = std::max(0, int(corners[0].x)); x < std::min(Width, int(corners[2].x)); ++x)
            count += test(At(pixels, x, y)) ? 1 : 0;
    }
    return count;
}

bool Near(Rgb c, Color want, int tolerance) {
    return std::abs(c.r - int(want.r * 255)) <= tolerance && std::abs(c.g - int(want.g * 255)) <= tolerance &&
           std::abs(c.b - int(want.b * 255)) <= tolerance;
}

// A shade of `tint` (the skin's sprites are greys the tint colours: lit rim, darker body), within
// `tolerance` of tint × k for some k between 0.25 and 1.
bool ShadeOf(Rgb c, Color tint, int tolerance) {
    const float t[3] = {tint.r * 255, tint.g * 255, tint.b * 255};
    const float dot = c.r * t[0] + c.g * t[1] + c.b * t[2];
    const float k = dot / (t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
    return k >= 0.25f && k <= 1.02f && std::abs(c.r - k * t[0]) <= tolerance &&
           std::abs(c.g - k * t[1]) <= tolerance && std::abs(c.b - k * t[2]) <= tolerance;
}

// The installed content with its "data" bundle damaged: the boot opens that bundle, so its download fails.
void CopyContentWithADamagedBundle(const std::filesystem::path& to) {
    std::filesystem::copy(SKYREND_INSTALLED_CONTENT_DIR, to, std::filesystem::copy_options::recursive);
    const std::filesystem::path bundle = to / "AssetBundles" / "data";
    ASSERT_TRUE(std::filesystem::exists(bundle)) << bundle;
    const auto size = std::filesystem::file_size(bundle);
    std::fstream file(bundle, std::ios::in | std::ios::out | std::ios::binary);
    for (std::uintmax_t at = 0; at < size; at += 97) {
        file.seekp(static_cast<std::streamoff>(at));
        file.put(static_cast<char>(0xA5));
    }
}

TEST(BootScreenshotTest, ADamagedBundleEndsTheOfflineBootOnTheUnreadableContentBoxWhoseButtonTriesAgain) {
    engine::test::TempDir data;
    engine::test::TempDir content;
    ASSERT_NO_FATAL_FAILURE(CopyContentWithADamagedBundle(content.Path() / "Offline"));
    engine::test::ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    engine::test::ScopedEnv contentEnv{"SKYREND_CONTENT_DIR", (content.Path() / "Offline").string()};
    InputSystem input;  // the window's keys, outliving the engine as in the game
    auto ui = std::make_unique<engine::ui::UiSystem>();
    ui->SetInput(&input);
    OPEN_WINDOW_OR_SKIP(window, std::move(ui));
    window.sdl->AttachInput(input);
    RegisterComposition();
    SceneManager::LoadScene("Boot");
    // The project as the boot scene composes it: asked for before the scene is there, it would hear the
    // scene's load uncounted.
    ASSERT_TRUE(StepUntil(
        window, [] { return zarvo::ProjectContext::Ready(); }, 30));
    auto& project = zarvo::ProjectContext::ProjectContainer();
    const auto box = project.Get<MessageBox>();
    const auto state = project.Get<BootProcessState>();
    ASSERT_TRUE(box && state);
    ASSERT_TRUE(StepUntil(
        window, [&] { return box->Shown(); }, 30))
        << "the boot ends on a box";
    EXPECT_EQ(state->BootFailureAutoRestarts, 3) << "after two restarts of its own";
    EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "Boot");

    localization::LocalizationPackage english;
    ASSERT_TRUE(english.LoadLanguageFile(Application::ContentPath() / "Localization" / "en.lang").Ok());
    const auto term = [&](const char* key) { return english.GetTermText(key).value_or("(no such term)"); };
    EXPECT_EQ(box->Current()->Title, term("fatal.content.title"));
    EXPECT_EQ(box->Current()->Description, term("fatal.content.description"));
    EXPECT_EQ(box->Current()->ConfirmText, term("fatal.buttonaction"));
    EXPECT_EQ(box->Current()->Type, MessageBoxType::Confirm);

    window.engine->Step(1.0f / 60.0f);
    const std::vector<std::uint8_t> picture = Capture(window);
    Save(picture, "boot-content-unreadable.png");
    const MessageBoxView* view = box->View();
    ASSERT_NE(view, nullptr);
    // Probes: the title and the text are drawn in their colours on the box's panel, the one button in its
    // colour with its label, and the cancel and close buttons are not there.
    const auto textOf = [](const engine::ui::Text& text) {
        return [colour = text.color](Rgb c) { return Near(c, colour, 60); };
    };
    EXPECT_GT(CountIn(picture, view->TitleText->GetGameObject(), textOf(*view->TitleText)), 20)
        << "the title";
    EXPECT_GT(CountIn(picture, view->DescriptionText->GetGameObject(), textOf(*view->DescriptionText)), 40)
        << "the text";
    const GameObject& button = view->ConfirmButton->GetGameObject();
    const Color buttonColour = view->ConfirmButton->targetGraphic->color;
    EXPECT_GT(CountIn(picture, button, [&](Rgb c) { return Near(c, buttonColour, 24); }), 200)
        << "the button";
    EXPECT_GT(CountIn(picture, view->ConfirmLabel->GetGameObject(), textOf(*view->ConfirmLabel)), 5)
        << "its label";
    EXPECT_FALSE(view->CancelButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(view->CloseButton->GetGameObject().ActiveSelf());
    // The box's panel covers its part of the screen (around its texts and button): drawn last, over the
    // boot's screen.
    const Transform* parent = view->TitleText->GetTransform().GetParent();
    ASSERT_NE(parent, nullptr);
    const GameObject& panel = parent->GetGameObject();
    const Color panelColour = panel.GetComponent<engine::ui::Image>()->color;
    const auto corners = panel.GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    const float area = (corners[2].x - corners[0].x) * (corners[2].y - corners[0].y);
    EXPECT_GT(area, Width * Height / 8.0f) << "a box of a readable size";
    EXPECT_GT(CountIn(picture, panel, [&](Rgb c) { return ShadeOf(c, panelColour, 12); }), area * 0.4f)
        << "the panel, in the skin's shades of its tint";

    // Its button tries again: the boot runs once more and fails again on the same box.
    PressKey(window, SDLK_RETURN);
    EXPECT_FALSE(box->Shown()) << "the Return key pressed the button";
    ASSERT_TRUE(StepUntil(
        window, [&] { return box->Shown(); }, 30))
        << "the retried boot fails again";
    EXPECT_EQ(state->BootFailureAutoRestarts, 4);
    EXPECT_EQ(box->Current()->Title, term("fatal.content.title"));
}

}  // namespace
}  // namespace skyrend::app
