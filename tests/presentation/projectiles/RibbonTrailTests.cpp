#include "effects/RibbonTrail.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "presentation/projectiles/TrailTestSupport.h"
#include "support/EngineTestSupport.h"

namespace skyrend::presentation {
namespace {

using engine::Vector3;

class RibbonTrailTest : public ::testing::Test, public test::TrailFixture {
protected:
    RibbonTrailTest() {
        ribbon = &object.AddComponent<RibbonTrail>();
        ribbon->SetSeed(7);
        Frame();  // started
    }

    // Moves the object by `step` along x every frame for `frames` frames.
    void Move(float step, int frames) {
        for (int i = 0; i < frames; ++i) {
            object.GetTransform().SetPosition(object.GetTransform().GetPosition() +
                                              Vector3{step, 0.0f, 0.0f});
            Frame();
        }
    }
    const engine::Mesh& Mesh() const { return *ribbon->GetMesh(); }

    engine::GameObject& object = engine::GameObject::Create("Ribbon");
    RibbonTrail* ribbon = nullptr;
};

TEST_F(RibbonTrailTest, APointIsAddedOnlyOnceTheObjectHasMovedASpanAndAStillRibbonShrinksAway) {
    Move(0.2f, 2);  // 0.4 from the start: no point yet
    EXPECT_EQ(ribbon->SegmentCount(), 0);
    Move(0.2f, 1);  // 0.6: beyond the 0.5 span
    EXPECT_EQ(ribbon->SegmentCount(), 1);
    Move(0.2f, 3);  // 0.6 beyond the last point again
    EXPECT_EQ(ribbon->SegmentCount(), 2);
    // Standing still, every point expires after its 1.5 s.
    for (int i = 0; i < 100; ++i) Frame();
    EXPECT_EQ(ribbon->SegmentCount(), 0);
}

TEST_F(RibbonTrailTest, TheStripRunsThroughTheLivePointsWithTransparentEndsAndBoundsVertices) {
    ribbon->UpdateTrailColor({1.0f, 0.0f, 0.0f, 1.0f});
    Move(1.0f, 3);
    ASSERT_EQ(ribbon->SegmentCount(), 3);
    // Three points: six strip vertices plus the two bounds vertices, two quads.
    ASSERT_EQ(Mesh().Vertices().size(), 8u);
    EXPECT_EQ(Mesh().Triangles().size(), 12u);
    const auto& colours = Mesh().Colors();
    EXPECT_FLOAT_EQ(colours[0].a, 0.0f);  // the oldest point
    EXPECT_FLOAT_EQ(colours[5].a, 0.0f);  // the newest
    EXPECT_GT(colours[2].a, 0.9f);        // the middle, barely aged, in the team colour
    EXPECT_FLOAT_EQ(colours[2].g, 0.0f);
    EXPECT_FLOAT_EQ(colours[2].r, 1.0f);
    // Vertices are around the object's position; the pair of a point lies across the flight (here y).
    const auto& v = Mesh().Vertices();
    EXPECT_NEAR(v[2].x, v[3].x, 0.05f);                  // the neighbours drift a little with their winds
    EXPECT_NEAR(v[2].y - v[3].y, -2.0f * 0.25f, 0.05f);  // half-width 0.25 each side, right side first
    // The newest point was added where the object is and has drifted one frame since.
    EXPECT_NEAR(v[4].x, 0.0f, 0.05f);
    EXPECT_NEAR(v[4].y + v[5].y, 0.0f, 0.05f);
    EXPECT_EQ(v[6], (Vector3{-100.0f, -100.0f, -100.0f}));
    EXPECT_EQ(v[7], (Vector3{100.0f, 100.0f, 100.0f}));
}

TEST_F(RibbonTrailTest, TheRingHoldsAtMostItsCapacityAndAReEnabledRibbonStartsAfresh) {
    Move(1.0f, 60);  // 60 points within one lifespan
    EXPECT_EQ(ribbon->SegmentCount(), 45);
    EXPECT_EQ(Mesh().Triangles().size(), 44u * 6u);
    ribbon->SetEnabled(false);
    ribbon->SetEnabled(true);
    EXPECT_EQ(ribbon->SegmentCount(), 0);
    ribbon->Clear();
    EXPECT_TRUE(Mesh().Vertices().empty());
}

TEST_F(RibbonTrailTest, ARingLongerThanTheIndexStorageDrawsNothingAndWarns) {
    engine::test::LogCapture console;
    auto& other = engine::GameObject::Create("Long");
    auto& longRibbon = other.AddComponent<RibbonTrail>();
    longRibbon.maxSegments = 60;
    Frame();
    for (int i = 0; i < 50; ++i) {
        other.GetTransform().SetPosition({static_cast<float>(i + 1), 0.0f, 0.0f});
        Frame();
    }
    EXPECT_EQ(longRibbon.SegmentCount(), 50);
    EXPECT_LE(longRibbon.GetMesh()->Triangles().size(), 270u);
    bool warned = false;
    for (const auto& entry : console.Entries())
        warned |= entry.message == "Buffer Storage doesn't contain segment count 294";
    EXPECT_TRUE(warned);
}

}  // namespace
}  // namespace skyrend::presentation
