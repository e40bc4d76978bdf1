/*
 * Checks curve evaluation between keys, outside them and for empty and constant curves against
 * values worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationCurve.h"

namespace engine::test {
namespace {

TEST(AnimationCurveTest, HermiteBetweenKeysAndHeldOutside) {
    const AnimationCurve flat({{0, 0, 0, 0}, {1, 1, 0, 0}});  // zero tangents: smoothstep
    const AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 4);
    const AnimationCurve steep({{0, 0, 0, 4}, {1, 1, 4, 0}});
    struct Case {
        const AnimationCurve* curve;
        float time;
        float value;
    };
    // At a quarter, flat gives 3 * 0.0625 - 2 * 0.015625 = 0.15625. For steep the tangents of 4
    // add 4 * 0.140625 - 4 * 0.046875 = 0.375, which makes 0.53125.
    for (const Case& c : {Case{&flat, 0.5f, 0.5f}, Case{&flat, 0.25f, 0.15625f}, Case{&flat, -1.0f, 0.0f},
                          Case{&flat, 3.0f, 1.0f}, Case{&linear, 0.5f, 1.0f}, Case{&linear, 1.5f, 3.0f},
                          Case{&steep, 0.5f, 0.5f}, Case{&steep, 0.25f, 0.53125f}}) {
        EXPECT_NEAR(c.curve->Evaluate(c.time), c.value, 1e-5f) << c.time;
    }
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(AnimationCurve::Constant(7).Evaluate(100.0f), 7.0f);
    EXPECT_FLOAT_EQ(linear.Duration(), 2.0f);
}

}  // namespace
}  // namespace engine::test
