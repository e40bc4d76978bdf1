// The previews in the game's own composition, drawn in a real window from the installed content: the
// leaderboard's screen opens over the preview doubles and its rows show the doubles' pilots, the rewards
// screen shows the valor its double gained; the scroll list preview draws its generated rows in their
// colours; the effects preview plays the chosen effect where the mouse goes down, over its first arena; the
// asset preview draws a low-res and a high-res pilot copy where it placed them. The pictures are written as
// PNG and probed.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "BuildPaths.h"
#include "devtools/previews/AssetsPreview.h"
#include "devtools/previews/MenuPreview.h"
#include "devtools/previews/Previews.h"
#include "devtools/previews/VisualPreviews.h"
#include "effects/VisualEffect.h"
#include "effects/VisualEffectService.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/ProjectContext.h"
#include "presentation/world/ArenaScenes.h"
#include "skyrend/composition/Composition.h"
#include "skyrend/composition/ShippedBundleData.h"
#include "support/EngineTestSupport.h"
#include "support/menus/MenusWindow.h"
#include "support/online/ComposedSteppedFrames.h"
#include "ui/social/SocialRows.h"
#include "ui/widgets/PooledScrollList.h"

namespace skyrend::devtools {
namespace {

using namespace engine::screenshot;

// A menu preview in a window on a data folder of its own and the installed content.
class MenuPreviewScreenshotTest : public ::testing::Test {
protected:
    // The window comes first: without a display the test is skipped before the composition is
    // registered. The composition gets the clocks of `frames`, so game time moves with the frames
    // the test steps.
    void SetUp() override {
        window = OpenWindow(skipReason, std::make_unique<engine::ui::UiSystem>());
        SKIP_WITHOUT_DISPLAY(window.engine, skipReason);
        app::RegisterComposition({}, frames.Clocks());
    }

    // Loads menu preview `name` and steps until its first screen opened.
    void Open(std::string_view name) {
        // A failed ASSERT returns from this method only, so the tests ask HasFatalFailure() after
        // calling it.
        ASSERT_EQ(PreparePreview(name, {.BundlePlatform = app::BundlePlatformName()}),
                  std::optional<std::string>(MenuPreviewScene));
        engine::SceneManager::LoadScene(MenuPreviewScene);
        // The loader exists only once the scene is up, so null counts as not there yet.
        const auto navigated = [] {
            const auto* loader = engine::FindObjectOfType<TestMenuBootLoader>();
            return loader != nullptr && loader->Navigated();
        };
        ASSERT_TRUE(frames.Until(*window.engine, navigated, 30))
            << "api " << engine::FindObjectOfType<TestMenuBootLoader>()->ApiConnected() << " services "
            << engine::FindObjectOfType<TestMenuBootLoader>()->ServicesLoaded();
    }

    // The order of these members matters. The folder comes first because `dataEnv` reads its path,
    // and both variables are set before SetUp opens the window. Destruction runs in reverse:
    // `frames`, then the window, then the variables, and the folder last, so it is still there
    // while the engine shuts down.
    engine::test::TempDir data;
    engine::test::ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    engine::test::ScopedEnv contentEnv{"SKYREND_CONTENT_DIR", SKYREND_INSTALLED_CONTENT_DIR};
    std::string skipReason;
    Window window;
    online::test::ComposedSteppedFrames frames;
};

TEST_F(MenuPreviewScreenshotTest, TheLeaderboardPreviewDrawsTheDoublesPilotsInItsRows) {
    Open("Leaderboard");
    if (HasFatalFailure()) return;
    // A condition that never holds turns Until into a plain wait of fixed length; its false result
    // is expected and ignored.
    frames.Until(
        *window.engine, [] { return false; }, 1.0);  // the screen's transition in
    const std::vector<std::uint8_t> picture = Capture(window);
    Save(picture, "leaderboard-preview.png");

    const auto doubles = test::FromScenes<PreviewDoubles>();
    ASSERT_TRUE(doubles);
    // The name is read from the double rather than written out here, so changing the sample pilots
    // does not break the test.
    const std::string& first = doubles->LeaderboardContext->_leaderboardData.Users.front().Alias;
    ui::SocialPlayerListEntry* row = nullptr;
    // Rows that are not active in the hierarchy are passed over, as they are not drawn and could
    // still carry an old name.
    for (ui::SocialPlayerListEntry* each : engine::FindObjectsOfType<ui::SocialPlayerListEntry>())
        if (each->GetGameObject().ActiveInHierarchy() && each->PlayerName != nullptr &&
            each->PlayerName->GetText() == first)
            row = each;
    ASSERT_NE(row, nullptr) << "a row shows the double's first pilot";
    // The row is on screen and drawn: its box holds light text over the row's background.
    const test::Box box = test::BoxOf(row->GetGameObject());
    // The areas are checked before the pixels, so a row that is off screen or collapsed fails here
    // with a clear cause.
    ASSERT_GT(box.Area(), 400);
    const test::Box name = test::BoxOf(row->PlayerName->GetGameObject());
    ASSERT_GT(name.Area(), 50);
    // The wide tolerance also accepts glyph edges that are blended with the background.
    EXPECT_GT(test::CountNear(picture, name, engine::Color{1.0f, 1.0f, 1.0f, 1.0f}, 0.25f), 10)
        << "the name's light glyphs";
    // Rules out a row whose box is there but was drawn black.
    EXPECT_GT(test::MeanBrightness(picture, box), 0.05f);
}

TEST_F(MenuPreviewScreenshotTest, TheRewardsPreviewDrawsTheScreenOverTheDouble) {
    Open("EndRoundRewards");
    if (HasFatalFailure()) return;
    // The same fixed wait as in the leaderboard test, but longer, since the values are revealed
    // after the screen has come in.
    frames.Until(
        *window.engine, [] { return false; }, 3.0);  // the screen's transition and reveals
    const std::vector<std::uint8_t> picture = Capture(window);
    Save(picture, "end-round-rewards-preview.png");

    // The valor gained is the double's, drawn in its label.
    const auto doubles = test::FromScenes<PreviewDoubles>();
    ASSERT_TRUE(doubles);
    const auto& model = *doubles->EndRoundRewardsViewModel;
    // With an old valor of 1200 and a new one of 1450 the text searched for is "+250".
    const std::string gained = "+" + std::to_string(model._newValor - model._oldValor);
    engine::ui::Text* label = nullptr;
    // The label is found by its text and not by its place in the screen, so the layout may change
    // freely.
    for (engine::ui::Text* each : engine::FindObjectsOfType<engine::ui::Text>())
        if (each->GetGameObject().ActiveInHierarchy() && each->GetText() == gained) label = each;
    ASSERT_NE(label, nullptr) << "a label shows " << gained;
    const test::Box box = test::BoxOf(label->GetGameObject());
    ASSERT_GT(box.Area(), 50);
    // Compared with the label's own colour, so restyling the label does not break the check.
    EXPECT_GT(test::CountNear(picture, box, label->color, 0.25f), 10) << "the label's glyphs";
}

TEST(ScrollListPreviewScreenshotTest, TheRowsAreDrawnInTheirColoursWithTheirNames) {
    // The same order as in the fixture above: folder, then variables, then window, then
    // composition. Each step relies on the ones before it, and the locals are destroyed in
    // reverse.
    engine::test::TempDir data;
    engine::test::ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    engine::test::ScopedEnv contentEnv{"SKYREND_CONTENT_DIR", SKYREND_INSTALLED_CONTENT_DIR};
    OPEN_WINDOW_OR_SKIP(window, std::make_unique<engine::ui::UiSystem>());
    online::test::ComposedSteppedFrames frames;
    app::RegisterComposition({}, frames.Clocks());
    ASSERT_EQ(PreparePreview("ScrollList"), std::optional<std::string>(ScrollListPreviewScene));
    engine::SceneManager::LoadScene(ScrollListPreviewScene);
    PooledScrollListTest* test = nullptr;
    // The assignment inside the condition keeps the component that was found. The wait ends in the
    // first frame that has it, which leaves time to replace Random before its start generates the
    // rows.
    ASSERT_TRUE(frames.Until(
        *window.engine, [&] { return (test = engine::FindObjectOfType<PooledScrollListTest>()) != nullptr; },
        5));
    // Before its start: purple rows (red and blue at one half).
    test->Random = [] { return 0.5f; };
    // Time for the start to run and for the list to lay out and draw its rows.
    frames.Until(
        *window.engine, [] { return false; }, 0.5);
    const std::vector<std::uint8_t> picture = Capture(window);
    Save(picture, "scroll-list-preview.png");

    ASSERT_NE(test->_scrollList, nullptr);
    const auto& rows = test->_scrollList->VisibleEntries();
    // Also guards the call to front() below, which needs at least one row.
    ASSERT_GT(rows.size(), 3u) << "rows fill the view";
    const auto* first = dynamic_cast<const TestScrollListEntry*>(rows.front());
    ASSERT_TRUE(first != nullptr && first->_text != nullptr);
    EXPECT_EQ(first->_text->GetText(), "Player 0");
    const test::Box box = test::BoxOf(first->GetGameObject());
    // A sizeable box is needed, because the hue check below works on the share of its pixels and
    // insets it first.
    ASSERT_GT(box.Area(), 1000);
    // The skin shades the tint: the row reads as purple (hue 300), darker.
    EXPECT_GT(test::ShareInHue(picture, box.Inset(4), 300.0f, 20.0f, 0.1f, 0.4f), 0.6f) << "the row's purple";
    EXPECT_GT(test::CountNear(picture, test::BoxOf(first->_text->GetGameObject()),
                              engine::Color{0.96f, 0.96f, 0.98f, 1.0f}, 0.2f),
              10)
        << "the name's light glyphs";
}

TEST(EffectsPreviewScreenshotTest, AClickPlaysTheChosenEffectOverTheFirstArena) {
    engine::test::TempDir data;
    engine::test::ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    engine::test::ScopedEnv contentEnv{"SKYREND_CONTENT_DIR", SKYREND_INSTALLED_CONTENT_DIR};
    engine::InputSystem input;  // the window's pointer, outliving the engine
    // The UI gets its input before it is handed over, since `ui` is empty after the move. The same
    // input is then attached to the SDL window, so both work from one pointer state.
    auto ui = std::make_unique<engine::ui::UiSystem>();
    ui->SetInput(&input);
    OPEN_WINDOW_OR_SKIP(window, std::move(ui));
    window.sdl->AttachInput(input);
    online::test::ComposedSteppedFrames frames;
    app::RegisterComposition({}, frames.Clocks());
    ASSERT_EQ(PreparePreview("Effects", {.BundlePlatform = app::BundlePlatformName()}),
              std::optional<std::string>(EffectsPreviewScene));
    engine::SceneManager::LoadScene(EffectsPreviewScene);
    VisualEffectTest* test = nullptr;
    // Two loads have to finish: the list of effects, and the arena scene named by the preview. A
    // click before that would have nothing to play or nowhere to play it.
    ASSERT_TRUE(frames.Until(
        *window.engine,
        [&] {
            test = engine::FindObjectOfType<VisualEffectTest>();
            return test != nullptr && !test->_effects.empty() &&
                   engine::SceneManager::GetSceneByName(test->_currentMapName) != nullptr;
        },
        30))
        << "the effects and the first arena loaded: " << (test ? test->_effects.size() : 0u)
        << " effects, arena " << (test ? test->_currentMapName : std::string());
    // One map entry for each arena scene, with the first one chosen at the start.
    ASSERT_EQ(test->_maps.size(), presentation::ArenaSceneNames().size());
    EXPECT_EQ(test->_currentMapName, test->_maps.front());

    const auto service = zarvo::ProjectContext::ProjectContainer().Get<effects::VisualEffectService>();
    ASSERT_TRUE(service);
    // Only effects that are playing count, since the service's list can also hold some that are
    // not.
    const auto playing = [&] {
        int count = 0;
        for (const effects::VisualEffect* effect : service->SpawnedEffects())
            count += effect->IsPlaying() ? 1 : 0;
        return count;
    };
    // Effects may be playing already, so the click is measured as a difference.
    const int before = playing();
    // A left click at the window's centre, through its event queue.
    int width = 0;
    int height = 0;
    // The size is asked of the window instead of assumed; in a 1280 by 720 window the click lands
    // at 640, 360.
    SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &width, &height);
    const Uint32 id = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = id;
    motion.motion.x = width / 2;
    motion.motion.y = height / 2;
    // SDL_PushEvent returns 1 on success, 0 when an event filter dropped the event and a negative
    // number on failure, so the comparison is with exactly 1.
    ASSERT_EQ(SDL_PushEvent(&motion), 1) << SDL_GetError();
    // A frame of its own for the motion, so the pointer is at the centre before the button goes
    // down.
    frames.Frame(*window.engine);
    // Press and release are pushed in separate frames, so that the game sees the button held for
    // one frame and then let go.
    for (const bool down : {true, false}) {
        SDL_Event press{};
        press.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        press.button.windowID = id;
        press.button.button = SDL_BUTTON_LEFT;
        press.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        press.button.x = width / 2;
        press.button.y = height / 2;
        ASSERT_EQ(SDL_PushEvent(&press), 1) << SDL_GetError();
        frames.Frame(*window.engine);
    }
    // Enough for the effect to appear in the picture, while it must still be playing when it is
    // counted.
    frames.Until(
        *window.engine, [] { return false; }, 0.2);
    EXPECT_EQ(playing(), before + 1) << "one effect per click";
    const std::vector<std::uint8_t> picture = Capture(window);
    Save(picture, "effects-preview.png");
    // The whole picture is averaged, so the small effect alone hardly matters.
    EXPECT_GT(test::MeanBrightness(picture, test::BoxOf(engine::Rect{0.0f, 0.0f, 1280.0f, 720.0f})), 0.05f)
        << "the arena is drawn";

    // Index 0 is the arena that is current already, so this covers choosing the same map twice.
    test->OnMapSelected(0);
    EXPECT_EQ(test->_currentMapName, test->_maps.front()) << "the arena shown already: nothing changes";
}

TEST(AssetsPreviewScreenshotTest, TheCopiesAreDrawnWhereThePreviewPlacedThem) {
    engine::test::TempDir data;
    engine::test::ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    engine::test::ScopedEnv contentEnv{"SKYREND_CONTENT_DIR", SKYREND_INSTALLED_CONTENT_DIR};
    OPEN_WINDOW_OR_SKIP(window, std::make_unique<engine::ui::UiSystem>());
    online::test::ComposedSteppedFrames frames;
    app::RegisterComposition({}, frames.Clocks());
    ASSERT_EQ(PreparePreview("Assets", {.BundlePlatform = app::BundlePlatformName()}),
              std::optional<std::string>(AssetsPreviewScene));
    engine::SceneManager::LoadScene(AssetsPreviewScene);
    LoadAssetsTest* test = nullptr;
    // The same three conditions as in the headless tests: the buttons are open and both records
    // are in.
    ASSERT_TRUE(frames.Until(
        *window.engine,
        [&] {
            test = engine::FindObjectOfType<LoadAssetsTest>();
            return test != nullptr && test->_init && test->_visualAsset != nullptr &&
                   test->_LRAsset != nullptr;
        },
        30));
    // Taken before any copy exists, to show later that the pixels found come from the copies and
    // not from the scene.
    const std::vector<std::uint8_t> empty = Capture(window);

    // The low-res copy in the middle (x 0), the high-res one at the left edge (x -2).
    test->Random = [] { return 0.5f; };
    test->LoadLRAsset();
    // Random is changed only once the first copy is in its list, so the second value cannot affect
    // where the first copy goes.
    ASSERT_TRUE(frames.Until(
        *window.engine, [&] { return test->_LRAssets.size() == 1; }, 10));
    test->Random = [] { return 0.0f; };
    test->LoadHRAsset();
    ASSERT_TRUE(frames.Until(
        *window.engine, [&] { return test->_HRAssets.size() == 1; }, 10));
    frames.Until(
        *window.engine, [] { return false; }, 0.5);
    const std::vector<std::uint8_t> picture = Capture(window);
    Save(picture, "assets-preview.png");

    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    // The colour of the empty backdrop; pixels further from it than the tolerance count as drawn.
    const engine::Color background{0.05f, 0.06f, 0.08f, 1.0f};
    // Both lists hold exactly one copy here, so front() is valid and one set of checks serves both
    // models.
    for (const auto* copies : {&test->_LRAssets, &test->_HRAssets}) {
        engine::GameObject* copy = copies->front().Get();
        ASSERT_NE(copy, nullptr);
        // The copy's world position is projected to the screen, and the box is laid around that
        // point. For a point at 640, 300 it spans 560 to 720 across and 220 to 420 in y, reaching
        // further to one side because the model extends from its position.
        const engine::Vector3 at = camera->WorldToScreenPoint(copy->GetTransform().GetPosition());
        const test::Box box = test::BoxOf(engine::Rect{at.x - 80.0f, at.y - 80.0f, 160.0f, 200.0f});
        // The full box measures 160 by 200, that is 32000, so a good part of it has to lie within
        // the picture.
        ASSERT_GT(box.Area(), 10000) << "the copy stands in view";
        // Everything that is not backdrop counts as drawn: if 30000 of 32000 pixels match the
        // backdrop, 2000 are left, which passes the limit of 800.
        const int drawn = box.Area() - test::CountNear(picture, box, background, 0.03f);
        EXPECT_GT(drawn, 800) << "the pilot's pixels over the backdrop at " << at.x << ", " << at.y;
        // The same box in the earlier picture may hold a few stray pixels, but far fewer than a
        // pilot needs.
        EXPECT_LT(box.Area() - test::CountNear(empty, box, background, 0.03f), 50) << "nothing there before";
    }
}

}  // namespace
}  // namespace skyrend::devtools
