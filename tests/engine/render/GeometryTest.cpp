/*
 * Checks the geometry that lines, trails, meshes and sprites put into a recorded frame. Each test
 * builds a small scene with a camera, runs frames through the fixture, and reads the draw items
 * with their vertex and index counts, bounds and positions. An item's vertices lie in the frame's
 * shared vertex array from firstVertex on, so every position is read relative to that offset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/LineRenderer.h"
#include "engine/Mesh.h"
#include "engine/render/RenderTestSupport.h"

namespace engine {
namespace {

using test::RenderFixture;

TEST(LineRendererTest, DrawsExactlyItsPositionsAndNothingBelowTwo) {
    RenderFixture fixture;
    fixture.AddCamera();
    auto& line = GameObject::Create("Aim").AddComponent<LineRenderer>();
    EXPECT_TRUE(fixture.Frame().items.empty());  // 0 positions
    line.SetPositionCount(1);
    EXPECT_TRUE(fixture.Frame().items.empty());
    line.SetPositionCount(3);
    line.SetPosition(0, {-2, 0, 0});
    line.SetPosition(1, {0, 0, 0});
    line.SetPosition(2, {2, 0, 0});
    // Index 7 lies outside the 3 positions: the write is dropped and does not lengthen the line,
    // as the vertex count and bounds below confirm.
    line.SetPosition(7, {9, 9, 9});  // ignored
    line.startWidth = 0.2f;
    line.endWidth = 0.6f;
    line.startColor = Color::Red();
    line.endColor = Color::Blue();
    const RenderFrame& frame = fixture.Frame();
    ASSERT_EQ(frame.items.size(), 1u);
    const DrawItem& item = frame.items[0];
    EXPECT_EQ(item.kind, DrawKind::Line);
    // Each position gives two vertices, so 3 * 2 = 6. The two segments between them take two
    // triangles each, so 2 * 2 * 3 = 12 indices.
    EXPECT_EQ(item.vertexCount, 6u);
    EXPECT_EQ(item.indexCount, 12u);
    const Vertex& first = frame.vertices[item.firstVertex];
    // Offset 4 is the start of the third position's pair, since two vertices belong to each
    // position.
    const Vertex& last = frame.vertices[item.firstVertex + 4];
    // A vertex sits half a width from the centre line: 0.2 / 2 at the start and 0.6 / 2 at the
    // end.
    EXPECT_NEAR(first.y, 0.1f, 1e-5f);
    EXPECT_NEAR(last.y, 0.3f, 1e-5f);
    EXPECT_EQ(first.color, Color::Red().ToRgba8());
    EXPECT_EQ(last.color, Color::Blue().ToRgba8());
    // The end points are 4 apart, and the larger half width, 0.3, is added on both sides.
    EXPECT_NEAR(item.bounds.Size().x, 4.6f, 1e-4f);
}

TEST(TrailRendererTest, KeepsTheLastSecondsAndClears) {
    RenderFixture fixture;
    fixture.AddCamera();
    GameObject& rocket = GameObject::Create("Rocket");
    auto& trail = rocket.AddComponent<TrailRenderer>();
    trail.time = 0.1f;
    trail.minVertexDistance = 0.05f;
    for (int i = 0; i < 4; ++i) {
        // Steps of 0.5 exceed minVertexDistance, so each of the four frames adds a point.
        rocket.GetTransform().SetPosition({static_cast<float>(i) * 0.5f, 0, 0});
        fixture.Frame();
    }
    // At 60 frames a second, 0.1 s keeps the points of the last 6 frames: all 4 here.
    EXPECT_EQ(trail.GetPositionCount(), 4);
    trail.emitting = false;
    // With emission off nothing is added, and ten frames last about 0.167 s, longer than the 0.1 s
    // a point is kept, so the trail empties by ageing alone.
    for (int i = 0; i < 10; ++i) {
        fixture.Frame();
    }
    EXPECT_EQ(trail.GetPositionCount(), 0);
    trail.emitting = true;
    // This frame lays the first new point where the rocket already stands, at x = 1.5. The move to
    // x = 5 gives the second, and two points are enough for one draw item.
    fixture.Frame();
    rocket.GetTransform().SetPosition({5, 0, 0});
    EXPECT_EQ(fixture.Frame().items.size(), 1u);
    // Takes effect at once, with no frame in between.
    trail.Clear();
    EXPECT_EQ(trail.GetPositionCount(), 0);
}

// The ribbons' working storage is shared by every line and trail: each drawn in the same frame, after a
// longer one, still draws exactly its own points.
TEST(TrailRendererTest, RibbonsOfOneFrameEachDrawTheirOwnPoints) {
    RenderFixture fixture;
    fixture.AddCamera();
    GameObject& rocket = GameObject::Create("Rocket");
    auto& longTrail = rocket.AddComponent<TrailRenderer>();
    // Ten seconds is far longer than the frames run here, so no point expires and the counts
    // depend on movement alone.
    longTrail.time = 10.0f;
    GameObject& bullet = GameObject::Create("Bullet");
    auto& shortTrail = bullet.AddComponent<TrailRenderer>();
    shortTrail.time = 10.0f;
    auto& line = GameObject::Create("Aim").AddComponent<LineRenderer>();
    line.SetPositions(std::vector<Vector3>{{-1, -3, 0}, {0, -3, 0}, {1, -3, 0}});
    line.loop = true;
    for (int i = 0; i < 8; ++i) {
        rocket.GetTransform().SetPosition({static_cast<float>(i) * 0.5f, 0, 0});
        // The bullet goes from x = 0 to x = 1 and then stands still, so it keeps two points while
        // the rocket collects eight.
        bullet.GetTransform().SetPosition({static_cast<float>(std::min(i, 1)), 3, 0});
        fixture.Frame();
    }
    // Nothing has moved since the last loop frame, so this one adds no points.
    const RenderFrame& frame = fixture.Frame();
    ASSERT_EQ(longTrail.GetPositionCount(), 8);
    ASSERT_EQ(shortTrail.GetPositionCount(), 2);
    ASSERT_EQ(frame.items.size(), 3u);
    int checked = 0;
    for (const DrawItem& item : frame.items) {
        const auto at = [&](std::uint32_t v) {
            const Vertex& vertex = frame.vertices[item.firstVertex + v];
            return Vector3{vertex.x, vertex.y, vertex.z};
        };
        // Starts at the item's first vertex rather than at the origin, so the box covers nothing
        // but the item's own vertices.
        Bounds drawn{at(0), {}};
        for (std::uint32_t v = 1; v < item.vertexCount; ++v) drawn.Encapsulate(at(v));
        // The line is known by its kind. The two trails are told apart by size: eight points give
        // 16 vertices and two give 4. A point left over from a longer ribbon would change the
        // count or stretch the box.
        if (item.kind == DrawKind::Line) {
            EXPECT_EQ(item.vertexCount, 8u);  // three points and the loop's closing one
            EXPECT_NEAR(drawn.center.y, -3.0f, 0.1f);
            EXPECT_NEAR(drawn.Size().x, 2.0f, 0.2f);
            ++checked;
        } else if (item.vertexCount == 16u) {
            EXPECT_NEAR(drawn.center.y, 0.0f, 0.1f);
            // Seven steps of 0.5 between the eight points.
            EXPECT_NEAR(drawn.Size().x, 3.5f, 0.2f);
            ++checked;
        } else {
            EXPECT_EQ(item.vertexCount, 4u);
            EXPECT_NEAR(drawn.center.y, 3.0f, 0.1f);
            EXPECT_NEAR(drawn.Size().x, 1.0f, 0.2f);
            ++checked;
        }
    }
    EXPECT_EQ(checked, 3);
}

TEST(MeshTest, RewrittenEachFrameWithoutGrowingAndDrawnThroughItsFilter) {
    RenderFixture fixture;
    fixture.AddCamera();
    GameObject& fog = GameObject::Create("VisibilityObject");
    auto mesh = std::make_shared<Mesh>();
    fog.AddComponent<MeshFilter>().mesh = mesh;
    fog.AddComponent<MeshRenderer>();
    // A fan from 190 rays, as the visibility mesh is built.
    constexpr int Rays = 190;
    // Element 0 is the centre of the fan and is not written by the loop below; ray i goes to
    // element i + 1.
    std::vector<Vector3> vertices(Rays + 1);
    std::vector<int> triangles;
    // The last pass has i = 188 and names vertices 189 and 190, the last that exist. That makes
    // 189 triangles, or 567 indices, and the last ray is not joined back to the first.
    for (int i = 0; i + 1 < Rays; ++i) {
        triangles.insert(triangles.end(), {0, i + 1, i + 2});
    }
    // The indices are set once, while the mesh has no vertices yet. The full index count in the
    // frames below shows that they are kept until vertices arrive.
    mesh->SetTriangles(triangles);
    const Vector3* storage = nullptr;
    for (int frame = 0; frame < 3; ++frame) {
        for (int i = 0; i < Rays; ++i) {
            const float a = static_cast<float>(i) / Rays * 6.2831853f;
            // The horizontal radius is 3, 4 and then 5, so the bounds checked below must follow to
            // widths of 6, 8 and 10; stale bounds would fail.
            vertices[static_cast<std::size_t>(i) + 1] = {std::cos(a) * (3.0f + frame), std::sin(a) * 3.0f, 0};
        }
        mesh->SetVertices(vertices);
        if (storage == nullptr) {
            storage = mesh->Vertices().data();
        }
        // An unchanged address means that setting the same number of vertices again did not
        // reallocate.
        EXPECT_EQ(mesh->Vertices().data(), storage);
        const RenderFrame& recorded = fixture.Frame();
        ASSERT_EQ(recorded.items.size(), 1u);
        EXPECT_EQ(recorded.items[0].kind, DrawKind::Mesh);
        EXPECT_EQ(recorded.items[0].vertexCount, static_cast<std::uint32_t>(Rays + 1));
        EXPECT_EQ(recorded.items[0].indexCount, static_cast<std::uint32_t>((Rays - 1) * 3));
        EXPECT_NEAR(recorded.items[0].bounds.Size().x, 2.0f * (3.0f + frame), 1e-3f);
    }
    // Triangles naming missing vertices are skipped.
    mesh->SetTriangles(std::vector<int>{0, 1, 500});
    // Index 500 is past the 191 vertices. The whole triangle goes, and the item is still recorded,
    // with no indices.
    EXPECT_EQ(fixture.Frame().items[0].indexCount, 0u);
}

TEST(SpriteRendererTest, SlicedSpriteKeepsCornersAndFlipMirrors) {
    RenderFixture fixture;
    fixture.AddCamera();
    auto texture = std::make_shared<Texture2D>(32, 32);
    // At 32 pixels per unit the sprite is one unit wide, and its border of 8 pixels is 0.25 units.
    auto panel = Sprite::Create(texture, {0, 0, 32, 32}, {0.5f, 0.5f}, 32.0f, Vector4{8, 8, 8, 8});
    auto& sliced = fixture.AddSprite("panel", panel, {});
    sliced.drawMode = SpriteDrawMode::Sliced;
    sliced.size = {4.0f, 2.0f};
    const RenderFrame& frame = fixture.Frame();
    ASSERT_EQ(frame.items.size(), 1u);
    EXPECT_EQ(frame.items[0].vertexCount, 36u);  // nine quads
    EXPECT_NEAR(frame.items[0].bounds.Size().x, 4.0f, 1e-5f);
    // The bottom-left corner quad is the border's size in world units (8 px at 32 px per unit).
    const Vertex* v = &frame.vertices[frame.items[0].firstVertex];
    // The corner stays 0.25 wide although the panel is stretched to 4 units; its texture share is
    // 8 / 32 = 0.25.
    EXPECT_NEAR(v[1].x - v[0].x, 0.25f, 1e-5f);
    EXPECT_NEAR(v[1].u, 0.25f, 1e-5f);

    sliced.drawMode = SpriteDrawMode::Simple;
    sliced.flipX = true;
    const RenderFrame& flipped = fixture.Frame();
    const Vertex* f = &flipped.vertices[flipped.items[0].firstVertex];
    // Simple mode ignores the sliced size of 4: half of the sprite's own one unit is 0.5.
    // Unflipped, this vertex would be at -0.5; flipping moves the position and leaves u as it was.
    EXPECT_NEAR(f[0].x, 0.5f, 1e-5f);  // the left texel column is now on the right
    EXPECT_NEAR(f[0].u, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
