#pragma once
// Draws a sprite: tinted by its colour, optionally flipped, simple (the sprite's own size) or
// sliced (nine parts, corners kept, to a size in world units). Material "Sprites/Default" unless
// another is set.

#include <memory>

#include "engine/Renderer.h"
#include "engine/Sprite.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer final : public Renderer {
public:
    SpriteRenderer();

    const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    // Sliced size in world units.
    Vector2 size{1.0f, 1.0f};

    Bounds GetBounds() const override;

protected:
    bool Describe(DrawItem& item) const override;
    void WriteGeometry(GeometryWriter& out, const DrawItem& item) const override;

private:
    Vector2 LocalSize() const;
    std::shared_ptr<Sprite> _sprite;
};

}  // namespace engine
