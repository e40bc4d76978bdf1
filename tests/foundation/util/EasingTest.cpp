/*
 * Pins down the easing curves through two routes: Easing::Value, which picks a curve by its enum
 * value, and the static functions behind it. Endpoints are checked for the whole enum range, and
 * midpoints for a selection of curves against values worked out by hand. The remaining tests cover
 * what a table of function pointers and a shared overshoot constant could get wrong: an index with
 * no entry, and a call that changes later results.
 */
#include "foundation/util/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace zarvo {
namespace {

// The fourth argument is the end value, not the change: from 3 to 7 over a duration of 2, time 2
// must give 7, not 10. Looping to TypeCount brings new curves in without an edit here.
TEST(EasingTest, EveryCurveStartsAtTheStartAndEndsAtTheEnd) {
    for (int type = 0; type < Easing::TypeCount; ++type) {
        const auto curve = static_cast<EasingTypes>(type);
        EXPECT_NEAR(Easing::Value(curve, 0.0f, 3.0f, 7.0f, 2.0f), 3.0f, 1e-4f) << "type " << type;
        EXPECT_NEAR(Easing::Value(curve, 2.0f, 3.0f, 7.0f, 2.0f), 7.0f, 1e-4f) << "type " << type;
    }
}

TEST(EasingTest, KnownPointsOfTheCurves) {
    // BackIn dips below the start: 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0876975. The Expo times
    // sit just off the ends, where the formula still shows its 2^-10 gap.
    struct Case {
        EasingTypes type;
        float t;
        float expected;
        float tolerance;
    };
    // b = 0, c = 1, d = 1 unless noted by the time.
    const Case cases[] = {
        {EasingTypes::QuadInOut, 0.5f, 0.5f, 1e-6f},
        {EasingTypes::CircInOut, 0.5f, 0.5f, 1e-6f},
        {EasingTypes::CubicInOut, 0.5f, 0.5f, 1e-6f},
        {EasingTypes::QuadIn, 0.5f, 0.25f, 1e-6f},
        {EasingTypes::QuadOut, 0.5f, 0.75f, 1e-6f},
        {EasingTypes::CubicIn, 0.5f, 0.125f, 1e-6f},
        {EasingTypes::QuartIn, 0.5f, 0.0625f, 1e-6f},
        {EasingTypes::QuintIn, 0.5f, 0.03125f, 1e-6f},
        {EasingTypes::LinearInOut, 0.3f, 0.3f, 1e-6f},
        {EasingTypes::ExpoIn, 1e-6f, 0.0009765625f, 1e-6f},
        {EasingTypes::ExpoOut, 1.0f - 1e-6f, 0.99902344f, 1e-5f},
        {EasingTypes::SineOut, 1.0f, 1.0f, 1e-6f},
        {EasingTypes::SineInOut, 0.5f, 0.5f, 1e-6f},
        {EasingTypes::BounceOut, 0.2f, 0.3025f, 1e-5f},
        {EasingTypes::BackIn, 0.5f, -0.0876975f, 1e-5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Easing::Value(c.type, c.t, 0.0f, 1.0f, 1.0f), c.expected, c.tolerance)
            << "type " << static_cast<int>(c.type) << " at " << c.t;
    }
}

// The comparisons are exact on purpose: a call that scaled the shared overshoot S would change the
// second result or the other two curves.
TEST(EasingTest, BackInOutIsStableAndLeavesTheOtherBackCurvesAlone) {
    const float backIn = Easing::Back::EaseIn(0.3f, 0.0f, 1.0f, 1.0f);
    const float backOut = Easing::Back::EaseOut(0.3f, 0.0f, 1.0f, 1.0f);
    const float first = Easing::Back::EaseInOut(0.3f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(Easing::Back::EaseInOut(0.3f, 0.0f, 1.0f, 1.0f), first);
    EXPECT_EQ(Easing::Back::EaseIn(0.3f, 0.0f, 1.0f, 1.0f), backIn);
    EXPECT_EQ(Easing::Back::EaseOut(0.3f, 0.0f, 1.0f, 1.0f), backOut);
    EXPECT_EQ(Easing::Back::S, 1.70158f);
}

TEST(EasingTest, AValueOutsideTheTableIsAMissingKey) {
    for (int type : {-1, 34, 1000}) {
        EXPECT_THROW(Easing::GetMethod(static_cast<EasingTypes>(type)), std::out_of_range);
    }
    EXPECT_EQ(Easing::GetMethod(EasingTypes::BackIn), &Easing::Back::EaseIn);
    EXPECT_EQ(Easing::GetMethod(EasingTypes::LinearNone), &Easing::Linear::EaseNone);
    EXPECT_EQ(Easing::GetMethod(EasingTypes::SineInOut), &Easing::Sine::EaseInOut);
}

}  // namespace
}  // namespace zarvo
