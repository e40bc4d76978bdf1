// The menus' backdrop over cameras of several shapes: the sky covers the whole view and each skyline layer
// spans its width at its rise above the view's bottom, behind everything on the default layer; a missing
// sprite is left out.

#include <gtest/gtest.h>

#include <memory>

#include "ShowcaseTestSupport.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture.h"
#include "ui/showcase/MenuBackdrop.h"

namespace skyrend::ui::test {
namespace {

// Builds a backdrop from generated sprites and measures the drawn bounds against the camera's
// view. The helper makes blank pictures at 8 pixels to a unit, so a 1016 by 256 layer is 127 by 32
// units before fitting. The test wakes the backdrop with one layer missing, then gives the camera
// render textures of different shapes, calls Fit for each and compares the renderers with edges
// worked out from the camera.
std::shared_ptr<engine::Sprite> Picture(float width, float height, engine::Vector2 pivot) {
    auto texture = std::make_shared<engine::Texture2D>(int(width), int(height));
    return engine::Sprite::Create(texture, {0, 0, width, height}, pivot, 8.0f);
}

TEST(MenuBackdrop, TheSkyCoversEveryViewShapeAndTheLayersSpanItsWidthFromTheirRises) {
    const std::unique_ptr<engine::Engine> engine = MakeHeadlessEngine();
    engine::GameObject& eye = engine::GameObject::Create("Camera");
    // Away from the origin, so a fit that ignored the camera's position would miss the edges
    // below.
    eye.GetTransform().SetPosition({3.0f, -2.0f, -10.0f});
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.orthographicSize = 6.0f;
    engine::GameObject& object = engine::GameObject::Create("Backdrop");
    object.SetActive(false);  // wakes with its fields set, as a layout builds it
    auto& backdrop = object.AddComponent<MenuBackdrop>();
    backdrop.Sky = Picture(1000, 800, {0.5f, 0.0f});
    backdrop.Far = Picture(1016, 256, {0.5f, 0.0f});
    // Pivoted at its centre while the far layer is pivoted at its bottom edge; both must still
    // have their lower edge at their rise.
    backdrop.Near = Picture(1016, 256, {0.5f, 0.5f});
    backdrop.Tint = {0.8f, 0.8f, 0.9f, 1.0f};
    backdrop.Camera = &camera;
    object.SetActive(true);
    ASSERT_NE(backdrop.Root(), nullptr);
    EXPECT_EQ(backdrop.Root()->GetTransform().ChildCount(), 3u) << "the missing middle layer is left out";

    struct Shape {
        int width, height;
    };
    for (const Shape shape : {Shape{1280, 720}, Shape{800, 800}, Shape{720, 1280}, Shape{2560, 1080}}) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        camera.targetTexture = std::make_shared<engine::RenderTexture>(shape.width, shape.height, 0);
        // No engine step runs in this test, so the new shape is applied by calling Fit directly.
        backdrop.Fit();
        // Twice the orthographic size of 6. At 1280 by 720 the width is about 21.33, the left edge
        // about -7.67 and the bottom -8.
        const float height = 12.0f;
        const float width = height * float(shape.width) / float(shape.height);
        const float left = 3.0f - width / 2.0f;
        const float bottom = -2.0f - height / 2.0f;
        const engine::Transform& root = backdrop.Root()->GetTransform();
        const auto bounds = [&root](std::size_t child) {
            return root.GetChild(child).GetGameObject().GetComponent<engine::SpriteRenderer>()->GetBounds();
        };
        const engine::Bounds sky = bounds(0);
        // The sky may overhang the view, so each edge is tested in one direction only; the layers
        // below must match the width exactly.
        EXPECT_LE(sky.center.x - sky.extents.x, left + 1e-3f);
        EXPECT_GE(sky.center.x + sky.extents.x, left + width - 1e-3f);
        EXPECT_LE(sky.center.y - sky.extents.y, bottom + 1e-3f);
        EXPECT_GE(sky.center.y + sky.extents.y, bottom + height - 1e-3f);
        // Child 0 is the sky. With the middle layer absent, the near layer is child 2 but keeps
        // its own rise, so the child numbers and rise indices do not run in step.
        for (const auto& [child, rise] :
             {std::pair{1u, MenuBackdrop::LayerRises[0]}, std::pair{2u, MenuBackdrop::LayerRises[2]}}) {
            const engine::Bounds layer = bounds(child);
            EXPECT_NEAR(layer.center.x - layer.extents.x, left, 1e-3f) << child;
            EXPECT_NEAR(2.0f * layer.extents.x, width, 1e-3f) << child;
            EXPECT_NEAR(layer.center.y - layer.extents.y, bottom + rise * height, 1e-3f) << child;
        }
    }
    const auto* sky =
        backdrop.Root()->GetTransform().GetChild(0).GetGameObject().GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(sky->GetSortingLayerName(), "Landscape") << "the arenas' backdrop layer, under the pilot";
    EXPECT_EQ(sky->color, backdrop.Tint);

    object.SetActive(false);
    // Reads the root's own flag, so the root itself must have been switched off; an inactive
    // parent alone would not satisfy this.
    EXPECT_FALSE(backdrop.Root()->ActiveSelf()) << "hidden with its node";
}

}  // namespace
}  // namespace skyrend::ui::test
