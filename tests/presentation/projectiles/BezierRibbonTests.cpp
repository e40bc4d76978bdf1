/*
 * Checks the mesh that a ribbon builds along a cubic Bezier curve, then the bolt that drives such
 * a ribbon. Init sets the segment count, Draw fills vertices, u coordinates and colours, and
 * FadeAlpha then dims the drawn strip as frames pass until it hides. The bolt's Display does all
 * of this in one call, choosing the count from the shot's length and jittering the inner control
 * points. The fixture's Frame advances game time and returns what was drawn, so visibility and
 * fades are judged after a frame.
 */
#include "effects/BezierRibbon.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "presentation/projectiles/LightningBolt.h"
#include "presentation/projectiles/TrailTestSupport.h"

namespace skyrend::presentation {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using test::TrailFixture;

// Inner points at a third and two thirds make the Bezier curve a uniformly parametrised line.
void DrawStraight(BezierRibbon& ribbon, float length, float rangeMin, float rangeMax, float uOffset = 0.0f) {
    ribbon.Draw({0, 0, 0}, {length / 3.0f, 0, 0}, {2.0f * length / 3.0f, 0, 0}, {length, 0, 0}, rangeMin,
                rangeMax, 1.0f, uOffset, 1.0f);
}

TEST(BezierRibbonTest, TopologyFollowsTheSegmentCountWithinItsStorage) {
    TrailFixture fixture;
    GameObject& object = GameObject::Create("Ribbon");
    auto& ribbon = object.AddComponent<BezierRibbon>();
    EXPECT_EQ(TrailFixture::ItemOf(fixture.Frame(), object), nullptr) << "hidden until Init";

    struct Case {
        int requested;
        int segments;
    };
    // The same ribbon is initialised again for every case, so the counts must shrink as well as
    // grow. Requests are clamped to 2 to 45: 46 gives 45 segments, hence 92 vertices and 270
    // indices.
    for (const Case c :
         {Case{10, 10}, Case{2, 2}, Case{45, 45}, Case{46, 45}, Case{200, 45}, Case{1, 2}, Case{0, 2}}) {
        SCOPED_TRACE(c.requested);
        ribbon.Init(c.requested);
        // The fade range starts at 100, far past the 10 unit line, so distance does not dim the
        // strip.
        DrawStraight(ribbon, 10.0f, 100.0f, 101.0f);
        const engine::DrawItem* item = TrailFixture::ItemOf(fixture.Frame(), object);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(ribbon.Segments(), c.segments);
        EXPECT_EQ(item->vertexCount, static_cast<unsigned>(2 * (c.segments + 1)));
        EXPECT_EQ(item->indexCount, static_cast<unsigned>(6 * c.segments));
    }
    ribbon.Clear();
    EXPECT_EQ(TrailFixture::ItemOf(fixture.Frame(), object), nullptr);
}

TEST(BezierRibbonTest, QuadsAreWoundAcrossTheStripWithWidthUAndTint) {
    TrailFixture fixture;
    auto& ribbon = GameObject::Create("Ribbon").AddComponent<BezierRibbon>();
    // Width is measured from the centre line to one edge, so 0.5 puts the edges at y -0.5 and 0.5.
    ribbon.width = 0.5f;
    ribbon.uScale = 0.1f;
    ribbon.Init(20);
    ribbon.SetTintColor({1.0f, 0.5f, 0.0f, 0.5f});
    DrawStraight(ribbon, 20.0f, 100.0f, 101.0f, 3.0f);
    const engine::Mesh& mesh = *ribbon.GetMesh();
    ASSERT_EQ(mesh.Vertices().size(), 42u);
    // Travelling along +x, the first vertex of a pair lies on the right (-y), the second on the left.
    EXPECT_NEAR(mesh.Vertices()[0].y, -0.5f, 1e-5f);
    EXPECT_NEAR(mesh.Vertices()[1].y, 0.5f, 1e-5f);
    EXPECT_NEAR(mesh.Vertices()[41].x, 20.0f, 1e-4f);
    EXPECT_NEAR(mesh.UVs()[0].x, 3.0f, 1e-5f);
    EXPECT_NEAR(mesh.UVs()[41].x, 5.0f, 1e-4f) << "20 segments at 0.1 span u from the offset to offset + 2";
    EXPECT_EQ(mesh.UVs()[1].y, 1.0f);
    // Vertex 7 is the left one of point 3. Its alpha is the tint's own 0.5, as the line ends well
    // before the fade range.
    EXPECT_EQ(mesh.Colors()[7], (Color{1.0f, 0.5f, 0.0f, 0.5f}));
    // Points 0 and 1 own vertices 0, 1 and 2, 3; the two triangles share the diagonal from 0 to 3.
    const std::vector<int> firstQuad(mesh.Triangles().begin(), mesh.Triangles().begin() + 6);
    EXPECT_EQ(firstQuad, (std::vector<int>{0, 3, 2, 0, 1, 3}));
}

TEST(BezierRibbonTest, AlphaFallsLinearlyFromRangeMinToRangeMax) {
    TrailFixture fixture;
    auto& ribbon = GameObject::Create("Ribbon").AddComponent<BezierRibbon>();
    ribbon.Init(20);
    DrawStraight(ribbon, 13.0f, 5.0f, 8.0f);  // point i lies 0.65 i units from the start
    struct Case {
        int point;
        float alpha;
    };
    // Point 10 lies at 6.5, so its alpha is (8 - 6.5) / (8 - 5) = 0.5. Points 7 at 4.55 and 13 at
    // 8.45 fall just outside the span.
    for (const Case c : {Case{0, 1.0f}, Case{7, 1.0f}, Case{10, 0.5f}, Case{13, 0.0f}, Case{20, 0.0f}}) {
        SCOPED_TRACE(c.point);
        EXPECT_NEAR(ribbon.GetMesh()->Colors()[static_cast<std::size_t>(2 * c.point)].a, c.alpha, 1e-5f);
    }
    // A zero fade span is a hard edge rather than a division by zero.
    DrawStraight(ribbon, 13.0f, 5.0f, 5.0f);
    // Colours 14 and 16 belong to points 7 and 8, at 4.55 and 5.2, on either side of the edge at
    // 5.
    EXPECT_EQ(ribbon.GetMesh()->Colors()[14].a, 1.0f);
    EXPECT_EQ(ribbon.GetMesh()->Colors()[16].a, 0.0f);
}

TEST(BezierRibbonTest, FadeScalesTheAlphaOverGameTimeThenHides) {
    TrailFixture fixture;
    auto& ribbon = GameObject::Create("Ribbon").AddComponent<BezierRibbon>();
    ribbon.Init(4);
    DrawStraight(ribbon, 4.0f, 10.0f, 11.0f);
    fixture.Frame();
    // Over 0.25 s the alpha goes from 1 to 0.5, giving 0.75 halfway. At the end the ribbon hides
    // instead of staying at 0.5.
    ribbon.FadeAlpha(0.25f, 1.0f, 0.5f);
    fixture.Frame(0.125f);
    EXPECT_NEAR(ribbon.GetMesh()->Colors()[0].a, 0.75f, 1e-4f);
    EXPECT_TRUE(ribbon.Visible());
    fixture.Frame(0.125f);
    EXPECT_FALSE(ribbon.Visible());
    EXPECT_FALSE(ribbon.Fading());

    ribbon.Init(4);
    DrawStraight(ribbon, 4.0f, 10.0f, 11.0f);
    ribbon.FadeAlpha(0.0f, 1.0f, 0.0f);
    fixture.Frame();
    EXPECT_FALSE(ribbon.Visible()) << "a fade of no duration ends at once";
}

class LightningBoltTest : public ::testing::Test {
protected:
    LightningBoltTest() {
        GameObject& object = GameObject::Create("Bolt");
        ribbon = &object.AddComponent<BezierRibbon>();
        bolt = &object.AddComponent<LightningBolt>();
        bolt->ribbon = ribbon;
        // A fixed seed makes the jitter repeat from run to run.
        bolt->SetSeed(7);
    }
    TrailFixture fixture;
    BezierRibbon* ribbon = nullptr;
    LightningBolt* bolt = nullptr;
};

TEST_F(LightningBoltTest, SegmentsFollowTheLengthWithinTwoAndFortyFive) {
    struct Case {
        float length;
        float spread;
        int segments;
    };
    // The count is length over spread, clamped: 10 / 0.5 gives 20 and 80 / 1 gives 45. A zero
    // spread must end at the upper limit, a zero length at the lower.
    for (const Case c : {Case{10.0f, 1.0f, 10}, Case{1.5f, 1.0f, 2}, Case{10.0f, 0.5f, 20},
                         Case{80.0f, 1.0f, 45}, Case{10.0f, 0.0f, 45}, Case{0.0f, 1.0f, 2}}) {
        SCOPED_TRACE(c.length);
        bolt->segmentSpread = c.spread;
        bolt->Display({0, 0, 0}, {c.length, 0, 0}, Color::White(), 5.0f);
        EXPECT_EQ(ribbon->Segments(), c.segments);
        EXPECT_EQ(ribbon->GetMesh()->Vertices().size(), static_cast<std::size_t>(2 * (c.segments + 1)));
        EXPECT_EQ(ribbon->GetMesh()->Triangles().size(), static_cast<std::size_t>(6 * c.segments));
    }
}

TEST_F(LightningBoltTest, JitterGrowsWithTheShareOfTheRange) {
    bolt->movementRangeMin = 0.1f;
    for (int shot = 0; shot < 20; ++shot) {
        bolt->Display({0, 0, 0}, {2.0f, 0, 0}, Color::White(), 8.0f);  // a quarter of the range
        // The bound is 0.1 * 2 / 8 = 0.025. The offsets are random, so twenty shots are tried.
        EXPECT_LE(std::abs(bolt->_point2Offset.y - bolt->_point2.y), 0.025f);
        EXPECT_LE(std::abs(bolt->_point3Offset.x - bolt->_point3.x), 0.025f);
    }
    bolt->Display({0, 0, 0}, {2.0f, 0, 0}, Color::White(), 0.0f);  // no range: full jitter, no NaN
    EXPECT_LE(std::abs(bolt->_point2Offset.y - bolt->_point2.y), 0.1f);
    // Vertex 4 belongs to an inner point, which a NaN in the control points would reach.
    EXPECT_FALSE(std::isnan(ribbon->GetMesh()->Vertices()[4].x));
}

TEST_F(LightningBoltTest, EachPulseStartsOpaqueTintedAndDimsToHalf) {
    bolt->movementRangeMin = 0.0f;
    const Color friendly{0.2f, 0.6f, 1.0f, 1.0f};
    bolt->Display({0, 0, 0}, {10.0f, 0, 0}, friendly, 20.0f);
    EXPECT_EQ(ribbon->GetMesh()->Colors()[0], friendly);
    fixture.Frame(0.2f);
    // The pulse fades from 1 to 0.5 in 0.25 s, so after 0.2 s the alpha is 1 - 0.5 * 0.2 / 0.25 =
    // 0.6.
    EXPECT_NEAR(ribbon->GetMesh()->Colors()[0].a, 0.6f, 1e-4f);
    bolt->Display({0, 0, 0}, {10.0f, 0, 0}, friendly, 20.0f);
    EXPECT_EQ(ribbon->GetMesh()->Colors()[0].a, 1.0f) << "a second shot restarts the fade";
    fixture.Frame(0.2f);
    // Without the restart, 0.4 s would have passed and the ribbon would already be hidden.
    EXPECT_NEAR(ribbon->GetMesh()->Colors()[0].a, 0.6f, 1e-4f);
    fixture.Frame(0.1f);
    EXPECT_FALSE(ribbon->Visible());
}

}  // namespace
}  // namespace skyrend::presentation
