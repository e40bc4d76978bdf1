#pragma once
// The game's post effects and shader set-up on cameras: the glow restricted to chosen renderers
// (EffectTarget, ComposeEffects), the blackout shadows of the visibility mask (RenderShadows), the
// depth pass (RenderDepthSetup) and the global shader values every scene starts with.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Camera.h"
#include "engine/ObjectRef.h"
#include "engine/Renderer.h"
#include "engine/ScreenPasses.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/Reflection.h"
#include "rendering/RenderIds.h"

namespace skyrend::online {
class ISkyrendClientService;
}

namespace skyrend::presentation {

// A renderer that glows: listed while enabled and visible to a camera.
class EffectTarget final : public zarvo::ZarvoBehaviour {
public:
    engine::Color _glowColor = engine::Color::White();
    // Drawn with this instead of the renderer's own material when set.
    std::shared_ptr<engine::Material> _emissiveMaterial;

    engine::Renderer* EffectRenderer() const { return _renderer; }
    engine::Color GlowColor() const { return _glowColor; }
    const std::shared_ptr<engine::Material>& EmissiveMaterial() const { return _emissiveMaterial; }
    // "_GlowColor" into the renderer's property block.
    void ApplyPerRendererData();

    // The targets of the running engine, in the order they were listed.
    static const std::vector<EffectTarget*>& Targets();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    // Follows the renderer's visibility (drawn by a camera in the latest frame).
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Add();
    void Remove();

    engine::Renderer* _renderer = nullptr;
    bool _wasVisible = false;
};

// On the gameplay camera: the listed targets drawn in their glow colour into an image of their own,
// bright-passed and blurred at a fifth of the size, added over the camera image.
class ComposeEffects final : public zarvo::ZarvoBehaviour, public engine::IImageEffect {
public:
    static constexpr int DownsampleSize = engine::GlowPass::DownsampleSize;
    static constexpr int GlowLayer = 17;

    int _blurIterations = 1;
    float _bloomIntensity = 1.0f;
    float _blurSpread = 1.8f;
    bool _addGaussianBlur = false;

    engine::Camera* RenderCamera() const { return _renderCamera.Get(); }
    // nullptr until started with a glow camera.
    const engine::GlowPass* Pass() const { return _glow ? &*_glow : nullptr; }

    void OnRenderImage(const std::shared_ptr<engine::RenderTexture>& source,
                       const std::shared_ptr<engine::RenderTexture>& destination) override;

protected:
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void CreateRenderCamera();

    engine::ObjectRef<engine::Camera> _renderCamera;
    std::optional<engine::GlowPass> _glow;
    std::vector<engine::GlowTarget> _frameTargets;
};

// On a camera that renders after the gameplay camera, in blackout matches only: the scene darkened
// where the visibility camera's mask is empty.
class RenderShadows final : public zarvo::ZarvoBehaviour, public engine::IImageEffect {
public:
    const engine::Shader* _shadowMaskShader = nullptr;
    engine::Camera* _targetCamera = nullptr;     // renders the visibility mask into its texture
    engine::Camera* _mainSceneCamera = nullptr;  // the gameplay camera
    // Injected; without it (or without a blackout match) nothing is set up.
    online::ISkyrendClientService* SkyrendClientService = nullptr;

    bool Active() const { return _pass.has_value(); }
    void OnRenderImage(const std::shared_ptr<engine::RenderTexture>& source,
                       const std::shared_ptr<engine::RenderTexture>& destination) override;

    static bool IsBlackoutMatch(const online::ISkyrendClientService* service);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::optional<engine::BlackoutPass> _pass;
    bool _ownsSceneTexture = false;
};

// Renders a camera's depth with a replacement shader into a texture shaders read as a global.
class RenderDepthSetup final : public zarvo::ZarvoBehaviour {
public:
    const engine::Shader* _renderDepthShader = nullptr;
    engine::Camera* _targetCamera = nullptr;

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    float _farClipPlane = 0.0f;
};

// The global shader values every scene needs at start.
class InitGlobalShaderVariables final : public zarvo::ZarvoBehaviour, public zarvo::IInitialize {
public:
    // Injected.
    std::shared_ptr<zarvo::CustomColors> CustomColors;
    void Initialize() override;

    static void Describe(zarvo::BuilderOf<InitGlobalShaderVariables> auto& t) {
        t.Name("Skyrend.InitGlobalShaderVariables");
        t.Inject("CustomColors", &InitGlobalShaderVariables::CustomColors);
    }

protected:
    void Awake() override;
};

// One-shot set-up: the renderer's "_MainTex_ST" (tiling x, y, offset x, y) in its property block.
class SetGlowShaderRez final : public zarvo::ZarvoBehaviour {
public:
    engine::Renderer* _renderer = nullptr;
    engine::Vector4 _defaultMaterialScaling{1, 1, 0, 0};
    engine::Vector4 _metalMaterialScaling{1, 1, 0, 0};  // not used

protected:
    void Awake() override;
};

// One-shot set-up: with depth of field the main camera clears depth only and leaves the "Background"
// layer to the depth-of-field camera.
class ToggleDepthOfField final : public zarvo::ZarvoBehaviour {
public:
    engine::Camera* _mainCamera = nullptr;
    engine::Camera* _depthOfFieldCamera = nullptr;
    bool _enableDepthOfField = false;

protected:
    void Awake() override;
};

// One-shot set-up: every renderer below the object on one sorting layer and order.
class SetSortingLayer final : public zarvo::ZarvoBehaviour {
public:
    SortingLayer _sortingLayer = SortingLayer::Default;
    int _orderInLayer = 0;

protected:
    void Start() override;
};

// Keeps its object's camera on another camera's projection (its kind, size, field of view and clip
// planes), so a pass of its own (the depth, the visibility mask) lines up with what that camera shows.
class CopyCameraProjection final : public zarvo::ZarvoBehaviour {
public:
    engine::Camera* _source = nullptr;

protected:
    void LateUpdate() override;
};

// Bloom settings; no behaviour of its own.
struct MobileBloom {
    int NumberOfPasses = 3;
    float BlurAmount = 2.0f;
    engine::Color BloomColor = engine::Color::White();
    float BloomAmount = 1.0f;
    float BloomThreshold = 0.2f;
    float AspectRatio = 1.0f;
    bool AdaptiveBrightness = false;
    float AdaptiveRefreshTime = 0.0f;
    float AdaptiveSensitivity = 0.0f;
    float AdaptiveSpeed = 0.0f;
};

// Stencil set-up of a renderer through its property block. Enemy bodies, effects, name tags and
// health bars of blackout matches draw only where the visibility mask wrote its reference.
struct BlackoutStencil {
    static constexpr int Reference = 10;
    static constexpr CompareFunction Compare = CompareFunction::Equal;
};
// `compareProperty`: "_StencilCompareFunction" for pawn materials, "_CompareFunction" for
// weapons and bars.
void SetStencilInfo(engine::Renderer& renderer, int reference, CompareFunction compare,
                    std::string_view compareProperty = ShaderIDs::StencilCompareFunction);

}  // namespace skyrend::presentation
