/*
 * Feeds numbered frames to the interpolator and checks which value it shows at chosen moments.
 * Each test seeds it with Init, appends frames that are stamped with the current time, moves the
 * clock through the fixture's engine and reads the blend. The expected values all follow from
 * looking one step into the past and staying between the last two frames.
 */
#include "presentation/Interpolator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Time.h"
#include "presentation/projectiles/TrailTestSupport.h"

namespace skyrend::presentation {
namespace {

constexpr float Step = 1.0f / 30.0f;

// A frame type that blends linearly and counts nothing else.
struct Scalar {
    // A single number makes the blend factor readable from the result: between 10 and 20, a value
    // of 15 means a factor of one half.
    float Value = 0.0f;
    static Scalar Lerp(const Scalar& a, const Scalar& b, float t) {
        return {a.Value + (b.Value - a.Value) * t};
    }
};

// The interpolator reads the engine's unscaled clock; frames stepped by hand move it.
class InterpolatorTest : public ::testing::Test {
protected:
    InterpolatorTest() {
        engine::EngineConfig config;
        config.backend =
            std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{64, 64, true});
        _engine = std::make_unique<engine::Engine>(std::move(config));
    }
    void Advance(float seconds) { _engine->Step(seconds); }

    std::unique_ptr<engine::Engine> _engine;
};

TEST_F(InterpolatorTest, RunsOneStepBehindTheNewestFrame) {
    Interpolator<Scalar> interpolator(Step);
    interpolator.Init({0.0f});
    EXPECT_EQ(interpolator.Interpolate().Value, 0.0f) << "right after Init, in the same frame";

    interpolator.AppendFrame({10.0f});  // stamped at 0
    Advance(Step);
    interpolator.AppendFrame({20.0f});  // stamped at 1/30 s
    EXPECT_FLOAT_EQ(interpolator.Interpolate().Value, 10.0f) << "at the append the older frame shows";
    // The clock now reads 1/20 s. One step earlier is 1/60 s, half way between the stamps 0 and
    // 1/30 s.
    Advance(1.0f / 20.0f - Step);
    EXPECT_NEAR(interpolator.Interpolate().Value, 15.0f, 1e-3f) << "at 1/20 s: the midpoint";
    Advance(Step);
    EXPECT_FLOAT_EQ(interpolator.Interpolate().Value, 20.0f) << "a stalled feed holds the newest frame";
    Advance(1.0f);
    EXPECT_FLOAT_EQ(interpolator.Interpolate().Value, 20.0f) << "the factor never extrapolates";
}

TEST_F(InterpolatorTest, TwoAppendsInOneFrameShowTheOlderUntilAFullStepHasPassed) {
    Interpolator<Scalar> interpolator(Step);
    interpolator.Init({0.0f});
    Advance(Step);
    interpolator.AppendFrame({1.0f});
    interpolator.AppendFrame({2.0f});
    EXPECT_EQ(interpolator.Interpolate().Value, 1.0f);
    // Both frames are stamped 1/30 s, and one step before the present is now only 1/60 s, earlier
    // than either, so the older one still shows.
    Advance(Step / 2.0f);
    EXPECT_EQ(interpolator.Interpolate().Value, 1.0f);
}

TEST_F(InterpolatorTest, ANaNFactorGivesTheNewerFrame) {
    // Both frames share a timestamp and exactly one step has passed: 0 / 0.
    Interpolator<Scalar> interpolator(0.0f);
    interpolator.Init({0.0f});
    interpolator.AppendFrame({1.0f});
    interpolator.AppendFrame({2.0f});
    EXPECT_EQ(interpolator.Interpolate().Value, 2.0f);
}

TEST_F(InterpolatorTest, PausedGameTimeDoesNotStopTheGlide) {
    Interpolator<Scalar> interpolator(Step);
    interpolator.Init({0.0f});
    // Only scaled time stops. The frame appended at 1/30 s is half a step old when it is read, so
    // 0 and 30 blend to 15 although game time has not moved.
    engine::Time::SetTimeScale(0.0f);
    Advance(Step);
    interpolator.AppendFrame({30.0f});
    const float gameTime = engine::Time::ScaledTime();
    Advance(Step / 2.0f);
    ASSERT_EQ(engine::Time::ScaledTime(), gameTime);
    EXPECT_NEAR(interpolator.Interpolate().Value, 15.0f, 1e-2f);
    engine::Time::SetTimeScale(1.0f);  // the frame clock is the process's: later tests expect running time
}

}  // namespace
}  // namespace skyrend::presentation
