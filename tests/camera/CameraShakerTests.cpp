/*
 * Checks that camera shakes fade, add up and end, and that a rig applies them on top of its own
 * position and tilt. A shaker can be advanced directly, which returns its offset, or be handed to
 * a rig with SetViewOffset, after which the rig's Update advances it. The remaining test covers
 * MirrorPosition, which blends a position towards a target one axis at a time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "camera/CameraRig.h"
#include "camera/CameraShaker.h"
#include "camera/MirrorPosition.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace skyrend::presentation::test {
namespace {

constexpr float Frame = 1.0f / 60.0f;

// Builds a shake with a fixed vibrato of 10, which puts the waypoints 0.1 s apart. With randomness
// left at 0 the path is repeatable, so tests can compare exact offsets.
CameraShake Shake(float duration, engine::Vector2 strength, float randomness = 0.0f, float angle = 0.0f) {
    CameraShake shake;
    shake.Duration = duration;
    shake.Strength = strength;
    shake.Vibrato = 10;
    shake.Randomness = randomness;
    shake.InitialAngle = angle;
    return shake;
}

TEST(CameraShakerTest, TheRigSwingsAroundItsPlaceWithinAFadingEnvelopeAndSettlesAtTheEnd) {
    CameraRig rig;
    rig.HorizontalFollowSmoothness = rig.VerticalFollowSmoothness = 0.0f;
    FollowPoint point;
    point.Position = {5.0f, 2.0f, 0.0f};
    rig.AddTarget(point, 1.0f, 1.0f, 0.0f);
    CameraShaker shaker(7);
    rig.SetViewOffset(&shaker);
    // One update without smoothing puts the rig on its target before the shake, so the differences
    // measured below come from the shake alone.
    rig.Update(Frame);

    const engine::Vector2 strength{2.0f, 1.0f};
    shaker.Shake(Shake(1.0f, strength, 60.0f));
    bool left = false, right = false;
    float elapsed = 0.0f;
    while (shaker.IsShaking()) {
        rig.Update(Frame);
        elapsed += Frame;
        // LocalPosition leaves the shake out and ViewCenter includes it, so their difference is
        // the offset that the rig applied.
        const engine::Vector2 d = rig.ViewCenter() - rig.LocalPosition();
        EXPECT_NEAR(d.x, shaker.Offset().x, 1e-5f);
        EXPECT_NEAR(d.y, shaker.Offset().y, 1e-5f);
        // Never past the strength left at the start of the current swing.
        const float fade = std::max(0.0f, 1.0f - (elapsed - 0.1f) / 1.0f);
        // The bound looks back by one swing of 0.1 s, because a swing keeps the strength it began
        // with. At 0.5 s the fade is 0.6, so x may reach 1.2.
        EXPECT_LE(std::abs(d.x), strength.x * fade + 1e-4f) << elapsed;
        EXPECT_LE(std::abs(d.y), strength.y * fade + 1e-4f) << elapsed;
        left = left || d.x < -0.2f;
        right = right || d.x > 0.2f;
        // An assertion, so that a shake that never ends leaves the test instead of looping
        // forever.
        ASSERT_LT(elapsed, 1.1f);
    }
    EXPECT_TRUE(left && right) << "the view swings to both sides";
    EXPECT_NEAR(elapsed, 1.0f, 2.0f * Frame);
    EXPECT_EQ(rig.ViewCenter(), rig.LocalPosition());
    EXPECT_NEAR(rig.ViewCenter().x, 5.0f, 1e-3f);
    EXPECT_EQ(shaker.Offset(), engine::Vector2{});
}

TEST(CameraShakerTest, FirstSwingFollowsTheInitialAngleAndShakesAtOnceAddUp) {
    // Without randomness a shake is the same every time: two at once swing twice as far.
    CameraShaker one, two;
    two.Shake(Shake(0.5f, {1.0f, 1.0f}, 0.0f, 180.0f));
    two.Shake(Shake(0.5f, {1.0f, 1.0f}, 0.0f, 180.0f));
    one.Shake(Shake(0.5f, {1.0f, 1.0f}, 0.0f, 180.0f));
    const engine::Vector2 first = one.Advance(0.05f);  // halfway to the first waypoint
    // The first waypoint comes at 0.1 s with 1 - 0.1 / 0.5 = 0.8 of the strength left, so halfway
    // there x is about -0.4.
    EXPECT_LT(first.x, -0.3f);                         // 180°: to the left
    EXPECT_NEAR(first.y, 0.0f, 1e-4f);
    const engine::Vector2 both = two.Advance(0.05f);
    EXPECT_NEAR(both.x, 2.0f * first.x, 1e-5f);
    EXPECT_NEAR(both.y, 2.0f * first.y, 1e-5f);
}

TEST(CameraShakerTest, EmptyShakesAreIgnoredAndAFullShakerReplacesTheOneNearestItsEnd) {
    struct Case {
        const char* name;
        CameraShake shake;
    };
    // NaN has its own case because it compares false with everything: a guard that merely asked
    // whether the duration was zero or less would let it through. The last case has neither
    // strength nor rotation; a shake with rotation alone does count, as a later test shows.
    const Case ignored[] = {{"no duration", Shake(0.0f, {1.0f, 1.0f})},
                            {"negative duration", Shake(-1.0f, {1.0f, 1.0f})},
                            {"NaN duration", Shake(std::nanf(""), {1.0f, 1.0f})},
                            {"no strength", Shake(1.0f, {0.0f, 0.0f})}};
    for (const auto& c : ignored) {
        CameraShaker shaker;
        shaker.Shake(c.shake);
        EXPECT_FALSE(shaker.IsShaking()) << c.name;
        EXPECT_EQ(shaker.Advance(Frame), engine::Vector2{}) << c.name;
    }

    // A shake without vibrato still moves out and back.
    CameraShaker still;
    auto none = Shake(0.4f, {1.0f, 0.0f});
    none.Vibrato = 0;
    still.Shake(none);
    // With a vibrato of 0 the first swing still ends at 0.2 s, half of the duration, with half of
    // the strength left. Halfway there the offset is 0.5 × 0.5 = 0.25.
    EXPECT_NEAR(still.Advance(0.1f).x, 0.25f, 1e-4f);  // halfway to the first swing, faded to a half

    // Full of short shakes, a long one still gets its place.
    CameraShaker shaker;
    for (std::size_t i = 0; i < CameraShaker::MaxShakes; ++i) shaker.Shake(Shake(0.2f, {1.0f, 0.0f}));
    shaker.Shake(Shake(5.0f, {1.0f, 0.0f}));
    // By 0.3 s the shakes of 0.2 s are over, so if the shaker is still busy the long shake must
    // have taken a place.
    shaker.Advance(0.3f);
    EXPECT_TRUE(shaker.IsShaking()) << "the long shake was dropped";
    shaker.Stop();
    EXPECT_FALSE(shaker.IsShaking());
    EXPECT_EQ(shaker.Advance(Frame), engine::Vector2{});
}

TEST(MirrorPositionTest, EachMirroredAxisBlendsFromTheStartToTheTargetByItsRatio) {
    FollowPoint camera;
    camera.Position = {10.0f, -20.0f, -10.0f};
    MirrorPosition listener({0.0f, 0.0f, 0.0f});
    const engine::Vector3 current{1.0f, 2.0f, 3.0f};
    EXPECT_EQ(listener.Follow(current), current) << "without a target it stays";

    listener.SetMirrorTarget(&camera);
    EXPECT_EQ(listener.Follow(current), current) << "no axis mirrored";
    listener.MirrorX = listener.MirrorY = listener.MirrorZ = true;
    listener.RatioY = 0.0f;
    listener.RatioZ = 0.25f;
    // RatioX keeps its default, which takes x all the way to 10. A ratio of 0 holds y at the
    // start, and 0.25 takes z a quarter of the way to -10.
    EXPECT_EQ(listener.Follow(current), (engine::Vector3{10.0f, 0.0f, -2.5f}));
    listener.MirrorX = false;
    EXPECT_EQ(listener.Follow(current).x, current.x);
}

TEST(CameraShakerTest, TheGameCameraTurnsByTheTiltPlusTheShakesRotationAndBackToTheTiltAfterIt) {
    engine::Engine engine;
    auto& camera = engine::GameObject::Create("Camera").AddComponent<engine::Camera>();
    CameraRig rig;
    rig.AttachCamera(&camera);
    CameraShaker shaker(3);
    rig.SetViewOffset(&shaker);
    rig.TiltDegrees = 4.0f;
    // Compares by the angle between rotations, in degrees, since a quaternion and its negative
    // stand for the same turn and a comparison by component could tell them apart.
    const auto turnedBy = [&camera](engine::Vector3 degrees) {
        return engine::Quaternion::Angle(camera.GetTransform().GetRotation(),
                                         engine::Quaternion::Euler(degrees)) < 0.01f;
    };
    rig.Update(Frame);
    EXPECT_TRUE(turnedBy({4.0f, 0.0f, 0.0f}));

    CameraShake shake = Shake(0.5f, {0.0f, 0.0f});  // a turn alone
    shake.Rotation = {0.0f, 0.0f, 10.0f};
    shaker.Shake(shake);
    ASSERT_TRUE(shaker.IsShaking());
    float largest = 0.0f;
    while (shaker.IsShaking()) {
        rig.Update(Frame);
        const engine::Vector3 turn = rig.ViewRotation();
        EXPECT_EQ(turn, (engine::Vector3{4.0f, 0.0f, 0.0f} + shaker.Rotation()));
        EXPECT_TRUE(turnedBy(turn));
        EXPECT_LE(std::abs(turn.z), 10.0f + 1e-4f);
        largest = std::max(largest, std::abs(turn.z));
    }
    EXPECT_GT(largest, 2.0f) << "the shake rolls the view";
    // No further update is needed: the one that ended the shake also wrote the plain tilt to the
    // camera.
    EXPECT_TRUE(turnedBy({4.0f, 0.0f, 0.0f})) << "and settles on the tilt";
}

}  // namespace
}  // namespace skyrend::presentation::test
