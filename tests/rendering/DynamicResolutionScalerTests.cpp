/*
 * Drives the resolution scaler with simulated frames of a chosen length and checks which scale it
 * settles on after each measuring window. The fixture shares three signals with the scaler, so a
 * test acts on it by firing them and by running frames, then reads the scaler's own values or the
 * size the cameras draw at. A scaler has to be made and gameplay made active before slow frames
 * can lower the scale. Disposing of it puts the drawing size back to full.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "RenderingTestSupport.h"
#include "engine/Screen.h"
#include "rendering/DynamicResolutionScaler.h"
#include "support/RecordingLog.h"

namespace skyrend::presentation {
namespace {

// The width and height the cameras draw at.
int RenderedWidth() {
    return static_cast<int>(
        std::lround(static_cast<float>(engine::Screen::Width()) * engine::Screen::RenderScale()));
}
int RenderedHeight() {
    return static_cast<int>(
        std::lround(static_cast<float>(engine::Screen::Height()) * engine::Screen::RenderScale()));
}

class DynamicResolutionScalerTest : public ::testing::Test {
protected:
    // May be called again within a test. The new scaler is built and assigned before the old one
    // is destroyed, so tests dispose of the old one first to keep two from being live on the same
    // signals.
    void Make(int nativeWidth, int nativeHeight, ResolutionSettings settings = {}) {
        scaler = std::make_unique<DynamicResolutionScaler>(log, settings, nativeWidth, nativeHeight,
                                                           dynamicChanged, frameRateChanged, gameplayActive);
        scaler->Initialize();
    }
    // Frames of `dt` seconds, each ticking the scaler as the frame loop would.
    void Run(float seconds, float dt) {
        // Each frame advances the engine before the tick. The tests expect a window to end between
        // 4.9 and 5.1 seconds, so a run of 5.1 completes one.
        for (float t = 0.0f; t < seconds; t += dt) {
            fixture.Step(dt);
            scaler->Tick();
        }
    }
    // One whole measuring window at a steady frame time: gameplay starts again, so the window holds
    // only these frames.
    void Window(float dt) {
        gameplayActive->Fire(false);
        gameplayActive->Fire(true);
        Run(5.1f, dt);
    }
    // Tests that dispose of the scaler themselves also reset the pointer, which keeps this from
    // disposing of it twice.
    void TearDown() override {
        if (scaler) {
            scaler->Dispose();
        }
    }

    test::RenderingFixture fixture{1920, 1080};
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<DynamicResolutionScaleChangedSignal> dynamicChanged =
        std::make_shared<DynamicResolutionScaleChangedSignal>();
    std::shared_ptr<zarvo::FrameRateChangedSignal> frameRateChanged =
        std::make_shared<zarvo::FrameRateChangedSignal>();
    std::shared_ptr<GameplayActiveSignal> gameplayActive = std::make_shared<GameplayActiveSignal>();
    // Declared last, so it is destroyed before the signals and the engine fixture it was built on.
    std::unique_ptr<DynamicResolutionScaler> scaler;
};

TEST_F(DynamicResolutionScalerTest, SlowFramesStepTheScaleDownToItsMinimumAndFastOnesBackUp) {
    Make(1920, 1080);
    gameplayActive->Fire(true);
    std::vector<float> scales;
    std::vector<int> widths;
    for (int window = 0; window < 3; ++window) {
        Run(5.1f, 1.0f / 30.0f);  // half the 60 fps target
        scales.push_back(scaler->CurrentResolutionScale());
        widths.push_back(RenderedWidth());
    }
    // Exact comparison works because 0.75 and 0.5 have exact binary forms. The third slow window
    // finds the scale at its floor.
    EXPECT_EQ(scales, (std::vector<float>{0.75f, 0.5f, 0.5f}));
    EXPECT_EQ(widths, (std::vector<int>{1440, 960, 960}));
    EXPECT_EQ(RenderedHeight(), 540);
    EXPECT_EQ(engine::Screen::Width(), 1920) << "the window keeps its size";
    // rfind from position 0 tests only for the prefix, leaving out the measured frame rate that
    // follows.
    EXPECT_EQ(log->Texts().front().rfind("Resolution scaled to: 75.0 %  FPS: ", 0), 0u)
        << log->Texts().front();
    EXPECT_EQ(log->Texts().size(), 2u);  // the floor changes and logs nothing

    // One good window raises the scale by a single step, from 0.5 to 0.75, not straight to full.
    Window(1.0f / 60.0f);
    EXPECT_EQ(scaler->CurrentResolutionScale(), 0.75f);
    EXPECT_EQ(RenderedWidth(), 1440);
    scaler->Dispose();
    EXPECT_EQ(RenderedWidth(), 1920) << "the scenes after the match draw at the full size";
    scaler.reset();
}

TEST_F(DynamicResolutionScalerTest, ANarrowScreenKeepsThreeQuartersAndAFullScaleStaysPut) {
    Make(1280, 720);
    EXPECT_EQ(scaler->MinScale, 0.75f);
    gameplayActive->Fire(true);
    Run(5.1f, 1.0f / 60.0f);
    EXPECT_EQ(scaler->CurrentResolutionScale(), 1.0f);
    EXPECT_TRUE(log->Texts().empty());
    // Long enough for two windows: the first lowers the scale to 0.75, and the second would reach
    // 0.5 if the floor were that of the 1920 screen.
    Run(10.2f, 1.0f / 20.0f);
    EXPECT_EQ(scaler->CurrentResolutionScale(), 0.75f);
    EXPECT_EQ(RenderedWidth(), 960);
}

TEST_F(DynamicResolutionScalerTest, AfterFiveChangesTheScaleOnlyFallsUntilTheFrameRateIsSetAgain) {
    Make(1920, 1080);
    gameplayActive->Fire(true);
    for (int i = 0; i < 5; ++i) {  // down, up, down, up, down
        Window(i % 2 == 0 ? 1.0f / 30.0f : 1.0f / 60.0f);
    }
    // The five windows give 0.75, 1.0, 0.75, 1.0 and 0.75. The sixth, at full speed, would raise
    // the scale again but for the limit on changes.
    EXPECT_EQ(scaler->TimesScaled(), 5);
    EXPECT_EQ(scaler->CurrentResolutionScale(), 0.75f);
    Window(1.0f / 60.0f);
    EXPECT_EQ(scaler->CurrentResolutionScale(), 0.75f);
    Window(1.0f / 30.0f);
    EXPECT_EQ(scaler->CurrentResolutionScale(), 0.5f);

    // Clears the count and restores full scale even though the target was 60 already.
    frameRateChanged->Fire(60);
    EXPECT_EQ(scaler->TimesScaled(), 0);
    EXPECT_EQ(scaler->CurrentResolutionScale(), 1.0f);
}

TEST_F(DynamicResolutionScalerTest, TargetFrameRatesOutsideThirtyToOneTwentyBecomeSixty) {
    struct Case {
        int setting;
        int target;
    };
    // 0 at initialisation would divide by zero in every window.
    for (const Case c : {Case{0, 60}, Case{29, 60}, Case{30, 30}, Case{120, 120}, Case{144, 60}}) {
        // Each value is tried both as the initial setting and through the signal. The limits 30
        // and 120 are themselves accepted, while 29 and 144 fall back to 60.
        Make(1920, 1080, {c.setting, 0});
        EXPECT_EQ(scaler->TargetFPS(), c.target) << "initial " << c.setting;
        scaler->Dispose();
        Make(1920, 1080);
        frameRateChanged->Fire(c.setting);
        EXPECT_EQ(scaler->TargetFPS(), c.target) << "changed to " << c.setting;
        scaler->Dispose();
    }
    scaler.reset();
}

TEST_F(DynamicResolutionScalerTest, TheFirstWindowStartsWhenGameplayBecomesActive) {
    Make(1920, 1080);
    Run(20.0f, 1.0f);  // menus and loading: not counted
    gameplayActive->Fire(true);
    Run(4.9f, 1.0f / 30.0f);
    // A window timed from 0 would have ended at once with an average of under 1 fps.
    EXPECT_EQ(scaler->CurrentResolutionScale(), 1.0f);
    // The average stays at zero until a first window has ended; the 0.3 seconds that follow carry
    // the run past its end.
    EXPECT_EQ(scaler->AverageFps(), 0.0f);
    Run(0.3f, 1.0f / 30.0f);
    EXPECT_NEAR(scaler->AverageFps(), 30.0f, 1.0f);
    EXPECT_EQ(scaler->CurrentResolutionScale(), 0.75f);
}

TEST_F(DynamicResolutionScalerTest, FixedOptionsZeroSizesAndInactiveGameplayChangeNothing) {
    struct Case {
        const char* name;
        int width;
        int index;
        bool active;
    };
    for (const Case c : {Case{"fixed option", 1920, 2, true}, Case{"no native size", 0, 0, true},
                         Case{"gameplay inactive", 1920, 0, false}}) {
        // Each case differs in one condition that holds the scale at 1.0. With index 0, a native
        // width and active gameplay, the same slow frames would lower it to 0.75.
        Make(c.width, 1080, {60, c.index});
        gameplayActive->Fire(c.active);
        Run(5.1f, 1.0f / 30.0f);
        EXPECT_EQ(scaler->CurrentResolutionScale(), 1.0f) << c.name;
        scaler->Dispose();
        gameplayActive->Fire(false);
    }
    EXPECT_EQ(RenderedWidth(), 1920);
    scaler.reset();
}

TEST_F(DynamicResolutionScalerTest, SwitchingTheDynamicOptionOnResetsTheScale) {
    // Index 1 starts with the dynamic option off; the signal below turns it on.
    Make(1920, 1080, {60, 1});
    gameplayActive->Fire(true);
    dynamicChanged->Fire(true);
    Run(5.1f, 1.0f / 30.0f);
    EXPECT_EQ(scaler->CurrentResolutionScale(), 0.75f);
    // Switching off freezes the scale where it is: another slow window would otherwise take it
    // from 0.75 to 0.5. Switching on again restores 1.0 at once, with no tick in between.
    dynamicChanged->Fire(false);
    Run(5.1f, 1.0f / 30.0f);
    EXPECT_EQ(scaler->CurrentResolutionScale(), 0.75f);
    dynamicChanged->Fire(true);
    EXPECT_EQ(scaler->CurrentResolutionScale(), 1.0f);
}

}  // namespace
}  // namespace skyrend::presentation
