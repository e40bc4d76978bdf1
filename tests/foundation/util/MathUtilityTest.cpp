/*
 * Covers the numeric helpers and the two geometry classes built on 2D points. The trigonometry
 * tests measure the error of the table lookup and the fast arctangent against the standard
 * library, with bounds tied to the table's resolution. The angle tests fix the direction, origin
 * and unit of each conversion, which differ from one function to the next. The triangulation tests
 * judge a result by its winding and total area instead of a fixed index list, so another valid
 * split of the same polygon also passes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "foundation/util/ISceneCameras.h"
#include "foundation/util/MathUtility.h"
#include "foundation/util/TriangleGeometry.h"
#include "foundation/util/Triangulator.h"

namespace zarvo {
namespace {

using engine::Vector2;
using ::testing::ElementsAre;

constexpr float Pi = MathUtility::PI;

// The table has 16384 entries per turn, so 4096 is a quarter turn. Other entries hold the sine of
// the bin's middle, hence 1.5 / 16384 for entry 1.
TEST(MathUtilityTest, SineTableIsExactAtTheQuarterTurnsAndSamplesBinMiddlesElsewhere) {
    const auto& table = MathUtility::SinTable();
    EXPECT_EQ(table[0], 0.0f);
    EXPECT_EQ(table[4096], 1.0f);
    // This is the sine of pi as a float, which lies slightly above the real pi, so the entry is a
    // tiny negative number and not 0.
    EXPECT_EQ(table[8192], -8.742278e-8f);
    EXPECT_EQ(table[12288], -1.0f);
    EXPECT_FLOAT_EQ(table[1], static_cast<float>(std::sin(1.5 / 16384.0 * 6.2831855)));

    // Non-negative angles read their own bin; truncation toward zero moves negative ones one bin.
    float worstPositive = 0.0f;
    float worstNegative = 0.0f;
    // The angles cover almost two turns, so wrapping is exercised too. A bin is 2 pi / 16384,
    // about 0.00038 rad. Reading the right bin's middle is off by at most half of that, about
    // 0.00019; being one bin away raises it to one and a half bins, about 0.00058. The two limits
    // below sit just above these figures.
    for (int i = 0; i < 1000; ++i) {
        const float angle = static_cast<float>(i) * 0.0123f;
        worstPositive = std::max(worstPositive, std::fabs(MathUtility::Sin(angle) - std::sin(angle)));
        worstNegative = std::max(worstNegative, std::fabs(MathUtility::Sin(-angle) - std::sin(-angle)));
    }
    EXPECT_LT(worstPositive, 0.0002f);
    EXPECT_LT(worstNegative, 0.0006f);
}

TEST(MathUtilityTest, TableSinesCosinesAndTangents) {
    EXPECT_EQ(MathUtility::Sin(0.0f), 0.0f);
    EXPECT_EQ(MathUtility::Sin(Pi / 2.0f), 1.0f);
    EXPECT_EQ(MathUtility::Cos(0.0f), 1.0f);
    EXPECT_NEAR(MathUtility::Sin(Pi), -8.7e-8f, 1e-9f);
    EXPECT_EQ(MathUtility::Sin(2.0f * Pi), 0.0f) << "wraps to entry 0";
    EXPECT_EQ(MathUtility::SinDeg(90.0f), 1.0f);
    EXPECT_EQ(MathUtility::CosDeg(180.0f), -1.0f);
    // With a sine of 1 and a cosine of about -8.74e-8 the quotient is near -1.1e7, so the sign is
    // negative where a true tangent would have a pole.
    EXPECT_LT(MathUtility::Tan(Pi / 2.0f), -1e6f) << "the table cosine at 8192 is a tiny negative, not 0";
    EXPECT_FLOAT_EQ(MathUtility::Tan(0.0f), 0.0f);
    // Out-of-range angles are defined, not undefined behaviour.
    EXPECT_EQ(MathUtility::Sin(std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_EQ(MathUtility::Sin(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

// The axis cases are compared exactly because x = 0 needs its own answer: y / x has no finite
// value there.
TEST(MathUtilityTest, FastAtan2StaysNearTheTrueAngle) {
    EXPECT_EQ(MathUtility::Atan2(0.0f, 0.0f), 0.0f);
    EXPECT_EQ(MathUtility::Atan2(1.0f, 0.0f), Pi / 2.0f);
    EXPECT_EQ(MathUtility::Atan2(-1.0f, 0.0f), -Pi / 2.0f);
    EXPECT_NEAR(MathUtility::Atan2(1.0f, -1.0f), 3.0f * Pi / 4.0f, 0.005f);
    for (int i = 0; i < 360; ++i) {
        // The extra 0.001 keeps the samples off the seam at -pi, where a rounding difference in y
        // would flip the result by a full turn. The radius of 3 shows that the length of the
        // vector does not matter.
        const float angle = static_cast<float>(i) * MathUtility::DegRad - Pi + 0.001f;
        const float y = std::sin(angle) * 3.0f;
        const float x = std::cos(angle) * 3.0f;
        ASSERT_NEAR(MathUtility::Atan2(y, x), std::atan2(y, x), 0.0051f) << i << " degrees";
    }
}

// The conventions differ. GetAngle on two floats returns radians, with 0 pointing down the
// negative y axis and growing counter-clockwise through +x.
TEST(MathUtilityTest, AnglesFromVectorsAndBytes) {
    EXPECT_EQ(MathUtility::GetAngle(0.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(MathUtility::GetAngle(0.0f, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(MathUtility::GetAngle(1.0f, 0.0f), Pi / 2.0f);
    EXPECT_FLOAT_EQ(MathUtility::GetAngle(0.0f, 1.0f), Pi);
    EXPECT_FLOAT_EQ(MathUtility::GetAngle(-1.0f, 0.0f), 3.0f * Pi / 2.0f);

    // The overload on two vectors returns degrees clockwise from the first to the second, over the
    // full turn: pointing left from up is 270, not 90 or -90.
    const Vector2 up{0.0f, 1.0f};
    EXPECT_NEAR(MathUtility::GetAngle(up, Vector2{0.0f, 1.0f}), 0.0f, 1e-3f);
    EXPECT_NEAR(MathUtility::GetAngle(up, Vector2{1.0f, 0.0f}), 90.0f, 1e-3f);
    EXPECT_NEAR(MathUtility::GetAngle(up, Vector2{0.0f, -1.0f}), 180.0f, 1e-3f);
    EXPECT_NEAR(MathUtility::GetAngle(up, Vector2{-1.0f, 0.0f}), 270.0f, 1e-3f);

    EXPECT_FLOAT_EQ(MathUtility::ConvertVireoToYUpAngle(0.0f), 90.0f);
    EXPECT_FLOAT_EQ(MathUtility::ConvertVireoToYUpAngle(90.0f), 0.0f);
    // The conversion is 90 minus the angle, wrapped into one turn: 90 - 180 = -90 becomes 270.
    EXPECT_FLOAT_EQ(MathUtility::ConvertVireoToYUpAngle(180.0f), 270.0f);

    EXPECT_EQ(MathUtility::ConvertAngleToSignedByte(0.0f), 0);
    EXPECT_EQ(MathUtility::ConvertAngleToSignedByte(Pi), 128);  // 127.5 rounds to even
    EXPECT_EQ(MathUtility::ConvertAngleToSignedByte(2.0f * Pi), 255);
    // An error of 0.02 rad is about 0.81 byte steps, enough to round to -1 or 256, neither of
    // which fits a byte. NaN must be refused as well, not converted to some arbitrary byte.
    for (float bad : {-0.02f, 2.0f * Pi + 0.02f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_THROW(MathUtility::ConvertAngleToSignedByte(bad), std::overflow_error) << bad;
    }
    // The signed byte is read back as its unsigned pattern, so -1 means 255, a full turn.
    EXPECT_FLOAT_EQ(MathUtility::GetAngle(static_cast<std::int8_t>(-1)), 2.0f * Pi);
    for (float angle : {1.0f, 4.0f, 6.2f}) {  // 4 and 6.2 rad travel as negative signed bytes
        const auto wire = static_cast<std::int8_t>(MathUtility::ConvertAngleToSignedByte(angle));
        // One step is 2 pi / 255, so rounding costs at most half a step, pi / 255. For example 4
        // rad gives 162.3, travels as 162 (signed -94) and returns as about 3.992.
        EXPECT_NEAR(MathUtility::GetAngle(wire), angle, Pi / 255.0f) << angle;
    }
}

TEST(MathUtilityTest, RemapsClampsAndRemainders) {
    EXPECT_FLOAT_EQ(MathUtility::RemapNumber(5.0f, 0.0f, 10.0f, 100.0f, 200.0f), 150.0f);
    EXPECT_FLOAT_EQ(MathUtility::RemapNumber(20.0f, 0.0f, 10.0f, 100.0f, 200.0f), 300.0f) << "no clamping";
    // A reversed output range clamps to its own bounds.
    EXPECT_FLOAT_EQ(MathUtility::RemapNumberClamped(20.0f, 0.0f, 10.0f, 200.0f, 100.0f), 100.0f);
    // Unclamped this would be 200 + (-2) * (-100) = 400, so the larger bound applies even though
    // it is given first.
    EXPECT_FLOAT_EQ(MathUtility::RemapNumberClamped(-20.0f, 0.0f, 10.0f, 200.0f, 100.0f), 200.0f);
    EXPECT_FLOAT_EQ(MathUtility::RemapNumberClamped(2.5f, 0.0f, 10.0f, 200.0f, 100.0f), 175.0f);
    // The remainder takes the sign of the dividend, so a negative input does not wrap to 0.5.
    EXPECT_FLOAT_EQ(MathUtility::Fmod(-7.5f, 2.0f), -1.5f);
    EXPECT_EQ(MathUtility::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(MathUtility::FromUnixTime(86400).time_since_epoch().count(), 86400);
    // The ray starts 10 in front of the plane z = 0 and gains 1 in z per unit, so it hits at 10
    // units: y = 2 + 10 * 0.5 = 7.
    const Ray ray{{1.0f, 2.0f, -10.0f}, {0.0f, 0.5f, 1.0f}};
    EXPECT_EQ(MathUtility::ProjectRay(ray, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}),
              (engine::Vector3{1.0f, 7.0f, 0.0f}));
    EXPECT_EQ(MathUtility::TruncateToInt(-2.9f), -2);
    // A value too large for 32 bits has a defined result here, the smallest int; a plain cast
    // would be undefined behaviour.
    EXPECT_EQ(MathUtility::TruncateToInt(3e9f), std::numeric_limits<std::int32_t>::min());
}

TEST(MathUtilityTest, WorldToCanvasCentresTheViewportPoint) {
    // Shows 20 by 10 world units, matching size 5 and aspect 2, and maps the world origin to the
    // viewport centre (0.5, 0.5).
    struct HalfCamera : ICamera {
        float OrthographicSize() const override { return 5.0f; }
        float Aspect() const override { return 2.0f; }
        engine::Vector3 WorldToViewportPoint(engine::Vector3 p) const override {
            return {p.x / 20.0f + 0.5f, p.y / 10.0f + 0.5f, p.z};
        }
    } camera;
    const CanvasSize canvas{1920.0f, 1080.0f};
    const Vector2 centre = MathUtility::WorldToCanvas(&canvas, &camera, {0.0f, 0.0f, 7.0f});
    EXPECT_EQ(centre, (Vector2{0.0f, 0.0f}));
    // The world corner becomes viewport (1, 1); taking off the centre leaves half the canvas, 960
    // by 540. A missing canvas or camera gives zero instead of a failure.
    const Vector2 corner = MathUtility::WorldToCanvas(&canvas, &camera, {10.0f, 5.0f, 0.0f});
    EXPECT_EQ(corner, (Vector2{960.0f, 540.0f}));
    EXPECT_EQ(MathUtility::WorldToCanvas(nullptr, &camera, {10.0f, 5.0f, 0.0f}), (Vector2{0.0f, 0.0f}));
    EXPECT_EQ(MathUtility::WorldToCanvas(&canvas, nullptr, {10.0f, 5.0f, 0.0f}), (Vector2{0.0f, 0.0f}));
}

TEST(GeometryTest, OnlyStrictlyInsidePointsAreInTheTriangle) {
    const Vector2 a{0.0f, 0.0f};
    const Vector2 b{4.0f, 0.0f};
    const Vector2 c{0.0f, 4.0f};
    EXPECT_TRUE(Geometry::IsPointInTriangle(a, b, c, {1.0f, 1.0f}));
    EXPECT_FALSE(Geometry::IsPointInTriangle(a, b, c, a)) << "a corner";
    EXPECT_FALSE(Geometry::IsPointInTriangle(a, b, c, {2.0f, 0.0f})) << "an edge";
    EXPECT_FALSE(Geometry::IsPointInTriangle(a, b, c, {3.0f, 3.0f}));
    EXPECT_FALSE(Geometry::IsPointInTriangle(a, b, {8.0f, 0.0f}, {1.0f, 0.0f})) << "degenerate";
}

// Half the cross product of two edges: positive for counter-clockwise corners with y up, negative
// for clockwise ones, and zero when they lie on a line.
float SignedArea(const std::vector<Vector2>& points, int i, int j, int k) {
    const Vector2 a = points[static_cast<std::size_t>(i)];
    const Vector2 b = points[static_cast<std::size_t>(j)];
    const Vector2 c = points[static_cast<std::size_t>(k)];
    return 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

TEST(TriangulatorTest, ACounterClockwiseTriangleGivesOneZeroTwo) {
    const std::vector<Vector2> triangle{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
    // The input winds counter-clockwise, and the order 1, 0, 2 reverses it. Fewer than three
    // points yield an empty list.
    EXPECT_THAT(Triangulator().Triangulate(triangle), ElementsAre(1, 0, 2));
    EXPECT_TRUE(Triangulator().Triangulate(std::vector<Vector2>{{0.0f, 0.0f}, {1.0f, 0.0f}}).empty());
}

// A simple polygon of n corners splits into n - 2 triangles. With that count and one winding
// throughout, the summed area must equal the polygon's; an overlap or a triangle outside it would
// make the sum too large. The L shape is 9 - 4 = 5. Both input windings must give clockwise
// output.
TEST(TriangulatorTest, CompletedTriangulationsCoverThePolygonWithClockwiseTriangles) {
    struct Case {
        const char* name;
        std::vector<Vector2> points;
        float area;
    };
    const std::vector<Case> cases = {
        {"square ccw", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 4.0f},
        {"square cw", {{0, 2}, {2, 2}, {2, 0}, {0, 0}}, 4.0f},
        {"L shape (reflex corner)", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, 5.0f},
    };
    for (const Case& c : cases) {
        const std::vector<int> indices = Triangulator().Triangulate(c.points);
        ASSERT_EQ(indices.size(), (c.points.size() - 2) * 3) << c.name;
        float covered = 0.0f;
        for (std::size_t t = 0; t < indices.size(); t += 3) {
            const float area = SignedArea(c.points, indices[t], indices[t + 1], indices[t + 2]);
            EXPECT_LT(area, 0.0f) << c.name << ": triangle " << t / 3 << " is not clockwise";
            // Clockwise areas are negative, so subtracting them adds up the covered surface.
            covered -= area;
        }
        EXPECT_FLOAT_EQ(covered, c.area) << c.name;
    }
}

// Edges that cross leave no valid full split, which would have 6 indices. The call must still
// return, and whatever it returns must consist of whole triples.
TEST(TriangulatorTest, ASelfIntersectingPolygonStopsWithinItsBudget) {
    const std::vector<Vector2> bowTie{{0, 0}, {2, 2}, {2, 0}, {0, 2}};
    const std::vector<int> indices = Triangulator().Triangulate(bowTie);
    EXPECT_LT(indices.size(), 6u);
    EXPECT_EQ(indices.size() % 3, 0u);
}

}  // namespace
}  // namespace zarvo
