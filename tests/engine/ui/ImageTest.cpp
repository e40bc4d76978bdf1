/*
 * Checks the geometry that UI graphics produce, at two levels. The image tests call PopulateMesh
 * directly and read vertices in the rect's own space, where a 100 by 100 rect runs from -50 to 50
 * with y upwards. The canvas tests run a whole frame and read the resulting draw list, whose
 * vertices are in screen pixels, along with its batching, stencil states and packed colours. Mesh
 * tests clear the mesh before filling it again, so counts and areas describe a single call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/ui/UiTestSupport.h"

namespace engine::ui {
namespace {

using test::UiFixture;

// Sums half the cross product of two edges for each index triple. The absolute value makes winding
// irrelevant, but overlapping triangles count twice. A 100 by 100 quad gives two triangles of
// 5000, so 10000. Writing the bound as i + 2 < size also copes with an empty mesh, where size - 2
// would wrap around.
float MeshArea(const UiMesh& mesh) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vertex& a = mesh.vertices[mesh.indices[i]];
        const Vertex& b = mesh.vertices[mesh.indices[i + 1]];
        const Vertex& c = mesh.vertices[mesh.indices[i + 2]];
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

TEST(ImageTest, FillIsClampedAndFullOnlyAtOne) {
    UiFixture ui;
    Canvas& canvas = ui.MakeCanvas();
    Image& image = UiFixture::MakeGraphic(std::string("fill"), canvas.GetTransform(), {100, 100});
    image.type = Image::Type::Filled;
    image.SetFillAmount(1.5f);
    EXPECT_EQ(image.GetFillAmount(), 1.0f);
    EXPECT_TRUE(image.IsFull());
    image.SetFillAmount(-2.0f);
    EXPECT_EQ(image.GetFillAmount(), 0.0f);
    // Just below 1 must not be rounded up to full.
    image.SetFillAmount(0.99999f);
    EXPECT_FALSE(image.IsFull());
    // NaN compares false with everything and can slip through an ordinary clamp, so the setter has
    // to map it to 0.
    image.SetFillAmount(std::nanf(""));
    EXPECT_EQ(image.GetFillAmount(), 0.0f);
}

TEST(ImageTest, RadialFillCoversItsShareOfASquareAndSwitchesAtRunTime) {
    UiFixture ui;
    Canvas& canvas = ui.MakeCanvas();
    Image& image = UiFixture::MakeGraphic(std::string("fill"), canvas.GetTransform(), {100, 100});
    image.type = Image::Type::Filled;
    image.fillMethod = Image::FillMethod::Horizontal;
    image.SetFillAmount(0.3f);
    UiMesh mesh;
    image.PopulateMesh(mesh);
    // 30 of 100 units wide and 100 high makes 3000; the right edge lies at -50 + 30 = -20.
    EXPECT_NEAR(MeshArea(mesh), 3000.0f, 1e-2f);
    EXPECT_NEAR(mesh.vertices[1].x, -20.0f, 1e-4f);  // filled from the left edge

    image.fillMethod = Image::FillMethod::Radial360;
    // In a square, the angle's share equals the area's share only at multiples of an eighth, by
    // symmetry. At 0.125 the sweep ends in a corner and covers 50 * 50 / 2 = 1250. An amount of
    // 0.1 would cover about 908, not 1000, so it cannot be added to this list.
    for (float amount : {0.125f, 0.25f, 0.5f, 0.75f}) {
        SCOPED_TRACE(amount);
        image.SetFillAmount(amount);
        mesh.Clear();
        image.PopulateMesh(mesh);
        EXPECT_NEAR(MeshArea(mesh), 10000.0f * amount, 0.5f);
    }
    // A quarter from the bottom, clockwise, covers the bottom-left quadrant.
    image.SetFillAmount(0.25f);
    mesh.Clear();
    image.PopulateMesh(mesh);
    for (const Vertex& v : mesh.vertices) {
        EXPECT_LE(v.x, 1e-4f);
        EXPECT_LE(v.y, 1e-4f);
    }
    image.SetFillAmount(0.0f);
    mesh.Clear();
    image.PopulateMesh(mesh);
    // An amount of zero yields no triangles at all, rather than degenerate ones.
    EXPECT_TRUE(mesh.indices.empty());
}

TEST(ImageTest, SlicedKeepsBordersAndShrinksThemInSmallRects) {
    UiFixture ui;
    Canvas& canvas = ui.MakeCanvas();
    auto texture = std::make_shared<Texture2D>(64, 64);
    Image& image = UiFixture::MakeGraphic(std::string("panel"), canvas.GetTransform(), {300, 100});
    image.sprite = Sprite::Create(texture, {0, 0, 64, 64}, {0.5f, 0.5f}, 100.0f, {16, 16, 16, 16});
    image.type = Image::Type::Sliced;
    UiMesh mesh;
    image.PopulateMesh(mesh);
    // Nine cells with four vertices each, none shared; without the centre, eight cells leave 32.
    EXPECT_EQ(mesh.vertices.size(), 36u);
    EXPECT_NEAR(mesh.vertices[1].x, -150.0f + 16.0f, 1e-4f);  // first cell ends at the border
    // The border takes 16 of the texture's 64 texels, so u is 0.25 there, however wide the rect
    // is.
    EXPECT_NEAR(mesh.vertices[1].u, 0.25f, 1e-5f);
    image.fillCenter = false;
    mesh.Clear();
    image.PopulateMesh(mesh);
    EXPECT_EQ(mesh.vertices.size(), 32u);
    // The rect now runs from -8 to 8 while the borders want 16 + 16 = 32. Both are halved to 8, so
    // the first cell ends at 0 and the borders meet without overlapping.
    image.Rect().SetSizeDelta({16, 100});  // narrower than both borders
    mesh.Clear();
    image.PopulateMesh(mesh);
    EXPECT_NEAR(mesh.vertices[1].x, 0.0f, 1e-4f);
}

TEST(ImageTest, PreserveAspectFitsTheSpriteInsideTheRect) {
    UiFixture ui;
    Canvas& canvas = ui.MakeCanvas();
    auto texture = std::make_shared<Texture2D>(64, 32);
    Image& image = UiFixture::MakeGraphic(std::string("icon"), canvas.GetTransform(), {100, 100});
    image.sprite = Sprite::Create(texture, {0, 0, 64, 32});
    image.preserveAspect = true;
    UiMesh mesh;
    image.PopulateMesh(mesh);
    // The sprite is 2:1, so in a 100 by 100 rect the width limits it: 100 by 50, centred, which
    // leaves y from -25 to 25 and x at the full -50 to 50.
    EXPECT_NEAR(mesh.vertices[0].y, -25.0f, 1e-4f);
    EXPECT_NEAR(mesh.vertices[2].y, 25.0f, 1e-4f);
    EXPECT_NEAR(mesh.vertices[0].x, -50.0f, 1e-4f);
}

// A particle system's live particles drawn by the UI, in the rect's own space: a square each, at its
// position and of its size, in its colour times the graphic's, faded by the system's alpha over lifetime;
// nothing once they have gone.
TEST(CanvasDrawTest, UIParticlesDrawTheSystemsLiveParticlesInTheRectsSpace) {
    UiFixture ui(800, 600);
    Canvas& canvas = ui.MakeCanvas();
    auto& sparks =
        UiFixture::MakeGraphic<UIParticles>(std::string("sparks"), canvas.GetTransform(), {100, 100});
    auto& system = sparks.GetGameObject().AddComponent<ParticleSystem>();
    // With playback and emission off, the system holds just the two particles handed to it below,
    // and local space makes their positions offsets from the rect's centre.
    system.playOnAwake = false;
    system.emissionEnabled = false;
    system.useWorldSpace = false;
    system.maxParticles = 8;
    // Fades from opaque to clear over the lifetime. With 5 of 10 seconds left, a particle is at
    // half.
    system.alphaOverLifetime = {{1.0f, 0.0f}, {0.0f, 1.0f}};
    Particle spark;
    spark.position = {10.0f, 20.0f, 0.0f};
    spark.startColor = {1.0f, 0.5f, 0.0f, 1.0f};
    spark.startSize = 4.0f;
    spark.startLifetime = 10.0f;
    spark.remainingLifetime = 5.0f;
    Particle other = spark;
    other.position = {-30.0f, 0.0f, 0.0f};
    const Particle live[] = {spark, other};
    system.SetParticles(live);
    sparks.color = {1.0f, 1.0f, 1.0f, 0.5f};
    ui.Frame();

    const CanvasDrawList* list = ui.Ui().DrawList(canvas);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->items.size(), 1u);
    EXPECT_EQ(list->items[0].indexCount, 12u) << "a square per particle";
    const Vertex& corner = list->vertices[list->indices[list->items[0].firstIndex]];
    // The rect's centre is the screen's (400, 300); the square's bottom-left corner 2 short of the particle.
    EXPECT_NEAR(corner.x, 408.0f, 1e-3f);
    EXPECT_NEAR(corner.y, 318.0f, 1e-3f);
    // Red is in the lowest byte of the packed colour and alpha in the highest; the two halves give
    // an alpha near 64.
    EXPECT_EQ(corner.color & 0xffu, 255u);
    EXPECT_NEAR(static_cast<double>(corner.color >> 24), 0.5 * 0.5 * 255.0, 2.0)
        << "half through its life, at half the graphic's alpha";

    system.Clear();
    ui.Frame();
    // Fetched again, because the list read earlier belongs to the previous frame.
    list = ui.Ui().DrawList(canvas);
    EXPECT_TRUE(list == nullptr || list->items.empty()) << "no particle, nothing drawn";
}

TEST(CanvasDrawTest, GroupsFadeMasksStencilAndOverlaysDrawOnTheScreen) {
    UiFixture ui(800, 600);
    Canvas& canvas = ui.MakeCanvas();
    Image& panel = UiFixture::MakeGraphic(std::string("panel"), canvas.GetTransform(), {400, 400});
    panel.GetGameObject().AddComponent<Mask>();
    Image& inside = UiFixture::MakeGraphic(std::string("inside"), panel.GetTransform(), {100, 100});
    // Lies 1000 to the right of the panel, whose half width is 200, so it falls completely outside
    // the mask.
    Image& far =
        UiFixture::MakeGraphic(std::string("far outside"), panel.GetTransform(), {50, 50}, {1000, 0});
    auto& group = panel.GetGameObject().AddComponent<CanvasGroup>();
    group.alpha = 0.5f;
    Image& after = UiFixture::MakeGraphic(std::string("after"), canvas.GetTransform(), {10, 10});
    auto& line = UiFixture::MakeGraphic<UILine>(std::string("line"), canvas.GetTransform(), {10, 10});
    // Three points make two segments, each drawn as a quad of 6 indices.
    line.points = {{0, 0}, {100, 0}, {100, 100}};
    ui.Frame();

    const CanvasDrawList* list = ui.Ui().DrawList(canvas);
    ASSERT_NE(list, nullptr);
    // Mask write, masked child (the far one culled), mask undo, then the rest unmasked.
    ASSERT_EQ(list->items.size(), 4u);
    EXPECT_EQ(list->items[0].stencil.passOperation, 3);  // count up
    // The panel's count up leaves 1 inside its shape, and the masked child tests against that
    // value.
    EXPECT_EQ(list->items[1].stencil.reference, 1);
    EXPECT_EQ(list->items[1].stencil.compare, 3);
    // One quad only, which shows that the far graphic added nothing to this batch.
    EXPECT_EQ(list->items[1].indexCount, 6u);
    EXPECT_EQ(list->items[2].stencil.passOperation, 4);  // count down
    EXPECT_FALSE(list->items[3].stencil.Enabled());
    EXPECT_EQ(list->items[3].indexCount, 6u + 12u);  // "after" and the two line segments batch
    EXPECT_EQ(inside.Depth(), 1);
    // A culled graphic still takes its place in the depth order, so "after" is 3 and not 2.
    EXPECT_EQ(far.Depth(), 2);
    EXPECT_EQ(after.Depth(), 3);
    // Half alpha from the group on the masked child.
    const Vertex& v = list->vertices[list->indices[list->items[1].firstIndex]];
    // Half of 255 is 127.5, rounded up to 128.
    EXPECT_EQ(v.color >> 24, 128u);
    // Canvas space is screen pixels for an overlay.
    EXPECT_NEAR(v.x, 350.0f, 1e-3f);

    // Recorded as a screen pass without a camera, after everything else.
    const RenderFrame& frame = *ui.Backend().Recorder().LastFrame();
    ASSERT_FALSE(frame.passes.empty());
    const PassRecord& pass = frame.passes.back();
    EXPECT_EQ(pass.camera, nullptr);
    EXPECT_EQ(pass.clear, ClearMode::None);
    // One call for each of the four draw list items.
    EXPECT_EQ(pass.callCount, 4u);

    // Raycasts miss the masked subtree outside the mask.
    PointerEventData at;
    // The centre of the far graphic: the canvas centre at 400 plus its offset of 1000.
    at.position = {400.0f + 1000.0f, 300.0f};
    std::vector<RaycastResult> hits;
    canvas.GetGameObject().GetComponent<GraphicRaycaster>()->Raycast(at.position, hits);
    EXPECT_TRUE(hits.empty());
}

}  // namespace
}  // namespace engine::ui
