#pragma once
// A sprite: a rectangle of a texture with a pivot, a pixels-per-unit scale and, for sliced
// drawing, a border (left, bottom, right, top, in pixels). Atlases hold sprites by name.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Texture.h"

namespace engine {

class Sprite {
public:
    // `rect` in texture pixels from the bottom-left; `pivot` normalised within the rect.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                          Vector4 border = {});

    std::string name;
    const std::shared_ptr<Texture2D>& GetTexture() const { return _texture; }
    Rect GetRect() const { return _rect; }
    Vector2 GetPivot() const { return _pivot; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    Vector4 GetBorder() const { return _border; }
    // Size in world units.
    Vector2 Size() const { return {_rect.width / _pixelsPerUnit, _rect.height / _pixelsPerUnit}; }
    // Texture coordinates of the rect (0..1).
    Rect UvRect() const;

private:
    std::shared_ptr<Texture2D> _texture;
    Rect _rect;
    Vector2 _pivot;
    float _pixelsPerUnit = 100.0f;
    Vector4 _border;
};

class SpriteAtlas {
public:
    std::string name;
    void Add(std::shared_ptr<Sprite> sprite);
    // nullptr when the atlas has no sprite of that name.
    std::shared_ptr<Sprite> GetSprite(std::string_view spriteName) const;
    std::size_t Count() const { return _sprites.size(); }
    // The frame list "<prefix><n>" for n = 0, 1, ... up to the first missing number.
    std::vector<std::shared_ptr<Sprite>> GetFrames(std::string_view prefix) const;

private:
    std::vector<std::shared_ptr<Sprite>> _sprites;
};

}  // namespace engine
