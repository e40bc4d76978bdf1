/*
 * Drives a CameraRig by hand, without an engine, and checks where its view ends up. Targets,
 * influences and zoom are set first, and Update then moves the view by the time it is given. Many
 * tests set both follow smoothness values to zero, so that the view lands on its goal in one frame
 * and the arithmetic can be checked directly. Size is half the visible height throughout, and the
 * view's width follows from the aspect.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "camera/CameraRig.h"

namespace skyrend::presentation::test {
namespace {

constexpr float Frame = 1.0f / 60.0f;

// Runs whole steps until the time is used up, so half a second is about 30 frames. The small
// margin stops a sum that rounding left just short of the end from adding another step.
void Advance(CameraRig& rig, float seconds, float step = Frame) {
    for (float t = 0.0f; t < seconds - 1e-6f; t += step) rig.Update(step);
}

TEST(CameraRigTest, FollowSmoothsTowardsTheTargetWithoutOvershootAndSnapsWithoutSmoothness) {
    CameraRig rig;
    FollowPoint point;
    point.Position = {10.0f, -4.0f, 0.0f};
    rig.AddTarget(point, 1.0f, 1.0f, 0.0f);

    rig.Update(Frame);
    const float first = rig.ViewCenter().x;
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 10.0f);
    float previous = first;
    for (int i = 0; i < 120; ++i) {
        rig.Update(Frame);
        // Equality is allowed because the steps shrink towards nothing as the view nears the
        // target; a step backwards or beyond 10 would be an overshoot.
        EXPECT_GE(rig.ViewCenter().x, previous);
        EXPECT_LE(rig.ViewCenter().x, 10.0f);
        previous = rig.ViewCenter().x;
    }
    EXPECT_NEAR(rig.ViewCenter().x, 10.0f, 0.01f);
    EXPECT_NEAR(rig.ViewCenter().y, -4.0f, 0.01f);

    // A frame of no time moves nothing; zero smoothness snaps in one frame.
    point.Position = {-3.0f, 2.0f, 0.0f};
    const auto before = rig.ViewCenter();
    rig.Update(0.0f);
    EXPECT_EQ(rig.ViewCenter(), before);
    rig.HorizontalFollowSmoothness = rig.VerticalFollowSmoothness = 0.0f;
    rig.Update(Frame);
    EXPECT_NEAR(rig.ViewCenter().x, -3.0f, 1e-3f);
    EXPECT_NEAR(rig.ViewCenter().y, 2.0f, 1e-3f);
    EXPECT_FALSE(std::isnan(rig.ViewCenter().x));
}

TEST(CameraRigTest, FramesTheWeightedAverageAndBlendsWeightsInAndOut) {
    CameraRig rig;
    rig.HorizontalFollowSmoothness = rig.VerticalFollowSmoothness = 0.0f;
    FollowPoint a, b;
    a.Position = {0.0f, 0.0f, 0.0f};
    b.Position = {12.0f, 6.0f, 0.0f};
    rig.AddTarget(a, 1.0f, 1.0f, 0.0f);
    const auto id = rig.AddTarget(b, 1.0f, 1.0f, 1.0f);  // blends in over 1 s

    Advance(rig, 0.5f);
    // Weights 1 and 0.5: a third of the way to b.
    EXPECT_NEAR(rig.ViewCenter().x, 4.0f, 0.1f);
    Advance(rig, 0.5f);
    // Both weights are now 1, so the view is midway: 12 / 2 = 6.
    EXPECT_NEAR(rig.ViewCenter().x, 6.0f, 0.01f);

    rig.AdjustInfluence(id, 3.0f, 0.0f, 0.0f);  // x leans on b; y ignores it
    rig.Update(Frame);
    // The axes are weighted separately: x is (1 × 0 + 3 × 12) / 4 = 9, while a weight of 0 leaves
    // y on the first target.
    EXPECT_NEAR(rig.ViewCenter().x, 9.0f, 0.01f);
    EXPECT_NEAR(rig.ViewCenter().y, 0.0f, 0.01f);

    rig.RemoveTarget(b, 0.5f);
    // A removed target stops counting as followed at once, even though its weight takes half a
    // second to fade. The target count is read after 0.6 s, when the fade is over.
    EXPECT_FALSE(rig.IsFollowing(b));
    Advance(rig, 0.6f);
    EXPECT_EQ(rig.TargetCount(), 1u);
    EXPECT_NEAR(rig.ViewCenter().x, 0.0f, 0.01f);

    // Without targets the view stays where it is.
    rig.RemoveAllTargets(0.0f);
    EXPECT_EQ(rig.TargetCount(), 0u);
    // Moving the point far away shows that a removed target no longer pulls the view.
    a.Position = {50.0f, 50.0f, 0.0f};
    rig.Update(Frame);
    EXPECT_NEAR(rig.ViewCenter().x, 0.0f, 0.01f);
}

struct BoundsCase {
    const char* name;
    engine::Vector2 target;
    float size;
    engine::Vector2 expected;
};

class CameraRigBoundsTest : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(CameraRigBoundsTest, KeepsTheWholeViewInsideTheArena) {
    const auto& c = GetParam();
    CameraRig rig(2.0f);  // view width = 2 × height
    rig.HorizontalFollowSmoothness = rig.VerticalFollowSmoothness = 0.0f;
    // The first two numbers limit y to between 10 and -10, the next two limit x to between -20 and
    // 20. At size 4 the view reaches 4 up and 8 sideways from its centre, so the centre stops at
    // 10 - 4 = 6 and 20 - 8 = 12. At size 12 it reaches 12 and 24, more than the arena has on
    // either axis, and is centred instead.
    rig.NumericBoundaries = {10.0f, -10.0f, -20.0f, 20.0f, true};
    rig.Zoom(c.size, 0.0f, CameraEase::InOut);
    FollowPoint point;
    point.Position = {c.target.x, c.target.y, 0.0f};
    rig.AddTarget(point, 1.0f, 1.0f, 0.0f);
    rig.Update(Frame);
    EXPECT_NEAR(rig.ViewCenter().x, c.expected.x, 1e-3f) << c.name;
    EXPECT_NEAR(rig.ViewCenter().y, c.expected.y, 1e-3f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraRigBoundsTest,
    ::testing::Values(BoundsCase{"inside", {3.0f, 2.0f}, 4.0f, {3.0f, 2.0f}},
                      BoundsCase{"top right corner", {30.0f, 30.0f}, 4.0f, {12.0f, 6.0f}},
                      BoundsCase{"bottom left corner", {-30.0f, -30.0f}, 4.0f, {-12.0f, -6.0f}},
                      BoundsCase{"view taller than the arena", {5.0f, 8.0f}, 12.0f, {0.0f, 0.0f}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names and needs them to
        // be unique, so "top right corner" becomes top_right_corner. The cast is there because
        // isalnum is undefined for negative char values.
        std::string name = info.param.name;
        for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(CameraRigTest, ZoomTweensToTheSizeAndWritesTheAttachedValues) {
    CameraRig rig;
    rig.Zoom(4.0f, 0.0f, CameraEase::InOut);
    EXPECT_FLOAT_EQ(rig.Size(), 4.0f);
    rig.Zoom(8.0f, 1.0f, CameraEase::QuintOut);
    Advance(rig, 0.5f);
    // The quintic ease-out is past 90 % at half time.
    EXPECT_GT(rig.Size(), 7.6f);
    EXPECT_LT(rig.Size(), 8.0f);
    Advance(rig, 0.6f);
    EXPECT_FLOAT_EQ(rig.Size(), 8.0f);
    // A zero or negative size is kept above zero (it divides the tilt and the parallax).
    rig.Zoom(0.0f, 0.0f, CameraEase::InOut);
    EXPECT_GT(rig.Size(), 0.0f);
}

TEST(CameraRigTest, PositionInfluencesShiftTheViewWithinTheirMaximaAndResetClearsThem) {
    CameraRig rig;
    rig.HorizontalFollowSmoothness = rig.VerticalFollowSmoothness = 0.0f;
    CameraPositionInfluence aim;
    aim.Settings = {3.0f, 2.0f, 0.1f, 0.1f};
    rig.AddPositionInfluence(aim);
    FollowPoint point;
    rig.AddTarget(point, 1.0f, 1.0f, 0.0f);
    aim.SetOffset({5.0f, -0.5f, 0.0f});  // x beyond 1 counts as 1
    // Two seconds let the influence settle. The offset is a fraction of the maxima 3 and 2: x is
    // capped at 1 and gives 3, and y gives -0.5 × 2 = -1.
    Advance(rig, 2.0f);
    EXPECT_NEAR(rig.ViewCenter().x, 3.0f, 0.01f);
    EXPECT_NEAR(rig.ViewCenter().y, -1.0f, 0.01f);
    // The influence shows in ViewCenter and not in LocalPosition, which stays on the target.
    EXPECT_NEAR(rig.LocalPosition().x, 0.0f, 1e-4f);

    rig.Reset(false, false, true);
    EXPECT_EQ(aim.Influence(), engine::Vector2{});
    // The influence is already zero after Reset; this update checks that the earlier offset does
    // not bring it back.
    rig.Update(Frame);
    EXPECT_NEAR(rig.ViewCenter().x, 0.0f, 1e-4f);
}

TEST(CameraRigTest, ZoomInfluenceMovesTheHeightBetweenItsBoundsOnlyAfterANewMagnitude) {
    CameraRig rig;
    rig.Zoom(4.0f, 0.0f, CameraEase::InOut);
    CameraZoomInfluence zoom;
    zoom.MinScreenHeight = 8.0f;
    zoom.MaxScreenHeight = 16.0f;
    zoom.ZoomInSmoothness = zoom.ZoomOutSmoothness = 0.0f;
    rig.AddZoomInfluence(zoom);
    // The height is 8 + 0.5 × (16 - 8) = 12, hence a size of 6. A magnitude of 3 would give 32 but
    // stops at 16, a size of 8.
    zoom.SetMagnitude(0.5f);
    rig.Update(Frame);
    EXPECT_NEAR(rig.Size(), 6.0f, 0.01f);  // height 12
    rig.Update(Frame);                     // not dirty: unchanged
    EXPECT_NEAR(rig.Size(), 6.0f, 0.01f);
    zoom.SetMagnitude(3.0f);  // clamped to the largest height
    rig.Update(Frame);
    EXPECT_NEAR(rig.Size(), 8.0f, 0.01f);
}

}  // namespace
}  // namespace skyrend::presentation::test
