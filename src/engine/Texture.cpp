/*
 * Keeps texture sizes at 1 x 1 or more and stores Texture2D pixels as four bytes each (red, green,
 * blue, alpha), bottom row first. Colours are converted between 0..1 floats and bytes on the way
 * in and out. Image decoding goes through the current World's backend, and temporary render
 * textures come from the current RenderSystem and go back to it.
 */
#include "engine/Texture.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/detail/RenderSystem.h"
#include "engine/detail/World.h"

namespace engine {

namespace {
// Counting starts at 1; the counter is atomic, so textures made on different threads get different
// ids.
std::atomic<std::uint64_t> g_nextTextureId{1};

// The cast drops the fraction, so adding 0.5 rounds to the nearest byte: 0.5 becomes 127.5, then
// 128.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

Texture::Texture(int width, int height)
    : _width(std::max(width, 1)), _height(std::max(height, 1)), _id(g_nextTextureId.fetch_add(1)) {}

void Texture::Resize(int width, int height) {
    _width = std::max(width, 1);
    _height = std::max(height, 1);
    Touch();
}

// Sized by Width() and Height(), which the base class has already raised to at least 1, so
// Texture2D(0, 0) has one pixel. Pixels start as transparent black.
Texture2D::Texture2D(int width, int height)
    : Texture(width, height),
      _pixels(static_cast<std::size_t>(Width()) * static_cast<std::size_t>(Height()) * 4, 0) {}

// Coordinates outside the texture read the nearest edge pixel, whereas SetPixel ignores them.
Color Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, Width() - 1);
    y = std::clamp(y, 0, Height() - 1);
    // In a texture 4 pixels wide, x 1 and y 2 start at byte (2 * 4 + 1) * 4 = 36.
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width()) + static_cast<std::size_t>(x)) * 4;
    return {_pixels[at] / 255.0f, _pixels[at + 1] / 255.0f, _pixels[at + 2] / 255.0f,
            _pixels[at + 3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) {
        return;
    }
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width()) + static_cast<std::size_t>(x)) * 4;
    _pixels[at] = ToByte(color.r);
    _pixels[at + 1] = ToByte(color.g);
    _pixels[at + 2] = ToByte(color.b);
    _pixels[at + 3] = ToByte(color.a);
}

void Texture2D::SetPixels(std::span<const Color> colors) {
    const std::size_t count = static_cast<std::size_t>(Width()) * static_cast<std::size_t>(Height());
    // Checked before any write, so a wrong count leaves the pixels untouched.
    if (colors.size() != count) {
        throw std::invalid_argument("Texture2D::SetPixels needs width * height colours");
    }
    for (std::size_t i = 0; i < count; ++i) {
        _pixels[i * 4] = ToByte(colors[i].r);
        _pixels[i * 4 + 1] = ToByte(colors[i].g);
        _pixels[i * 4 + 2] = ToByte(colors[i].b);
        _pixels[i * 4 + 3] = ToByte(colors[i].a);
    }
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes) {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    // Decoded into locals, so a failure returns with the texture unchanged.
    if (!detail::World::Current().Backend().DecodeImage(bytes, width, height, rgba) || width <= 0 ||
        height <= 0) {
        return false;
    }
    // Decoders give the top row first; ours is bottom first.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    _pixels.resize(row * static_cast<std::size_t>(height));
    // With height 3, row 0 takes decoded row 2, row 1 takes row 1 and row 2 takes row 0.
    for (int y = 0; y < height; ++y) {
        std::copy_n(
            rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)), row,
            _pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    }
    Resize(width, height);
    return true;
}

// Depth is rounded down to 0, 16 or 24 bits: 8 gives 0, 20 gives 16 and 32 gives 24.
RenderTexture::RenderTexture(int width, int height, int depthBits)
    : Texture(width, height), _depthBits(depthBits >= 24 ? 24 : (depthBits >= 16 ? 16 : 0)) {}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits) {
    return detail::RenderSystem::Current().GetTemporary(width, height, depthBits);
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    if (texture) {
        detail::RenderSystem::Current().ReleaseTemporary(texture);
    }
}

}  // namespace engine
