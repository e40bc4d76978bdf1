/*
 * Checks the camera's conversions between world, screen and viewport against values worked out by
 * hand. The parameterized test repeats them for several aspect ratios in both projections; the
 * others cover field of view, rays, custom matrices and changes of the render size. Screen points
 * carry the distance in front of the camera as z, which lets a conversion be undone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/RenderTestSupport.h"

namespace engine {
namespace {

using test::RenderFixture;

// Compares each axis on its own, so a failure names the component that is off.
void ExpectNear(Vector3 a, Vector3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

struct Aspect {
    int width;
    int height;
};

class CameraConversionTest : public ::testing::TestWithParam<Aspect> {};

TEST_P(CameraConversionTest, WorldScreenViewportRoundTrips) {
    const Aspect aspect = GetParam();
    RenderFixture fixture(aspect.width, aspect.height);
    Camera& camera = fixture.AddCamera("Main", 6.0f);
    camera.GetTransform().SetPosition({3.0f, -2.0f, -10.0f});
    for (const bool ortho : {true, false}) {
        camera.orthographic = ortho;
        // The points are one straight ahead, one off centre, and one behind the z = 0 plane, where
        // perspective scales differently.
        for (const Vector3 world : {Vector3{3, -2, 0}, Vector3{7.5f, 1.25f, 0}, Vector3{-4, -6, 2.5f}}) {
            const Vector3 screen = camera.WorldToScreenPoint(world);
            ExpectNear(camera.ScreenToWorldPoint(screen), world, 1e-3f);
            const Vector3 viewport = camera.WorldToViewportPoint(world);
            ExpectNear(camera.ViewportToWorldPoint(viewport), world, 1e-3f);
            // The camera sits at z = -10, so the depth is world.z + 10 in both projections.
            EXPECT_NEAR(screen.z, world.z + 10.0f, 1e-3f);
        }
        // The camera's own position is the screen centre; pixels count from the bottom-left.
        ExpectNear(camera.WorldToScreenPoint({3, -2, 0}),
                   {static_cast<float>(aspect.width) / 2, static_cast<float>(aspect.height) / 2, 10}, 1e-2f);
        // Screen to world on z = 0 lands on the plane under the pixel.
        const Vector3 onPlane = camera.ScreenToWorldPointOnPlane({100.0f, 50.0f});
        // A pixel alone has no depth; the plane supplies it, and projecting the result must give
        // the same pixel back.
        EXPECT_NEAR(onPlane.z, 0.0f, 1e-5f);
        const Vector3 back = camera.WorldToScreenPoint(onPlane);
        EXPECT_NEAR(back.x, 100.0f, 1e-2f);
        EXPECT_NEAR(back.y, 50.0f, 1e-2f);
    }
    // Orthographic: size is half the height; the width follows the aspect.
    camera.orthographic = true;
    // A size of 6 makes the view 12 units high at this or another distance. At 1920x1080 the width
    // is 12 * 16 / 9, about 21.3.
    const Vector2 size = camera.VisibleSizeAt(10.0f);
    EXPECT_FLOAT_EQ(size.y, 12.0f);
    EXPECT_NEAR(size.x, 12.0f * static_cast<float>(aspect.width) / static_cast<float>(aspect.height), 1e-4f);
    // The point is 6 units above the camera's centre, which is exactly the top edge of the view.
    ExpectNear(camera.WorldToScreenPoint({3, 4, 0}),
               {static_cast<float>(aspect.width) / 2, static_cast<float>(aspect.height), 10}, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Aspects, CameraConversionTest,
                         ::testing::Values(Aspect{1920, 1080}, Aspect{2560, 1080}, Aspect{1024, 768}),
                         [](const auto& info) {
                             // Names such as 1920x1080 use letters and digits only, as GoogleTest
                             // requires for test names.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST(CameraTest, PerspectiveVisibleSizeRayAndCustomProjection) {
    RenderFixture fixture(1600, 900);
    Camera& camera = fixture.AddCamera();
    camera.orthographic = false;
    camera.fieldOfView = 90.0f;
    // The field of view is vertical: 2 * 10 * tan(45 degrees) = 20 high, and 20 * 16 / 9 wide.
    const Vector2 at10 = camera.VisibleSizeAt(10.0f);
    EXPECT_NEAR(at10.y, 20.0f, 1e-3f);
    EXPECT_NEAR(at10.x, 20.0f * 16.0f / 9.0f, 1e-3f);

    // The ray through the centre meets a box around the origin 10 units ahead, minus its half depth.
    const Ray ray = camera.ScreenPointToRay({800.0f, 450.0f});
    ExpectNear(ray.direction, {0, 0, 1}, 1e-4f);
    // The second value is the half size: 0.5 in z puts the near face at z = -0.5, where the ray
    // has to enter.
    const Bounds box{{0, 0, 0}, {1, 1, 0.5f}};
    float distance = 0.0f;
    ASSERT_TRUE(box.IntersectRay(ray, distance));
    EXPECT_NEAR(ray.GetPoint(distance).z, -0.5f, 1e-3f);
    // The ray through the corner pixel is about 10 units below the centre when it gets to the
    // box's depth, so it misses.
    EXPECT_FALSE(box.IntersectRay(camera.ScreenPointToRay({0.0f, 0.0f}), distance));

    // A custom projection replaces the built-in one until reset.
    const Matrix4x4 custom = Matrix4x4::Ortho(2.0f, 1.0f, 0.1f, 100.0f);
    camera.SetProjectionMatrix(custom);
    EXPECT_EQ(camera.GetProjectionMatrix(), custom);
    ExpectNear(camera.WorldToScreenPoint({2.0f, 1.0f, 0.0f}), {1600, 900, 10}, 1e-2f);
    const Vector2 size = camera.VisibleSizeAt(10.0f);
    // The visible size is read from the custom matrix, 2 * 2 = 4; the 90 degree field of view
    // would give about 35.6.
    EXPECT_NEAR(size.x, 4.0f, 1e-3f);
    camera.ResetProjectionMatrix();
    EXPECT_FALSE(camera.HasCustomProjection());
}

TEST(CameraTest, ScreenSizeFollowsTheBackendAndTargets) {
    RenderFixture fixture(800, 600);
    Camera& camera = fixture.AddCamera();
    EXPECT_EQ(camera.PixelWidth(), 800);
    PlatformEvent resize;
    resize.type = PlatformEvent::Type::WindowResized;
    resize.width = 1024;
    resize.height = 512;
    // The resize waits in the backend's queue and takes effect when the next frame handles events.
    fixture.Backend().QueueEvent(resize);
    const RenderFrame& frame = fixture.Frame();
    EXPECT_EQ(frame.screenWidth, 1024);
    EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
    // A target's size replaces the screen's at once, without another frame: 64 / 64 = 1.
    camera.targetTexture = std::make_shared<RenderTexture>(64, 64, 24);
    EXPECT_FLOAT_EQ(camera.Aspect(), 1.0f);
}

}  // namespace
}  // namespace engine
