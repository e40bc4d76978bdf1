/*
 * Builds sprites from a texture rectangle, converts that rectangle to texture coordinates, and
 * finds sprites in an atlas by a linear search on their names; frame lists repeat that search with
 * rising numbers.
 */
#include "engine/Sprite.h"

#include <algorithm>
#include <string>

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, Vector4 border) {
    auto sprite = std::make_shared<Sprite>();
    sprite->_texture = std::move(texture);
    sprite->_rect = rect;
    sprite->_pivot = pivot;
    // Sizes are divided by this value, so zero or less falls back to 100.
    sprite->_pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    sprite->_border = border;
    return sprite;
}

Rect Sprite::UvRect() const {
    if (!_texture) {
        return {0, 0, 1, 1};
    }
    // A 256 x 128 texture with the rect 64, 32, 128, 64 gives 0.25, 0.25, 0.5, 0.5.
    const float w = static_cast<float>(_texture->Width());
    const float h = static_cast<float>(_texture->Height());
    return {_rect.x / w, _rect.y / h, _rect.width / w, _rect.height / h};
}

void SpriteAtlas::Add(std::shared_ptr<Sprite> sprite) {
    if (sprite) {
        _sprites.push_back(std::move(sprite));
    }
}

// When names repeat, the sprite added first wins.
std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view spriteName) const {
    for (const auto& sprite : _sprites) {
        if (sprite->name == spriteName) {
            return sprite;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<Sprite>> SpriteAtlas::GetFrames(std::string_view prefix) const {
    std::vector<std::shared_ptr<Sprite>> frames;
    // Numbers carry no leading zeros. With run0, run1 and run3 the list has two frames; without
    // run0 it is empty.
    for (int n = 0;; ++n) {
        auto sprite = GetSprite(std::string(prefix) + std::to_string(n));
        if (!sprite) {
            break;
        }
        frames.push_back(std::move(sprite));
    }
    return frames;
}

}  // namespace engine
