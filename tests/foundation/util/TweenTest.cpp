/*
 * Drives tweens through simulated frames and checks value, state and completion calls after them.
 * The engine is stepped first and the tween updated second, because an update takes its elapsed
 * time from the engine's current frame. The tests cover start, delay, pause, restart and
 * completion, then time scale, the multi-component tweeners and an unknown curve.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "foundation/util/Tweeners.h"

namespace zarvo {
namespace {

// Tweens read the engine's frame time: each Frame steps the engine, then updates the tween.
class TweenTest : public ::testing::Test {
protected:
    // One step for one update. Tests that advance two tweens in the same frame step the engine
    // themselves, since calling this twice would move time twice.
    void Frame(ITween<>& tween, float dt, bool ignoreTimescale = false) {
        _engine.Step(dt);
        tween.Update(ignoreTimescale);
    }

    engine::Engine _engine;
};

TEST_F(TweenTest, IntTweenerShowsNineUntilTheEndThenExactlyTen) {
    IntTweener tween;
    int completions = 0;
    tween.AddComplete([&] { ++completions; });
    tween.Start(0, 10, EasingTypes::LinearNone, 1.0f);
    EXPECT_EQ(tween.Value(), 0);

    std::vector<int> shown;
    // 0.0625 is exact in binary, so fifteen frames give 0.9375 with no rounding, and the sixteenth
    // below lands on 1.0 exactly.
    for (int frame = 0; frame < 15; ++frame) {
        Frame(tween, 0.0625f);
        shown.push_back(tween.Value());
    }
    EXPECT_EQ(shown.back(), 9) << "9.375 truncates to 9";
    EXPECT_EQ(tween.State(), TweenState::Running);
    for (int value : shown) EXPECT_LT(value, 10);

    Frame(tween, 0.0625f);
    EXPECT_EQ(tween.Value(), 10);
    EXPECT_EQ(tween.State(), TweenState::Stop);
    EXPECT_EQ(completions, 1);

    Frame(tween, 0.1f);
    EXPECT_EQ(completions, 1) << "further updates change nothing";
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheFirstUpdate) {
    FloatTweener tween;
    int completions = 0;
    tween.AddComplete([&] { ++completions; });
    tween.Start(2.0f, 5.0f, EasingTypes::QuadIn, 0.0f);
    // The end value, the single completion and the stop all come from this one update, whatever
    // the frame time.
    Frame(tween, 0.016f);
    EXPECT_EQ(tween.Value(), 5.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tween.State(), TweenState::Stop);
}

TEST_F(TweenTest, FirstUpdateShowsTheCurveAtTheFrameTimeNotAtZero) {
    FloatTweener tween;
    tween.Start(0.0f, 100.0f, EasingTypes::LinearNone, 1.0f);
    EXPECT_EQ(tween.Value(), 0.0f);
    Frame(tween, 0.25f);
    EXPECT_FLOAT_EQ(tween.Value(), 25.0f);
}

TEST_F(TweenTest, TheFrameThatEndsTheDelayAlsoAdvancesTheTweenFromZero) {
    FloatTweener tween;
    // 0.3 is short of the delay and 0.6 is past it. The second frame then counts its whole 0.3,
    // not just the 0.1 beyond the delay, which gives 3.0.
    tween.Delay(0.5f, 0.0f, 10.0f, EasingTypes::LinearNone, 1.0f);
    EXPECT_EQ(tween.State(), TweenState::Delay);
    Frame(tween, 0.3f);
    EXPECT_EQ(tween.State(), TweenState::Delay);
    EXPECT_EQ(tween.Value(), 0.0f);
    Frame(tween, 0.3f);  // delay reached: runs on with this frame's 0.3 s, counted from 0
    EXPECT_EQ(tween.State(), TweenState::Running);
    EXPECT_FLOAT_EQ(tween.Value(), 3.0f);
}

TEST_F(TweenTest, PauseResumesWhereItStoppedAndRestartNeedsAStart) {
    FloatTweener tween;
    tween.Start(0.0f, 10.0f, EasingTypes::LinearNone, 1.0f);
    Frame(tween, 0.2f);
    tween.Pause();
    // The paused 0.5 s is not counted: 0.2 before and 0.2 after the pause make 0.4, hence 4.0.
    Frame(tween, 0.5f);
    EXPECT_FLOAT_EQ(tween.Value(), 2.0f);
    tween.Start();
    Frame(tween, 0.2f);
    EXPECT_FLOAT_EQ(tween.Value(), 4.0f);

    // Rewinds to the start value but leaves the tween stopped, so the next frame changes nothing
    // until Start is called.
    tween.Restart();
    EXPECT_EQ(tween.Value(), 0.0f);
    EXPECT_EQ(tween.State(), TweenState::Stop);
    Frame(tween, 0.2f);
    EXPECT_EQ(tween.Value(), 0.0f);
    tween.Start();
    Frame(tween, 0.2f);
    EXPECT_FLOAT_EQ(tween.Value(), 2.0f);
}

TEST_F(TweenTest, ACompleteHandlerThatRestartsTheTweenLeavesItStopped) {
    FloatTweener tween;
    int completions = 0;
    const auto token = tween.AddComplete([&] {
        ++completions;
        // This runs inside the update that completes the tween, and that update still leaves the
        // state at Stop. A restart has to be made after Update returns.
        tween.Start(0.0f, 1.0f, EasingTypes::LinearNone, 1.0f);
    });
    tween.Start(0.0f, 1.0f, EasingTypes::LinearNone, 0.1f);
    Frame(tween, 0.2f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tween.State(), TweenState::Stop);

    tween.RemoveComplete(token);
    tween.Start(0.0f, 1.0f, EasingTypes::LinearNone, 0.1f);
    Frame(tween, 0.2f);
    EXPECT_EQ(completions, 1) << "a removed handler is not called";
}

TEST_F(TweenTest, IgnoreTimescaleReadsTheUnscaledFrameTime) {
    // The scale is global to the engine, so it is set back to 1 at the end for later tests.
    engine::Time::SetTimeScale(0.5f);
    FloatTweener scaled;
    FloatTweener unscaled;
    scaled.Start(0.0f, 10.0f, EasingTypes::LinearNone, 1.0f);
    unscaled.Start(0.0f, 10.0f, EasingTypes::LinearNone, 1.0f);
    // Scaled time is 0.2 * 0.5 = 0.1, giving 1.0, while unscaled time is 0.2, giving 2.0.
    _engine.Step(0.2f);
    scaled.Update(false);
    unscaled.Update(true);
    EXPECT_FLOAT_EQ(scaled.Value(), 1.0f);
    EXPECT_FLOAT_EQ(unscaled.Value(), 2.0f);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(TweenTest, VectorAndColourTweenersEaseEachComponent) {
    Vector3Tweener vector;
    // The components run in different directions, so a mix-up between them would show at the
    // halfway point.
    vector.Start({0.0f, 10.0f, -4.0f}, {10.0f, 0.0f, 4.0f}, EasingTypes::LinearNone, 1.0f);
    ColorTweener color;
    color.Start(engine::Color{0, 0, 0, 0}, engine::Color{1, 0.5f, 0, 1}, EasingTypes::LinearNone, 1.0f);
    _engine.Step(0.5f);
    vector.Update(false);
    color.Update(false);
    EXPECT_EQ(vector.Value(), (engine::Vector3{5.0f, 5.0f, 0.0f}));
    EXPECT_EQ(color.Value(), (engine::Color{0.5f, 0.25f, 0.0f, 0.5f}));
    EXPECT_EQ(vector.ToString(),
              "From: (0.00, 10.00, -4.00) To: (10.00, 0.00, 4.00) Value: (5.00, 5.00, 0.00) CurrentTime: 0.5 "
              "Delay: 0");
}

TEST_F(TweenTest, AnUnknownCurveIsRefusedAndLeavesTheTweenAsItWas) {
    FloatTweener tween;
    // The throw comes before any state changes: the tween stays stopped and a later update leaves
    // its value at 0.
    EXPECT_THROW(tween.Start(0.0f, 1.0f, static_cast<EasingTypes>(34), 1.0f), std::out_of_range);
    EXPECT_EQ(tween.State(), TweenState::Stop);
    Frame(tween, 0.1f);
    EXPECT_EQ(tween.Value(), 0.0f);
}

}  // namespace
}  // namespace zarvo
