/*
 * Chains blits to build two screen effects. The glow pass records its targets into a command
 * buffer, draws them into an image of its own, bounces that between two small images to blur it,
 * and composes the result with the source. The blackout pass borrows its two working images from
 * the temporaries' pool and returns them before it ends. Both fall back to a plain copy of the
 * source when they have nothing to work with.
 */
#include "engine/ScreenPasses.h"

#include <algorithm>

#include "engine/Renderer.h"

namespace engine {

GlowPass::GlowPass(int width, int height)
    : _targetTexture(std::make_shared<RenderTexture>(width, height, 16)),
      _downsampleWidth(std::max(width / DownsampleSize, 1)),
      _downsampleHeight(std::max(height / DownsampleSize, 1)),
      _downsampledA(std::make_shared<RenderTexture>(_downsampleWidth, _downsampleHeight, 0)),
      _downsampledB(std::make_shared<RenderTexture>(_downsampleWidth, _downsampleHeight, 0)),
      _brightpass("Custom/Brightpass"),
      _blurH("Custom/BlurH"),
      _blurV("Custom/BlurV"),
      _compose("Custom/Compose") {
    _targetTexture->name = "GlowTarget";
    _downsampledA->name = "GlowDownsampledA";
    _downsampledB->name = "GlowDownsampledB";
    // Room for the targets and the two commands recorded ahead of them, set target and clear: 66
    // in all.
    _buffer.Reserve(ReservedTargets + 2);
    // One pixel of the small images in texture coordinates: a 1920 x 1080 glow image is reduced to
    // 384 x 216, giving 1/384 and 1/216. The sizes stay fixed, so this is set once.
    const Vector4 texel{1.0f / static_cast<float>(_downsampleWidth),
                        1.0f / static_cast<float>(_downsampleHeight), 0, 0};
    _brightpass.SetVector("_TexelSize", texel);
    _blurH.SetVector("_TexelSize", texel);
    _blurV.SetVector("_TexelSize", texel);
}

void GlowPass::Render(const std::shared_ptr<RenderTexture>& source,
                      const std::shared_ptr<RenderTexture>& destination, std::span<const GlowTarget> targets,
                      const Camera* view) {
    if (targets.empty()) {
        Graphics::Blit(source, destination);
        return;
    }
    _buffer.Clear();
    _buffer.SetRenderTarget(_targetTexture);
    _buffer.ClearRenderTarget(true, true, Color::Black());
    for (const GlowTarget& target : targets) {
        // Skipped targets leave the image black; if none is drawn, the blur and compose steps
        // still run.
        if (target.renderer == nullptr || !target.renderer->IsAlive()) {
            continue;
        }
        // Reading the renderer's block first keeps the properties it already has when the block is
        // written back with the glow colour.
        target.renderer->GetPropertyBlock(_block);
        _block.SetColor("_GlowColor", target.glowColor);
        target.renderer->SetPropertyBlock(_block);
        _buffer.DrawRenderer(*target.renderer, target.emissiveMaterial);
    }
    Graphics::ExecuteCommandBuffer(_buffer, view);

    const std::shared_ptr<RenderTexture>& a = _downsampledA;
    const std::shared_ptr<RenderTexture>& b = _downsampledB;
    _brightpass.SetFloat("_BlurSpread", blurSpread);
    _blurH.SetFloat("_BlurSpread", blurSpread);
    _blurV.SetFloat("_BlurSpread", blurSpread);
    // s is the latest result. One iteration goes target, a, b; a second goes b, a, b. With none, s
    // stays the full-size target image.
    std::shared_ptr<RenderTexture> s = _targetTexture;
    for (int i = 0; i < blurIterations; ++i) {
        Graphics::Blit(s, a, &_brightpass);
        Graphics::Blit(a, b, &_brightpass);
        s = b;
    }
    // Blurs s into a, then a back into s, so neither blit reads the image it writes.
    if (addGaussianBlur) {
        Graphics::Blit(s, a, &_blurH);
        Graphics::Blit(a, s, &_blurV);
    }
    _compose.SetFloat("_BlurSpread", blurSpread);
    _compose.SetFloat("_BloomIntensity", bloomIntensity);
    _compose.SetTexture("_SourceTex", s);
    _compose.SetVector("_TexelSize", {1.0f / static_cast<float>(_targetTexture->Width()),
                                      1.0f / static_cast<float>(_targetTexture->Height()), 0, 0});
    Graphics::Blit(source, destination, &_compose);
}

BlackoutPass::BlackoutPass(std::shared_ptr<Material> maskMaterial)
    : _mask(std::move(maskMaterial)), _compose("Custom/Compose"), _blit("Unlit/Texture") {}

void BlackoutPass::Render(const std::shared_ptr<RenderTexture>& source,
                          const std::shared_ptr<RenderTexture>& destination,
                          const std::shared_ptr<Texture>& visibilityMask) {
    if (!_mask || !visibilityMask) {
        Graphics::Blit(source, destination);
        return;
    }
    // The sizes come from source, so it must not be null here. Halving a side of 1 gives 0, hence
    // the minimum of 1.
    auto a =
        RenderTexture::GetTemporary(std::max(source->Width() / 2, 1), std::max(source->Height() / 2, 1), 24);
    auto b = RenderTexture::GetTemporary(source->Width(), source->Height(), 24);
    _mask->SetTexture("_VisibilityMask", visibilityMask);
    Graphics::Blit(source, a, _mask.get());
    _compose.SetTexture("_ShadowTex", a);
    Graphics::Blit(source, b, &_compose);
    Graphics::Blit(b, destination, &_blit);
    RenderTexture::ReleaseTemporary(a);
    RenderTexture::ReleaseTemporary(b);
}

}  // namespace engine
