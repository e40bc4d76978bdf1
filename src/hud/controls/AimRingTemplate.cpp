/*
 * Draws the aim and move rings' sprites by arithmetic, with no image assets. Each builder calls
 * Part for every child it needs, and Part has Draw rasterise a shape function into a new white
 * texture. The ring component is then added to the root and given pointers to those renderers. A
 * shape function returns a distance in pixels, positive inside the shape, which Coverage turns
 * into alpha.
 */
#include "hud/controls/AimRingTemplate.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture.h"

namespace skyrend::hud {
namespace {

constexpr int CrosshairPixels = 32;
constexpr int FillPixels = 64;
constexpr float PixelsPerUnit = 64.0f;

// Alpha of a pixel whose centre lies `distance` inside a shape's edge: one pixel of soft edge.
float Coverage(float distance) {
    // The ramp is centred on the edge: a distance of 0.25 gives 0.75, the edge itself gives 0.5,
    // and half a pixel or more outside gives 0.
    return distance >= 0.5f ? 1.0f : (distance <= -0.5f ? 0.0f : distance + 0.5f);
}

using Shape = float (*)(float x, float y, float half);

std::shared_ptr<engine::Sprite> Draw(int size, Shape shape) {
    auto texture = std::make_shared<engine::Texture2D>(size, size);
    const float half = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Shapes are sampled at pixel centres, relative to the sprite's middle: with size 32,
            // x = 0 becomes -15.5 and x = 31 becomes 15.5, which keeps the picture symmetric.
            const float alpha = Coverage(
                shape(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half, half));
            if (alpha > 0.0f) texture->SetPixel(x, y, {1.0f, 1.0f, 1.0f, alpha});
        }
    }
    texture->Apply();
    const float side = static_cast<float>(size);
    return engine::Sprite::Create(texture, {0.0f, 0.0f, side, side}, {0.5f, 0.5f}, PixelsPerUnit);
}

// A centre dot and four ticks, the gap between them left open.
float Crosshair(float x, float y, float half) {
    const float r = std::hypot(x, y);
    const float dot = 2.5f - r;
    const float along = std::max(std::abs(x), std::abs(y));
    const float across = std::min(std::abs(x), std::abs(y));
    // The min intersects the limits, the max below joins the shapes. With half = 16 each tick is 3
    // pixels wide and runs from 6 to 15 pixels off the centre.
    const float tick = std::min({1.5f - across, along - 6.0f, half - 1.0f - along});
    return std::max(dot, tick);
}

// A thin ring near the sprite's edge.
float Ring(float x, float y, float half) {
    const float r = std::hypot(x, y);
    // With half = 32 this covers radii 26 to 31.
    return std::min(r - (half - 6.0f), (half - 1.0f) - r);
}

// A chevron pointing up, its tip near the top edge.
float Chevron(float x, float y, float half) {
    // With half = 16 the arm is centred on y = 12 - |x|, so at x = 0 it covers y from 9 to 15.
    const float arm = 3.0f - std::abs(y - (half - 4.0f) + std::abs(x));
    return std::min({arm, half * 0.6f - std::abs(x), y + half * 0.2f});
}

engine::SpriteRenderer& Part(engine::GameObject& root, const char* name, Shape shape, int size, int order) {
    engine::GameObject& object = engine::GameObject::Create(name);
    object.GetTransform().SetParent(&root.GetTransform(), false);
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(Draw(size, shape));
    renderer.SetSortingOrder(order);
    renderer.SetEnabled(false);
    return renderer;
}

}  // namespace

MoveRing& BuildMoveRing(engine::GameObject& root) {
    engine::SpriteRenderer& arrow = Part(root, "Arrow", Chevron, CrosshairPixels, AimRingSortingOrder - 2);
    auto& ring = root.AddComponent<MoveRing>();
    ring.Arrow = &arrow;
    // Has to follow the Arrow assignment, so that the refresh finds the renderer in place.
    ring.RefreshVisibility();
    return ring;
}

AimRing& BuildAimRing(engine::GameObject& root) {
    engine::SpriteRenderer& fill = Part(root, "Fill", Ring, FillPixels, AimRingSortingOrder - 1);
    engine::SpriteRenderer& arrow = Part(root, "Arrow", Crosshair, CrosshairPixels, AimRingSortingOrder);
    auto& ring = root.AddComponent<AimRing>();
    ring.Arrow = &arrow;
    ring.Fill = &fill;
    return ring;
}

}  // namespace skyrend::hud
