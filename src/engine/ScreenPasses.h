#pragma once
// Full-screen passes built from blits: the glow (renderers drawn into an image of their own,
// bright-passed and blurred at a fifth of the size, added over the scene) and the blackout
// (the scene darkened through a visibility mask at half size, then composed). Both take a
// source image and write a destination (nullptr: the screen).

#include <memory>
#include <span>

#include "engine/Camera.h"
#include "engine/Graphics.h"
#include "engine/Material.h"
#include "engine/Texture.h"

namespace engine {

class Renderer;

struct GlowTarget {
    Renderer* renderer = nullptr;
    Color glowColor = Color::White();
    // Drawn with this instead of the renderer's own material when set.
    std::shared_ptr<Material> emissiveMaterial;
};

class GlowPass {
public:
    static constexpr int DownsampleSize = 5;
    // The targets a frame draws without growing the pass's command list.
    static constexpr std::size_t ReservedTargets = 64;

    // For a glow image of width x height pixels (16-bit depth).
    GlowPass(int width, int height);

    int blurIterations = 1;
    float bloomIntensity = 1.0f;
    float blurSpread = 1.8f;
    bool addGaussianBlur = false;

    int DownsampleWidth() const { return _downsampleWidth; }
    int DownsampleHeight() const { return _downsampleHeight; }
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return _targetTexture; }

    // Draws the targets (with "_GlowColor" in their property blocks) as `view` sees them, blurs
    // and composes them over `source` into `destination`. With no targets the source is copied
    // unchanged, so the frame is never left black.
    void Render(const std::shared_ptr<RenderTexture>& source,
                const std::shared_ptr<RenderTexture>& destination, std::span<const GlowTarget> targets,
                const Camera* view);

private:
    std::shared_ptr<RenderTexture> _targetTexture;
    int _downsampleWidth;
    int _downsampleHeight;
    // The two downsampled images the blurs go through, the pass's own: a pause in glowing must not give
    // them back to the temporaries' pool, which would make them again when glowing resumes.
    std::shared_ptr<RenderTexture> _downsampledA;
    std::shared_ptr<RenderTexture> _downsampledB;
    CommandBuffer _buffer;
    MaterialPropertyBlock _block;  // reused for every target, so a frame allocates nothing
    Material _brightpass;
    Material _blurH;
    Material _blurV;
    Material _compose;
};

class BlackoutPass {
public:
    // `maskMaterial` darkens the scene where the visibility mask ("_VisibilityMask") is empty.
    explicit BlackoutPass(std::shared_ptr<Material> maskMaterial);

    // The scene through the mask at half size (the shadow image), composed with the scene at full
    // size, copied to the destination.
    void Render(const std::shared_ptr<RenderTexture>& source,
                const std::shared_ptr<RenderTexture>& destination,
                const std::shared_ptr<Texture>& visibilityMask);

private:
    std::shared_ptr<Material> _mask;
    Material _compose;
    Material _blit;
};

}  // namespace engine
