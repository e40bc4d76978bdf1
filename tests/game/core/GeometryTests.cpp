/*
 * Pins the results of the angle, encoding, vector and box helpers, mostly with exact float
 * equality, so a rearranged formula that changes the last bit can fail here. The tests share no
 * state, and each one builds its own values. Edge inputs get as much room as ordinary ones: NaN,
 * infinity, subnormals, negative zero and the integer minimum. Vector2D ties the parts together,
 * as it carries the ray exit points, the rotations and the box corners.
 */
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "game/core/AABB2D.h"
#include "game/core/CoreErrors.h"
#include "game/core/MathUtils.h"
#include "game/core/Matrix2x2.h"
#include "game/core/Vector2D.h"

namespace skyrend::game {
namespace {

// NaN compares unequal even to itself, so results that should be NaN are checked with std::isnan
// and not with EXPECT_EQ.
constexpr float Nan = std::numeric_limits<float>::quiet_NaN();

// With a tolerance of one subnormal step these helpers are almost exact comparisons. The limit
// itself still counts as zero: EPSILON has sign 0, while twice EPSILON, the next float up, has
// sign 1.
TEST(MathUtilsTest, EpsilonIsTheSmallestSubnormal) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(MathUtils::EPSILON), 0x00000001u);
    EXPECT_EQ(MathUtils::Sign(MathUtils::EPSILON), 0.0f);
    EXPECT_EQ(MathUtils::Sign(2 * MathUtils::EPSILON), 1.0f);
    EXPECT_EQ(MathUtils::Sign(-2 * MathUtils::EPSILON), -1.0f);
    EXPECT_FALSE(MathUtils::NonZero(MathUtils::EPSILON));
    EXPECT_TRUE(MathUtils::NonZero(-2 * MathUtils::EPSILON));
    EXPECT_TRUE(MathUtils::ApproximatelyZero(MathUtils::EPSILON));
    EXPECT_FALSE(MathUtils::ApproximatelyZero(2 * MathUtils::EPSILON));
}

TEST(MathUtilsTest, AngleTables) {
    struct Case {
        float In;
        float Wrapped;
    };
    // The wrapped range is closed at both ends, so 0 and 360 each stay as they are. The side a
    // multiple is reached from decides between them: 720 comes down to 360, but -720 comes up to
    // 0.
    for (const Case& c : {Case{-720, 0}, Case{360, 360}, Case{720, 360}, Case{-90, 270}, Case{725, 5},
                          Case{0, 0}, Case{360.5f, 0.5f}, Case{-0.5f, 359.5f}, Case{180, 180}}) {
        EXPECT_EQ(MathUtils::WrapAngle(c.In), c.Wrapped) << c.In;
    }
    struct Delta {
        float From, To, Expected;
    };
    // From 350 to 10 the plain difference is -340, and adding a full turn gives 20. A half turn is
    // equally short both ways and keeps the sign of the plain difference, hence 180 and -180.
    for (const Delta& d : {Delta{350, 10, 20}, Delta{10, 350, -20}, Delta{0, 180, 180}, Delta{180, 0, -180},
                           Delta{-10, 10, 20}, Delta{90, 90, 0}}) {
        EXPECT_EQ(MathUtils::ShortestDelta(d.From, d.To), d.Expected) << d.From << " -> " << d.To;
    }
    // Half of the 20 degree delta is added to 350. The result stays 360 and is not folded to 0.
    EXPECT_EQ(MathUtils::LerpAngle(350, 10, 0.5f), 360.0f);
}

TEST(MathUtilsTest, HugeAndNonFiniteAnglesReturnWithoutLooping) {
    EXPECT_TRUE(std::isnan(MathUtils::WrapAngle(Nan)));
    EXPECT_EQ(MathUtils::WrapAngle(std::numeric_limits<float>::infinity()),
              std::numeric_limits<float>::infinity());
    // Neighbouring floats near 1e30 lie far more than 360 apart, so taking away 360 changes
    // nothing and a loop that stepped by full turns would never end.
    const float wrapped = MathUtils::WrapAngle(1.0e30f);
    EXPECT_GE(wrapped, 0.0f);
    EXPECT_LE(wrapped, 360.0f);
    // Near 3e9 floats are 256 apart, so repeated steps of 360 would round each time. The remainder
    // from fmod is exact, and the result has to match it.
    EXPECT_EQ(MathUtils::WrapAngle(-3.0e9f), MathUtils::WrapAngle(std::fmod(-3.0e9f, 360.0f)));
}

TEST(MathUtilsTest, EncodeFloorsAndRepeatTruncates) {
    // Flooring sends -0.5 to -1, where a plain cast to int would give 0.
    EXPECT_EQ(MathUtils::EncodeFloat(-0.5f, 1.0f), -1);
    EXPECT_EQ(MathUtils::EncodeFloat(2.99f, 1.0f), 2);
    // C++ leaves the cast of NaN or of an out-of-range float to int undefined. Both cases have to
    // come out as INT32_MIN.
    EXPECT_EQ(MathUtils::EncodeFloat(Nan, 1.0f), INT32_MIN);
    EXPECT_EQ(MathUtils::EncodeFloat(1.0e20f, 1.0f), INT32_MIN);
    EXPECT_EQ(MathUtils::EncodeFloat(0.75f, 0.0f, 1.0f, 0.25f), 3);
    EXPECT_THROW(MathUtils::EncodeFloat(2.0f, 0.0f, 1.0f, 0.1f), ArgumentOutOfRangeError);
    EXPECT_THROW(MathUtils::EncodeFloat(0.5f, 1.0f, 1.0f, 0.1f), ArgumentOutOfRangeError);
    EXPECT_THROW(MathUtils::DecodeFloat(1, 2.0f, 1.0f, 0.1f), ArgumentOutOfRangeError);
    // The precision is a fraction of the range, not an absolute step: 10 + 3 * 0.25 * (20 - 10) =
    // 17.5. A range of 0 to 1, as in the encoding check above, cannot tell the two apart.
    EXPECT_EQ(MathUtils::DecodeFloat(3, 10.0f, 20.0f, 0.25f), 17.5f);

    // The result keeps the sign of the dividend: -7 + 2 * 3 = -1, where a flooring modulo would
    // give 2.
    EXPECT_EQ(MathUtils::Repeat(-1, 3), -1.0f);
    EXPECT_EQ(MathUtils::Repeat(7, 3), 1.0f);
    EXPECT_EQ(MathUtils::Repeat(-7, 3), -1.0f);
}

TEST(MathUtilsTest, MinMaxClampAndAbsFollowTheirComparisons) {
    EXPECT_TRUE(std::isnan(MathUtils::Clamp01(Nan)));
    EXPECT_EQ(MathUtils::Clamp01(-1), 0.0f);
    EXPECT_EQ(MathUtils::Clamp(5, 0, 2), 2.0f);
    EXPECT_EQ(MathUtils::Min(Nan, 1.0f), 1.0f);  // a when a <= b, else b
    // The positive counterpart of INT32_MIN does not fit in 32 bits, so the value comes back
    // unchanged and still negative.
    EXPECT_EQ(MathUtils::Abs(INT32_MIN), INT32_MIN);
    EXPECT_EQ(MathUtils::Max(3, 7), 7);
}

TEST(MathUtilsTest, ProjectRayLeavesTheCircleAtTheFarSide) {
    const Vector2D exit = MathUtils::ProjectRayOntoCircle({0, 0}, {1, 0}, 5);
    EXPECT_EQ(exit, Vector2D(5, 0));
    // The circle is centred on the coordinate origin. The line through (0, 3) crosses it at y = 5
    // behind the start and at y = -5 ahead, and the crossing ahead is wanted. The direction need
    // not have unit length: 3 - 2 * 4 = -5.
    const Vector2D fromInside = MathUtils::ProjectRayOntoCircle({0, 3}, {0, -2}, 5);
    EXPECT_FLOAT_EQ(fromInside.Y, -5.0f);
}

TEST(Vector2DTest, NormalizedEqualityAndHash) {
    EXPECT_EQ(Vector2D(0, 0).Normalized(), Vector2D::Zero);
    EXPECT_EQ(Vector2D(1e-30f, 0).Normalized(), Vector2D::Zero);  // the squared length underflows
    EXPECT_EQ(Vector2D(3, 4).Normalized(), Vector2D(0.6f, 0.8f));

    EXPECT_TRUE(Vector2D(0, -0.0f) == Vector2D(0, 0));
    // The two zeros compare equal but differ in their sign bit, so a hash taken from the raw bits
    // would break the rule that equal values hash alike.
    EXPECT_EQ(Vector2D(0, -0.0f).GetHashCode(), Vector2D(0, 0).GetHashCode());
    const Vector2D nan(Nan, 0);
    EXPECT_FALSE(nan == nan);
    // Inequality is not the negation of equality here: with a NaN component both are false.
    // Replacing one operator with the negated other changes behaviour.
    EXPECT_FALSE(nan != nan);
    EXPECT_TRUE(Vector2D::IsNaN(nan));
    // One subnormal step apart: not equal, yet not "unequal" either (the difference is not above EPSILON).
    const Vector2D step(MathUtils::EPSILON, 0);
    EXPECT_FALSE(step == Vector2D::Zero);
    EXPECT_FALSE(step != Vector2D::Zero);

    const Vector2D v(1.5f, -2);
    // The product is taken as unsigned so that overflow wraps. In signed arithmetic it would be
    // undefined.
    const auto expectedHash = static_cast<std::int32_t>((std::bit_cast<std::uint32_t>(1.5f) * 397u) ^
                                                        std::bit_cast<std::uint32_t>(-2.0f));
    EXPECT_EQ(v.GetHashCode(), expectedHash);
    EXPECT_EQ(v.ToString(), "X: 1.5 Y: -2");
}

TEST(Vector2DTest, CrossRotateReflect) {
    // Parallel vectors have a cross product of 0, and the direction reported for that is 1, not 0.
    EXPECT_EQ(Vector2D::CrossProductZDirection({1, 0}, {2, 0}), 1);
    EXPECT_EQ(Vector2D::CrossProductZDirection({1, 0}, {0, -1}), -1);
    const Vector2D up = Vector2D::Rotate({1, 0}, 90);
    // The cosine of 90 degrees is not exactly zero in float arithmetic, so X gets a tolerance
    // while Y must be exactly 1.
    EXPECT_NEAR(up.X, 0.0f, 1e-7f);
    EXPECT_EQ(up.Y, 1.0f);
    EXPECT_EQ(Matrix2x2::Rotation(90) * Vector2D(1, 0), up);
    EXPECT_EQ(Vector2D::Reflect({1, -1}, {0, 1}), Vector2D(1, 1));
}

TEST(AABB2DTest, CornersContainmentAndTouchingBoxes) {
    // The corners are passed in the wrong order on purpose: the box must still get positive
    // extents, which are half its size.
    const AABB2D box = AABB2D::FromMinMax({3, 3}, {1, 1});
    EXPECT_EQ(box.Center, Vector2D(2, 2));
    EXPECT_EQ(box.Extents, Vector2D(1, 1));
    EXPECT_TRUE(box.Contains({3, 2}));  // edges included
    EXPECT_FALSE(box.Contains({3.0001f, 2}));
    const AABB2D neighbour = AABB2D::FromMinMax({3, 1}, {5, 3});
    // Intersects is strict while Contains is not, so the point (3, 2) lies in both boxes although
    // the boxes do not intersect.
    EXPECT_FALSE(box.Intersects(neighbour));  // sharing an edge
    EXPECT_TRUE(box.Intersects(AABB2D::FromMinMax({2.9f, 1}, {5, 3})));

    AABB2D grown = box.Encompass(Vector2D(5, 0));
    EXPECT_EQ(grown.Min(), Vector2D(1, 0));
    EXPECT_EQ(grown.Max(), Vector2D(5, 3));
    // Moving the minimum leaves the maximum in place, so centre and extents must both change: from
    // (0, 0) to (5, 3) the size is (5, 3).
    grown.SetMin({0, 0});
    EXPECT_EQ(grown.Max(), Vector2D(5, 3));
    EXPECT_EQ(grown.Size(), Vector2D(5, 3));
}

TEST(AABB2DTest, SegmentSlabTest) {
    const AABB2D box = AABB2D::FromMinMax({0, 0}, {2, 2});
    float t = -1;
    EXPECT_TRUE(box.IntersectsLineSegment({-1, 1}, {3, 1}, t));
    // The output is a distance, not a fraction of the segment: the start at x = -1 is 1 unit from
    // the edge at x = 0, although the segment is 4 long.
    EXPECT_EQ(t, 1.0f);
    EXPECT_TRUE(box.IntersectsLineSegment({1, 1}, {5, 1}, t));
    EXPECT_EQ(t, -1.0f);                                           // starts inside
    EXPECT_FALSE(box.IntersectsLineSegment({-3, 1}, {-2, 1}, t));  // the box lies ahead, past the end
    // The output is written on a miss too, here 3 for an edge beyond a segment of length 1. The
    // return value alone tells whether the box was hit.
    EXPECT_EQ(t, 3.0f);
    EXPECT_FALSE(box.IntersectsLineSegment({3, 1}, {4, 1}, t));  // the box lies behind
    EXPECT_EQ(t, 0.0f);
    EXPECT_FALSE(box.IntersectsLineSegment({-1, 5}, {3, 5}, t));
}

}  // namespace
}  // namespace skyrend::game
