#pragma once
// Textures: CPU-side RGBA8 images (Texture2D) and render targets (RenderTexture). The render
// executor uploads or creates the GPU side on first use and again when Version() changes. Shared
// by the sprites, materials and cameras that use them.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Color.h"

namespace engine {

enum class FilterMode { Point, Bilinear };

class Texture {
public:
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Unique for the life of the process.
    std::uint64_t Id() const { return _id; }
    std::uint32_t Version() const { return _version; }
    FilterMode GetFilterMode() const { return _filter; }
    void SetFilterMode(FilterMode mode) {
        _filter = mode;
        ++_version;
    }
    std::string name;

protected:
    Texture(int width, int height);
    void Resize(int width, int height);
    void Touch() { ++_version; }

private:
    int _width;
    int _height;
    std::uint64_t _id;
    std::uint32_t _version = 1;
    FilterMode _filter = FilterMode::Bilinear;
};

class Texture2D final : public Texture {
public:
    // Filled with transparent black.
    Texture2D(int width, int height);

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    // Row by row from the bottom; `colors` must hold Width() * Height() entries.
    void SetPixels(std::span<const Color> colors);
    // Marks the pixels changed so the executor uploads them again.
    void Apply() { Touch(); }
    // Replaces size and pixels with a decoded PNG (through the running engine's backend). False,
    // leaving the texture as it was, when the bytes are not an image.
    bool LoadImage(std::span<const std::uint8_t> bytes);
    // RGBA8, bottom row first.
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }

private:
    std::vector<std::uint8_t> _pixels;
};

class RenderTexture final : public Texture {
public:
    // depthBits 0, 16 or 24 (24 comes with an 8-bit stencil).
    RenderTexture(int width, int height, int depthBits);
    int DepthBits() const { return _depthBits; }

    // Temporary targets from the running engine's pool: a free one of the same size and depth is
    // handed out again; ones not used for a few frames are dropped. Release what you take.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 0);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);

private:
    int _depthBits;
};

}  // namespace engine
